# Parsing the framework's headers is most of what one of our files costs to compile, so the
# targets whose files include them take them precompiled, once per target. The layers' header
# checks never do: each of our headers must still include what it uses on its own.
# (CMAKE_DISABLE_PRECOMPILE_HEADERS turns this off for a whole tree.)
function(morvane_precompile_framework target)
    target_precompile_headers(${target} PRIVATE <juce_audio_processors/juce_audio_processors.h> ${ARGN})
endfunction()

# A test program's files also include GoogleTest.
function(morvane_precompile_test_framework target)
    morvane_precompile_framework(${target} <gtest/gtest.h> ${ARGN})
endfunction()
