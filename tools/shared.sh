# What the setup, test and check scripts share; sourced, never run on its own.
#
#   morvane_install_missing PACKAGE...    installs the Debian packages that are not installed yet
#   morvane_with_display COMMAND...       runs COMMAND on the display, or on a virtual one
#   morvane_run_sharded SHARDS COMMAND... runs a GoogleTest program as SHARDS processes at once
#   morvane_build_jobs                    prints how many compile jobs a build runs at once
#   morvane_built_artgen BUILD            prints the art generator a built tree holds
#   morvane_configure_sanitized BUILD SANITIZERS [CMAKE_ARGUMENT...]
#                                         configures a clang tree with the sanitizers named

morvane_install_missing() {
    local missing=() package
    for package in "$@"; do
        dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" || missing+=("$package")
    done
    [ ${#missing[@]} -gt 0 ] || return 0

    echo "Installing: ${missing[*]}"
    local sudo=""
    [ "$(id -u)" -ne 0 ] && sudo="sudo"
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

# The editor tests and Wine need a display; a virtual one stands in where there is none. It
# never resets when its last client leaves, so the window manager's atoms a window test interns
# stay for the next test, however the tests are ordered and however loaded the machine is.
# COMMAND may be one of the functions here: under a virtual display it runs in a shell that has
# sourced this file.
morvane_with_display() {
    if [ -n "${DISPLAY:-}" ]; then
        "$@"
    else
        xvfb-run -a -s "-screen 0 1920x1080x24 -noreset" \
            bash -c 'source "$0" && "$@"' "$MORVANE_ROOT/tools/shared.sh" "$@"
    fi
}

# Runs a GoogleTest program as SHARDS processes side by side, each with its share of the tests
# (GoogleTest's own sharding), and prints each shard's output once all have finished; fails when
# any shard fails. A sanitized or emulated test program runs its tests one after another, so this
# is what lets it use the machine's cores.
morvane_run_sharded() {
    local shards="$1"
    shift
    local scratch index status=0
    scratch="$(mktemp -d "${TMPDIR:-/tmp}/morvane-shards-$$-XXXXXX")"
    local pids=()
    for ((index = 0; index < shards; ++index)); do
        GTEST_TOTAL_SHARDS="$shards" GTEST_SHARD_INDEX="$index" "$@" > "$scratch/$index.log" 2>&1 &
        pids+=($!)
    done
    for ((index = 0; index < shards; ++index)); do
        if ! wait "${pids[$index]}"; then
            echo "-- shard $index of $shards failed:"
            status=1
        fi
        cat "$scratch/$index.log"
    done
    rm -rf "$scratch"
    return "$status"
}

# A build keeps one job more than the machine has cores (or MORVANE_JOBS says), so that a core
# whose job waits on the disk, or on a link, still has a compile to run.
morvane_build_jobs() {
    echo "${MORVANE_BUILD_JOBS:-$(( ${MORVANE_JOBS:-$(nproc)} + 1 ))}"
}

# The art generator a built tree holds, or nothing when it has none yet.
morvane_built_artgen() {
    find "$1/tools/artgen" -path '*_artefacts/*' -type f \( -name MorvaneArtgen -o -name artgen \) \
        -perm -u+x 2>/dev/null | head -n 1
}

# The sanitizer trees build with clang and without benchmarks; the fuzz and sanitizer steps share
# the address and undefined-behaviour tree, so both configure it through here, the same way. They
# draw the pictures with the release tree's generator where it has been built, and optimise as the
# sanitizers' own advice has it (-O1, line tables for the reports), which compiles faster.
morvane_configure_sanitized() {
    local build="$1" sanitizers="$2"
    shift 2
    local artgen
    artgen="$(morvane_built_artgen "${MORVANE_BUILD_DIR:-$MORVANE_ROOT/build}")"
    cmake -S "$MORVANE_ROOT" -B "$build" -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
        -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMORVANE_SANITIZE="$sanitizers" \
        -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O1 -gline-tables-only -DNDEBUG" \
        -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -gline-tables-only -DNDEBUG" \
        -DMORVANE_BUILD_BENCHMARKS=OFF -DMORVANE_NATIVE_ARTGEN="$artgen" "$@"
}

MORVANE_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
