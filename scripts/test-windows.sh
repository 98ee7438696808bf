#!/usr/bin/env bash
# The Windows leg of the tests: the game cross-built with MinGW-w64 and its tests run under Wine, in
# the Wine prefix of the build tree (cmake/wine-run.sh) and an Xvfb of their own (on a free
# display). Wine's server runs from before the first test to after the last, whatever the outcome.
# Called by scripts/test.sh; scripts/deps.sh test installs what it needs.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc)
[ "$jobs" -gt 8 ] && jobs=8
tree=build/win32-test

cmake --preset win32-test
cmake --build --preset win32-test -j "$jobs"

# The program imports Windows' own DLLs only: a DLL that is not there is a silent exit under Wine.
imports=$(x86_64-w64-mingw32-objdump -p "$tree/window/tamlo.exe" | sed -n 's/^\s*DLL Name: //p')
echo "tamlo.exe imports: $(echo $imports)"
for dll in $imports; do
  case "${dll,,}" in
    kernel32.dll|user32.dll|gdi32.dll|msvcrt.dll|api-ms-win-crt-*.dll) ;;
    *) echo "tamlo.exe imports $dll, which is not a Windows system DLL" >&2; exit 1 ;;
  esac
done

source tests/support/xvfb.sh
fail() { echo "FAIL: $*" >&2; exit 1; }
work=$(mktemp -d)
xvfb_pid=
export WINEPREFIX=$PWD/$tree/wineprefix
cleanup() {
  set +e
  cmake/wine-run.sh --stop
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
  wait
  rm -rf "$work"
}
trap cleanup EXIT
# Every test that shows a window shows it here: one Wine desktop, one display.
start_xvfb "$work"
cmake/wine-run.sh --start
ctest --preset win32-test -j "$jobs"
