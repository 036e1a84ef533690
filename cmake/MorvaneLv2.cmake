# The LV2 bundle's description, corrected after JUCE's helper has written it (see
# tools/lv2/correct_description.py): parameters in their own units and types, with the units of
# those that have a label, and the framework's own terms made valid.
find_program(MORVANE_PYTHON python3 REQUIRED)

# UNITS: PARAMETER=UNIT pairs, the LV2 unit (units:UNIT) of each parameter that has a label.
function(morvane_correct_lv2_description target)
    cmake_parse_arguments(PARSE_ARGV 1 ARG "" "" "UNITS")
    add_custom_command(TARGET ${target} POST_BUILD
        COMMAND "${MORVANE_PYTHON}" "${PROJECT_SOURCE_DIR}/tools/lv2/correct_description.py"
                "$<TARGET_FILE_DIR:${target}>" ${ARG_UNITS}
        VERBATIM)
endfunction()
