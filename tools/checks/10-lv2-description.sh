#!/usr/bin/env bash
# The LV2 bundle's description against the validator that ships with LV2 itself (lv2_validate,
# from lv2-dev, on sord_validate): every error it finds in any .ttl of the bundle fails the step.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../shared.sh"

build="${MORVANE_BUILD_DIR:-$MORVANE_ROOT/build}"
bundle="$(find "$build/source" -path '*_artefacts/*/LV2/Morvane.lv2' -type d | head -n 1)"
if [ -z "$bundle" ]; then
    echo "no Morvane.lv2 in $build" >&2
    exit 1
fi

report="$(lv2_validate "$bundle"/*.ttl 2>&1)" || { echo "$report"; exit 1; }
if grep -q '^error:' <<< "$report" || ! grep -q '^Found 0 errors' <<< "$report"; then
    echo "$report" | grep -v '^Skipping'
    exit 1
fi
grep '^Found' <<< "$report"
