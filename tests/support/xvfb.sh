# Sourced by the shell tests that need an X server of their own, and by cmake/wine-run.sh.
#
# Other X servers on the machine, and scripts that tidy up after a crashed one, must not reach a
# test's server, nor its files theirs. What they can do to a server they share a /tmp/.X11-unix
# with: remove its socket file /tmp/.X11-unix/XN (a crashed server's clean-up does, for the number
# it had, and so does a server that ends while another is taking its number: it unlinks the path
# it bound, whoever holds it by then). Clients still connect through the server's abstract socket,
# but when its last client leaves, the server resets, finds its socket file gone, makes a new one,
# and keeps the old one's descriptor among those it polls (Xorg 21.1): the next client given that
# descriptor's number is never served. It waits until the server drops it, 60 s later and only when
# another client connects, and then fails ("could not connect to display"). So every server here
# runs with -noreset, and, where it can:
#
# - A test that starts its own server runs in namespaces of its own (run_in_private_x): a network
#   namespace, where the server's abstract socket is its own, and a mount namespace with a private
#   /tmp/.X11-unix, where its socket file is. The script itself is what runs in them (unshare
#   replaces it, with no process in between), so signals reach it as before. As root it needs
#   nothing more; as an ordinary user it needs unprivileged user namespaces (the test then runs as
#   root of a namespace of its own). Nothing is left behind: the directory and the namespaces go
#   with the test's last process.
# - A server that processes outside the test must reach (Wine's, for a whole ctest run), or one
#   whose test cannot have namespaces, has a display number that a lock file protects: the lock
#   /tmp/.XN-lock is made atomically (a hard link of a file holding the server's pid, as X's own
#   lock is) before the server starts, so that servers that respect locks keep off it, and it is
#   removed when the server is ended (end_xvfb).
#
# TAMLO_X_SHARED=1 runs even a test's own server outside any namespace, on a locked number.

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

# Every server's options: no TCP, and no reset when its last client leaves (see above).
xvfb_options=(-screen 0 1024x768x24 -nolisten tcp -noreset)

# The namespaces of run_in_private_x, and whether this process is in them.
private_x_namespaces() {
  x_namespaces=(--net --mount)
  [ "$(id -u)" -eq 0 ] || x_namespaces=(--map-root-user "${x_namespaces[@]}")
}
in_private_x() {
  [ -n "${TAMLO_X_PRIVATE:-}" ] && [ "$TAMLO_X_PRIVATE" = "$(readlink /proc/self/ns/net)" ]
}

# run_in_private_x SCRIPT [ARGUMENTS...]: the first thing a test that starts its own server does,
# before it makes anything: runs the script again, with its arguments, in namespaces of its own
# with a private /tmp/.X11-unix (see above), and returns only when it is already there, or when it
# cannot be (no unshare, or namespaces refused: it says so, and the server gets a locked number).
run_in_private_x() {
  in_private_x && return 0
  [ -n "${TAMLO_X_SHARED:-}" ] && return 0
  local mount='mount -t tmpfs -o mode=1777,size=1m tamlo-x11 /tmp/.X11-unix'
  private_x_namespaces
  # The directory every X server makes for itself when it is missing.
  [ -d /tmp/.X11-unix ] || mkdir -m 1777 /tmp/.X11-unix 2>/dev/null || true
  if ! command -v unshare >/dev/null \
    || ! unshare "${x_namespaces[@]}" sh -c "$mount" 2>/dev/null; then
    echo "note: no namespaces of the test's own (unshare ${x_namespaces[*]} failed): its X server" \
      "runs on the machine's /tmp/.X11-unix, on a display number that a lock file protects" >&2
    return 0
  fi
  exec unshare "${x_namespaces[@]}" bash -c "$mount"' || exit 1
    export TAMLO_X_PRIVATE=$(readlink /proc/self/ns/net)
    exec bash "$@"' run_in_private_x "$@"
}

