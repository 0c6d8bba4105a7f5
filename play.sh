#!/usr/bin/env bash
# Builds the game (installing what it needs) and plays it.
set -euo pipefail
cd "$(dirname "$0")"
scripts/setup.sh
exec build/droppoint "$@"
