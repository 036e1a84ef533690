#!/usr/bin/env bash
# Builds the static Windows libraries JUCE's image and FLAC readers need (libjpeg-turbo, FLAC,
# libpng) from Debian's own source packages, and GoogleTest from libgtest-dev's sources, into
# PREFIX. apt-get fetches the pinned versions
# with a private sources list, list folder and cache, so the machine's apt set-up is left as it
# is; apt checks every file against the archive's signed index. A finished prefix is kept in
# the cache folder, keyed by the pins and this script, and copied back on later runs.
#
#   tools/windows/deps.sh PREFIX
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
prefix="$(realpath -m "$1")"      # CMake would take a relative prefix from each build folder
jobs="${MORVANE_JOBS:-$(nproc)}"
toolchain="$root/cmake/MorvaneWindows.toolchain.cmake"
mingw=x86_64-w64-mingw32

# The source package versions built, newest first where a fallback exists: the archive has
# been seen without the newest libpng security revision's source.
pins=(
    "libjpeg-turbo 1:2.1.5-2"
    "flac 1.4.2+ds-2"
    "libpng1.6 1.6.39-2+deb12u6 1.6.39-2+deb12u5"
)

# The cache key: the pins, this script, the toolchain file, and the compiler and GoogleTest
# sources the machine has.
key="$( (printf '%s\n' "${pins[@]}"; cat "${BASH_SOURCE[0]}" "$toolchain"
        "$mingw-g++-posix" --version | head -n 1
        dpkg-query -W -f='${Version}\n' libgtest-dev) | sha256sum | cut -c1-16)"
cache="${MORVANE_WINDOWS_DEPS_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/morvane/windows-deps}/$key"

# A prefix is sound when pkg-config, pointed at it and MinGW's own files as the Windows build
# points it, finds every library's headers and static archive inside it: a prefix that fails
# this is never used and never cached.
inside() { case "$(realpath -m "$1")/" in "$(realpath -m "$2")"/*) return 0 ;; esac; return 1; }

sound_prefix() {
    local dir="$1" entry module header archive flags flag include libdir
    [ -f "$dir/.morvane-deps-$key" ] || return 1
    for entry in "libpng16 png.h libpng16.a" "libjpeg jpeglib.h libjpeg.a" "flac FLAC/all.h libFLAC.a"; do
        read -r module header archive <<< "$entry"
        flags="$(PKG_CONFIG_LIBDIR="$dir/lib/pkgconfig:/usr/$mingw/lib/pkgconfig" PKG_CONFIG_PATH="" \
                 pkg-config --cflags --libs "$module" 2>/dev/null)" || return 1
        include="" libdir=""
        for flag in $flags; do
            case "$flag" in
                -I*) [ -n "$include" ] || include="${flag#-I}" ;;     # its own come first
                -L*) [ -n "$libdir" ] || libdir="${flag#-L}" ;;
            esac
        done
        [ -f "$include/$header" ] && [ -f "$libdir/$archive" ] || return 1
        inside "$include" "$dir" && inside "$libdir" "$dir" || return 1
    done
    [ -f "$dir/lib/cmake/GTest/GTestConfig.cmake" ]
}

# Copies a sound prefix into the cache, in one move so that a cut-off copy is never found there.
keep_in_cache() {
    rm -rf "$cache.tmp.$$"
    mkdir -p "$(dirname "$cache")"
    cp -a "$prefix" "$cache.tmp.$$"
    rm -rf "$cache"
    mv "$cache.tmp.$$" "$cache"
    # Prefixes under older keys are not used again.
    find "$(dirname "$cache")" -mindepth 1 -maxdepth 1 -regextype posix-extended \
        -regex '.*/[0-9a-f]{16}' ! -name "$key" -exec rm -rf {} +
}

if sound_prefix "$prefix"; then
    sound_prefix "$cache" || keep_in_cache
    exit 0
fi
if sound_prefix "$cache"; then
    echo "Windows libraries: from the cache $cache"
    rm -rf "$prefix"
    mkdir -p "$(dirname "$prefix")"
    cp -a "$cache" "$prefix"
    if sound_prefix "$prefix"; then
        exit 0
    fi
    echo "Windows libraries: the copy of the cache in $prefix is not sound; building them again"
elif [ -e "$cache" ]; then
    echo "Windows libraries: the cache $cache is not sound; building them again"
    rm -rf "$cache"
fi

work="$(mktemp -d "${TMPDIR:-/tmp}/morvane-windows-deps-$$-XXXXXX")"
trap 'rm -rf "$work"' EXIT

# A private apt: deb-src entries signed by Debian's archive key, lists and cache of its own.
apt_dir="$work/apt"
mkdir -p "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial"
keyring=/usr/share/keyrings/debian-archive-keyring.gpg
cat > "$apt_dir/sources.list" <<SOURCES
deb-src [signed-by=$keyring] http://deb.debian.org/debian bookworm main
deb-src [signed-by=$keyring] http://deb.debian.org/debian bookworm-updates main
deb-src [signed-by=$keyring] http://deb.debian.org/debian-security bookworm-security main
SOURCES
apt_options=(
    -o Dir::Etc::SourceList="$apt_dir/sources.list"
    -o Dir::Etc::SourceParts=/dev/null
    -o Dir::State::Lists="$apt_dir/lists"
    -o Dir::Cache="$apt_dir/cache"
    -o APT::Sandbox::User=root
)
apt-get "${apt_options[@]}" -qq update

