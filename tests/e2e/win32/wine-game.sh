# What the end-to-end tests of the real tamlo.exe under Wine share, sourced by each with its
# arguments (TAMLO.EXE XPROBE WINE-RUN OUTDIR) and, before, failure_shot set to the name of the
# screenshot a failure leaves in OUTDIR: a work directory that goes at the end with the game, the
# failure's report (the screen and the game's output), the display of the tree's Wine prefix
# (ctest's fixture tamlo_wine), and the game started on it with its window found. A script with more
# to end at the end defines end_more before it sources this.
source "$(dirname "${BASH_SOURCE[0]}")/../../support/xvfb.sh"

tamlo=$1
xprobe=$2
winerun=$3
outdir=$4

work=$(mktemp -d)
game_pid=
cleanup() {
  if [ -n "$game_pid" ] && kill -0 "$game_pid" 2>/dev/null; then kill "$game_pid" 2>/dev/null || true; fi
  if declare -F end_more >/dev/null; then end_more; fi
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

fail() {
  echo "FAIL: $*" >&2
  [ -n "${DISPLAY:-}" ] && "$xprobe" shot "$outdir/$failure_shot" 2>/dev/null && echo "  screen: $outdir/$failure_shot" >&2
  [ -f "$work/game.log" ] && sed 's/^/  tamlo: /' "$work/game.log" >&2
  exit 1
}

unset DISPLAY WAYLAND_DISPLAY XDG_SESSION_TYPE
DISPLAY=$("$winerun" --display) || fail "no display of the Wine prefix (ctest's fixture tamlo_wine starts it)"
export DISPLAY

# start_game [PROGRAM]: the game (or a copy of it) started on the display, its output in game.log.
start_game() {
  "$winerun" "${1:-$tamlo}" >"$work/game.log" 2>&1 &
  game_pid=$!
}
alive() { kill -0 "$game_pid" 2>/dev/null; }

# Waits for the game's window: window is its id.
find_window() { window=$(xdotool search --onlyvisible --name '^Kelmar 2001 - TAMLO Verdisk$' 2>/dev/null | head -n1); [ -n "$window" ]; }
window=
wait_for_window() { poll 60 find_window || fail "the game window did not appear"; }
