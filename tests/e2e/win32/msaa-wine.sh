#!/usr/bin/env bash
# The real tamlo.exe under Wine as a screen reader sees it, read from outside the program by an
# MSAA client (msaaprobe.exe) while real X keys play: every control with its role, name and state;
# the board a group of its columns, each named, placed and focusable; a whole 7 x 5 match against
# the computer played by keys alone (Tab, Enter, the digits, Home, End, Right), to its result box
# closed with Enter; each move announced once, as a live region; the status box heard only when its
# text changes; a column pressed through MSAA played there; a column asked for past the last, or
# after the board shrank under a client holding it, an error, and the program going on.
# Usage: msaa-wine.sh TAMLO.EXE XPROBE WINE-RUN OUTDIR MSAAPROBE.EXE
set -euo pipefail
failure_shot=msaa-failure.ppm
probe=$5
listener=
end_more() {
  # The game still up (a failure): closed as a window manager would, which ends the listener too.
  if [ -n "${window:-}" ] && xdotool getwindowname "$window" >/dev/null 2>&1; then
    "$xprobe" close "$window" 2>/dev/null || true
  fi
  if [ -n "$listener" ] && kill -0 "$listener" 2>/dev/null; then kill "$listener" 2>/dev/null || true; fi
}
source "$(dirname "$0")/wine-game.sh"

msaa() { "$winerun" "$probe" "$@" | tr -d '\r'; }
events="$work/events.log"
heard() { tr -d '\r' <"$events"; }

# The listener first, so that it hears the game from its start.
"$winerun" "$probe" listen "$events" >"$work/listener.out" 2>&1 &
listener=$!
start_game
wait_for_window
listening() { grep -q '^listening' "$events" 2>/dev/null; }
poll 60 listening || fail "the MSAA listener did not start: $(cat "$work/listener.out" "$events" 2>/dev/null)"

# ---- Every control: role, name, state ----
# Read once the first focus (Width) has come with the window's activation.
width_focused() { tree=$(msaa tree); awk -F'\t' '$2 == "text" && $3 == "Width" && $4 ~ /focused/' <<<"$tree" | grep . >/dev/null; }
tree=
poll 10 width_focused || fail "the Width box never had the focus: $tree"
echo "$tree" | sed 's/^/  tree: /'
expect_control() { # ROLE NAME STATES-GREP
  local line
  line=$(awk -F'\t' -v r="$1" -v n="$2" '$2 == r && $3 == n' <<<"$tree")
  [ -n "$line" ] || fail "no $1 named \"$2\" in the window's MSAA tree"
  [ "$(wc -l <<<"$line")" -eq 1 ] || fail "more than one $1 named \"$2\""
  [[ "$(cut -f4 <<<"$line")" =~ $3 ]] || fail "$1 \"$2\" has the states $(cut -f4 <<<"$line"), not /$3/"
}
while IFS='|' read -r role name states; do
  expect_control "$role" "$name" "$states"
done <<'CONTROLS'
static text|Width|readonly
static text|Height|readonly
static text|Level|readonly
static text|Delay|readonly
text|Width|^focused,focusable$
text|Height|^focusable$
text|Level|^focusable$
text|Delay|^focusable$
text|Status|^readonly,focusable$
push button|Start Game|^focusable$
push button|About|^focusable$
check button|Computer first|^focusable$
radio button|2 human players|^-$
radio button|2 computer players|^-$
radio button|Human vs Comp.|^checked,focusable$
grouping|Board|^focusable$
CONTROLS
# The client area's place on the screen, as the form's object gives it.
read -r OX OY _ <<<"$(awk -F'\t' '$1 == "form" { print $6 }' <<<"$tree")"
controls=$(awk -F'\t' '$1 ~ /^form\.[0-9]+$/' <<<"$tree" | wc -l)
named=$(awk -F'\t' '$1 ~ /^form\.[0-9]+$/ && $2 != "?" && $2 != "client" && $3 != "" && $3 !~ /^!/' <<<"$tree" | wc -l)
[ "$controls" -eq 16 ] && [ "$named" -eq 16 ] || fail "$named of $controls controls named with a role, not 16 of 16"
echo "controls with a name and a role: $named of $controls"

