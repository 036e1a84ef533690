#!/usr/bin/env bash
# Runs a command inside a folder of its own in the temp folder, made atomically (mktemp -d) under
# the test's name and this process's id, and removes the folder afterwards. A tool's smoke test
# writes its output there by a plain file name, so no two runs, however many side by side, ever
# write the same file.  Usage: in-scratch-folder.sh NAME COMMAND [ARGUMENT...]
set -euo pipefail

name="$1"
shift

scratch="$(mktemp -d "${TMPDIR:-/tmp}/morvane-$name-$$-XXXXXX")"
trap 'rm -rf "$scratch"' EXIT
cd "$scratch"
"$@"
