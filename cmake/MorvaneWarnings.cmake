# JUCE's recommended warning set for every target of ours; our files build without warnings.
# GCC 12 reports a false dangling pointer in JUCE's listener lists, so that one check is off.
function(morvane_set_warnings target)
    target_link_libraries(${target} PRIVATE juce::juce_recommended_warning_flags)
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
        target_compile_options(${target} PRIVATE -Wno-dangling-pointer)
    endif()
endfunction()
