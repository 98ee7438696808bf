# Sourced by the shell tests that need an X server of their own.

# poll SECONDS COMMAND...: runs the command every 50 ms until it succeeds (0) or time is up (1).
poll() {
  local seconds=$1; shift
  local tries=$((seconds * 20))
  while [ "$tries" -gt 0 ]; do
    if "$@"; then return 0; fi
    sleep 0.05
    tries=$((tries - 1))
  done
  return 1
}

# The display answers as an X server: xdpyinfo (x11-utils) connects and reads its description.
display_answers() {
  xdpyinfo -display "$1" >/dev/null 2>&1
}

# launch_xvfb DIR: starts one Xvfb that chooses a free display itself (the first number whose
# sockets it can take; this Xvfb writes no lock file) and writes the number to a descriptor once it
# listens. Sets xvfb_pid and xvfb_display when that server, still running, answers on its display
# within 30 s (a loaded machine of two cores can be slow); otherwise ends it, prints its log and
# returns 1, or 2 when Xvfb or xdpyinfo is missing. Its log is DIR/xvfb.log.
launch_xvfb() {
  local dir=$1 number tool
  for tool in Xvfb xdpyinfo; do
    command -v "$tool" >/dev/null || { echo "$tool is missing (scripts/deps.sh test installs xvfb and x11-utils)" >&2; return 2; }
  done
  rm -f "$dir/display"
  Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$dir/display" </dev/null >"$dir/xvfb.log" 2>&1 &
  xvfb_pid=$!
  xvfb_display=
  poll 30 eval '[ -s "$dir/display" ] || ! kill -0 "$xvfb_pid" 2>/dev/null' || true
  number=$(head -n1 "$dir/display" 2>/dev/null || true)
  # The server's own number, and a server that answers on it while it is still the one running.
  if [ -n "$number" ] && poll 30 display_answers ":$number" && kill -0 "$xvfb_pid" 2>/dev/null; then
    xvfb_display=:$number
    return 0
  fi
  kill "$xvfb_pid" 2>/dev/null
  wait "$xvfb_pid" 2>/dev/null
  if [ -z "$number" ]; then
    echo "Xvfb gave no display number (it ended: ${dir}/xvfb.log follows)" >&2
  else
    echo "Xvfb gave display :$number, which did not answer (its log follows)" >&2
  fi
  sed 's/^/  xvfb: /' "$dir/xvfb.log" >&2
  xvfb_pid=
  return 1
}

# start_xvfb DIR: starts Xvfb (see launch_xvfb), trying three servers before it gives up, sets
# xvfb_pid and exports DISPLAY. Nothing the test runs may reach the display or the Wayland
# compositor of whoever runs the tests, so those are forgotten. Needs the test's fail function.
start_xvfb() {
  local dir=$1 try
  unset DISPLAY WAYLAND_DISPLAY XDG_SESSION_TYPE
  for try in 1 2 3; do
    launch_xvfb "$dir" && { export DISPLAY=$xvfb_display; return 0; }
    [ $? -eq 2 ] && fail "no X server can be started"
  done
  fail "no Xvfb answered on its display in three tries"
}

# show_xvfb_log DIR: the server's log, for a test that failed on its display.
show_xvfb_log() {
  [ -s "$1/xvfb.log" ] && sed 's/^/  xvfb: /' "$1/xvfb.log" >&2
  return 0
}
