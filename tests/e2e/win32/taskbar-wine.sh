#!/usr/bin/env bash
# The real tamlo.exe in a Wine desktop with a task bar (Wine's virtual desktop named "shell"), in
# Xvfb: the program's task-bar button shows from the start, with no box opened before; Alt+F4 ends
# the program and its desktop. Runs on the display of the tree's Wine prefix (ctest's fixture
# tamlo_wine), alone, since the keyboard belongs to the one Wine desktop.
# Usage: taskbar-wine.sh TAMLO.EXE XPROBE WINE-RUN OUTDIR
set -euo pipefail
source "$(dirname "$0")/../../support/xvfb.sh"

tamlo=$1
xprobe=$2
winerun=$3
outdir=$4

work=$(mktemp -d)
desktop_pid=
desktop=
ended() { ! kill -0 "$desktop_pid" 2>/dev/null; }
# The game asked to close first (ending its launcher would leave it running in the desktop).
cleanup() {
  if [ -n "$desktop_pid" ] && kill -0 "$desktop_pid" 2>/dev/null; then
    [ -n "$desktop" ] && xdotool windowfocus --sync "$desktop" key alt+F4 2>/dev/null
    poll 10 ended || kill "$desktop_pid" 2>/dev/null || true
  fi
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

fail() {
  echo "FAIL: $*" >&2
  [ -n "${DISPLAY:-}" ] && "$xprobe" shot "$outdir/taskbar-failure.ppm" 2>/dev/null && echo "  screen: $outdir/taskbar-failure.ppm" >&2
  [ -f "$work/desktop.log" ] && sed 's/^/  wine: /' "$work/desktop.log" >&2
  exit 1
}

unset DISPLAY WAYLAND_DISPLAY XDG_SESSION_TYPE
DISPLAY=$("$winerun" --display) || fail "no display of the Wine prefix (ctest's fixture tamlo_wine starts it)"
export DISPLAY

"$winerun" explorer /desktop=shell,800x600 "$tamlo" >"$work/desktop.log" 2>&1 &
desktop_pid=$!

find_desktop() { desktop=$(xdotool search --name '^shell - Wine desktop$' 2>/dev/null | head -n1); [ -n "$desktop" ]; }
poll 60 find_desktop || fail "Wine's desktop did not appear"
eval "$(xdotool getwindowgeometry --shell "$desktop")" # X Y WIDTH HEIGHT

# The task bar is the desktop's bottom row; its first button right of Start is the program's,
# whose title is written in black. Without a button the row is white there.
button_text() {
  local points=() x y
  for ((y = Y + HEIGHT - 16; y < Y + HEIGHT - 4; y++)); do
    for ((x = X + 60; x < X + 228; x += 2)); do points+=("$x" "$y"); done
  done
  [ "$("$xprobe" pixels "${points[@]}" | awk '$1 < 100 && $2 < 100 && $3 < 100' | wc -l)" -gt 10 ]
}
form_shown() { "$xprobe" pixels $((X + WIDTH / 2)) $((Y + HEIGHT / 2)) | grep -x '255 255 0' >/dev/null; }
poll 30 form_shown || fail "the game's yellow window did not show in the desktop"
poll 10 button_text || fail "the task bar has no button for the game (none until a box is opened?)"
"$xprobe" shot "$outdir/taskbar.ppm"

xdotool windowfocus --sync "$desktop"
xdotool key alt+F4
poll 20 ended || fail "Alt+F4 did not end the game and its desktop"
status=0
wait "$desktop_pid" || status=$?
desktop_pid=
[ "$status" -eq 0 ] || fail "the desktop ended with $status"
echo "PASS: the task-bar button from the start; Alt+F4 ended the game"
