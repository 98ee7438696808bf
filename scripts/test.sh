#!/usr/bin/env bash
# Builds the game with its tests and runs every test: each leg runs whatever the ones before it gave,
# and the summary at the end names the legs that failed (the exit code is 1 if any did).
set -uo pipefail
case ${1:-} in -h | --help) sed -n '2,/^[^#]/s/^# \{0,1\}//p' "$0"; exit 0 ;; esac
cd "$(dirname "$0")/.." || exit 1
scripts/deps.sh test || exit 1

# Every temporary file of the tests goes into a directory of this run's own, which must be empty
# at the end: nothing is left lying in /tmp. The sockets that tests make in it (Chromium's, Wine's)
# have a path of 107 bytes at most, and the longest, Chromium's, takes 73 bytes below it
# (tests/e2e/web/chromium.py --longest-tmpdir gives the bound for the directory, 34 bytes): so it
# is made under $TMPDIR when it fits there, and under /tmp otherwise, which the run says.
longest=$(/usr/bin/python3 tests/e2e/web/chromium.py --longest-tmpdir) || exit 1
run_dir() {
  local dir
  dir=$(mktemp -d "$1/tamlo-test.XXXXXX") && realpath "$dir"
}
run_tmpdir=$(run_dir "${TMPDIR:-/tmp}") || exit 1
if [ "${#run_tmpdir}" -gt "$longest" ]; then
  rmdir "$run_tmpdir"
  echo "note: under TMPDIR ($TMPDIR), the run's directory would be ${#run_tmpdir} bytes, and the" \
    "tests' sockets need one of at most $longest: it is made under /tmp instead" >&2
  run_tmpdir=$(run_dir /tmp) || exit 1
  if [ "${#run_tmpdir}" -gt "$longest" ]; then
    rmdir "$run_tmpdir"
    echo "the run's directory under /tmp, $run_tmpdir, is ${#run_tmpdir} bytes, over the $longest" \
      "that the tests' sockets allow" >&2
    exit 1
  fi
fi
export TMPDIR=$run_tmpdir
trap 'rm -rf "$TMPDIR"' EXIT
trap 'exit 143' TERM INT HUP

failed=()
# leg NAME COMMAND...: runs one leg, noting it when it fails.
timings=()
leg() {
  local name=$1 start=$SECONDS; shift
  echo "=== $name"
  if ! "$@"; then
    failed+=("$name")
    echo "=== $name FAILED"
  fi
  timings+=("$name $((SECONDS - start)) s")
}

# preset NAME: configures, builds and tests one tree of CMakePresets.json (its workflow preset,
# whose build and test presets say how many jobs run at once).
preset() {
  cmake --workflow --preset "$1"
}

# beside NAME COMMAND...: starts a leg in the background, beside the legs that follow, its output
# kept in a file until beside_done prints it with the leg's outcome and time (its own, from its
# start to its end). For a leg that is a single process of fixed length (the fuzzer's minute)
# beside one that leaves a core idle.
beside_name='' beside_pid='' beside_log=''
beside() {
  beside_name=$1; shift
  beside_log=$(mktemp "$TMPDIR/beside.XXXXXX")
  {
    local start=$SECONDS status=0
    "$@" || status=$?
    echo "$((SECONDS - start))" >"$beside_log.time"
    exit "$status"
  } >"$beside_log" 2>&1 &
  beside_pid=$!
}
beside_done() {
  local status=0
  wait "$beside_pid" || status=$?
  echo "=== $beside_name (run beside the legs before)"
  cat "$beside_log"
  if [ "$status" -ne 0 ]; then
    failed+=("$beside_name")
    echo "=== $beside_name FAILED"
  fi
  timings+=("$beside_name $(cat "$beside_log.time" 2>/dev/null || echo '?') s (beside the others)")
  rm -f "$beside_log" "$beside_log.time"
}

# The Windows leg: the tree built, then its tests under Wine with the engine's fuzzer running
# beside them for its minute: those tests keep about one core busy of two, and the fuzzer is one
# process. Its minute may go on beside the web leg's build (web_after_fuzz).
windows_and_fuzz() {
  local status=0
  scripts/test-windows.sh build || status=1
  beside fuzz scripts/fuzz.sh 60
  if [ "$status" -eq 0 ]; then
    scripts/test-windows.sh test || status=1
  fi
  return "$status"
}

# The web leg: the tree built beside the end of the fuzzer's minute, which has ended, and been
# reported, before the tests in the browsers start.
web_after_fuzz() {
  local status=0
  scripts/test-web.sh build || status=1
  beside_done
  if [ "$status" -eq 0 ]; then
    scripts/test-web.sh test || status=1
  fi
  return "$status"
}

# What the tests left behind in their temporary directory.
nothing_left() {
  local left
  left=$(ls -A "$TMPDIR")
  [ -z "$left" ] || { echo "left in $TMPDIR:" $left >&2; return 1; }
}

# The layer's rules on the headless platform, which keeps none of them itself: seconds.
leg headless preset headless
leg linux preset test
# clang-tidy's checks (.clang-tidy) over the Linux tree's sources, which the leg before built: any
# finding fails it.
leg tidy scripts/tidy.sh
# The whole suite again under AddressSanitizer and UndefinedBehaviorSanitizer: any report, leaks
# included, ends the test that made it with a failure (the preset's ASAN_OPTIONS and the rest).
leg sanitizers preset asan
# The Windows program, cross-built, and its tests under Wine; the engine's fuzzer, for a minute,
# beside those tests.
leg windows windows_and_fuzz
# The web page, built with Emscripten, and its tests in headless Chromium, once the fuzzer is done.
leg web web_after_fuzz
# Every command of the README's code blocks, against the trees the legs built.
leg readme /usr/bin/python3 tests/docs/readme_commands.py
leg temporary-files nothing_left

echo "=== the legs' times: $(IFS=,; echo "${timings[*]}" | sed 's/,/, /g')"
if [ ${#failed[@]} -gt 0 ]; then
  echo "FAILED: ${failed[*]}"
  exit 1
fi
echo "All legs passed."
