#!/usr/bin/env bash
# Runs clang-tidy, with the checks of .clang-tidy (and of bench/ and tests/ beside it), over every
# source of the project's own in the Linux tree's compile_commands.json (build/test, the preset
# test), the project's headers with them. Any finding fails it: the findings are printed, then a
# count. The tree is configured and built first (a step that finds it up to date takes seconds),
# as some sources are made by the build.
# Usage: scripts/tidy.sh [-j JOBS]
set -euo pipefail
cd "$(dirname "$0")/.."
source=$PWD

jobs=$(nproc)
if [ "${1:-}" = -j ] && [ -n "${2:-}" ]; then
  jobs=$2
elif [ -n "${1:-}" ]; then
  echo "usage: $0 [-j JOBS]" >&2
  exit 2
fi

for tool in clang-tidy run-clang-tidy; do
  command -v "$tool" >/dev/null || {
    echo "tidy.sh: $tool is missing (scripts/deps.sh test installs clang-tidy)" >&2
    exit 1
  }
done

cmake --preset test >/dev/null
cmake --build --preset test
[ -s build/test/compile_commands.json ] || {
  echo "tidy.sh: build/test/compile_commands.json is missing (CMAKE_EXPORT_COMPILE_COMMANDS)" >&2
  exit 1
}

# The sources under the source tree, not those the build makes under build/ (the form resource
# and the icon compiled in, which are data).
files="^$source/(bench|engine|fuzz|tests|ui|window)/"
log=$(mktemp)
trap 'rm -f "$log"' EXIT
status=0
# run-clang-tidy colours its output whatever it is written to.
run-clang-tidy -p build/test -j "$jobs" -quiet "$files" 2>&1 | sed 's/\x1b\[[0-9;]*m//g' >"$log" || status=$?
# A finding in a header is reported once for every source that includes it: counted once.
findings=$({ grep -E '^[^ ].*:[0-9]+:[0-9]+: (warning|error):' "$log" || true; } | sort -u | wc -l)
checked=$(grep -c -E '^clang-tidy(-[0-9]+)? ' "$log" || true)
if [ "$status" -ne 0 ] || [ "$findings" -ne 0 ]; then
  grep -v -E '^clang-tidy(-[0-9]+)? |^[0-9]+ warnings? (and [0-9]+ errors? )?generated\.$' "$log" || true
  echo "tidy.sh: $findings findings in $checked files (run-clang-tidy exit status $status)"
  exit 1
fi
echo "tidy.sh: $checked files, no findings"
