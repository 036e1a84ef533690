# The LV2 bundle's parameter description, corrected after JUCE's helper has written it: the
# helper puts choice scale points in 0..1 while the values are choice indices.
find_program(MORVANE_PYTHON python3 REQUIRED)

function(morvane_correct_lv2_description target)
    add_custom_command(TARGET ${target} POST_BUILD
        COMMAND "${MORVANE_PYTHON}" "${PROJECT_SOURCE_DIR}/tools/lv2/correct_description.py"
                "$<TARGET_FILE_DIR:${target}>/dsp.ttl"
        VERBATIM)
endfunction()
