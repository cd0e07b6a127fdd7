#!/usr/bin/env bash
# Installs what is missing, builds the game and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake -S . -B build -G Ninja -DRF_BUILD_TESTS=OFF -DRF_BUILD_BENCH=OFF >/dev/null
cmake --build build -j "$(nproc)"
if [ -x build/rocket-factory ]; then
  exec build/rocket-factory "$@"
fi
# Until the window lands, the headless game plays an hour of greedy play.
if [ $# -eq 0 ]; then
  set -- simulate --seconds 3600 --strategy greedy --report-every 300
fi
exec build/rocket-factory-tool "$@"
