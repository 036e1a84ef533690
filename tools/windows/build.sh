#!/usr/bin/env bash
# Cross-builds the 64-bit Windows plug-in and its test programs from Debian with MinGW-w64:
# the static libraries first (deps.sh, cached), then the build machine's art generator in the
# native tree, then the Windows tree, which imports that generator.
#
#   tools/windows/build.sh NATIVE_BUILD_DIR WINDOWS_BUILD_DIR [TARGET...]
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
source "$root/tools/shared.sh"
# Absolute folders: CMake takes a relative install prefix from each library's own build folder,
# and the package files name their prefix.
native="$(realpath -m "$1")"
windows="$(realpath -m "$2")"
shift 2
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(Morvane_VST3 Morvane_Standalone MorvaneHostTests MorvaneTests morvane-snapshot morvane-render)
jobs="$(morvane_build_jobs)"

prefix="$windows/deps"
MORVANE_JOBS="$jobs" bash "$root/tools/windows/deps.sh" "$prefix"

if [ ! -f "$native/CMakeCache.txt" ]; then
    cmake -S "$root" -B "$native" -DCMAKE_BUILD_TYPE=Release
fi
cmake --build "$native" --parallel "$jobs" --target MorvaneArtgen
artgen="$(morvane_built_artgen "$native")"
if [ -z "$artgen" ]; then
    echo "no art generator in $native" >&2
    exit 1
fi

# xsimd is header-only and the same for every target: a copy of Debian's (libxsimd-dev), since
# the cross compiler does not search the build machine's /usr/include.
xsimd="$windows/xsimd"
rm -rf "$xsimd"
mkdir -p "$xsimd"
cp -a /usr/include/xsimd "$xsimd/"

# ccache keeps the Windows objects between runs; paths inside the tree count relative to it, so
# a fresh clone elsewhere (as CI makes) finds them too.
launcher=()
if command -v ccache > /dev/null; then
    launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
    export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$root}"
fi
cmake -S "$root" -B "$windows" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE="$root/cmake/MorvaneWindows.toolchain.cmake" \
    -DMORVANE_WINDOWS_PREFIX="$prefix" -DMORVANE_NATIVE_ARTGEN="$artgen" -DMORVANE_XSIMD_INCLUDE_DIR="$xsimd" \
    "${launcher[@]}"
cmake --build "$windows" --parallel "$jobs" --target "${targets[@]}"
