# What a script that plays the Standalone app through a JACK server of its own needs, sourced
# by the JACK check and the window-cost measurement. The caller holds "scratch" (a folder it
# removes) and "pids" (every process it started, in order).

# The clients go first and the server last, each waited for, so that the server unregisters
# itself and its shared memory: a server killed under its clients stays in JACK's registry, and
# after a few runs no new server may start.
morvane_stop_started() {
    for (( i = ${#pids[@]} - 1; i >= 0; i-- )); do
        kill "${pids[i]}" 2>/dev/null || true
        wait "${pids[i]}" 2>/dev/null || true
    done
    rm -rf "$scratch"
}

# Runs a command every 0.2 s until it succeeds, for at most 20 s.
morvane_wait_for() {
    for _ in $(seq 100); do
        if "$@" >/dev/null 2>&1; then return 0; fi
        sleep 0.2
    done
    echo "gave up waiting for: $*" >&2
    return 1
}

# A server of the caller's own on the dummy driver, named so that parallel runs never meet;
# returns once clients can reach it (and shows its log when they cannot).
morvane_start_dummy_jack() {   # server name
    export JACK_DEFAULT_SERVER="$1"
    export JACK_NO_AUDIO_RESERVATION=1
    jackd --no-realtime -d dummy -r 48000 -p 512 >"$scratch/jackd.log" 2>&1 &
    pids+=($!)
    morvane_wait_for jack_lsp || { cat "$scratch/jackd.log" >&2; return 1; }
}

# A fresh user's home whose saved audio setup is JACK with the input not muted.
morvane_jack_home() {   # folder
    mkdir -p "$1/.config"
    cat >"$1/.config/Morvane.settings" <<'SETTINGS'
<?xml version="1.0" encoding="UTF-8"?>
<PROPERTIES>
  <VALUE name="shouldMuteInput" val="0"/>
  <VALUE name="audioSetup">
    <DEVICESETUP deviceType="JACK" audioInputDeviceName="system" audioOutputDeviceName="system"/>
  </VALUE>
</PROPERTIES>
SETTINGS
}
