# The framework of our programs that are not the plug-in: those that load the built plug-in as a
# host does (the host tests, the window tests and the start-up bench) and the art generator.
# JUCE's plug-in hosting, compiled once for all of them, and published the way the plug-in's
# shared code publishes its own, so that linking it does not compile the modules' sources into
# each program again. Called where the tree's sanitizer flags already apply.
function(morvane_add_host_framework)
    add_library(MorvaneHostFrameworkCode STATIC)
    target_compile_definitions(MorvaneHostFrameworkCode PUBLIC
        JUCE_STANDALONE_APPLICATION=1
        $<$<BOOL:${WIN32}>:_CONSOLE=1>          # a console program's start-up on Windows
        JUCE_PLUGINHOST_VST3=1
        JUCE_WEB_BROWSER=0
        JUCE_USE_CURL=0                         # no network access
        JUCE_MODAL_LOOPS_PERMITTED=0)
    target_link_libraries(MorvaneHostFrameworkCode
        PRIVATE juce::juce_audio_processors
        PUBLIC juce::juce_recommended_config_flags)
    if(TARGET juce::pkgconfig_JUCE_IMG_LINUX_DEPS)
        # The image libraries JUCE's own programs link on Linux.
        target_link_libraries(MorvaneHostFrameworkCode PRIVATE juce::pkgconfig_JUCE_IMG_LINUX_DEPS)
    endif()
    if(MORVANE_SANITIZE)
        # The art generator is made before the tree's sanitizer flags apply; linking the
        # instrumented framework, it takes the sanitizers' runtime with it.
        target_link_options(MorvaneHostFrameworkCode INTERFACE -fsanitize=${MORVANE_SANITIZE})
    endif()

    add_library(MorvaneHostFramework INTERFACE)
    target_include_directories(MorvaneHostFramework INTERFACE
        $<TARGET_PROPERTY:MorvaneHostFrameworkCode,INCLUDE_DIRECTORIES>)
    target_compile_definitions(MorvaneHostFramework INTERFACE
        $<TARGET_PROPERTY:MorvaneHostFrameworkCode,COMPILE_DEFINITIONS>)
    target_link_libraries(MorvaneHostFramework INTERFACE MorvaneHostFrameworkCode)
endfunction()
