#!/usr/bin/env bash
# Fuzzes what a host or a project file hands the plug-in: whole saved states and the
# pattern-line text inside them, and preset files, each for a fixed time under
# AddressSanitizer and UndefinedBehaviorSanitizer. Any crash, hang, leak or broken promise fails
# the step.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../shared.sh"

root="$MORVANE_ROOT"
build="${MORVANE_BUILD_DIR:-$root/build}"
jobs="${MORVANE_JOBS:-$(nproc)}"
build_jobs="$(morvane_build_jobs)"
seconds="${MORVANE_FUZZ_SECONDS:-30}"

# The address and undefined-behaviour tree, shared with the sanitizer step; only the fuzz
# targets (and the library under them) are built here.
asan="${build}-asan"
morvane_configure_sanitized "$asan" address,undefined -DMORVANE_FUZZ=ON
cmake --build "$asan" --parallel "$build_jobs" --target MorvaneStateFuzzer MorvanePatternLineFuzzer MorvanePresetFuzzer

# Runs one fuzzer from the committed seeds. New inputs go to a scratch corpus so the seeds stay
# as committed; a finding is kept there and its report printed.
run_fuzzer() {
    local name="$1" seeds="$2"
    shift 2
    local scratch
    scratch="$(mktemp -d "${TMPDIR:-/tmp}/morvane-fuzz-$name-$$-XXXXXX")"
    mkdir -p "$scratch/corpus"

    if ! "$asan/tests/fuzz/$name" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
            -print_final_stats=1 -artifact_prefix="$scratch/" "$@" \
            "$scratch/corpus" "$root/tests/fuzz/corpus/$seeds" > "$scratch/log" 2>&1; then
        tail -n 60 "$scratch/log"
        echo "$name: finding kept in $scratch"
        return 1
    fi

    local executions
    executions="$(sed -n 's/^stat::number_of_executed_units: *//p' "$scratch/log")"
    echo "$name: ${executions} executions in ${seconds} s, no findings"
    rm -rf "$scratch"
}

# The fuzzers run side by side, as many at once as there are jobs; each leaves a mark when it
# fails, so that every one runs its full time and the step fails after all have finished.
failed="$(mktemp -d "${TMPDIR:-/tmp}/morvane-fuzz-failed-$$-XXXXXX")"
launch() {
    while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do
        wait -n || true
    done
    (run_fuzzer "$@" || touch "$failed/$1") &
}

launch MorvaneStateFuzzer state -dict="$root/tests/fuzz/state.dict"
launch MorvanePatternLineFuzzer pattern-line
launch MorvanePresetFuzzer preset -dict="$root/tests/fuzz/preset.dict"
wait

findings="$(ls "$failed")"
rm -rf "$failed"
if [ -n "$findings" ]; then
    echo "fuzzers with findings: $findings"
    exit 1
fi
