#!/usr/bin/env bash
# Peak resident memory of the headless first start (company screen, privacy accept, loading, background).
#   bench/peak_memory.sh [path/to/droppoint] [runs]
# Uses /usr/bin/time -v when it is there, otherwise samples VmHWM from /proc while the program runs.
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
program="${1:-$here/../build/droppoint}"
runs="${2:-3}"
goal_mb=30

if [[ ! -x "$program" ]]; then
    echo "peak_memory: no program at $program (build it first)" >&2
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
    if [[ -x /usr/bin/time ]]; then
        /usr/bin/time -v -o "$work/time.txt" "$program" --headless --scenario "$scenario" --data-dir "$data" >/dev/null
        awk -F: '/Maximum resident set size/ { gsub(/ /, "", $2); print $2 }' "$work/time.txt"
    else
        # VmHWM is gone once the process exits, so read it as late as possible while it still runs.
        "$program" --headless --scenario "$scenario" --data-dir "$data" >/dev/null &
        local pid=$! hwm=0 now
        while kill -0 "$pid" 2>/dev/null; do
            now=$(awk '/^VmHWM:/ { print $2 }' "/proc/$pid/status" 2>/dev/null || true)
            [[ -n "$now" && "$now" -gt "$hwm" ]] && hwm=$now
            sleep 0.005
        done
        wait "$pid"
        echo "$hwm"
    fi
    [[ -f "$data/gamedata.json" ]] || { echo "peak_memory: the run did not save the record" >&2; return 1; }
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
