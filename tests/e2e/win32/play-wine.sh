#!/usr/bin/env bash
# The real tamlo.exe under Wine in Xvfb with real X input: the layout at its designed places (the
# labels, the check box and the radio buttons on the form's yellow, no grey behind them, text in
# each), bad settings ignored, a board too large refused in a box, Start Game, a click on a column
# and the computer's red reply, one "Invalid Move !" box per rejected click (a click right of the
# board, a press on the board released left of the window), a very small window survived, a whole
# match of two computers to its result box closed with Enter, and the window closed as a window
# manager would, with exit code 0. Screenshots go to OUTDIR. It runs on the display of the Windows
# tree's Wine prefix (wine-run.sh --start, ctest's fixture), where every Windows program of that
# prefix shows its windows, and alone, since the keyboard focus belongs to the one Wine desktop.
# Usage: play-wine.sh TAMLO.EXE XPROBE WINE-RUN OUTDIR
set -euo pipefail
failure_shot=failure.ppm
source "$(dirname "$0")/wine-game.sh"

start_game

wait_for_window
eval "$(xdotool getwindowgeometry --shell "$window")" # X Y WIDTH HEIGHT of the outer window
[ "$X" -eq 89 ] && [ "$Y" -eq 159 ] || fail "window at $X,$Y, not at 89,159"
[ "$WIDTH" -eq 681 ] && [ "$HEIGHT" -eq 389 ] || fail "outer size ${WIDTH}x${HEIGHT}, not 681x389"

yellow="255 255 0"; white="255 255 255"; blue="0 0 255"; red="255 0 0"
screen() { "$xprobe" pixels "$@"; }
at_colour() { [ "$(screen "$1" "$2")" = "$3" ]; }
poll 20 at_colour $((X + 40)) $((Y + 200)) "$yellow" || fail "the window is not yellow"

# Wine draws the frame itself: the client area starts where the yellow does. The frame and the
# client area are read again until all four edges are found, as they may still be painting.
edge_of_yellow() { # VARIABLE LIMIT X-EXPRESSION Y-EXPRESSION, in terms of the variable d
  local d
  for ((d = 0; d < $2; d++)); do
    if at_colour "$(($3))" "$(($4))" "$yellow"; then printf -v "$1" %d "$d"; return 0; fi
  done
  why="no $1 edge"
  return 1
}
# The frame is found when the client area between the edges has its designed size, 673 x 362 (the
# caption may still be unpainted, yellow showing through). The top edge is looked for below the
# middle of the caption, clear of its icon, which holds yellow.
frame() {
  edge_of_yellow left 40 'X + d' 'Y + 200' && edge_of_yellow top 60 'X + WIDTH / 2' 'Y + d' &&
    edge_of_yellow right 40 'X + WIDTH - 1 - d' 'Y + 200' &&
    edge_of_yellow bottom 40 'X + 40' 'Y + HEIGHT - 1 - d' || return 1
  CW=$((WIDTH - left - right)); CH=$((HEIGHT - top - bottom))
  [ "$CW" -eq 673 ] && [ "$CH" -eq 362 ] || { why="client area ${CW}x$CH at +$left+$top, not 673x362"; return 1; }
}
why=
poll 10 frame || fail "$why"
OX=$((X + left)); OY=$((Y + top))
echo "client area ${CW}x${CH} at +$left+$top inside the frame"

