#!/usr/bin/env bash
# The real tamlo.exe under Wine in Xvfb with real X input, two boxes open at once: two computers
# play a match, About is opened, and the match's result box opens over About. The player then tries
# everything on what lies under the result box: a click on About's OK, a click on Start Game, Space
# and Alt+F4. Nothing reaches the form or the outer box: About stays open under the result box,
# no match starts, no second About opens and the program lives, while the boxes close one by one,
# innermost first (Alt+F4 on the result box, Space on About); then the window takes input again, a
# new match starts, and the window's close ends the program with exit code 0.
# Screenshots go to OUTDIR. Runs on the display of the tree's Wine prefix (ctest's fixture
# tamlo_wine), alone.
# Usage: nested-boxes-wine.sh TAMLO.EXE XPROBE WINE-RUN OUTDIR
set -euo pipefail
failure_shot=nested-failure.ppm
source "$(dirname "$0")/wine-game.sh"

start_game

wait_for_window
eval "$(xdotool getwindowgeometry --shell "$window")" # X Y WIDTH HEIGHT of the outer window

yellow="255 255 0"; white="255 255 255"
screen() { "$xprobe" pixels "$@"; }
at_colour() { [ "$(screen "$1" "$2")" = "$3" ]; }
poll 20 at_colour $((X + 40)) $((Y + 200)) "$yellow" || fail "the window is not yellow"
# Wine draws the frame itself: the client area starts where the yellow does, left of the middle
# and below the caption's middle.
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

click() { xdotool mousemove --window "$window" -- $((left + $1)) $((top + $2)) click 1; }
typein() {
  click "$2" "$3"
  xdotool key End; for _ in 1 2 3 4 5 6; do xdotool key BackSpace; done
  xdotool type -- "$1"
}
box_windows() { xdotool search --onlyvisible --name "^$1\$" 2>/dev/null || true; }
boxes() { box_windows "$1" | wc -l; }
has_box() { [ "$(boxes "$1")" -ge 1 ]; }
no_box() { [ "$(boxes "$1")" -eq 0 ]; }
# The board, read along the bottom row of cells and the status box: what a new match would change.
board() {
  local points=() x
  for ((x = 20; x < 673; x += 24)); do points+=($((OX + x)) $((OY + 340))); done
  points+=($((OX + 420)) $((OY + 18)) $((OX + 450)) $((OY + 18)) $((OX + 480)) $((OY + 18)))
  screen "${points[@]}"
}
# Proves that the window has handled the input sent before and takes input: the check box "first
# turn", which nothing reads before a match starts, clicked twice and seen to change and back.
checkbox() { screen $((OX + 518)) $((OY + 20)) $((OX + 516)) $((OY + 18)) $((OX + 520)) $((OY + 22)); }
checkbox_is() { [ "$(checkbox)" = "$1" ]; }
checkbox_is_not() { [ "$(checkbox)" != "$1" ]; }
settled() {
  local before
  before=$(checkbox)
  click 518 20
  poll 10 checkbox_is_not "$before" || fail "the window did not answer a click ($1)"
  click 518 20
  poll 10 checkbox_is "$before" || fail "the window did not answer a second click ($1)"
}

# Two computers, a short delay, and About opened while they play: the result box comes over it.
click 380 44
typein "20" 600 44
click 352 20
click 636 20
poll 10 has_box About || fail "About did not open"
poll 120 has_box Message || fail "the match did not end in a result box over About"
[ "$(boxes About)" -eq 1 ] || fail "$(boxes About) About boxes"
"$xprobe" shot "$outdir/nested-boxes.ppm"
finished=$(board)

# About's OK, where the result box does not cover it (its lower edge), and Start Game on the form.
about=$(box_windows About | head -n1)
result=$(box_windows Message | head -n1)
eval "$(xdotool getwindowgeometry --shell "$about" | sed 's/^/A/')"   # AX AY AWIDTH AHEIGHT
eval "$(xdotool getwindowgeometry --shell "$result" | sed 's/^/R/')"  # RX RY RWIDTH RHEIGHT
okx=$((AX + AWIDTH / 2 - 47)); oky=$((AY + AHEIGHT - 15))
if [ "$okx" -ge "$RX" ] && [ "$okx" -lt $((RX + RWIDTH)) ] && [ "$oky" -ge "$RY" ] && [ "$oky" -lt $((RY + RHEIGHT)) ]; then
  fail "the result box covers About's OK at $okx,$oky"
fi
xdotool mousemove -- "$okx" "$oky" click 1
click 352 20
# Alt+F4 goes to the box in front, the result box, which it closes as Cancel does: its close is the
# sign that the clicks before it were handled.
xdotool key alt+F4
poll 10 no_box Message || fail "Alt+F4 did not close the result box in front"
alive || fail "the program ended under the boxes"
[ "$(boxes About)" -eq 1 ] || fail "About closed while the result box was over it ($(boxes About) open)"
[ "$(board)" = "$finished" ] || fail "Start Game reached the form under the boxes: the board changed"

# Space goes to About, in front now, and presses its OK; on the form it would press About again.
xdotool key space
poll 10 no_box About || fail "Space did not close About ($(boxes About) open): it reached the form"
alive || fail "Space under About ended the program"
settled "after the last box closed"
no_box About || fail "a second About came"
no_box Message || fail "a second result box came"
[ "$(board)" = "$finished" ] || fail "the board changed under the boxes"

# The window works on: Start Game begins a new match (the board is cleared, the computers play).
click 352 20
board_changed() { [ "$(board)" != "$finished" ]; }
poll 10 board_changed || fail "Start Game did not begin a new match after the boxes closed"
alive || fail "the program ended at Start Game after the boxes closed"
poll 120 has_box Message || fail "the new match did not end in a result box"
xdotool key Return
poll 10 no_box Message || fail "the new result box did not close with Enter"
settled "after the new match's box"

"$xprobe" close "$window"
exited() { ! alive; }
poll 20 exited || fail "the game did not end when its window was closed"
status=0
wait "$game_pid" || status=$?
game_pid=
[ "$status" -eq 0 ] || fail "exit code $status"
echo "PASS: under the result box over About, About's OK, Start Game, Alt+F4 and Space reached neither the form nor About; the boxes closed innermost first; a new match; exit code 0"
