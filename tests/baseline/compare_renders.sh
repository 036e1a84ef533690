#!/usr/bin/env bash
# Renders one scene (a stop held and spun back up, a reverse and a pattern, pitched down through
# the tape machine with drive) with the widest read kernels and with the baseline set, in the
# current folder, and compares the two sample by sample. The sets add their taps in different
# orders, so the samples may be a few steps of 24 bits apart (-126 dBFS), never a different sound.
#
#   compare_renders.sh RENDER BASELINE_RENDER COMPARE_AUDIO_PY
set -euo pipefail

scene=(--set stayStopped="Until let go" --set start="Spin up" --set pitch=-3 --set machine=2
       --set drive=40 --stop 4:6 --reverse 8:9 --cue pattern:3:12:4 --bars 8)
"$1" "${scene[@]}" --out widest.wav > /dev/null
"$2" "${scene[@]}" --out baseline.wav > /dev/null
rounding_steps=4
python3 "$3" widest.wav baseline.wav "$rounding_steps"
