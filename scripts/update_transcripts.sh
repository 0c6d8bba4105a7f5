#!/usr/bin/env bash
# Writes every scenario's transcript (tests/scenarios/NAME.expected) anew from a run of the built game, the
# way its CTest runs it; `git diff tests/scenarios` is then the review of a behaviour change.
#   scripts/update_transcripts.sh [BUILD_DIR] [NAME ...]     (default build, every scenario)
set -euo pipefail
cd "$(dirname "$0")/.."
build=build
if (($#)) && [ -d "$1" ]; then build=$1; shift; fi
cmake --build "$build" --target droppoint >/dev/null
names=("$@")
if ((${#names[@]} == 0)); then
    for f in tests/scenarios/*.txt; do names+=("$(basename "$f" .txt)"); done
fi
for name in "${names[@]}"; do
    scenario="$PWD/tests/scenarios/$name.txt"
    [ -f "$scenario" ] || { echo "no scenario $scenario" >&2; exit 2; }
    cmake -DPROGRAM="$PWD/$build/droppoint" -DSCENARIO="$scenario" -DWORKDIR="$PWD/$build/tests/scenario_runs/$name" \
          -DUPDATE=ON -P tests/scenarios/run_scenario.cmake
done
git status --short tests/scenarios/ || true
