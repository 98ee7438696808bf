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

# start_xvfb DIR: starts Xvfb, sets xvfb_pid and exports DISPLAY. Nothing the test runs may reach
# the display or the Wayland compositor of whoever runs the tests, so those are forgotten; Xvfb
# picks a free display itself and writes its number to a descriptor, so tests running at the same
# time never race for a display. Its log goes to DIR/xvfb.log. Needs the test's fail function.
start_xvfb() {
  local dir=$1
  unset DISPLAY WAYLAND_DISPLAY XDG_SESSION_TYPE
  Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$dir/display" >"$dir/xvfb.log" 2>&1 &
  xvfb_pid=$!
  for _ in $(seq 100); do
    [ -s "$dir/display" ] && break
    kill -0 "$xvfb_pid" 2>/dev/null || break
    sleep 0.05
  done
  [ -s "$dir/display" ] || { cat "$dir/xvfb.log" >&2; fail "Xvfb did not start"; }
  export DISPLAY=:$(head -n1 "$dir/display")
}
