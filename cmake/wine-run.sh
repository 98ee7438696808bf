#!/usr/bin/env bash
# The one way the tests run Windows programs under Wine (ctest's emulator of the Windows trees, the
# end-to-end test, the installer test), in the Wine prefix of the build tree: $WINEPREFIX if set,
# otherwise wineprefix/ in the build tree (the nearest directory upwards with a CMakeCache.txt).
# Outside a build tree, with no $WINEPREFIX, it refuses: a prefix never lands in the source tree.
#
#   wine-run.sh --start   before the first test (the tree's ctest fixture): makes the prefix when it
#                         is missing, starts an Xvfb for every window of the prefix, starts the
#                         prefix's server for good and boots it, every standard stream on /dev/null
#   wine-run.sh --stop    after the last test, failed or not: ends every program of the prefix, its
#                         server and its Xvfb
#   wine-run.sh --display prints the display that --start started (:N)
#   wine-run.sh PROGRAM.exe [ARGUMENTS...]
#                         runs the program on that display, else on $DISPLAY, else on an Xvfb of
#                         its own for this run; its exit code is the program's, and when it fails,
#                         it says how the program ended
#
# The prefix is made once: booted, Wine's own fonts copied into it (Debian's Wine does not find them
# where it installs them), and Wine drawing the window frames itself, as Xvfb has no window manager
# to wait for. Wine starts helper processes (its server, services.exe, explorer.exe for the desktop)
# that outlive the program that started them; they would inherit the caller's standard streams and
# keep its pipes open, so the program writes into a file that is passed on when it ends. A program
# still running after $TAMLO_WINE_TIMEOUT seconds (default 240, under ctest's timeout) is ended,
# with every process it started.
set -euo pipefail
case ${1:-} in -h | --help) sed -n '2,/^[^#]/s/^# \{0,1\}//p' "$0"; exit 0 ;; esac

if [ -z "${WINEPREFIX:-}" ]; then
  tree=$PWD
  while [ "$tree" != / ] && [ ! -f "$tree/CMakeCache.txt" ]; do tree=$(dirname "$tree"); done
  if [ "$tree" = / ]; then
    echo "wine-run.sh: $PWD is in no build tree: run it inside one (build/win32-test) or set WINEPREFIX" >&2
    exit 2
  fi
  export WINEPREFIX="$tree/wineprefix"
fi
export WINEDEBUG=${WINEDEBUG:--all}
# No Mono or Gecko prompt, and no menu entries or file associations for the desktop of whoever runs
# the tests.
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-mscoree,mshtml=;winemenubuilder.exe=d}
state=$WINEPREFIX.run
mkdir -p "$state"

# Makes the prefix when it is not ready; one maker at a time, as tests start in parallel.
make_prefix() {
  exec 9>"$state/lock"
  flock 9
  if [ ! -f "$WINEPREFIX/.tamlo-ready" ]; then
    rm -rf "$WINEPREFIX"
    DISPLAY= wineboot -i </dev/null >/dev/null 2>&1
    cp /usr/share/wine/fonts/* "$WINEPREFIX/drive_c/windows/Fonts/"
    DISPLAY= wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /t REG_SZ /d N /f \
      </dev/null >/dev/null 2>&1
    # The registry is written when the server ends.
    wineserver -w </dev/null >/dev/null 2>&1
    touch "$WINEPREFIX/.tamlo-ready"
  fi
  flock -u 9
  exec 9>&-
}

# The directory the server keeps its socket in: under $TMPDIR, named by the prefix's device and
# inode.
server_dirs() {
  local id
  id=server-$(stat -c %D "$WINEPREFIX")-$(printf %x "$(stat -c %i "$WINEPREFIX")")
  ls -d "${TMPDIR:-/tmp}"/wine-*/"$id" 2>/dev/null || true
}

source "$(dirname "$0")/../tests/support/xvfb.sh"

# The Xvfb that --start started, while it runs: its display is every program's.
fixture_display() {
  [ -s "$state/xvfb.pid" ] && [ -s "$state/xvfb.display" ] && kill -0 "$(cat "$state/xvfb.pid")" 2>/dev/null \
    && cat "$state/xvfb.display"
}

stop_xvfb() {
  local pid
  [ -s "$state/xvfb.pid" ] || return 0
  pid=$(cat "$state/xvfb.pid")
  end_xvfb "$pid" "$(cat "$state/xvfb.display" 2>/dev/null)"
  rm -f "$state/xvfb.pid" "$state/xvfb.display" "$state/display"
}

