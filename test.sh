#!/usr/bin/env bash
# Builds the game (installing what it needs) and runs every test.
set -euo pipefail
cd "$(dirname "$0")"
scripts/setup.sh
ctest --preset default -j2
