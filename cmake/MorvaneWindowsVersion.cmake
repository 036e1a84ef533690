# The version resource (company, product, version, description) of the Windows VST3 module and
# Standalone app, compiled by MinGW's windres. JUCE generates one only for the Standalone app, and
# only where the resource compiler is enabled; here both targets get the same one, from the
# plug-in's own identity, and JUCE's is left out so that no program carries two.
#
#   morvane_add_windows_version(TARGET SHARED_CODE_TARGET FILE_NAME DESCRIPTION)
function(morvane_add_windows_version target shared_code file_name description)
    if(NOT WIN32)
        return()
    endif()

    get_target_property(morvane_company ${shared_code} JUCE_COMPANY_NAME)
    get_target_property(morvane_product ${shared_code} JUCE_PRODUCT_NAME)
    get_target_property(morvane_version ${shared_code} JUCE_VERSION)
    set(morvane_file_name "${file_name}")
    set(morvane_description "${description}")

    # Windows counts four numbers: 1.0.1 is 1,0,1,0.
    string(REPLACE "." ";" numbers "${morvane_version}")
    list(LENGTH numbers count)
    while(count LESS 4)
        list(APPEND numbers 0)
        math(EXPR count "${count} + 1")
    endwhile()
    list(JOIN numbers "," morvane_version_numbers)

    if(file_name MATCHES "\\.exe$")
        set(morvane_file_type VFT_APP)
    else()
        set(morvane_file_type VFT_DLL)
    endif()

    set(rc "${CMAKE_CURRENT_BINARY_DIR}/${target}_version.rc")
    configure_file("${PROJECT_SOURCE_DIR}/cmake/MorvaneWindowsVersion.rc.in" "${rc}" @ONLY)

    # The module has no sources of its own (they come from the shared code); the app has JUCE's.
    get_target_property(sources ${target} SOURCES)
    if(NOT sources)
        set(sources "")
    endif()
    list(FILTER sources EXCLUDE REGEX "/resources\\.rc$")
    set_property(TARGET ${target} PROPERTY SOURCES ${sources} "${rc}")
endfunction()
