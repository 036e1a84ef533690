#!/usr/bin/env bash
# Sets everything up, builds Release and installs the plug-in where Linux hosts look for it.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${MORVANE_BUILD_DIR:-$root/build}"
jobs="${MORVANE_JOBS:-$(nproc)}"
artefacts="$build/source/Morvane_artefacts/Release"

bash "$root/tools/setup.sh"

cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release
cmake --build "$build" --parallel "$jobs" --target Morvane_VST3 Morvane_LV2 Morvane_Standalone

install_bundle() {
    local from="$1" to_dir="$2"
    mkdir -p "$to_dir"
    rm -rf "$to_dir/$(basename "$from")"
    cp -R "$from" "$to_dir/"
    echo "Installed $to_dir/$(basename "$from")"
}

install_bundle "$artefacts/VST3/Morvane.vst3" "$HOME/.vst3"
install_bundle "$artefacts/LV2/Morvane.lv2" "$HOME/.lv2"

echo "Start the Standalone app with: $artefacts/Standalone/Morvane"
