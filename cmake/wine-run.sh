#!/usr/bin/env bash
# Runs a Windows program under Wine in a Wine prefix of its own: $WINEPREFIX if set, otherwise
# wineprefix/ in the current build tree (the nearest directory upwards with a CMakeCache.txt, or
# the current directory). Makes the prefix on first use: booted, Wine's own fonts copied into it
# (Debian's Wine does not find them where it installs them), and Wine drawing the window frames
# itself, as Xvfb has no window manager to wait for.
#   wine-run.sh PROGRAM.exe [ARGUMENTS...]
set -euo pipefail

if [ -z "${WINEPREFIX:-}" ]; then
  tree=$PWD
  while [ "$tree" != / ] && [ ! -f "$tree/CMakeCache.txt" ]; do tree=$(dirname "$tree"); done
  [ "$tree" = / ] && tree=$PWD
  export WINEPREFIX="$tree/wineprefix"
fi
export WINEDEBUG=${WINEDEBUG:--all}
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-mscoree,mshtml=}

# One maker at a time: tests start in parallel.
mkdir -p "$WINEPREFIX.lock.d"
exec 9>"$WINEPREFIX.lock.d/lock"
flock 9
if [ ! -f "$WINEPREFIX/.tamlo-ready" ]; then
  rm -rf "$WINEPREFIX"
  DISPLAY= wineboot -i >/dev/null 2>&1
  wineserver -w
  cp /usr/share/wine/fonts/* "$WINEPREFIX/drive_c/windows/Fonts/"
  DISPLAY= wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /t REG_SZ /d N /f >/dev/null 2>&1
  wineserver -w
  touch "$WINEPREFIX/.tamlo-ready"
fi
flock -u 9
exec 9>&-

exec wine "$@"
