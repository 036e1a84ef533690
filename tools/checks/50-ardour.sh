#!/usr/bin/env bash
# The plug-in in Debian's Ardour 7, driven headless: sessions made with ardour7-lua (a track with
# Ardour's sine generator, then Morvane as LV2 or as VST3) and exported with ardour7-export while
# Ardour's transport rolls at 120 bpm in 4/4. Each render is checked against the same session
# without Morvane (tools/ardour/check_render.py): with every default the sound passes through,
# STOP pressed by automation at two seconds with "Until let go" stops it, and pattern 1 (half
# speed) plays it at half speed.
# Ardour runs in a scratch home of its own, so the machine's Ardour set-up is left alone.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../shared.sh"

root="$MORVANE_ROOT"
build="${MORVANE_BUILD_DIR:-$root/build}"
artefacts="$(find "$build/source" -path '*_artefacts/*' -name 'LV2' -type d | head -n 1)"
artefacts="$(dirname "$artefacts")"
if [ ! -d "$artefacts/LV2/Morvane.lv2" ] || [ ! -d "$artefacts/VST3/Morvane.vst3" ]; then
    echo "no Morvane.lv2 and Morvane.vst3 in $build" >&2
    exit 1
fi

scratch="$(mktemp -d "${TMPDIR:-/tmp}/morvane-ardour-$$-XXXXXX")"
trap 'rm -rf "$scratch"' EXIT

# Ardour's home: the bundles where it looks for them, and its settings. The VST3 module is
# scanned into Ardour's cache first, as Ardour's window does before a session may use it.
export HOME="$scratch/home" XDG_CONFIG_HOME="$scratch/home/.config" XDG_CACHE_HOME="$scratch/home/.cache"
mkdir -p "$HOME/.lv2" "$HOME/.vst3" "$XDG_CONFIG_HOME/ardour7"
ln -s "$artefacts/LV2/Morvane.lv2" "$HOME/.lv2/Morvane.lv2"
ln -s "$artefacts/VST3/Morvane.vst3" "$HOME/.vst3/Morvane.vst3"
cat > "$XDG_CONFIG_HOME/ardour7/config" <<CONFIG
<?xml version="1.0" encoding="UTF-8"?>
<Ardour>
  <Config>
    <Option name="plugin-path-vst3" value="$HOME/.vst3"/>
  </Config>
</Ardour>
CONFIG
LD_LIBRARY_PATH=/usr/lib/ardour7 /usr/lib/ardour7/ardour-vst3-scanner --quiet "$HOME/.vst3/Morvane.vst3"

# Makes and exports one session; Ardour's tools report their progress, which is kept for a
# failure.
render() {
    local name="$1" format="$2"
    shift 2
    local dir="$scratch/$name"
    if ! timeout 300 ardour7-lua "$root/tools/ardour/session.lua" "$dir" "$name" "$format" "$@" > "$scratch/$name.log" 2>&1; then
        cat "$scratch/$name.log"
        echo "$name: no session"
        return 1
    fi
    # The range the script added becomes the session's range, which the export renders.
    sed -i 's/flags="IsRangeMarker"/flags="IsSessionRange"/' "$dir/$name.ardour"
    if ! timeout 300 ardour7-export --bitdepth 24 --output "$scratch/$name.wav" "$dir" "$name" >> "$scratch/$name.log" 2>&1 \
            || [ ! -s "$scratch/$name.wav" ]; then
        cat "$scratch/$name.log"
        echo "$name: no export"
        return 1
    fi
}

render reference none

# Each scene: its check, then its settings separated by ";" (see tools/ardour/session.lua).
scenes=(
    "through|"
    "stop|Stop@2=1/1;Stay stopped=0/8"
    "pattern|Pattern=1/8"
)
failures=0
for format in lv2 vst3; do
    for scene in "${scenes[@]}"; do
        name="${scene%%|*}"
        IFS=';' read -r -a settings <<< "${scene#*|}"
        if ! render "$format-$name" "$format" "${settings[@]}" \
            || ! python3 "$root/tools/ardour/check_render.py" "$name" "$scratch/reference.wav" "$scratch/$format-$name.wav"; then
            echo "Ardour, $format, $name: FAILED"
            failures=$((failures + 1))
        fi
    done
done

echo "Ardour: $failures failed"
[ "$failures" -eq 0 ]