# ---- A whole match against the computer by keys alone ----
keys=0
key() { xdotool key "$@"; keys=$((keys + $#)); }
focused_on() { msaa tree | awk -F'\t' -v n="$1" '$3 == n && $4 ~ /focused/' | grep . >/dev/null; }
focus_child() { [ "$(msaa focus)" = "$1" ]; }
columns() { msaa board; }
discs() { columns | cut -f2 | { grep -o -w -e blue -e red || true; } | wc -l; }
boxes() { xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | wc -l; }
has_box() { [ "$(boxes "$1")" -ge 1 ]; }
no_box() { [ "$(boxes "$1")" -eq 0 ]; }
started=$(date +%s.%N)
key Tab Tab
poll 10 focused_on "Start Game" || fail "two Tabs from Width did not reach Start Game"
key Return
seven() { [ "$(columns | wc -l)" -eq 7 ]; }
poll 10 seven || fail "Enter on Start Game made no board of 7 columns: $(columns)"
# The columns: named, focusable, side by side at the board's place on the screen.
board=$(columns)
echo "$board" | sed 's/^/  board: /'
for c in 1 2 3 4 5 6 7; do
  line=$(awk -F'\t' -v c="$c" '$1 == c' <<<"$board")
  [ "$(cut -f2 <<<"$line")" = "Column $c: empty; 5 free" ] || fail "column $c is named \"$(cut -f2 <<<"$line")\""
  read -r l t w h <<<"$(cut -f4 <<<"$line")"
  [ "$w" -eq 96 ] && [ "$h" -gt 290 ] || fail "column $c is ${w}x$h, not 96 wide and the board's height"
  [ "$l" -eq $((OX + 1 + (c - 1) * 96)) ] && [ "$t" -eq $((OY + 56)) ] ||
    fail "column $c is at $l,$t on the screen, not at $((OX + 1 + (c - 1) * 96)),$((OY + 56))"
done
[ "$(msaa name 8)" = "!0x80070057" ] || fail "column 8 of 7 is not E_INVALIDARG: $(msaa name 8)"
for _ in 1 2 3 4 5 6 7; do key Tab; done
poll 10 focused_on Board || fail "seven Tabs from Start Game did not reach the board"
poll 10 focus_child 1 || fail "the board's focus is not on column 1: $(msaa focus)"
# Home, End and Right move the focus among the columns as the screen reader hears it.
key End
poll 10 focus_child 7 || fail "End did not focus column 7: $(msaa focus)"
key Home Right Right
poll 10 focus_child 3 || fail "Home and Right twice did not focus column 3: $(msaa focus)"
# ...and the screen reader is told: a focus event for each column reached.
told_focus() { heard | grep -P "^focus\tTamloColumns\t[0-9]+\t-4\t$1\tpush button\tColumn $1: " >/dev/null; }
for c in 7 1 2 3; do poll 10 told_focus "$c" || fail "no focus event for column $c: $(heard | tail -n 5)"; done
moves=0
while no_box Message; do
  [ "$moves" -lt 40 ] || fail "no result after 40 moves"
  before=$(discs)
  # The first column with room, as a player who hears "full" would choose it: its digit, Enter.
  free=$(columns | awk -F'\t' '$2 !~ /full$/ { print $1; exit }')
  [ -n "$free" ] || fail "no column with room and no result box"
  key "$free"
  poll 10 focus_child "$free" || fail "the digit $free did not focus column $free: $(msaa focus)"
  key Return
  moves=$((moves + 1))
  answered() { has_box Message || [ "$(discs)" -ge $((before + 2)) ]; }
  poll 30 answered || fail "move $moves (column $free) got no reply and no result: $(columns)"
done
ended=$(date +%s.%N)
"$xprobe" shot "$outdir/msaa-result.ppm"

# ---- What was heard ----
result=$(columns)
key Return
poll 10 no_box Message || fail "the result box did not close with Enter"
total=$(discs)
echo "keyboard match: $moves moves of ours, $total discs, $keys keys, $(awk -v a="$started" -v b="$ended" 'BEGIN { printf "%.1f", b - a }') s"

# ---- What was heard ----
# The result told once as an alert named by the box's caption, its text with it.
alerts=$(heard | grep -P '^alert\t' || true)
[ "$(grep -c . <<<"$alerts")" -eq 1 ] || fail "not one alert for the result box: $alerts"
grep -q -P '\tMessage\t.*\t(Player [12] +wins ?!|There was a tie !)$' <<<"$alerts" ||
  fail "the alert is not the result box named Message with the result: $alerts"
echo "  heard: $alerts"
# Each move once: one live region change per disc, each with its own announcement.
announced=$(heard | grep -P '^liveregion\t' || true)
[ "$(wc -l <<<"$announced")" -eq "$total" ] ||
  fail "$(wc -l <<<"$announced") announcements for $total moves: $announced"
[ "$(cut -f5 <<<"$announced" | sort -u | wc -l)" -eq "$total" ] || fail "an announcement was told twice: $announced"
grep -v -P '\tstatic text\tPlayer [12] played column [1-7]\t?$' <<<"$announced" &&
  fail "an announcement is not of a move"
# The status box: each of its changes heard once, nothing while its text stays.
status=$(heard | awk -F'\t' '$1 == "valuechange" && $7 == "Status" { print $8 }')
[ -n "$status" ] || fail "no change of the status box was heard"
# A move changes it at most twice (the turn's text, "Thinking..."), the start and the result once
# more each; the text is read as the event is handled, so two changes close together may read
# alike. Set on every tick of the game's timer, it would be heard ten times as often.
changes=$(grep -c . <<<"$status")
echo "status box heard $changes times in $total moves"
[ "$changes" -le $((2 * total + 2)) ] || fail "the status box was heard $changes times in $total moves: $status"

# ---- A column pressed through MSAA ----
[ "$(msaa do 'Start Game')" = "0x00000000" ] || fail "Start Game's default action failed"
fresh() { [ "$(discs)" -eq 0 ]; }
poll 10 fresh || fail "Start Game pressed through MSAA made no fresh board: $(columns)"
[ "$(msaa press 4)" = "0x00000000" ] || fail "column 4's press failed"
played4() { columns | awk -F'\t' '$1 == 4' | grep 'Column 4: blue' >/dev/null; }
poll 10 played4 || fail "the press of column 4 played no disc there: $(columns)"

# ---- A column that has gone, asked for by a client that holds the board ----
held="$work/held.log"
"$winerun" "$probe" hold 7 "$held" >"$work/hold.out" 2>&1 &
holder=$!
holding() { grep -q '^holding' "$held" 2>/dev/null; }
poll 30 holding || fail "the holding client did not start: $(cat "$work/hold.out")"
xdotool mousemove -- $((OX + 100)) $((OY + 18)) click 1
xdotool key End BackSpace BackSpace 5
[ "$(msaa do 'Start Game')" = "0x00000000" ] || fail "Start Game's default action failed"
wait "$holder" || fail "the holding client failed: $(cat "$work/hold.out")"
[ "$(tr -d '\r' <"$held" | tail -n1)" = $'columns\t5\t!0x80070057' ] ||
  fail "the gone column 7 of a held board did not answer E_INVALIDARG: $(cat "$held")"
alive || fail "the game ended after a client asked for a gone column"
[ "$(msaa name 5)" = "Column 5: empty; 5 free" ] || fail "the program does not answer after the gone column: $(msaa name 5)"

"$xprobe" close "$window"
exited() { ! kill -0 "$game_pid" 2>/dev/null; }
poll 20 exited || fail "the game did not end when its window was closed"
listened() { ! kill -0 "$listener" 2>/dev/null; }
poll 20 listened || fail "the listener did not end with the game's window"
echo "PASS"
