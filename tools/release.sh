#!/usr/bin/env bash
# Builds Release and writes the release bundles into dist/: the 64-bit Windows VST3 (zipped in
# the layout Windows hosts expect) and Standalone app, the Linux x86_64 VST3 and LV2 bundles,
# and SHA256SUMS over them.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${MORVANE_BUILD_DIR:-$root/build}"
windows="${build}-windows"
jobs="${MORVANE_JOBS:-$(nproc)}"
dist="$root/dist"

bash "$root/tools/setup.sh"
bash "$root/tools/windows/setup.sh"

cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release
cmake --build "$build" --parallel "$jobs" --target Morvane_VST3 Morvane_LV2
MORVANE_JOBS="$jobs" bash "$root/tools/windows/build.sh" "$build" "$windows" Morvane_VST3 Morvane_Standalone

version="$(sed -n 's/^project(Morvane VERSION \([0-9.]*\).*/\1/p' "$root/CMakeLists.txt")"
linux="$build/source/Morvane_artefacts/Release"
win="$windows/source/Morvane_artefacts/Release"

rm -rf "$dist"
mkdir -p "$dist"

# Zip archives hold the folder itself, so unpacking gives Morvane.vst3 with its Contents.
zip_folder() {
    local parent="$1" name="$2" archive="$3"
    (cd "$parent" && zip -qrX "$dist/$archive" "$name")
}

zip_folder "$win/VST3" Morvane.vst3 "Morvane-$version-windows-x64-vst3.zip"
zip_folder "$win/Standalone" Morvane.exe "Morvane-$version-windows-x64-standalone.zip"
tar -czf "$dist/Morvane-$version-linux-x86_64-vst3.tar.gz" -C "$linux/VST3" Morvane.vst3
tar -czf "$dist/Morvane-$version-linux-x86_64-lv2.tar.gz" -C "$linux/LV2" Morvane.lv2

(cd "$dist" && sha256sum -- *.zip *.tar.gz > SHA256SUMS)
echo "Release bundles in $dist:"
sed 's/^/  /' "$dist/SHA256SUMS"