# Every pixel of a rectangle of the client area, one "R G B" a line.
area() {
  local x0=$1 y0=$2 w=$3 h=$4 points=() x y
  for ((y = y0; y < y0 + h; y++)); do for ((x = x0; x < x0 + w; x++)); do points+=($((OX + x)) $((OY + y))); done; done
  screen "${points[@]}"
}
# Labels, check box and radio buttons: their whole rectangle on yellow (no grey of the push buttons'
# face, read from inside Start Game (304, 8, 97 x 25) beside its text), with text. Read again until
# it holds, as the controls may still be painting; the last reason is the failure's.
layout() {
  local face name x y w h pixels
  face=$(screen $((OX + 307)) $((OY + 11)))
  [ "$face" != "$yellow" ] || { why="Start Game is not drawn"; return 1; }
  while read -r name x y w h; do
    pixels=$(area "$x" "$y" "$w" "$h")
    if grep -qx "$face" <<<"$pixels"; then why="$name has the buttons' grey ($face) behind it"; return 1; fi
    [ "$(grep -cx "$yellow" <<<"$pixels")" -gt $((w * h / 3)) ] || { why="$name is not on yellow"; return 1; }
    [ "$(grep -cx '0 0 0' <<<"$pixels")" -gt 8 ] || { why="$name shows no text"; return 1; }
  done <<'LAYOUT'
Label1 10 12 28 13
Label2 163 12 31 13
Label3 10 37 26 13
Label4 508 37 27 13
firstturn 512 8 89 25
hh 273 37 104 17
cc 378 36 121 17
hc 145 37 101 17
LAYOUT
}
poll 10 layout || fail "$why"
"$xprobe" shot "$outdir/startup.ppm"

click() { xdotool mousemove --window "$window" -- $((left + $1)) $((top + $2)) click 1; }
# An edit box's text replaced as a user types it.
typein() {
  click "$2" "$3"
  xdotool key End; for _ in 1 2 3 4 5 6; do xdotool key BackSpace; done
  xdotool type -- "$1"
}
boxes() { xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | wc -l; }
has_box() { [ "$(boxes "$1")" -ge 1 ]; }
no_box() { [ "$(boxes "$1")" -eq 0 ]; }
is_colour() { [ "$(screen $((OX + $1)) $((OY + $2)))" = "$3" ]; }
# Proves that the window has handled all the input sent before and that no box holds it (a box
# disables the window under it): the check box "first turn", which nothing reads before a match
# starts, clicked twice and seen to change and to change back.
checkbox() { area 512 8 16 25; }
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
# Closes the box with Enter and checks that no other comes after it.
close_box() {
  xdotool key Return
  poll 10 no_box "$1" || fail "the $1 box did not close with Enter"
  settled "after the $1 box closed"
  no_box "$1" || fail "a second $1 box came"
}

# Bad settings: a width that is not a number, then one too large for the board.
typein "x7" 100 18
click 352 20
settled "after Start Game with the width x7"
is_colour 50 100 "$yellow" || fail "a board after Start Game with the width x7"
no_box Message || fail "a box after Start Game with the width x7"
typein "99" 100 18
click 352 20
poll 10 has_box Message || fail "no box for a board 99 wide"
close_box Message
typein "7" 100 18

# One move: Start Game, a click over column 2, the computer's reply.
click 352 20
poll 10 is_colour 50 100 "$white" || fail "no board after Start Game"
cw=$((CW / 7)); ch=$(((CH - 56) / 5))
centre_x() { echo $((1 + $1 * cw + cw / 2)); }
centre_y() { echo $((56 + (4 - $1) * ch + ch / 2)); }
click $((2 * cw + cw / 2)) 300
poll 10 is_colour "$(centre_x 2)" "$(centre_y 0)" "$blue" || fail "no blue disc at the bottom of column 2"
red_disc() {
  local c r
  for c in 0 1 2 3 4 5 6; do for r in 0 1; do
    is_colour "$(centre_x $c)" "$(centre_y $r)" "$red" && return 0
  done; done
  return 1
}
poll 10 red_disc || fail "no red disc from the computer"
"$xprobe" shot "$outdir/one-move.ppm"

# Rejected clicks, one box each: right of the last column, and a press on the board released left
# of the window (the mouse is held by the window, the column is negative).
if [ $((7 * cw)) -lt "$CW" ]; then
  click $((CW - 1)) 300
  poll 10 has_box Message || fail "no Invalid Move box for a click right of the board"
  close_box Message
