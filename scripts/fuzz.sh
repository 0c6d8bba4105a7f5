#!/usr/bin/env bash
# Builds the fuzz targets (clang: libFuzzer with AddressSanitizer and UBSan, the `fuzz` preset) and runs each for
# SECONDS (60 unless told) from its corpus under fuzz/corpus/, installing clang where it is missing.
#   scripts/fuzz.sh [SECONDS] [TARGET ...]
# TARGET: savefile scene animator scenario navbake consent objectives settings recording (all unless told).
# New inputs the runs find go to build-fuzz/corpus/TARGET; the checked-in corpus is only read. A finding stops
# its target with the input saved as build-fuzz/findings/TARGET-crash-*, and the script then exits 1: fix it, and
# add the input to fuzz/corpus/TARGET/ as a regression case (every build's CTest runs the corpus once).
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
(($#)) && shift
targets=("$@")
((${#targets[@]})) || targets=(savefile scene animator scenario navbake consent objectives settings recording)

scripts/install_packages.sh clang libclang-rt-14-dev

cmake --preset fuzz >/dev/null
cmake --build --preset fuzz
mkdir -p build-fuzz/findings
failed=()
for t in "${targets[@]}"; do
    [ -d "fuzz/corpus/$t" ] || { echo "no fuzz target $t" >&2; exit 2; }
    mkdir -p "build-fuzz/corpus/$t"
    log="build-fuzz/fuzz-$t.log"
    status=0
    "build-fuzz/fuzz/fuzz_$t" -max_total_time="$seconds" -timeout=20 -rss_limit_mb=4096 -print_final_stats=1 \
        -artifact_prefix="build-fuzz/findings/$t-" "build-fuzz/corpus/$t" "fuzz/corpus/$t" >"$log" 2>&1 || status=$?
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
    found=$(find "build-fuzz/corpus/$t" -type f | wc -l)
    if ((status)); then
        failed+=("$t")
        echo "fuzz $t: FINDING after ${runs:-?} runs (exit $status); see $log and build-fuzz/findings/"
        grep -m3 -E "ERROR|SUMMARY|what\(\)" "$log" || true
    else
        echo "fuzz $t: ${runs:-?} runs in ${seconds} s, no finding; $found inputs in build-fuzz/corpus/$t"
    fi
done
((${#failed[@]} == 0)) || { echo "fuzz findings in: ${failed[*]}"; exit 1; }
