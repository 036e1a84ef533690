#!/usr/bin/env bash
# Sanitizer builds: the unit tests under AddressSanitizer and UndefinedBehaviorSanitizer, then the
# thread hand-over test under ThreadSanitizer. Any report fails the step.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
build="${MORVANE_BUILD_DIR:-$root/build}"
jobs="${MORVANE_JOBS:-$(nproc)}"

# The editor tests need a display; a virtual one stands in where there is none.
run_with_display() {
    if [ -n "${DISPLAY:-}" ]; then "$@"; else xvfb-run -a -s "-screen 0 1920x1080x24" "$@"; fi
}

# The address and undefined-behaviour tree is shared with the fuzz step, which configures it
# the same way; only the unit tests are built here.
asan="${build}-asan"
cmake -S "$root" -B "$asan" -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMORVANE_SANITIZE=address,undefined -DMORVANE_FUZZ=ON \
    -DMORVANE_BUILD_BENCHMARKS=OFF
cmake --build "$asan" --parallel "$jobs" --target MorvaneTests

ASAN_OPTIONS="detect_leaks=1:halt_on_error=1:abort_on_error=1:strict_string_checks=1" \
UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1" \
    run_with_display "$asan/tests/MorvaneTests" --gtest_brief=1

# The thread tree builds only the hand-over test: an editor-side thread against an audio thread.
tsan="${build}-tsan"
cmake -S "$root" -B "$tsan" -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMORVANE_SANITIZE=thread -DMORVANE_BUILD_BENCHMARKS=OFF
cmake --build "$tsan" --parallel "$jobs" --target MorvaneThreadTests

TSAN_OPTIONS="halt_on_error=1:second_deadlock_stack=1" \
    run_with_display "$tsan/tests/tsan/MorvaneThreadTests" --gtest_brief=1
