#!/usr/bin/env bash
# The Windows leg of the tests: the game cross-built with MinGW-w64 and its tests run under Wine, in
# a Wine prefix of the build tree's own and an Xvfb of their own (on a free display). Called by
# scripts/test.sh; scripts/deps.sh test installs what it needs.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc)
[ "$jobs" -gt 8 ] && jobs=8
tree=build/win32-test

cmake --preset win32-test
cmake --build --preset win32-test -j "$jobs"

work=$(mktemp -d)
xvfb_pid=
export WINEPREFIX=$PWD/$tree/wineprefix
cleanup() {
  wineserver -k 2>/dev/null || true
  if [ -n "$xvfb_pid" ] && kill -0 "$xvfb_pid" 2>/dev/null; then kill "$xvfb_pid" 2>/dev/null || true; fi
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
for _ in $(seq 150); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || { echo "Xvfb did not start" >&2; exit 1; }
export DISPLAY=":$(head -n1 "$work/display")"

# The program imports Windows' own DLLs only: a DLL that is not there is a silent exit under Wine.
imports=$(x86_64-w64-mingw32-objdump -p "$tree/window/tamlo.exe" | sed -n 's/^\s*DLL Name: //p')
echo "tamlo.exe imports: $(echo $imports)"
for dll in $imports; do
  case "${dll,,}" in
    kernel32.dll|user32.dll|gdi32.dll|msvcrt.dll|api-ms-win-crt-*.dll) ;;
    *) echo "tamlo.exe imports $dll, which is not a Windows system DLL" >&2; exit 1 ;;
  esac
done

ctest --preset win32-test -j "$jobs"
