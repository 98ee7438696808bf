#!/usr/bin/env bash
# The real tamlo.exe under Wine with a window manager (openbox) managing its windows, with real X
# input: two computers play a match, About is opened, and the match's result box opens over About.
# A click on About's OK (where the result box does not cover it) makes openbox raise About, with
# the boxes that belong to it: the result box, owned by About, stays on top, its pixels unchanged,
# and answers a click on its OK; then About answers a click on its own, and the window's close ends
# the program with exit code 0. Screenshots go to OUTDIR. Runs on the display of the tree's Wine
# prefix (ctest's fixture tamlo_wine), alone; openbox runs there for this test only.
# Wine leaves the windows of a program to the window manager only where its registry says so: the
# prefix says no for every program (Xvfb has no manager), so the game runs here as a copy of its
# own name, which the prefix's AppDefaults key lets the manager have.
# Usage: nested-boxes-openbox-wine.sh TAMLO.EXE XPROBE WINE-RUN OUTDIR
set -euo pipefail
source "$(dirname "$0")/../../support/xvfb.sh"

tamlo=$1
xprobe=$2
winerun=$3
outdir=$4

work=$(mktemp -d)
game_pid=
manager_pid=
cleanup() {
  if [ -n "$game_pid" ] && kill -0 "$game_pid" 2>/dev/null; then kill "$game_pid" 2>/dev/null || true; fi
  if [ -n "$manager_pid" ] && kill -0 "$manager_pid" 2>/dev/null; then kill "$manager_pid" 2>/dev/null || true; fi
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

fail() {
  echo "FAIL: $*" >&2
  [ -n "${DISPLAY:-}" ] && "$xprobe" shot "$outdir/openbox-failure.ppm" 2>/dev/null && echo "  screen: $outdir/openbox-failure.ppm" >&2
  [ -f "$work/game.log" ] && sed 's/^/  tamlo: /' "$work/game.log" >&2
  [ -f "$work/openbox.log" ] && sed 's/^/  openbox: /' "$work/openbox.log" >&2
  exit 1
}

command -v openbox >/dev/null || fail "openbox is missing (scripts/deps.sh test installs it)"
command -v xprop >/dev/null || fail "xprop is missing (scripts/deps.sh test installs x11-utils)"
unset DISPLAY WAYLAND_DISPLAY XDG_SESSION_TYPE
DISPLAY=$("$winerun" --display) || fail "no display of the Wine prefix (ctest's fixture tamlo_wine starts it)"
export DISPLAY

# The window manager, running once it has said so on the root window.
openbox --config-file /dev/null >"$work/openbox.log" 2>&1 &
manager_pid=$!
manager_runs() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep 'window id' >/dev/null; }
poll 30 manager_runs || fail "openbox did not start on $DISPLAY"

"$winerun" reg add 'HKCU\Software\Wine\AppDefaults\tamlo-managed.exe\X11 Driver' /v Managed /t REG_SZ /d Y /f \
  >"$work/reg.log" 2>&1 || fail "the registry of the prefix cannot be written: $(cat "$work/reg.log")"
cp "$tamlo" "$work/tamlo-managed.exe"
"$winerun" "$work/tamlo-managed.exe" >"$work/game.log" 2>&1 &
game_pid=$!
alive() { kill -0 "$game_pid" 2>/dev/null; }

find_window() { window=$(xdotool search --onlyvisible --name '^Kelmar 2001 - TAMLO Verdisk$' 2>/dev/null | head -n1); [ -n "$window" ]; }
window=
poll 60 find_window || fail "the game window did not appear"
# Managed, the window is the client area alone, inside a frame that openbox made.
parent=$(xwininfo -tree -id "$window" | sed -n 's/^ *Parent window id: \(0x[0-9a-f]*\).*/\1/p')
root=$(xwininfo -root | sed -n 's/^xwininfo: Window id: \(0x[0-9a-f]*\).*/\1/p')
[ -n "$parent" ] && [ "$parent" != "$root" ] || fail "openbox does not manage the game's window"

