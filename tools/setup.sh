#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the tools need, when any is missing.
set -euo pipefail

packages=(
    build-essential cmake pkg-config clang llvm libclang-rt-14-dev
    juce-modules-source juce-tools
    libgtest-dev libbenchmark-dev
    libflac-dev libfreetype-dev libfontconfig1-dev
    libx11-dev libxrandr-dev libxinerama-dev libxcursor-dev libxcomposite-dev libxext-dev
    libasound2-dev libjack-jackd2-dev libgtk-3-dev lv2-dev
    liblilv-dev jackd2
    fonts-inter python3-fonttools
    libsoundtouch-dev libsamplerate0-dev
    libxsimd-dev
    xvfb xauth xdotool x11-apps          # the window tests click the real window and read the screen back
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
