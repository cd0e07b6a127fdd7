#!/usr/bin/env bash
# Rebuilds the pictures in docs/screenshots/ with the headless game: the
# loading screen, a new game, a game after a few taps and a game with a
# popup open. Each run plays a new game in a folder of its own, at the
# default window size (450 x 975), on fixed 1/60 s frames, so the pictures
# come out the same on every machine.
#
#   scripts/screenshots.sh            # builds into build/
#   BUILD_DIR=build-foo scripts/screenshots.sh
set -euo pipefail
cd "$(dirname "$0")/.."
build="${BUILD_DIR:-build}"
cmake -S . -B "$build" -G Ninja -DRF_BUILD_TESTS=OFF -DRF_BUILD_BENCH=OFF >/dev/null
cmake --build "$build" --target rocket-factory -j "$(nproc)"
game="$build/rocket-factory"
out=docs/screenshots
mkdir -p "$out"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

shot() {
  local name="$1"
  shift
  "$game" --headless --data-dir "$work/$name" --fresh-start "$@" --screenshot "$out/$name.png"
}

# Half-way through the loading screen's second.
shot loading --frames 30
# The main scene of a new game: the rocket yard, the warehouse and the first
# line, still locked.
shot world --frames 90
# The first line bought (a tap on its row) and started (a second tap), the
# lift called (a tap on its shaft), then a few seconds of play.
shot playing --frames 420 --tap 225,824@80 --tap 225,830@110 --tap 402,600@140 --tap 225,830@260
# A tap on the warehouse's sign opens its upgrade popup; the picture shows
# it after its fade-in.
shot popup --frames 130 --tap 161,525@90
