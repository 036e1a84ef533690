#!/usr/bin/env bash
# Runs the Windows test programs of a cross-built tree under Wine, with a virtual display where
# there is none: every host test against the Windows Morvane.vst3, and the unit tests.
# The Wine prefix lives in the tree, so the machine's own ~/.wine is left alone.
#
#   tools/windows/test.sh WINDOWS_BUILD_DIR
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
windows="$(cd "$1" && pwd)"

if [ -z "${DISPLAY:-}" ]; then
    exec xvfb-run -a -s "-screen 0 1920x1080x24" bash "${BASH_SOURCE[0]}" "$windows"
fi

export WINEPREFIX="$windows/wine"
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="   # no Mono or Gecko installers
export WINEARCH=win64

if [ ! -f "$WINEPREFIX/system.reg" ]; then
    wineboot --init > /dev/null 2>&1
fi
wineserver --wait > /dev/null 2>&1 || true

failures=0
run() {
    local name="$1"
    shift
    echo "== Wine: $name"
    local start=$SECONDS
    if ! wine "$@"; then
        echo "$name: FAILED under Wine"
        failures=$((failures + 1))
    fi
    echo "$name: $((SECONDS - start)) s"
}

artefact() { find "$windows/tests" -path "*_artefacts/*" -name "$1" -type f | head -n 1; }

run "host tests" "$(artefact MorvaneHostTests.exe)" --gtest_brief=1
run "unit tests" "$windows/tests/MorvaneTests.exe" --gtest_brief=1 ${MORVANE_WINDOWS_UNIT_FILTER:+--gtest_filter="$MORVANE_WINDOWS_UNIT_FILTER"}

wineserver --kill > /dev/null 2>&1 || true
[ "$failures" -eq 0 ]