# Fetches and unpacks one package at the first of its pinned versions the archive has, and
# checks that what was unpacked is that version.
fetch() {
    local package="$1"
    shift
    local version
    for version in "$@"; do
        if (cd "$work/src" && apt-get "${apt_options[@]}" -qq source --only-source "$package=$version" > "$work/$package.log" 2>&1); then
            local dsc="$work/src/${package}_${version#*:}.dsc"
            if ! grep -qx "Version: $version" "$dsc"; then
                echo "$package: $dsc is not version $version" >&2
                return 1
            fi
            echo "$package $version" >> "$work/fetched.txt"
            return 0
        fi
        echo "$package $version: not in the archive, trying the next pinned version" >&2
    done
    cat "$work/$package.log" >&2
    return 1
}

mkdir -p "$work/src"
for pin in "${pins[@]}"; do
    # shellcheck disable=SC2086
    fetch $pin
done

source_dir() { find "$work/src" -mindepth 1 -maxdepth 1 -type d -name "$1-*" | head -n 1; }

cross_cmake() {
    local name="$1" source="$2"
    shift 2
    cmake -S "$source" -B "$work/build-$name" -G "Unix Makefiles" \
        -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DMORVANE_WINDOWS_PREFIX="$prefix" \
        -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" -DBUILD_SHARED_LIBS=OFF \
        -DCMAKE_POSITION_INDEPENDENT_CODE=ON "$@" > "$work/$name-configure.log" 2>&1 \
        || { tail -n 40 "$work/$name-configure.log"; return 1; }
    cmake --build "$work/build-$name" --parallel "$jobs" > "$work/$name-build.log" 2>&1 \
        || { tail -n 40 "$work/$name-build.log"; return 1; }
    cmake --install "$work/build-$name" > /dev/null
}

rm -rf "$prefix"
mkdir -p "$prefix"
zlib_static="/usr/$mingw/lib/libz.a"

# libjpeg-turbo, without its SIMD code (that needs nasm). JUCE's loader defines JPEG_INTERNALS,
# so it needs jpegint.h beside jpeglib.h; and its MinGW code declares its own `boolean`
# (unsigned char, like libjpeg's) after <windows.h>, so jconfig.h declares it unconditionally.
jpeg="$(source_dir libjpeg-turbo)"
cross_cmake jpeg "$jpeg" -DENABLE_SHARED=OFF -DENABLE_STATIC=ON -DWITH_TURBOJPEG=OFF -DWITH_SIMD=OFF
cp "$jpeg/jpegint.h" "$prefix/include/"
sed -i 's|^#ifndef __RPCNDR_H__.*$|#if 1 /* declared here even after <windows.h>: both are unsigned char */|' "$prefix/include/jconfig.h"
if grep -q "__RPCNDR_H__" "$prefix/include/jconfig.h"; then
    echo "jconfig.h: the boolean guard was not replaced" >&2
    exit 1
fi

# FLAC's static library: its headers must not ask for DLL imports.
cross_cmake flac "$(source_dir flac)" -DBUILD_PROGRAMS=OFF -DBUILD_EXAMPLES=OFF -DBUILD_TESTING=OFF \
    -DBUILD_DOCS=OFF -DINSTALL_MANPAGES=OFF -DBUILD_CXXLIBS=OFF -DWITH_OGG=OFF -DWITH_STACK_PROTECTOR=OFF
sed -i 's|^Cflags: \(.*\)$|Cflags: \1 -DFLAC__NO_DLL|' "$prefix/lib/pkgconfig/flac.pc"

# libpng against MinGW's static zlib, so the module needs no zlib1.dll.
cross_cmake png "$(source_dir libpng1.6)" -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF \
    -DPNG_EXECUTABLES=OFF -DZLIB_LIBRARY="$zlib_static" -DZLIB_INCLUDE_DIR="/usr/$mingw/include"
sed -i "s|-lz\b|$zlib_static|" "$prefix/lib/pkgconfig/libpng.pc" "$prefix/lib/pkgconfig/libpng16.pc"

# GoogleTest for the Windows test programs, from the sources Debian's libgtest-dev ships.
cross_cmake gtest /usr/src/googletest -DBUILD_GMOCK=OFF -DINSTALL_GTEST=ON -Dgtest_disable_pthreads=OFF

# The prefix moves (from the cache into each build folder): pkg-config finds it beside its files.
sed -i "s|$prefix|\${pcfiledir}/../..|g" "$prefix"/lib/pkgconfig/*.pc
if grep -q "$prefix" "$prefix"/lib/pkgconfig/*.pc "$prefix"/lib/cmake/*/*.cmake; then
    echo "the Windows libraries' package files still name $prefix" >&2
    exit 1
fi

cp "$work/fetched.txt" "$prefix/fetched-sources.txt"
touch "$prefix/.morvane-deps-$key"
if ! sound_prefix "$prefix"; then
    echo "the Windows libraries built into $prefix are not where their package files say" >&2
    exit 1
fi
echo "Windows libraries built into $prefix:"
sed 's/^/  /' "$prefix/fetched-sources.txt"

keep_in_cache
