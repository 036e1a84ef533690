#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the tools need, when any is missing.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/shared.sh"

morvane_install_missing \
    build-essential cmake pkg-config clang llvm libclang-rt-14-dev \
    juce-modules-source juce-tools \
    libgtest-dev libbenchmark-dev \
    libflac-dev libfreetype-dev libfontconfig1-dev \
    libx11-dev libxrandr-dev libxinerama-dev libxcursor-dev libxext-dev libxcomposite-dev \
    libasound2-dev libjack-jackd2-dev libgtk-3-dev lv2-dev \
    liblilv-dev jackd2 \
    fonts-inter python3-fonttools \
    libsoundtouch-dev libsamplerate0-dev \
    libxsimd-dev \
    xvfb xauth xdotool x11-apps \
    sordi ardour
# xdotool and x11-apps: the window tests click the real window and read the screen back.
# sordi: lv2_validate (lv2-dev) checks the LV2 bundle with its sord_validate.
# ardour: the Ardour check makes and exports sessions with Ardour's headless tools.
