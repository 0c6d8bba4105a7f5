#!/usr/bin/env bash
# Fails when an include crosses a layer the wrong way, or two subsystem folders include each other: one line
# a breach, naming the file.
#   scripts/check_layers.sh [ROOT]    ROOT: a checkout (the one holding this script by default)
set -euo pipefail
export LC_ALL=C
root=${1:-"$(dirname "$0")/.."}
if [ ! -d "$root/src" ]; then
    echo "check_layers: no src folder under $root" >&2
    exit 2
fi
cd "$root"

game_dirs=(src/core src/level src/actors src/home src/ads src/ui_effects)
breaches=0

# breach_lines REASON PATTERN DIR...: every include in DIR... whose path (after any ../) matches PATTERN.
breach_lines() {
    local reason=$1 pattern=$2
    shift 2
    local dirs=()
    for d in "$@"; do
        [ -d "$d" ] && dirs+=("$d")
    done
    ((${#dirs[@]})) || return 0
    local file line text
    while IFS=: read -r file line text; do
        local path
        path=$(sed -E 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"]([^>"]*)[>"].*/\1/' <<<"$text")
        echo "$file:$line: includes $path: $reason"
        breaches=$((breaches + 1))
    done < <(grep -rnE --include='*.h' --include='*.hpp' --include='*.cpp' \
        "^[[:space:]]*#[[:space:]]*include[[:space:]]*[<\"](\.\.?/)*($pattern)" "${dirs[@]}" | sort -t: -k1,1 -k2,2n)
}

breach_lines "the engine never includes the game" \
    "(core|level|actors|home|ads|ui_effects|app)/" src/platform
breach_lines "game code never includes the renderer, SDL or GL" \
    "platform/render/|SDL2?/|SDL[A-Za-z0-9_]*\.h|GL/|GLES[0-9]*/|EGL/|KHR/" "${game_dirs[@]}"
breach_lines "the app shell never includes level play or home" "(level|home)/" src/core

# first_include DIR FOLDER: "file:line includes path" for the first include in DIR of a path under FOLDER/.
first_include() {
    local dir=$1 folder=$2
    [ -d "$dir" ] || return 0
    local file line text
    IFS=: read -r file line text < <(grep -rnE --include='*.h' --include='*.hpp' --include='*.cpp' \
        "^[[:space:]]*#[[:space:]]*include[[:space:]]*[<\"](\.\.?/)*$folder/" "$dir" | sort -t: -k1,1 -k2,2n) ||
        return 0
    echo "$file:$line includes $(sed -E 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"]([^>"]*)[>"].*/\1/' <<<"$text")"
}

# Dependencies between subsystems run one way: a pair of folders that include each other is one breach,
# named by the first include each way.
subsystems=(core level actors home ads ui_effects app)
for ((i = 0; i < ${#subsystems[@]}; i++)); do
    for ((k = i + 1; k < ${#subsystems[@]}; k++)); do
        a=${subsystems[i]} b=${subsystems[k]}
        there=$(first_include "src/$a" "$b")
        back=$(first_include "src/$b" "$a")
        if [ -n "$there" ] && [ -n "$back" ]; then
            echo "src/$a and src/$b include each other: $there; $back"
            breaches=$((breaches + 1))
        fi
    done
done

((breaches == 0))
