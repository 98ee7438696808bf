#!/usr/bin/env bash
# Prints how long the real tamlo.exe of a Windows test tree takes under Wine from its start to its
# window on the X display, without an assistive client and with one attached (msaaprobe.exe
# listening to every WinEvent of the program and reading its whole MSAA tree the moment the window
# is there): RUNS runs of each, alternating, and the median of each. It measures and does not judge.
# It starts the tree's Wine prefix (its server and Xvfb) for the runs and stops it after them.
#
# Usage: bench/win32/startup_msaa.sh [BUILD-DIR] [RUNS]   (build/win32-test and 7 by default;
#        cmake --preset win32-test and a build make them)
set -euo pipefail
case ${1:-} in -h | --help) sed -n '2,/^[^#]/s/^# \{0,1\}//p' "$0"; exit 0 ;; esac
source_dir=$(cd "$(dirname "$0")/../.." && pwd)
tree=$(cd "${1:-$source_dir/build/win32-test}" && pwd)
runs=${2:-7}
game=$tree/window/tamlo.exe
probe=$tree/tests/e2e/win32/msaaprobe.exe
xprobe=$tree/host/xprobe
winerun=$source_dir/cmake/wine-run.sh
for need in "$game" "$probe" "$xprobe"; do
  [ -f "$need" ] || { echo "startup_msaa.sh: no $need (build the tree first)" >&2; exit 2; }
done
command -v xdotool >/dev/null || { echo "startup_msaa.sh: xdotool is missing (scripts/deps.sh test)" >&2; exit 2; }
work=$(mktemp -d)
cd "$tree"
trap '"$winerun" --stop >/dev/null 2>&1 || true; rm -rf "$work"' EXIT
"$winerun" --start >/dev/null
DISPLAY=$("$winerun" --display)
export DISPLAY
title='^Kelmar 2001 - TAMLO Verdisk$'

now_ms() { echo $(($(date +%s%N) / 1000000)); }
# One start: milliseconds to the window, the game then closed and waited for.
one() {
  local attached=$1 listener= reader= start shown pid window
  if [ "$attached" = yes ]; then
    "$winerun" "$probe" listen "$work/events.log" >/dev/null 2>&1 &
    listener=$!
    "$winerun" "$probe" wait >"$work/tree.log" 2>&1 &
    reader=$!
  fi
  start=$(now_ms)
  "$winerun" "$game" >/dev/null 2>&1 &
  pid=$!
  window=
  for _ in $(seq 6000); do
    window=$(xdotool search --onlyvisible --name "$title" 2>/dev/null | head -n1) && [ -n "$window" ] && break
    sleep 0.005
  done
  shown=$(now_ms)
  [ -n "$window" ] || { echo "startup_msaa.sh: no window" >&2; exit 1; }
  if [ -n "$reader" ]; then
    wait "$reader"
    grep -q $'grouping\tBoard' "$work/tree.log" || { echo "startup_msaa.sh: the client read no tree" >&2; exit 1; }
  fi
  # Closed as a window manager closes it; the next start waits for this one's end (the program
  # runs once at a time).
  "$xprobe" close "$window" >/dev/null 2>&1 || true
  wait "$pid" || true
  [ -z "$listener" ] || wait "$listener" || true
  echo $((shown - start))
}
median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
one no >/dev/null # the prefix warmed up once, not counted
: >"$work/bare" && : >"$work/attached"
for _ in $(seq "$runs"); do
  one no >>"$work/bare"
  one yes >>"$work/attached"
done
echo "start to window, $runs runs each (ms): without a client $(tr '\n' ' ' <"$work/bare")"
echo "                                        with msaaprobe   $(tr '\n' ' ' <"$work/attached")"
echo "median: without $(median <"$work/bare") ms, with an MSAA client attached $(median <"$work/attached") ms"
