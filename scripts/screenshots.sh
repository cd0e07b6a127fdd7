#!/usr/bin/env bash
# Rebuilds the pictures in docs/screenshots/ with the headless game. Each
# picture is a game of its own in a folder of its own, on fixed 1/60 s
# frames, so the pictures come out the same on every machine. Later games
# are made by the tool's built-in player (five lines with every manager) or
# by editing its save with the tool (a finished rocket).
#
#   scripts/screenshots.sh            # builds into build/
#   BUILD_DIR=build-foo scripts/screenshots.sh
set -euo pipefail
cd "$(dirname "$0")/.."
build="${BUILD_DIR:-build}"
cmake -S . -B "$build" -G Ninja >/dev/null
cmake --build "$build" --target rocket-factory rocket-factory-tool test_hud -j "$(nproc)"
game="$build/rocket-factory"
tool="$build/rocket-factory-tool"
out=docs/screenshots
mkdir -p "$out"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# shot NAME DATA-DIR ARGS...: one headless run into DATA-DIR.
shot() {
  local name="$1" data="$2"
  shift 2
  "$game" --headless --data-dir "$data" "$@" --screenshot "$out/$name.png" >/dev/null
}
# A new game of its own.
fresh() {
  local name="$1"
  shift
  shot "$name" "$work/$name" --fresh-start "$@"
}

# Half-way through the loading screen's second.
fresh loading --frames 30
# A new player: the tutorial points at the first line's unlock sign.
fresh tutorial-1 --frames 150
# Bought with one tap on the sign: the tutorial asks for the
# first start of the line.
fresh tutorial-2 --frames 260 --tap 230,820@150
# Three guided cycles later the lift is pointed at.
fresh tutorial-3 --frames 1100 --tap 230,820@150 \
  --tap 25,870@260 --tap 25,870@560 --tap 25,870@860

# Someone who has played through the tutorial, in a new game.
fresh world --frames 120 --skip-tutorial
# Their popups: the warehouse upgrade, the lift upgrade, the booster offer
# and its test video, the settings.
fresh popup-warehouse --frames 160 --skip-tutorial --tap 161,525@90
fresh popup-lift --frames 160 --skip-tutorial --tap 290,545@90
fresh popup-booster --frames 160 --skip-tutorial --tap 50,50@90
fresh video --frames 260 --skip-tutorial --tap 50,50@90 --tap 225,608@160
fresh popup-settings --frames 160 --skip-tutorial --tap 397,47@90
# The first line bought and started, and its upgrade popup.
fresh playing --frames 420 --skip-tutorial --tap 230,820@90 --tap 120,860@200 \
  --tap 402,600@280
fresh popup-line --frames 300 --skip-tutorial --tap 230,820@90 --tap 195,745@220

# Twenty minutes of the built-in player: five lines, every manager hired.
"$tool" simulate --strategy greedy --seconds 1200 --report-every 1200 --data-dir "$work/factory" >/dev/null 2>&1
cp -r "$work/factory" "$work/rocket"
cp -r "$work/factory" "$work/welcome"
shot factory "$work/factory" --frames 120 --windowed 450x1800
# A new game's warehouse manager spot offers its manager.
fresh popup-manager --frames 160 --skip-tutorial --tap 60,625@90

# The same factory with the rocket's last stage passed: the whole rocket.
"$tool" save decode "$work/rocket/saves" |
  sed 's/"buildRocketProgress":{"value":{"coefficient":[^}]*}}/"buildRocketProgress":{"value":{"coefficient":20.0,"magnitude":6}}/' \
    >"$work/rocket/doc.json"
"$tool" save encode "$work/rocket/doc.json" "$work/rocket/saves" >/dev/null
shot rocket "$work/rocket" --frames 300

# The same factory left 45 minutes ago: the welcome-back popup with the
# time away and what the managers earned meanwhile.
"$tool" save decode "$work/welcome/saves" |
  sed "s/\"file_updated_time\":[0-9]*/\"file_updated_time\":$(($(date +%s) - 2700))/" >"$work/welcome/doc.json"
"$tool" save encode "$work/welcome/doc.json" "$work/welcome/saves" >/dev/null
shot popup-welcome "$work/welcome" --frames 160

# The info popup, which no flow of the game opens, from the test that shows it.
RF_POPUP_SHOTS="$out" "$build/tests/test_hud" --gtest_filter='HudGame.TheInfoPopup*' >/dev/null
