# What the 64-bit Windows build (cross-built with cmake/MorvaneWindows.toolchain.cmake, see
# tools/windows/build.sh) needs beyond the Linux one. Included from the top-level list.
if(NOT WIN32)
    return()
endif()

# The version resources (cmake/MorvaneWindowsVersion.cmake) go through MinGW's windres.
enable_language(RC)

# Debian's JUCE links libpng and libjpeg into juce_graphics only on Linux; here every target
# compiling it gets the static builds from the Windows prefix, and zlib as its static library
# so that no zlib1.dll is needed.
pkg_check_modules(MORVANE_WINDOWS_IMAGES REQUIRED IMPORTED_TARGET libpng libjpeg)
find_library(MORVANE_WINDOWS_ZLIB NAMES libz.a REQUIRED)
target_link_libraries(juce_graphics INTERFACE PkgConfig::MORVANE_WINDOWS_IMAGES "${MORVANE_WINDOWS_ZLIB}")

# The tests run under Wine from tools/windows/test.sh, not through this tree's ctest: nothing
# runs the Windows programs while building.
set(CMAKE_GTEST_DISCOVER_TESTS_DISCOVERY_MODE PRE_TEST)

# Benchmarks are measured on the build machine.
set(MORVANE_BUILD_BENCHMARKS OFF CACHE BOOL "Build the benchmarks" FORCE)

# The art generator draws at build time, so it must be a program of the build machine: the
# native tree's, imported by tools/artgen.
if(NOT MORVANE_NATIVE_ARTGEN)
    message(FATAL_ERROR "MORVANE_NATIVE_ARTGEN must name the build machine's art generator")
endif()

# Release modules ship without their symbol tables (a quarter of the module's size).
add_link_options($<$<CONFIG:Release>:-s>)
