#!/usr/bin/env bash
# Sets everything up, builds the whole tree and runs every test; exits non-zero on any failure.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/shared.sh"

root="$MORVANE_ROOT"
build="${MORVANE_BUILD_DIR:-$root/build}"
jobs="${MORVANE_JOBS:-$(nproc)}"
build_jobs="$(MORVANE_JOBS="$jobs" morvane_build_jobs)"

# Runs one step and says what it cost, so that a slow step shows in the log.
step() {
    local name="$1" start=$SECONDS
    shift
    echo "== $name"
    "$@"
    echo "== $name: $((SECONDS - start)) s"
}

step setup bash "$root/tools/setup.sh"

step configure cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release
step build cmake --build "$build" --parallel "$build_jobs"

step tests morvane_with_display ctest --test-dir "$build" --output-on-failure --parallel "$jobs"

# CI runs the unit tests once more in a shuffled order, so that two tests that share anything
# (a file, a folder) meet in CI rather than on a user's machine.
if [ -n "${MORVANE_SHUFFLED_REPEAT:-}" ]; then
    step "shuffled unit tests" morvane_with_display ctest --test-dir "$build" --output-on-failure \
        --parallel "$jobs" --schedule-random --label-regex '^unit$'
fi

# Further checks, each a script of its own, in order: the LV2 description, fuzzing, the
# sanitizer builds, the Windows build under Wine and Ardour.
for check in "$root"/tools/checks/*.sh; do
    [ -e "$check" ] || continue
    step "$(basename "$check")" env MORVANE_BUILD_DIR="$build" MORVANE_JOBS="$jobs" MORVANE_BUILD_JOBS="$build_jobs" bash "$check"
done

echo "All tests passed."
