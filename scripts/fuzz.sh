#!/usr/bin/env bash
# Builds the engine's libFuzzer target with clang in build/fuzz and runs it on a copy of the seed
# corpus for a bounded time (seconds, default 60). Any crash, leak or sanitizer report fails it.
# Usage: scripts/fuzz.sh [seconds]
set -euo pipefail
case ${1:-} in -h | --help) sed -n '2,/^[^#]/s/^# \{0,1\}//p' "$0"; exit 0 ;; esac
cd "$(dirname "$0")/.."
seconds=${1:-60}

# clang, and warnings as errors here as in every other tree; ctest replays the seed corpus first.
cmake --workflow --preset fuzz

# The fuzzer adds what it finds to its corpus directory, and writes crash files to the current
# one: both live in a scratch directory, so the repository is never written.
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
cp -r fuzz/corpus "$scratch/corpus"
fuzzer=$PWD/build/fuzz/fuzz/tamlo_fuzz
status=0
(cd "$scratch" && ASAN_OPTIONS=halt_on_error=1:detect_leaks=1:print_stacktrace=1 \
  UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
  "$fuzzer" -max_total_time="$seconds" -print_final_stats=1 corpus) >"$scratch/log" 2>&1 || status=$?
grep -E '^stat::(number_of_executed_units|average_exec_per_sec|new_units_added)' "$scratch/log" || true
if [ "$status" -ne 0 ]; then
  tail -n 60 "$scratch/log"
  for crash in "$scratch"/crash-* "$scratch"/leak-* "$scratch"/timeout-* "$scratch"/oom-*; do
    [ -e "$crash" ] || continue
    mkdir -p build/fuzz/findings
    cp "$crash" build/fuzz/findings/
    echo "fuzz: input kept in build/fuzz/findings/$(basename "$crash")"
  done
  echo "fuzz: the fuzzer failed (exit $status)" >&2
  exit 1
fi
echo "fuzz: no fault in ${seconds} s"