yellow="255 255 0"
screen() { "$xprobe" pixels "$@"; }
# Absolute place and size of a window: sets PREFIX_X PREFIX_Y PREFIX_W PREFIX_H.
place() {
  local info
  info=$(xwininfo -id "$2")
  printf -v "$1_X" %d "$(sed -n 's/^ *Absolute upper-left X: *//p' <<<"$info")"
  printf -v "$1_Y" %d "$(sed -n 's/^ *Absolute upper-left Y: *//p' <<<"$info")"
  printf -v "$1_W" %d "$(sed -n 's/^ *Width: *//p' <<<"$info")"
  printf -v "$1_H" %d "$(sed -n 's/^ *Height: *//p' <<<"$info")"
}
place G "$window"
at_colour() { [ "$(screen "$1" "$2")" = "$3" ]; }
poll 20 at_colour $((G_X + 40)) $((G_Y + 200)) "$yellow" || fail "the window is not yellow"

click() { xdotool mousemove --window "$window" -- "$1" "$2" click 1; }
# A box's OK, the left one of the buttons centred at its bottom.
click_ok() { place B "$1"; xdotool mousemove -- $((B_X + B_W / 2 - 47)) $((B_Y + B_H - 21)) click 1; }
box_windows() { xdotool search --onlyvisible --name "^$1\$" 2>/dev/null || true; }
boxes() { box_windows "$1" | wc -l; }
has_box() { [ "$(boxes "$1")" -ge 1 ]; }
no_box() { [ "$(boxes "$1")" -eq 0 ]; }

# Two computers, a short delay, and About opened while they play: the result box comes over it.
click 380 44
click 600 44
xdotool key End; for _ in 1 2 3 4 5 6; do xdotool key BackSpace; done
xdotool type -- 20
click 352 20
click 636 20
poll 10 has_box About || fail "About did not open"
poll 120 has_box Message || fail "the match did not end in a result box over About"
about=$(box_windows About | head -n1)
result=$(box_windows Message | head -n1)
# The result box's pixels where About lies under it, read while both are painted.
covered() {
  local points=() x y
  for ((y = R_Y + 4; y < R_Y + 24; y += 2)); do
    for ((x = R_X + 4; x < R_X + R_W - 4; x += 3)); do points+=("$x" "$y"); done
  done
  screen "${points[@]}"
}
# The manager may still move a box it has just mapped (placing it, then Wine centring it over its
# owner): each look takes the box's place afresh, until its text is where the box is. grep reads
# to the end: one that left at the first match could end the reader with SIGPIPE, a failure under
# pipefail.
text_shown() { place R "$result"; covered | grep -x '0 0 0' >/dev/null; }
poll 10 text_shown || fail "the result box shows no text (at $R_X,$R_Y, ${R_W}x$R_H)"
place A "$about"
okx=$((A_X + A_W / 2 - 47)); oky=$((A_Y + A_H - 21))
if [ "$okx" -ge "$R_X" ] && [ "$okx" -lt $((R_X + R_W)) ] && [ "$oky" -ge "$R_Y" ] && [ "$oky" -lt $((R_Y + R_H)) ]; then
  fail "the result box covers About's OK at $okx,$oky"
fi
before=$(covered)
"$xprobe" shot "$outdir/openbox-boxes.ppm"

# The click on About's OK: openbox raises About and what it owns.
xdotool mousemove -- "$okx" "$oky" click 1
# The result box answers a click on its OK where it lay before, so it is still on top there.
[ "$(covered)" = "$before" ] || fail "the result box's pixels changed after the click on About's OK: About came over it"
click_ok "$result"
poll 10 no_box Message || fail "the result box did not answer a click on its OK after the click on About's OK (About over it?)"
"$xprobe" shot "$outdir/openbox-after.ppm"
alive || fail "the program ended under the boxes"
[ "$(boxes About)" -eq 1 ] || fail "About closed with the result box ($(boxes About) open)"
click_ok "$about"
poll 10 no_box About || fail "About did not answer a click on its OK once the result box had closed"

"$xprobe" close "$window"
exited() { ! alive; }
poll 20 exited || fail "the game did not end when its window was closed"
status=0
wait "$game_pid" || status=$?
game_pid=
[ "$status" -eq 0 ] || fail "exit code $status"
echo "PASS: under openbox, the result box stayed above About after a click on About's OK and answered a click on its own OK; About then answered; exit code 0"
