#!/usr/bin/env bash
# Peak resident memory of the headless first start (company screen, privacy accept, loading, background).
#   bench/peak_memory.sh [path/to/droppoint] [runs] [path/to/bench_launch]
# The benchmarks' own launcher starts each run and reads its peak (bench/Launch.h).
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
program="${1:-$here/../build/droppoint}"
runs="${2:-3}"
launcher="${3:-$(dirname "$program")/bench/bench_launch}"
goal_mb=30

if [[ ! -x "$program" ]]; then
    echo "peak_memory: no program at $program (build it first)" >&2
    exit 2
fi
if [[ ! -x "$launcher" ]]; then
    echo "peak_memory: no launcher at $launcher (build the bench_launch target first)" >&2
    exit 2
fi

work="$(mktemp -d "${TMPDIR:-/tmp}/dp-peak-XXXXXX")"
trap 'rm -rf "$work"' EXIT
scenario="$work/first_start.txt"
cat >"$scenario" <<'EOF'
run 2.1
click Canvas/PrivacyPanel/Window/AcceptButton
run 7
app background
EOF

# Prints the peak in KiB of one run on a fresh data folder.
peak_kib() {
    local data="$work/data-$1"
    mkdir -p "$data"
    "$launcher" "$work/result.txt" /dev/null - "$program" --headless --scenario "$scenario" --data-dir "$data" >&2
    local code kib
    read -r code kib <"$work/result.txt"
    ((code == 0)) || { echo "peak_memory: the program failed ($code)" >&2; return 1; }
    [[ -f "$data/gamedata.json" ]] || { echo "peak_memory: the run did not save the record" >&2; return 1; }
    echo "$kib"
}

max=0
for ((i = 1; i <= runs; i++)); do
    kib=$(peak_kib "$i")
    echo "run $i: peak RSS $kib KiB"
    ((kib > max)) && max=$kib
done

awk -v kib="$max" -v goal="$goal_mb" 'BEGIN {
    mb = kib * 1024 / 1e6; mib = kib / 1024
    printf "peak RSS of the first start: %.2f MB (%.2f MiB), goal < %d MB: %s\n", mb, mib, goal, (mb < goal ? "met" : "NOT MET")
}'
