#!/usr/bin/env bash
# Sets everything up, builds Release and installs the plug-in where Linux hosts look for it.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${MORVANE_BUILD_DIR:-$root/build}"
jobs="${MORVANE_JOBS:-$(nproc)}"
artefacts="$build/source/Morvane_artefacts/Release"

bash "$root/tools/setup.sh"

cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release
cmake --build "$build" --parallel "$jobs" --target Morvane_VST3 Morvane_LV2 Morvane_Standalone morvane-render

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

# A first listen without a host: the built-in demo loop through the real processor, with a stop
# that spins back up, a held reverse and a pattern cue, drawn as a plot beside the WAV.
demo_dir="${MORVANE_DEMO_DIR:-$HOME/Morvane-demo}"
mkdir -p "$demo_dir"
"$build/tools/render/morvane-render" \
    --set start="Spin up" --set startLength="1 beat" --set stayStopped="1 beat" \
    --stop 4:4.5 --reverse 14:15 --cue pattern:3:20:4 --cue pattern:6:24:4 \
    --out "$demo_dir/morvane-demo.wav" --plot "$demo_dir/morvane-demo.png"
echo "Listen to $demo_dir/morvane-demo.wav; the plot is $demo_dir/morvane-demo.png"
echo "Render your own files with: $build/tools/render/morvane-render --help"
