#!/usr/bin/env bash
# Installs what is missing, builds the game and starts it. Arguments go to
# the game (see build/rocket-factory --help).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
if [ ! -f build/CMakeCache.txt ]; then
  cmake -S . -B build -G Ninja >/dev/null
fi
cmake --build build --target rocket-factory -j "$(nproc)"
exec build/rocket-factory "$@"
