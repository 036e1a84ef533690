# Cross build of the 64-bit Windows plug-in from Debian with MinGW-w64 (posix threads).
# Libraries and headers come only from the MinGW sysroot and from the prefix that
# tools/windows/deps.sh builds (MORVANE_WINDOWS_PREFIX); programs run on the build machine.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(morvane_mingw x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${morvane_mingw}-gcc-posix)
set(CMAKE_CXX_COMPILER ${morvane_mingw}-g++-posix)
set(CMAKE_RC_COMPILER ${morvane_mingw}-windres)
set(CMAKE_AR ${morvane_mingw}-gcc-ar-posix CACHE FILEPATH "Archiver")
set(CMAKE_RANLIB ${morvane_mingw}-gcc-ranlib-posix CACHE FILEPATH "Ranlib")

# The prefix is handed down to try_compile projects too.
set(MORVANE_WINDOWS_PREFIX "" CACHE PATH "Prefix holding the static Windows builds of libpng, libjpeg and FLAC")
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES MORVANE_WINDOWS_PREFIX)

set(CMAKE_FIND_ROOT_PATH /usr/${morvane_mingw})
if(MORVANE_WINDOWS_PREFIX)
    list(APPEND CMAKE_FIND_ROOT_PATH "${MORVANE_WINDOWS_PREFIX}")
endif()
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
# Debian's JUCE is a CMake package of the build machine (plain CMake plus the native juceaide).
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE BOTH)
set(JUCE_DIR /usr/lib/x86_64-linux-gnu/cmake/JUCE-7.0.5 CACHE PATH "Debian's JUCE CMake package")

# pkg-config sees only the Windows .pc files.
set(ENV{PKG_CONFIG_LIBDIR} "${MORVANE_WINDOWS_PREFIX}/lib/pkgconfig:/usr/${morvane_mingw}/lib/pkgconfig")
set(ENV{PKG_CONFIG_SYSROOT_DIR} "")

# Every module and program carries its own C and C++ runtimes, so a Windows machine needs
# only its system DLLs.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")
set(CMAKE_MODULE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")