case "${1:-}" in
--start)
  make_prefix
  stop_xvfb
  # Nothing of the caller's display reaches the prefix's programs.
  unset DISPLAY WAYLAND_DISPLAY XDG_SESSION_TYPE
  started=
  for try in 1 2 3; do
    launch_xvfb "$state" && { started=1; break; }
    [ $? -eq 2 ] && exit 1
  done
  [ -n "$started" ] || { echo "wine-run.sh: no Xvfb answered on its display in three tries" >&2; exit 1; }
  echo "$xvfb_pid" >"$state/xvfb.pid"
  echo "$xvfb_display" >"$state/xvfb.display"
  export DISPLAY=$xvfb_display
  # A server that lingers after the programs of a test listing may still be going: this one stays.
  wineserver -w </dev/null >/dev/null 2>&1 || true
  wineserver -p </dev/null >/dev/null 2>&1
  wine wineboot </dev/null >/dev/null 2>&1 || {
    status=$?
    echo "wine-run.sh: wineboot failed with exit code $status" >&2
    exit 1
  }
  echo "Wine's server runs for $WINEPREFIX, its windows on $DISPLAY"
  exit 0
  ;;
--stop)
  if [ -d "$WINEPREFIX" ]; then
    wineserver -k </dev/null >/dev/null 2>&1 || true
    # -k sends the signal; wait until the server has gone.
    wineserver -w </dev/null >/dev/null 2>&1 || true
    for dir in $(server_dirs); do rm -rf "$dir"; rmdir "$(dirname "$dir")" 2>/dev/null || true; done
  fi
  stop_xvfb
  exit 0
  ;;
--display)
  fixture_display || { echo "wine-run.sh: no display: run wine-run.sh --start (ctest does, as a fixture)" >&2; exit 1; }
  exit 0
  ;;
"")
  echo "usage: wine-run.sh --start | --stop | --display | PROGRAM.exe [ARGUMENTS...]" >&2
  exit 2
  ;;
esac

make_prefix
# The display: the one --start started; else the caller's; else, for this run alone, an Xvfb of its
# own (ctest lists a tree's tests before the fixture has started, and a test program makes its
# application's window before it lists its tests).
own_xvfb=
if display=$(fixture_display); then
  export DISPLAY=$display
elif [ -z "${DISPLAY:-}" ]; then
  own_xvfb=$(mktemp -d "$state/xvfb.XXXXXX")
  started=
  for try in 1 2 3; do
    launch_xvfb "$own_xvfb" && { started=1; break; }
    [ $? -eq 2 ] && break
  done
  [ -n "$started" ] || { rm -rf "$own_xvfb"; echo "wine-run.sh: no Xvfb answered for $1" >&2; exit 1; }
  export DISPLAY=$xvfb_display
fi
output=$(mktemp "$state/output.XXXXXX")
program=
end() {
  [ -n "$program" ] && kill -TERM "$program" 2>/dev/null
  if [ -n "$own_xvfb" ]; then
    end_xvfb
    rm -rf "$own_xvfb"
  fi
  wait 2>/dev/null
  rm -f "$output"
}
trap end EXIT
trap 'exit 143' TERM INT HUP
# timeout runs the program in a process group of its own and, when time is up or when it is told to
# end, signals the whole group: the program and what it started.
run_program() {
  timeout -k 5 "${TAMLO_WINE_TIMEOUT:-240}" wine "$@" </dev/null >"$output" 2>&1 &
  program=$!
  status=0
  wait "$program" || status=$?
  program=
}
run_program "$@"
# A test program writes its first line before it does anything else: one that failed without a
# line never reached its main, and it was Wine's start that failed (seen once under load: exit code
# 1 in 20 ms, nothing written). It is run once more, and says so.
case "$1" in
*_tests.exe)
  if [ "$status" -ne 0 ] && [ ! -s "$output" ]; then
    echo "wine-run.sh: $1 ended with exit code $status before it wrote anything; running it once more" >&2
    run_program "$@"
  fi
  ;;
esac
cat "$output"
if [ "$status" -ne 0 ]; then
  # How it ended, in words: the exit code a Windows program gives, or the signal that ended Wine.
  if [ "$status" -eq 124 ]; then
    how="did not end within ${TAMLO_WINE_TIMEOUT:-240} s and was ended"
  elif [ "$status" -gt 128 ] && [ "$status" -le 192 ]; then
    how="ended by signal SIG$(kill -l "$((status - 128))") (exit status $status)"
  else
    how="ended with exit code $status"
  fi
  case "$status" in
  53) how+=": a DLL it needs is missing" ;;
  esac
  echo "wine-run.sh: $1 $how (WINEPREFIX=$WINEPREFIX, DISPLAY=${DISPLAY:-none})" >&2
  if [ -s "$state/xvfb.pid" ] && ! kill -0 "$(cat "$state/xvfb.pid")" 2>/dev/null; then
    echo "wine-run.sh: the Xvfb of the prefix has ended; its log:" >&2
    show_xvfb_log "$state"
  fi
fi
exit "$status"