fi
# A press on the board released just left of the window plays column 0 (the window holds the
# mouse; the quotient truncates toward zero)...
xdotool mousemove --window "$window" -- $((left + 10)) $((top + 300)) mousedown 1
xdotool mousemove --window "$window" -- $((left - cw / 2)) $((top + 300)) mouseup 1
poll 10 is_colour "$(centre_x 0)" "$(centre_y 0)" "$blue" || fail "a release left of the window did not play column 0"
settled "after the release left of the window"
no_box Message || fail "a box for a release just left of the window"
# ...and one released a column and more left of it is rejected: the window dragged by its caption
# to the right for room (Wine moves the windows it frames only itself).
drag() { xdotool mousemove -- "$1" "$2" mousedown 1 mousemove -- "$3" "$4" mousemove -- "$5" "$6" mouseup 1; }
drag $((X + 200)) $((Y + top / 2)) $((X + 300)) $((Y + top / 2)) $((X + 511)) $((Y + top / 2))
where() { eval "$(xdotool getwindowgeometry --shell "$window")"; OX=$((X + left)); OY=$((Y + top)); }
moved() { where; [ "$X" -eq 400 ]; }
poll 10 moved || fail "the window did not move with its caption (at $X,$Y)"
xdotool mousemove --window "$window" -- $((left + 10)) $((top + 300)) mousedown 1
xdotool mousemove --window "$window" -- $((left - 3 * cw)) $((top + 300)) mouseup 1
poll 10 has_box Message || fail "no Invalid Move box for a release far left of the window"
close_box Message
drag $((X + 200)) $((Y + top / 2)) $((X + 100)) $((Y + top / 2)) $((X - 111)) $((Y + top / 2))
back() { where; [ "$X" -eq 89 ]; }
poll 10 back || fail "the window did not move back (at $X,$Y)"

# A window dragged by its corner as small as Wine lets it be (no client area is left), then dragged
# back to its designed size: the program goes on and the board fills the window again.
drag $((X + WIDTH - 2)) $((Y + HEIGHT - 2)) $((X + 300)) $((Y + 100)) $((X + 5)) $((Y + 5))
small() { where; [ "$WIDTH" -lt 200 ] && [ "$HEIGHT" -lt 100 ]; }
poll 10 small || fail "the window did not become small (${WIDTH}x$HEIGHT)"
echo "smallest window ${WIDTH}x$HEIGHT"
drag $((X + WIDTH - 2)) $((Y + HEIGHT - 2)) $((X + 300)) $((Y + 200)) $((X + 679)) $((Y + 387))
large() { where; [ "$WIDTH" -eq 681 ] && [ "$HEIGHT" -eq 389 ]; }
poll 10 large || fail "the window did not come back to 681x389 (${WIDTH}x$HEIGHT)"
poll 10 is_colour "$(centre_x 0)" "$(centre_y 0)" "$blue" || fail "the board is not drawn at the designed size again"
kill -0 "$game_pid" 2>/dev/null || fail "the game ended when its window was made large again"

# A whole match of two computers, a short delay, to its result box.
click 380 44 # 2 computer players
typein "20" 600 44
click 352 20
poll 120 has_box Message || fail "the two computers' match did not end in a result box"
"$xprobe" shot "$outdir/result.ppm"
close_box Message
poll 10 is_colour 50 30 "$yellow" || fail "the window is not yellow after the match"

"$xprobe" close "$window"
exited() { ! kill -0 "$game_pid" 2>/dev/null; }
poll 20 exited || fail "the game did not end when its window was closed"
status=0
wait "$game_pid" || status=$?
game_pid=
[ "$status" -eq 0 ] || fail "exit code $status"
echo "PASS: layout on yellow, bad settings, one move, rejected clicks, a small window, a whole match, closed with exit code 0"
