#!/usr/bin/env bash
# Makes the full set of pictures with the headless game into the build
# folder's screenshots/ for review, and refreshes the few the docs show in
# docs/screenshots/ (the only ones kept in the repository). Each
# picture is a game of its own in a folder of its own, on fixed 1/60 s
# frames, so the pictures come out the same on every machine. Later games
# are made by the tool's built-in player (five lines with every manager) or
# by editing its save with the tool (a finished rocket, and its launch). Every picture is
# made at a phone's window (450x975, the plain names) and at a full-HD
# screen (the names ending in -1920x1080), where the game stands as a
# column in the middle; the layout test adds every popup and every step of
# the tutorial at both.
#
#   scripts/screenshots.sh            # builds into build/
#   BUILD_DIR=build-foo scripts/screenshots.sh
set -euo pipefail
cd "$(dirname "$0")/.."
build="${BUILD_DIR:-build}"
cmake -S . -B "$build" -G Ninja >/dev/null
cmake --build "$build" --target rocket-factory rocket-factory-tool test_screens_hud test_layout -j "$(nproc)"
game="$build/rocket-factory"
tool="$build/rocket-factory-tool"
out="$build/screenshots"
mkdir -p "$out"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# place X,Y@FRAME: a tap aimed at the phone's window, moved onto the
# column of the current size (it has the phone's shape, so it only scales
# and shifts).
place() {
  awk -v tap="$1" -v w="${size%x*}" -v h="${size#*x}" 'BEGIN {
    split(tap, a, /[,@]/); s = h / 975.0; col = int(h * 9 / 19.5 + 0.5); if (col > w) { col = w; s = w / 450.0 }
    printf "%d,%d@%d", int((w - col) / 2) + a[1] * s, a[2] * s, a[3] }'
}
# shot NAME DATA-DIR ARGS...: one headless run into DATA-DIR at the current
# size (a --windowed size counts only at the phone's).
shot() {
  local name="$1" data="$2" sized=0
  shift 2
  local args=()
  while [ $# -gt 0 ]; do
    case "$1" in
      --tap) args+=(--tap "$(place "$2")"); shift 2 ;;
      --windowed) [ -z "$suffix" ] && args+=(--windowed "$2") && sized=1; shift 2 ;;
      *) args+=("$1"); shift ;;
    esac
  done
  [ "$sized" = 1 ] || args+=(--size "$size")
  "$game" --headless --data-dir "$data" "${args[@]}" --screenshot "$out/$name$suffix.png" >/dev/null
}
# A new game of its own.
fresh() {
  local name="$1"
  shift
  shot "$name" "$work/$name$suffix" --fresh-start "$@"
}

# Twenty minutes of the built-in player: five lines, every manager hired.
"$tool" simulate --strategy greedy --seconds 1200 --report-every 1200 --data-dir "$work/base" >/dev/null 2>&1

