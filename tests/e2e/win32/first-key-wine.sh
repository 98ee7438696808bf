#!/usr/bin/env bash
# The real tamlo.exe under Wine in Xvfb with real X input: the first key typed after start-up
# replaces the text of the Width box, which has the focus with its whole text selected, as Tab
# gives it. "9" typed at once, then Start Game, gives a board 9 columns wide (with the text kept
# and the key added after it, "79" would be refused in a box; with the key lost, 7 columns). Then
# the window's close ends the program with exit code 0. Screenshots go to OUTDIR. Runs on the
# display of the tree's Wine prefix (ctest's fixture tamlo_wine), alone, since the keyboard focus
# belongs to the one Wine desktop.
# Usage: first-key-wine.sh TAMLO.EXE XPROBE WINE-RUN OUTDIR
set -euo pipefail
failure_shot=first-key-failure.ppm
source "$(dirname "$0")/wine-game.sh"

start_game

wait_for_window
eval "$(xdotool getwindowgeometry --shell "$window")" # X Y WIDTH HEIGHT of the outer window

yellow="255 255 0"; white="255 255 255"; black="0 0 0"
screen() { "$xprobe" pixels "$@"; }
at_colour() { [ "$(screen "$1" "$2")" = "$3" ]; }
poll 20 at_colour $((X + 40)) $((Y + 200)) "$yellow" || fail "the window is not yellow"
# Wine draws the frame itself: the client area starts where the yellow does.
edge() { # VARIABLE LIMIT X-EXPRESSION Y-EXPRESSION, in terms of d
  local d
  for ((d = 0; d < $2; d++)); do
    if at_colour "$(($3))" "$(($4))" "$yellow"; then printf -v "$1" %d "$d"; return 0; fi
  done
  return 1
}
frame() { edge left 40 'X + d' 'Y + 200' && edge top 60 'X + WIDTH / 2' 'Y + d'; }
poll 10 frame || fail "no frame found around the yellow client area"
OX=$((X + left)); OY=$((Y + top))
# The Width box painted with its text: black on white inside it.
width_box() { screen $(for ((x = 60; x < 100; x++)); do echo $((OX + x)) $((OY + 18)); done); }
width_drawn() { width_box | grep -x "$black" >/dev/null; }
poll 20 width_drawn || fail "the Width box shows no text"
"$xprobe" shot "$outdir/first-key-startup.ppm"

# The first key of all, with no click before it.
xdotool type -- 9
xdotool mousemove --window "$window" -- $((left + 352)) $((top + 20)) click 1
board_drawn() { at_colour $((OX + 50)) $((OY + 100)) "$white"; }
boxes() { xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | wc -l; }
refused() { [ "$(boxes Message)" -ge 1 ]; }
started() { board_drawn || refused; }
poll 10 started || fail "Start Game neither drew a board nor showed a box"
! refused || fail "the board was refused in a box: the key was added to the Width box's text, not put in its place"
"$xprobe" shot "$outdir/first-key-board.ppm"
# Columns: black runs along a row of empty cells, one at each outer edge and one between columns.
columns() {
  local points=() x
  for ((x = 0; x < 673; x++)); do points+=($((OX + x)) $((OY + 100))); done
  screen "${points[@]}" | awk -v black="$black" '{ b = ($0 == black) } b && !was { runs++ } { was = b } END { print runs - 1 }'
}
found=$(columns)
[ "$found" -eq 9 ] || fail "a board of $found columns, not 9: the first key did not replace the Width box's text"

"$xprobe" close "$window"
exited() { ! alive; }
poll 20 exited || fail "the game did not end when its window was closed"
status=0
wait "$game_pid" || status=$?
game_pid=
[ "$status" -eq 0 ] || fail "exit code $status"
echo "PASS: the first key typed replaced the Width box's text: a board 9 columns wide; exit code 0"
