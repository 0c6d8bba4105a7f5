#!/usr/bin/env bash
# Runs the layering check on one fixture tree: it must pass exactly when the tree's expected.txt is empty,
# and print exactly the breaches listed there.
#   run_case.sh CHECK_SCRIPT CASE_DIR
set -uo pipefail
check=$1
dir=$2
out=$("$check" "$dir" 2>&1)
rc=$?
expected=$(cat "$dir/expected.txt")
want=0
[ -n "$expected" ] && want=1
if [ "$rc" -ne "$want" ] || [ "$out" != "$expected" ]; then
    echo "$(basename "$dir"): the check exited $rc (want $want); its output against expected.txt:"
    diff <(echo "$expected") <(echo "$out")
    exit 1
fi
