#!/usr/bin/env bash
# Runs the Windows test programs of a cross-built tree under Wine, with a virtual display where
# there is none: the version resources, every host test against the Windows Morvane.vst3, the
# unit tests, the editor pictures and an offline render against the Linux build's, and the
# Standalone app, which must open its window and keep running. The Wine prefix lives in the
# tree, so the machine's own ~/.wine is left alone.
#
#   tools/windows/test.sh WINDOWS_BUILD_DIR NATIVE_BUILD_DIR
set -euo pipefail

source "$(dirname "${BASH_SOURCE[0]}")/../shared.sh"

root="$MORVANE_ROOT"
windows="$(cd "$1" && pwd)"
native="$(cd "$2" && pwd)"

if [ -z "${DISPLAY:-}" ]; then
    morvane_with_display bash "${BASH_SOURCE[0]}" "$windows" "$native"
    exit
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

# A test program whose tests need nothing of each other's, as one Wine process per core.
run_sharded() {
    local name="$1"
    shift
    echo "== Wine: $name, in ${MORVANE_JOBS:-$(nproc)} shards"
    local start=$SECONDS
    if ! morvane_run_sharded "${MORVANE_JOBS:-$(nproc)}" wine "$@"; then
        echo "$name: FAILED under Wine"
        failures=$((failures + 1))
    fi
    echo "$name: $((SECONDS - start)) s"
}

# The version resource Windows and hosts show, the same in the module and the app.
versions() {
    local file
    echo "== version resources"
    for file in "$(find "$windows/source" -path "*_artefacts/*/VST3/Morvane.vst3/Contents/x86_64-win/Morvane.vst3" -type f | head -n 1)" \
                "$(find "$windows/source" -path "*_artefacts/*/Standalone/Morvane.exe" -type f | head -n 1)"; do
        if ! python3 "$root/tools/windows/check_version.py" "$file" CompanyName=Kelbrin ProductName=Morvane \
                ProductVersion=1.0.1 FileVersion=1.0.1; then
            failures=$((failures + 1))
        fi
    done
}
versions

run "host tests" "$windows/tests/MorvaneHostTests.exe" --gtest_brief=1
run_sharded "unit tests" "$windows/tests/MorvaneTests.exe" --gtest_brief=1

# The editor drawn by both builds over the same simulated host: text goes through GDI on Windows
# and FreeType on Linux, so glyph edges may differ, and nothing else may.
pictures() {
    local scratch
    scratch="$(mktemp -d "${TMPDIR:-/tmp}/morvane-windows-pictures-$$-XXXXXX")"
    echo "== Wine: editor pictures against Linux"
    local views=(
        "deck|--theme dark --view disc --page deck"
        "stopping|--theme dark --view car --stop 5 --ticks 20"
        "gear|--theme dark --view gear --page sound --finish silver"
        "light|--theme light --skin nova --layout side --size 1200x800"
    )
    local view name options
    for view in "${views[@]}"; do
        name="${view%%|*}"
        read -r -a options <<< "${view#*|}"
        if ! (cd "$scratch" && "$native/tools/snapshot/morvane-snapshot" "${options[@]}" --out "linux-$name.png" > /dev/null) \
            || ! wine "$windows/tools/snapshot/morvane-snapshot.exe" "${options[@]}" \
                    --out "$(winepath -w "$scratch/windows-$name.png")" > /dev/null \
            || ! python3 "$root/tools/windows/compare_pictures.py" "$scratch/linux-$name.png" "$scratch/windows-$name.png"; then
            echo "editor picture $name: FAILED"
            failures=$((failures + 1))
        fi
    done
    rm -rf "$scratch"
}
pictures

# The same scene rendered offline by both builds' processors: a stop held and spun back up, a
# reverse and a pattern, pitched down through the tape machine with drive.
render_scene=(--set stayStopped="Until let go" --set start="Spin up" --set pitch=-3 --set machine=2
              --set drive=40 --stop 4:6 --reverse 8:9 --cue pattern:3:12:4 --bars 8)

# One scene rendered offline by a Linux tool and its Windows build, compared sample by sample.
compare_render() {   # what, Linux tool, Windows tool
    local scratch
    scratch="$(mktemp -d "${TMPDIR:-/tmp}/morvane-windows-render-$$-XXXXXX")"
    echo "== Wine: $1 against Linux"
    if ! "$2" "${render_scene[@]}" --out "$scratch/linux.wav" > /dev/null \
        || ! wine "$3" "${render_scene[@]}" --out "$(winepath -w "$scratch/windows.wav")" > /dev/null \
        || ! python3 "$root/tools/windows/compare_audio.py" "$scratch/linux.wav" "$scratch/windows.wav"; then
        echo "$1: FAILED"
        failures=$((failures + 1))
    fi
    rm -rf "$scratch"
}
compare_render "offline render" "$native/tools/render/morvane-render" "$windows/tools/render/morvane-render.exe"

# ---- The baseline read kernels -----------------------------------------------------------------
# Everything above runs the widest kernels the machine has. Here the test tree's baseline module
# plays through the host tests of the sound, and the baseline render tool renders the scene
# against the Linux build's own baseline render: what an older PC runs, once, under Wine.
baseline() {
    local bundle
    bundle="$(winepath -w "$windows/tests/baseline/Morvane.vst3")"
    export MORVANE_TEST_VST3="$bundle"
    run "host tests on the baseline kernels" "$windows/tests/MorvaneHostTests.exe" \
        --gtest_brief=1 --gtest_filter='HostShell.*:HostSound.*:HostEngine.*'
    unset MORVANE_TEST_VST3

    compare_render "offline render on the baseline kernels" "$native/tools/render/morvane-render-baseline" \
        "$windows/tools/render/morvane-render-baseline.exe"
}
baseline

# The Standalone app: its window appears within the wait and the app is still running after it.
standalone() {
    local app seconds=30
    app="$(find "$windows/source" -path "*_artefacts/*/Standalone/Morvane.exe" -type f | head -n 1)"
    echo "== Wine: Standalone"
    wine "$app" > "$windows/standalone.log" 2>&1 &
    local pid=$! window=""
    for _ in $(seq "$seconds"); do
        window="$(xdotool search --onlyvisible --name '^Morvane$' 2>/dev/null | head -n 1 || true)"
        [ -n "$window" ] && break
        sleep 1
    done
    if [ -n "$window" ] && kill -0 "$pid" 2>/dev/null; then
        echo "Standalone: window open ($(xdotool getwindowgeometry "$window" | sed -n 's/ *Geometry: //p'))"
    else
        echo "Standalone: no window within $seconds s"
        failures=$((failures + 1))
    fi
    disown "$pid" 2> /dev/null || true
    wineserver --kill > /dev/null 2>&1 || true
}
standalone

wineserver --kill > /dev/null 2>&1 || true
echo "Windows tests under Wine: $failures failed"
[ "$failures" -eq 0 ]
