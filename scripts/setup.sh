#!/usr/bin/env bash
# Installs what the build needs (Debian 12 packages) when it is missing, then configures and builds.
set -euo pipefail
cd "$(dirname "$0")/.."

packages=(cmake g++ ninja-build pkg-config nlohmann-json3-dev libspdlog-dev libfmt-dev libsqlite3-dev
          libglm-dev libbullet-dev librecast-dev libgtest-dev libgmock-dev libbenchmark-dev
          libsdl2-dev libsdl2-ttf-dev libsdl2-mixer-dev libgl-dev libegl-dev libgles-dev libgl1-mesa-dri
          libstb-dev fonts-dejavu-core python3)
scripts/install_packages.sh "${packages[@]}"

cmake --preset default >/dev/null
cmake --build --preset default
