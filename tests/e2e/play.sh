#!/usr/bin/env bash
# Plays one move of the real game under Xvfb with real X input: Start Game, a click over column 2,
# then checks the screen for a blue disc at the bottom of that column and the computer's red disc,
# closes the window as a window manager would, and expects exit code 0.
# Usage: play.sh TAMLO XPROBE [SCREENSHOT]
set -euo pipefail
source "$(dirname "$0")/../support/xvfb.sh"
run_in_private_x "$0" "$@"

tamlo=$1
xprobe=$2
screenshot=${3:-}

work=$(mktemp -d)
xvfb_pid=
game_pid=
cleanup() {
  local status=$?
  # A failure on the display shows the server's own account of it.
  [ "$status" -ne 0 ] && show_xvfb_log "$work"
  if [ -n "$game_pid" ] && kill -0 "$game_pid" 2>/dev/null; then kill "$game_pid" 2>/dev/null || true; fi
  end_xvfb
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

fail() { echo "FAIL: $*" >&2; [ -f "$work/game.log" ] && sed 's/^/  tamlo: /' "$work/game.log" >&2; exit 1; }

start_xvfb "$work"
export XDG_RUNTIME_DIR="$work"
export QT_QPA_PLATFORM=xcb
unset QT_SCALE_FACTOR QT_SCREEN_SCALE_FACTORS QT_ENABLE_HIGHDPI_SCALING QT_FONT_DPI

"$tamlo" >"$work/game.log" 2>&1 &
game_pid=$!

find_window() { window=$(xdotool search --onlyvisible --name '^Kelmar 2001 - TAMLO Verdisk$' 2>/dev/null | head -n1); [ -n "$window" ]; }
window=
poll 20 find_window || fail "the game window did not appear"
eval "$(xdotool getwindowgeometry --shell "$window")" # X Y WIDTH HEIGHT
[ "$WIDTH" -eq 673 ] && [ "$HEIGHT" -eq 362 ] || fail "client area ${WIDTH}x${HEIGHT}, not 673x362"

# The colour at a point of the window's client area, as "R G B".
pixel() { "$xprobe" pixels $((X + $1)) $((Y + $2)); }
is_colour() { [ "$(pixel "$1" "$2")" = "$3" ]; }
yellow="255 255 0"; white="255 255 255"; blue="0 0 255"; red="255 0 0"

poll 10 is_colour 5 100 "$yellow" || fail "the window is not yellow below the settings"

# Start Game (304, 8, 97 x 25), then the board of 7 x 5 cells of 96 x 61 pixels appears.
xdotool mousemove --window "$window" 352 20 click 1
poll 10 is_colour 50 100 "$white" || fail "no board after Start Game"

cw=$((WIDTH / 7)); ch=$(((HEIGHT - 56) / 5))
centre_x() { echo $((1 + $1 * cw + cw / 2)); }  # column
centre_y() { echo $((56 + (4 - $1) * ch + ch / 2)); }  # engine row, 0 at the bottom

xdotool mousemove --window "$window" $((2 * cw + cw / 2)) 300 click 1
poll 10 is_colour "$(centre_x 2)" "$(centre_y 0)" "$blue" || fail "no blue disc at the bottom of column 2"

red_disc() {
  local c r
  for c in 0 1 2 3 4 5 6; do
    for r in 0 1; do
      is_colour "$(centre_x $c)" "$(centre_y $r)" "$red" && return 0
    done
  done
  return 1
}
poll 10 red_disc || fail "no red disc from the computer"
[ -n "$screenshot" ] && "$xprobe" shot "$screenshot"

"$xprobe" close "$window"
exited() { ! kill -0 "$game_pid" 2>/dev/null; }
poll 10 exited || true
if ! exited; then
  for w in $(xdotool search --onlyvisible --name '.' 2>/dev/null); do
    echo "  visible window: $(xdotool getwindowname "$w")" >&2
  done
  fail "the game did not end when its window was closed"
fi
status=0
wait "$game_pid" || status=$?
game_pid=
[ "$status" -eq 0 ] || fail "exit code $status"
echo "PASS: blue disc in column 2, the computer's red disc, window closed, exit code 0"
