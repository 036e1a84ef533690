#!/usr/bin/env bash
# Installs the Debian packages the Windows cross build and its Wine tests need, when any is
# missing: MinGW-w64 with posix threads, its zlib and windres (binutils-mingw-w64, with the
# compilers), dpkg-dev for unpacking source packages, Wine (and xdotool to see the Standalone
# app's window) and zip for the release bundles.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../shared.sh"

morvane_install_missing \
    g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix mingw-w64-tools libz-mingw-w64-dev \
    dpkg-dev debian-archive-keyring \
    wine wine64 \
    xvfb xauth xdotool zip
