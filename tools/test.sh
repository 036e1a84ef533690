#!/usr/bin/env bash
# Sets everything up, builds the whole tree and runs every test; exits non-zero on any failure.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${MORVANE_BUILD_DIR:-$root/build}"
jobs="${MORVANE_JOBS:-$(nproc)}"

bash "$root/tools/setup.sh"

cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release
cmake --build "$build" --parallel "$jobs"

# The editor tests need a display; a virtual one stands in where there is none.
run_with_display() {
    if [ -n "${DISPLAY:-}" ]; then "$@"; else xvfb-run -a -s "-screen 0 1920x1080x24" "$@"; fi
}

run_with_display ctest --test-dir "$build" --output-on-failure --parallel "$jobs"

# CI runs the unit and host tests once more in a shuffled order, so that two tests that share
# anything (a file, a folder) meet in CI rather than on a user's machine.
if [ -n "${MORVANE_SHUFFLED_REPEAT:-}" ]; then
    run_with_display ctest --test-dir "$build" --output-on-failure --parallel "$jobs" \
        --schedule-random --label-regex '^(unit|host)$'
fi

# Further checks (fuzzing, sanitizer builds, soak runs), each a script of its own, in order.
for check in "$root"/tools/checks/*.sh; do
    [ -e "$check" ] || continue
    echo "== $(basename "$check")"
    MORVANE_BUILD_DIR="$build" MORVANE_JOBS="$jobs" bash "$check"
done

echo "All tests passed."
