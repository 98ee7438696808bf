#!/usr/bin/env bash
# The one way the tests run Windows programs under Wine (ctest's emulator of the Windows trees, the
# end-to-end test, the installer test), in the Wine prefix of the build tree: $WINEPREFIX if set,
# otherwise wineprefix/ in the build tree (the nearest directory upwards with a CMakeCache.txt, or
# the current directory).
#
#   wine-run.sh --start   before the first test: makes the prefix when it is missing, starts its
#                         server for good and boots it, every standard stream on /dev/null
#   wine-run.sh --stop    after the last test, failed or not: ends every program of the prefix and
#                         its server
#   wine-run.sh PROGRAM.exe [ARGUMENTS...]
#                         runs the program; its exit code is the program's
#
# The prefix is made once: booted, Wine's own fonts copied into it (Debian's Wine does not find them
# where it installs them), and Wine drawing the window frames itself, as Xvfb has no window manager
# to wait for. Wine starts helper processes (its server, services.exe, explorer.exe for the desktop)
# that outlive the program that started them; they would inherit the caller's standard streams and
# keep its pipes open, so the program writes into a file that is passed on when it ends. A program
# still running after $TAMLO_WINE_TIMEOUT seconds (default 240, under ctest's timeout) is ended,
# with every process it started.
set -euo pipefail

if [ -z "${WINEPREFIX:-}" ]; then
  tree=$PWD
  while [ "$tree" != / ] && [ ! -f "$tree/CMakeCache.txt" ]; do tree=$(dirname "$tree"); done
  [ "$tree" = / ] && tree=$PWD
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

case "${1:-}" in
--start)
  make_prefix
  wineserver -p </dev/null >/dev/null 2>&1
  wine wineboot </dev/null >/dev/null 2>&1
  exit 0
  ;;
--stop)
  [ -d "$WINEPREFIX" ] || exit 0
  wineserver -k </dev/null >/dev/null 2>&1 || true
  # -k sends the signal; wait until the server has gone.
  wineserver -w </dev/null >/dev/null 2>&1 || true
  for dir in $(server_dirs); do rm -rf "$dir"; rmdir "$(dirname "$dir")" 2>/dev/null || true; done
  exit 0
  ;;
"")
  echo "usage: wine-run.sh --start | --stop | PROGRAM.exe [ARGUMENTS...]" >&2
  exit 2
  ;;
esac

make_prefix
output=$(mktemp "$state/output.XXXXXX")
program=
end() {
  [ -n "$program" ] && kill -TERM "$program" 2>/dev/null
  wait 2>/dev/null
  rm -f "$output"
}
trap end EXIT
trap 'exit 143' TERM INT HUP
# timeout runs the program in a process group of its own and, when time is up or when it is told to
# end, signals the whole group: the program and what it started.
timeout -k 5 "${TAMLO_WINE_TIMEOUT:-240}" wine "$@" </dev/null >"$output" 2>&1 &
program=$!
status=0
wait "$program" || status=$?
program=
cat "$output"
[ "$status" -eq 124 ] && echo "wine-run.sh: $1 did not end within ${TAMLO_WINE_TIMEOUT:-240} s" >&2
exit "$status"
