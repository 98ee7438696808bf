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

command -v clang-tidy >/dev/null || {
  echo "tidy.sh: clang-tidy is missing (scripts/deps.sh test installs it)" >&2
  exit 1
}

cmake --preset test >/dev/null
cmake --build --preset test
[ -s build/test/compile_commands.json ] || {
  echo "tidy.sh: build/test/compile_commands.json is missing (CMAKE_EXPORT_COMPILE_COMMANDS)" >&2
  exit 1
}

# The sources under the source tree, not those the build makes under build/ (the form resource
# and the icon compiled in, which are data), each once (TestMain.cpp is in two programs).
# The longest to check go first, so that the last few do not leave the other jobs idle at the end:
# the tests' sources (GoogleTest's macros are most of the static analyzer's work), then the others,
# each group from the largest file down.
files=$(/usr/bin/python3 - "$source" <<'PY'
import json, os, re, sys
source = sys.argv[1]
ours = re.compile(re.escape(source) + r"/(bench|engine|fuzz|tests|ui|window)/")
with open("build/test/compile_commands.json") as f:
    names = {os.path.normpath(os.path.join(e["directory"], e["file"])) for e in json.load(f)}
names = [n for n in names if ours.match(n)]
names.sort(key=lambda n: (n.startswith(source + "/tests/"), os.path.getsize(n)), reverse=True)
print("\n".join(names))
PY
)
[ -n "$files" ] || { echo "tidy.sh: no source of the project's own in build/test" >&2; exit 1; }
logs=$(mktemp -d)
trap 'rm -rf "$logs"' EXIT
status=0
# One clang-tidy for each source, JOBS at a time, each writing its own log (the first line names
# the source) so that the outputs of those at work together do not mix.
# shellcheck disable=SC2016
echo "$files" | tr '\n' '\0' | xargs -0 -P "$jobs" -n 1 bash -c \
  'log=$0/$(echo "$1" | tr / _); { echo "clang-tidy $1"; clang-tidy -p build/test -quiet "$1"; } >"$log" 2>&1' \
  "$logs" || status=$?
log=$logs/all
cat "$logs"/_* >"$log"
# A finding in a header is reported once for every source that includes it: counted once.
findings=$({ grep -E '^[^ ].*:[0-9]+:[0-9]+: (warning|error):' "$log" || true; } | sort -u | wc -l)
checked=$(grep -c -E '^clang-tidy(-[0-9]+)? ' "$log" || true)
if [ "$status" -ne 0 ] || [ "$findings" -ne 0 ]; then
  grep -v -E '^clang-tidy(-[0-9]+)? |^[0-9]+ warnings? (and [0-9]+ errors? )?generated\.$' "$log" || true
  echo "tidy.sh: $findings findings in $checked files (clang-tidy's exit status $status)"
  exit 1
fi
echo "tidy.sh: $checked files, no findings"