# claim_display DIR: starts Xvfb on the first number from 20 on whose lock file it can make, and
# that no other server holds (a server without a lock file may); sets xvfb_pid and xvfb_lock and
# writes the number to DIR/display once the server listens. Returns 1 when the server fails for
# another reason (its log is DIR/xvfb.log), or when no number up to 199 is free.
claim_display() {
  local dir=$1 n lock status
  for n in $(seq 20 199); do
    lock=/tmp/.X$n-lock
    [ -e "$lock" ] && continue
    # The subshell writes its own pid, which Xvfb keeps when it replaces it, and links the lock:
    # the link fails if another process made that lock first.
    (
      tmp=$(mktemp /tmp/.tamlo-X$n-lock.XXXXXX) || exit 1
      printf '%10d\n' "$BASHPID" >"$tmp"
      chmod 444 "$tmp"
      if ln "$tmp" "$lock" 2>/dev/null; then
        rm -f "$tmp"
        exec Xvfb ":$n" -displayfd 3 "${xvfb_options[@]}"
      fi
      rm -f "$tmp"
      exit 99
    ) 3>"$dir/display" </dev/null >"$dir/xvfb.log" 2>&1 &
    xvfb_pid=$!
    poll 30 eval '[ -s "$dir/display" ] || ! kill -0 "$xvfb_pid" 2>/dev/null' || true
    if [ -s "$dir/display" ]; then
      xvfb_lock=$lock
      return 0
    fi
    # It ended, or it never said it listens: ended here.
    kill "$xvfb_pid" 2>/dev/null || true
    status=0
    wait "$xvfb_pid" 2>/dev/null || status=$?
    [ "$status" -eq 99 ] && continue
    release_lock "$lock" "$xvfb_pid"
    xvfb_pid=
    # Its number is held by a server that made no lock file: the next one.
    grep -q 'server already running' "$dir/xvfb.log" && continue
    return 1
  done
  echo "no display number from 20 to 199 is free of lock files and servers" >"$dir/xvfb.log"
  return 1
}

# release_lock LOCK PID: removes the lock file when it is the one that server PID holds.
release_lock() {
  [ -n "$1" ] && [ "$(tr -d ' \n' <"$1" 2>/dev/null)" = "$2" ] && rm -f "$1"
  return 0
}

# launch_xvfb DIR: starts one Xvfb on a display of its own: in the test's own namespaces, the
# number that Xvfb chooses itself (-displayfd: the first whose sockets it can take, :0 in a private
# directory); elsewhere a number that a lock file protects. Sets xvfb_pid, xvfb_display and
# xvfb_lock (the lock file, or empty) when that server, still running, answers on its display
# within 30 s (a loaded machine of two cores can be slow); otherwise ends it, prints its log and
# returns 1, or 2 when Xvfb or xdpyinfo is missing. Its log is DIR/xvfb.log.
launch_xvfb() {
  local dir=$1 number tool
  for tool in Xvfb xdpyinfo; do
    command -v "$tool" >/dev/null || { echo "$tool is missing (scripts/deps.sh test installs xvfb and x11-utils)" >&2; return 2; }
  done
  rm -f "$dir/display"
  xvfb_pid= xvfb_display= xvfb_lock=
  if in_private_x; then
    Xvfb -displayfd 3 "${xvfb_options[@]}" 3>"$dir/display" </dev/null >"$dir/xvfb.log" 2>&1 &
    xvfb_pid=$!
    poll 30 eval '[ -s "$dir/display" ] || ! kill -0 "$xvfb_pid" 2>/dev/null' || true
  else
    claim_display "$dir" || true
  fi
  number=$(head -n1 "$dir/display" 2>/dev/null || true)
  # The server's own number, and a server that answers on it while it is still the one running.
  if [ -n "$xvfb_pid" ] && [ -n "$number" ] && poll 30 display_answers ":$number" \
    && kill -0 "$xvfb_pid" 2>/dev/null; then
    xvfb_display=:$number
    return 0
  fi
  end_xvfb
  if [ -z "$number" ]; then
    echo "Xvfb gave no display number (it ended: ${dir}/xvfb.log follows)" >&2
  else
    echo "Xvfb gave display :$number, which did not answer (its log follows)" >&2
  fi
  sed 's/^/  xvfb: /' "$dir/xvfb.log" >&2
  xvfb_pid= xvfb_display= xvfb_lock=
  return 1
}

# end_xvfb [PID DISPLAY]: ends the server (by default the one launch_xvfb started), waits until it
# has gone (KILL after 10 s) and removes its lock file, if it has one.
end_xvfb() {
  local pid=${1:-${xvfb_pid:-}} lock=${xvfb_lock:-}
  [ $# -ge 2 ] && lock=/tmp/.X${2#:}-lock
  [ -n "$pid" ] || return 0
  kill "$pid" 2>/dev/null || true
  # A child is waited for; a server that an earlier process started is watched until it has gone.
  wait "$pid" 2>/dev/null || true
  poll 10 eval '! kill -0 "$pid" 2>/dev/null' || kill -KILL "$pid" 2>/dev/null || true
  [ -z "$lock" ] || release_lock "$lock" "$pid"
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
