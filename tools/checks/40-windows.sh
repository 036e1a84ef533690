#!/usr/bin/env bash
# The 64-bit Windows plug-in: cross-built with MinGW-w64 beside the Linux tree, which lends it
# the art generator and the Linux pictures its editor is compared with, then its host and unit
# tests, the editor pictures and the Standalone app run under Wine. The static libraries it
# builds are cached between runs (tools/windows/deps.sh).
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../shared.sh"

root="$MORVANE_ROOT"
build="${MORVANE_BUILD_DIR:-$root/build}"
jobs="${MORVANE_JOBS:-$(nproc)}"

bash "$root/tools/windows/setup.sh"
MORVANE_JOBS="$jobs" bash "$root/tools/windows/build.sh" "$build" "${build}-windows"
bash "$root/tools/windows/test.sh" "${build}-windows" "$build"
