#!/usr/bin/env bash
# Installs the Debian packages the Windows cross build and its Wine tests need, when any is
# missing: MinGW-w64 with posix threads, its zlib, dpkg-dev for unpacking source packages,
# Wine (and xdotool to see the Standalone app's window) and zip for the release bundles.
set -euo pipefail

packages=(
    g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix mingw-w64-tools libz-mingw-w64-dev
    dpkg-dev debian-archive-keyring
    wine wine64
    xvfb xauth xdotool zip
)

missing=()
for package in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" || missing+=("$package")
done

if [ ${#missing[@]} -gt 0 ]; then
    echo "Installing: ${missing[*]}"
    sudo=""
    [ "$(id -u)" -ne 0 ] && sudo="sudo"
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