shots() {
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

# The built-in player's factory.
cp -r "$work/base" "$work/factory$suffix"
cp -r "$work/base" "$work/rocket$suffix"
cp -r "$work/base" "$work/welcome$suffix"
shot factory "$work/factory$suffix" --frames 120 --windowed 450x1800
# The same factory's warehouse upgrade with x50 chosen: the span, its price
# and the time until the growing cash covers it; then the statistics screen.
cp -r "$work/base" "$work/bulk$suffix"
cp -r "$work/base" "$work/stats$suffix"
shot popup-bulk "$work/bulk$suffix" --frames 600 --tap 60,540@420 --tap 267,604@480
shot statistics "$work/stats$suffix" --frames 300 --tap 397,47@120 --tap 109,616@200
# The statistics' button to the achievements' list; and the same factory
# without its record of achievements, which earns those it has reached at
# once: the toast names the first and counts the others.
cp -r "$work/base" "$work/achievements$suffix"
shot achievements "$work/achievements$suffix" --frames 400 --tap 397,47@120 --tap 109,616@200 --tap 225,654@300
cp -r "$work/base" "$work/toast$suffix"
rm -f "$work/toast$suffix"/achievements.json*
shot achievement-toast "$work/toast$suffix" --frames 150
# The same factory with its lift set back to level 90, too slow for its
# lines: the lift's plate shows that it holds the income back, and its
# upgrade popup says by how much.
cp -r "$work/base" "$work/limit$suffix"
"$tool" save decode "$work/limit$suffix/saves" |
  sed 's/\("porterState":{"porterMoney":{"value":{[^}]*}},"porterLevel":\)[0-9]*/\190/' >"$work/limit$suffix/doc.json"
"$tool" save encode "$work/limit$suffix/doc.json" "$work/limit$suffix/saves" >/dev/null
cp -r "$work/limit$suffix" "$work/limit-popup$suffix"
shot carrier-limit "$work/limit$suffix" --frames 130
shot popup-carrier-limit "$work/limit-popup$suffix" --frames 200 --tap 300,545@120
# The same factory with its cash spent and dearer upgrades: the plates' red
# prices with the time the growing cash takes to them. Dated now, so the
# time away adds nothing first.
mkdir -p "$work/plate$suffix"
cp "$work/base/prefs.json" "$work/plate$suffix/"
"$tool" save decode "$work/base/saves" |
  sed -e 's/"playerMoney":{"value":{"coefficient":[^}]*}}/"playerMoney":{"value":{"coefficient":0.0,"magnitude":0}}/' \
    -e 's/"porterLevel":[0-9]*/"porterLevel":170/g' -e '0,/"levelCount":[0-9]*/s//"levelCount":150/' \
    -e "s/\"file_updated_time\":[0-9]*/\"file_updated_time\":$(date +%s)/" >"$work/plate$suffix/doc.json"
"$tool" save encode "$work/plate$suffix/doc.json" "$work/plate$suffix/saves" >/dev/null
shot plate-time "$work/plate$suffix" --frames 600
# A new game's warehouse manager spot offers its manager.
fresh popup-manager --frames 160 --skip-tutorial --tap 60,625@90
# The main scene and the lift's upgrade popup in German, Japanese and
# Chinese, chosen by the environment as a player's system would.
for lang in de ja zh_CN; do
  LANGUAGE=$lang LANG=$lang.UTF-8 fresh "world-$lang" --frames 120 --skip-tutorial
  LANGUAGE=$lang LANG=$lang.UTF-8 fresh "popup-lift-$lang" --frames 160 --skip-tutorial --tap 290,545@90
done

# The same factory with the rocket's last stage passed: the whole rocket.
"$tool" save decode "$work/rocket$suffix/saves" |
  sed 's/"buildRocketProgress":{"value":{"coefficient":[^}]*}}/"buildRocketProgress":{"value":{"coefficient":20.0,"magnitude":6}}/' \
    >"$work/rocket$suffix/doc.json"
"$tool" save encode "$work/rocket$suffix/doc.json" "$work/rocket$suffix/saves" >/dev/null
shot rocket "$work/rocket$suffix" --frames 400

# The finished rocket's launch: the popup from the quest card's control, the
# countdown, the rocket in the darkening sky, and the next run's summary card
# over the new run. Dated now, so no welcome-back popup comes first.
launch() {
  local name="$1"
  shift
  mkdir -p "$work/$name$suffix"
  cp "$work/factory/prefs.json" "$work/factory/launches.json" "$work/$name$suffix/"
  sed "s/\"file_updated_time\":[0-9]*/\"file_updated_time\":$(date +%s)/" "$work/rocket/doc.json" >"$work/$name$suffix/doc.json"
  "$tool" save encode "$work/$name$suffix/doc.json" "$work/$name$suffix/saves" >/dev/null
  shot "$name" "$work/$name$suffix" --tap 262,156@320 "$@"
}
launch popup-launch --frames 420
launch launch-countdown --frames 440 --tap 225,620@380
launch launch-flight --frames 760 --tap 225,620@380
launch launch-summary --frames 900 --tap 225,620@380
# The summary closed onto the new run: its first quest is its line.
launch new-run --frames 1000 --tap 225,620@380 --tap 225,640@920
# The boardroom: from the summary card's second button, and from the HUD's
# in the new run.
launch boardroom-summary --frames 1000 --tap 225,620@380 --tap 313,640@920
launch boardroom --frames 1100 --tap 225,620@380 --tap 137,640@920 --tap 225,251@1000

# The same factory left 45 minutes ago: the welcome-back popup with the
# time away and what the managers earned meanwhile.
"$tool" save decode "$work/welcome$suffix/saves" |
  sed "s/\"file_updated_time\":[0-9]*/\"file_updated_time\":$(($(date +%s) - 2700))/" >"$work/welcome$suffix/doc.json"
"$tool" save encode "$work/welcome$suffix/doc.json" "$work/welcome$suffix/saves" >/dev/null
shot popup-welcome "$work/welcome$suffix" --frames 160

}

size=450x975 suffix="" shots
size=1920x1080 suffix="-1920x1080" shots

# The info popup, which no flow of the game opens, from the test that shows it.
RF_POPUP_SHOTS="$out" "$build/tests/test_screens_hud" --gtest_filter='HudGame.TheInfoPopup*' >/dev/null
# The welcome back collected: its coins on their way to the wallet.
RF_POPUP_SHOTS="$out" "$build/tests/test_screens_hud" --gtest_filter='HudGame.CollectingTheWelcomeBack*' >/dev/null
# Every popup (the unused unlock popup and the quit question too), every
# step of the tutorial and its wait for the lift manager's price, as the
# layout test checks them.
mkdir -p "$out/layout"
RF_LAYOUT_SHOTS="$out/layout" "$build/tests/test_layout" --gtest_filter='*/450x975:*/1920x1080' >/dev/null

# The docs show a few of them: those are kept in the repository.
for name in $(grep -rhoE 'screenshots/[A-Za-z0-9_.-]+\.png' README.md docs/*.md | sed 's|.*screenshots/||' | sort -u); do
  cp "$out/$name" docs/screenshots/
done
echo "pictures in $out; docs/screenshots/ refreshed"
