#!/usr/bin/env bash
# Sanitizer builds: the unit tests under AddressSanitizer and UndefinedBehaviorSanitizer, then the
# thread hand-over test under ThreadSanitizer. Any report fails the step.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../shared.sh"

build="${MORVANE_BUILD_DIR:-$MORVANE_ROOT/build}"
jobs="${MORVANE_JOBS:-$(nproc)}"
build_jobs="$(morvane_build_jobs)"

# The address and undefined-behaviour tree, shared with the fuzz step; only the unit tests are
# built here.
asan="${build}-asan"
morvane_configure_sanitized "$asan" address,undefined -DMORVANE_FUZZ=ON
cmake --build "$asan" --parallel "$build_jobs" --target MorvaneTests

ASAN_OPTIONS="detect_leaks=1:halt_on_error=1:abort_on_error=1:strict_string_checks=1" \
UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1" \
    morvane_with_display morvane_run_sharded "$jobs" "$asan/tests/MorvaneTests" --gtest_brief=1

# The thread tree builds only the hand-over test: an editor-side thread against an audio thread.
tsan="${build}-tsan"
morvane_configure_sanitized "$tsan" thread
cmake --build "$tsan" --parallel "$build_jobs" --target MorvaneThreadTests

TSAN_OPTIONS="halt_on_error=1:second_deadlock_stack=1" \
    morvane_with_display "$tsan/tests/tsan/MorvaneThreadTests" --gtest_brief=1
