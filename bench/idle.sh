#!/usr/bin/env bash
# What the game costs while the player only watches: a window under Xvfb,
# left alone, its CPU share (of one core) and peak memory.
#
#   bench/idle.sh [GAME] [WxH] [SECONDS]
#   RENDER=software bench/idle.sh     # SDL's software renderer
#   FOCUS=0 bench/idle.sh             # the window never gets the focus
#
# Installs Xvfb and xdotool (Debian packages) when missing. Prints
# "cpu N% of a core, peak M MB".
set -euo pipefail
cd "$(dirname "$0")/.."
game="${1:-build/rocket-factory}"
size="${2:-450x975}"
seconds="${3:-20}"
need=()
command -v Xvfb >/dev/null || need+=(xvfb)
command -v xdotool >/dev/null || need+=(xdotool)
if [ ${#need[@]} -gt 0 ]; then
  SUDO=""
  [ "$(id -u)" -ne 0 ] && SUDO=sudo
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y --no-install-recommends "${need[@]}" >/dev/null
fi

work="$(mktemp -d)"
display=":$((90 + RANDOM % 100))"
Xvfb "$display" -screen 0 1920x1200x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
cleanup() {
  [ -n "${pid:-}" ] && kill "$pid" 2>/dev/null || true
  kill "$xvfb" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
sleep 1

export DISPLAY="$display"
unset WAYLAND_DISPLAY
[ "${RENDER:-}" = software ] && export SDL_RENDER_DRIVER=software
"$game" --data-dir "$work/data" --fresh-start --skip-tutorial --windowed "$size" \
  >"$work/log" 2>&1 &
pid=$!
# Past the loading screen, then the player looks at it with the window
# focused (as a desktop's window manager would give it).
sleep 3
if [ "${FOCUS:-1}" = 1 ]; then
  win="$(xdotool search --sync --pid "$pid" 2>/dev/null | head -1 || true)"
  [ -n "$win" ] && xdotool windowfocus --sync "$win" 2>/dev/null || true
fi
sleep 2
ticks() { awk '{print $14 + $15}' "/proc/$pid/stat"; }
hz="$(getconf CLK_TCK)"
t0="$(ticks)"
start="$(date +%s.%N)"
sleep "$seconds"
t1="$(ticks)"
end="$(date +%s.%N)"
peak_kb="$(awk '/VmHWM/ {print $2}' "/proc/$pid/status")"
awk -v t0="$t0" -v t1="$t1" -v hz="$hz" -v s="$start" -v e="$end" -v kb="$peak_kb" \
  'BEGIN { w = e - s; printf "cpu %.1f%% of a core, peak %.0f MB\n", 100 * (t1 - t0) / hz / w, kb / 1024 }'
