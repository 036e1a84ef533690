#!/usr/bin/env bash
# The Standalone app under a JACK server on its dummy driver: it registers its ports, and what
# reaches its input (a metronome) comes out of its output. Exits 77 (skipped) without JACK's tools.
set -euo pipefail

app="$1"

for tool in jackd jack_lsp jack_connect jack_metro jack_rec python3; do
    command -v "$tool" >/dev/null || { echo "skipped: $tool is not installed"; exit 77; }
done

# The app opens its window, so it needs a display; a virtual one stands in where there is none.
if [ -z "${DISPLAY:-}" ]; then
    exec xvfb-run -a -s "-screen 0 1280x800x24" bash "$0" "$@"
fi

source "$(dirname "${BASH_SOURCE[0]}")/../../tools/jack-standalone.sh"

scratch="$(mktemp -d "${TMPDIR:-/tmp}/morvane-jack.XXXXXX")"
pids=()
trap morvane_stop_started EXIT

has_port() { jack_lsp | grep -qx "$1"; }

morvane_start_dummy_jack "morvane-check-$$"
morvane_jack_home "$scratch/home"

HOME="$scratch/home" "$app" >"$scratch/app.log" 2>&1 &
pids+=($!)

for port in Morvane:in_1 Morvane:in_2 Morvane:out_1 Morvane:out_2; do
    morvane_wait_for has_port "$port" || { jack_lsp; cat "$scratch/app.log"; exit 1; }
done

jack_metro -b 240 -n metro >"$scratch/metro.log" 2>&1 &
pids+=($!)
morvane_wait_for has_port metro:240_bpm
jack_connect metro:240_bpm Morvane:in_1

timeout 30 jack_rec -f "$scratch/out.wav" -d 2 Morvane:out_1 >"$scratch/rec.log" 2>&1

python3 - "$scratch/out.wav" <<'CHECK'
import array, sys, wave

with wave.open(sys.argv[1]) as recording:
    assert recording.getsampwidth() == 2, "expected a 16-bit recording"
    samples = array.array("h", recording.readframes(recording.getnframes()))

peak = max(abs(s) for s in samples) / 32768.0
print(f"peak of the Standalone's output under JACK: {peak:.3f}")
sys.exit(0 if peak > 0.25 else 1)
CHECK
