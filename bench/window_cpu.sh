#!/usr/bin/env bash
# The open window's cost in the real Standalone app: CPU time of the whole process and of its
# message thread (the main thread) over fixed windows of time, read from /proc, with the app
# playing a metronome through a JACK server on its dummy driver, under a virtual display of its
# own. One line per view or page and size: "case size process% message% process% message%"
# (two windows one after the other). The Standalone app has no host transport, so the Car view
# drives only with MORVANE_TEST_DRIFT (the "driving" cases); CASES="name ..." runs only those.
#
#   bash bench/window_cpu.sh build/source/Morvane_artefacts/Release/Standalone/Morvane [seconds]
set -euo pipefail

app="$(realpath "$1")"
seconds="${2:-10}"
scratch="$(mktemp -d "${TMPDIR:-/tmp}/morvane-cpu.XXXXXX")"
pids=()
source "$(dirname "${BASH_SOURCE[0]}")/../tools/jack-standalone.sh"

trap morvane_stop_started EXIT INT TERM

# A display of its own, on a number the server finds free.
Xvfb -displayfd 3 -screen 0 1920x1400x24 3>"$scratch/display" >/dev/null 2>&1 &
pids+=($!)

for _ in $(seq 100); do
    [ -s "$scratch/display" ] && break
    sleep 0.1
done

export DISPLAY=":$(head -1 "$scratch/display")"

morvane_start_dummy_jack "morvane-cpu-$$"
jack_metro -b 120 -n metro >/dev/null 2>&1 &
pids+=($!)
morvane_jack_home "$scratch/home"

# Clock ticks of CPU time (user and system) of a process or one of its threads.
ticks() { awk '{ print $14 + $15 }' "$1"; }

# Points in the window (the Standalone's options bar above the editor included) at each size: a
# dial of the Deck page (Slow-down), the STOP button, and a place on the Disc view that is no
# control. Taken from pictures of the window; the Disc view zooms with the pointer on the dial.
point() {   # size name -> "x y" relative to the window
    case "$1 $2" in
        "840x580 dial") echo 405 436 ;;
        "840x580 stop") echo 384 536 ;;
        "840x580 off") echo 131 94 ;;
        "1800x1300 dial") echo 674 1041 ;;
        "1800x1300 stop") echo 863 1254 ;;
        "1800x1300 off") echo 241 464 ;;
    esac
}

# Moves the pointer on and off a control every 1.5 s (the Disc view zooms in and out), or
# clicks STOP every 4 s (a stop and a spin-up with its burnout), until killed.
act() {   # action window size
    case "$1" in
        zoom)
            while true; do
                xdotool mousemove --window "$2" $(point "$3" dial); sleep 1.5
                xdotool mousemove --window "$2" $(point "$3" off); sleep 1.5
            done ;;
        burnout)
            while true; do
                xdotool mousemove --window "$2" $(point "$3" stop) click 1 mousemove 0 0; sleep 4
            done ;;
        *) exec sleep 100000 ;;    # in place of the subshell, so that stopping the actor stops it
    esac
}

measure() {   # name size action metronome env...
    local name="$1" size="$2" action="$3" metro="$4"
    shift 4

    if [ -n "${CASES:-}" ] && [[ " $CASES " != *" $name "* ]]; then
        return 0
    fi

    env HOME="$scratch/home" MORVANE_TEST_SIZE="$size" "$@" "$app" >"$scratch/app.log" 2>&1 &
    local pid=$!
    pids+=($pid)
    morvane_wait_for xdotool search --onlyvisible --name '^Morvane$'
    local window
    window="$(xdotool search --onlyvisible --name '^Morvane$' | head -1)"
    morvane_wait_for jack_lsp Morvane:in_1

    if [ "$metro" = yes ]; then
        jack_connect metro:120_bpm Morvane:in_1
        jack_connect metro:120_bpm Morvane:in_2
    fi

    xdotool mousemove 0 0
    act "$action" "$window" "$size" &
    local actor=$!
    sleep 3

    local line="$name $size"

    for _ in 1 2; do
        local p0 m0 p1 m1
        p0=$(ticks /proc/$pid/stat); m0=$(ticks /proc/$pid/task/$pid/stat)
        sleep "$seconds"
        p1=$(ticks /proc/$pid/stat); m1=$(ticks /proc/$pid/task/$pid/stat)
        line="$line $(( (p1 - p0) / seconds )) $(( (m1 - m0) / seconds ))"
    done

    kill "$actor" 2>/dev/null || true
    wait "$actor" 2>/dev/null || true
    kill "$pid"
    wait "$pid" 2>/dev/null || true
    echo "$line"
}

burnout="MORVANE_TEST_PARAMS=stopLength=2;start=1;startLength=4"

for size in 840x580 1800x1300; do
    measure idle "$size" none no MORVANE_TEST_VIEW=disc
    measure disc-deck "$size" none yes MORVANE_TEST_VIEW=disc
    measure disc-zoom "$size" zoom yes MORVANE_TEST_VIEW=disc
    measure disc-zoom-light "$size" zoom yes MORVANE_TEST_VIEW=disc MORVANE_TEST_LOOK=light
    measure car-top "$size" none yes MORVANE_TEST_VIEW=car MORVANE_TEST_CAM=top
    measure car-chase "$size" none yes MORVANE_TEST_VIEW=car MORVANE_TEST_CAM=chase
    measure car-side "$size" none yes MORVANE_TEST_VIEW=car MORVANE_TEST_CAM=side
    measure car-top-driving "$size" none yes MORVANE_TEST_VIEW=car MORVANE_TEST_CAM=top MORVANE_TEST_DRIFT=1
    measure car-chase-driving "$size" none yes MORVANE_TEST_VIEW=car MORVANE_TEST_CAM=chase MORVANE_TEST_DRIFT=1
    measure car-side-driving "$size" none yes MORVANE_TEST_VIEW=car MORVANE_TEST_CAM=side MORVANE_TEST_DRIFT=1
    measure car-burnout "$size" burnout yes MORVANE_TEST_VIEW=car MORVANE_TEST_CAM=top "$burnout"
    measure gear "$size" none yes MORVANE_TEST_VIEW=gear
    measure sound "$size" none yes MORVANE_TEST_PAGE=sound
    measure patterns "$size" none yes MORVANE_TEST_PAGE=patterns
    measure cues "$size" none yes MORVANE_TEST_PAGE=cues
done
