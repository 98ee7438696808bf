#!/usr/bin/env bash
# A stress harness, not a test: runs the X tests of a build tree again and again while other X
# servers start and stop beside them, and counts the runs and the failures.
#
# Usage: tests/stress/x-churn.sh [-n ROUNDS] [-j JOBS] [-c CHURNERS] [-s STALL] [-b BASE]
#                                [-R REGEX] [-o LOGDIR] [--no-churn] [BUILD_TREE]
#   e.g. tests/stress/x-churn.sh -n 250 -j 2 build/test
#
# Each round is one `ctest -R REGEX -j JOBS` (default REGEX 'install.run_installed|e2e', default
# tree build/test); -n ROUNDS rounds (default 100). Meanwhile CHURNERS loops (default 8) each start
# and end X servers, in turn of four kinds:
#   displayfd  Xvfb -displayfd (the lowest number whose sockets are free, no lock file), a client,
#              then ended politely: its end unlinks its socket file, whoever holds that path by then
#   locked     the lowest number without a lock file, as `xvfb-run -a` picks one, Xvfb :N
#   crashed    Xvfb -displayfd, killed (SIGKILL), and a moment later its "clean-up", as a script
#              that tidies after a crashed server does: rm /tmp/.X11-unix/XN /tmp/.XN-lock
#   crashed-locked  the same with a server of the locked kind
# With -b BASE the churn meets servers that take numbers from BASE on (the locked numbers of
# tests/support/xvfb.sh begin at 20): the -displayfd kinds start on a number from BASE to BASE + 7
# given to them (still with no lock file), and the locked kinds take the lowest free from BASE.
# A run that passed but took STALL seconds or more (default 30) is counted as stalled: one of its
# clients waited for the server (which drops a client that has waited 60 s, and the test goes on).
# The logs of the rounds with a failure or a stall go into LOGDIR (default BUILD_TREE/x-churn);
# their first lines are printed at the end, and the exit code is 1 if any run failed or stalled.
#
# Everything runs in namespaces of its own (network, mount with a private /tmp, process ids), so
# the churn reaches no X server of the machine, its files stay in a private /tmp that goes with the
# namespace, and every process ends with it. Needs root, or unprivileged user namespaces.
set -euo pipefail

rounds=100 jobs=2 churners=8 stall=30 base= regex='install.run_installed|e2e' logdir= churn=1
while [ $# -gt 0 ]; do
  case "$1" in
  -n) rounds=$2; shift 2 ;;
  -j) jobs=$2; shift 2 ;;
  -c) churners=$2; shift 2 ;;
  -s) stall=$2; shift 2 ;;
  -b) base=$2; shift 2 ;;
  -R) regex=$2; shift 2 ;;
  -o) logdir=$2; shift 2 ;;
  --no-churn) churn=; shift ;;
  -h|--help) sed -n '2,/^set -euo/p' "$0" | sed '$d; s/^# \{0,1\}//'; exit 0 ;;
  -*) echo "x-churn.sh: unknown option $1 (see --help)" >&2; exit 2 ;;
  *) break ;;
  esac
done
tree=$(realpath "${1:-build/test}")
[ -f "$tree/CTestTestfile.cmake" ] \
  || { echo "x-churn.sh: $tree is no built ctest tree" >&2; exit 2; }
logdir=$(realpath -m "${logdir:-$tree/x-churn}")

if [ -z "${X_CHURN_INSIDE:-}" ]; then
  ns=(--net --mount --pid --fork --kill-child --mount-proc)
  [ "$(id -u)" -eq 0 ] || ns=(--map-root-user "${ns[@]}")
  mkdir -p "$logdir"
  export X_CHURN_INSIDE=1
  args=(-n "$rounds" -j "$jobs" -c "$churners" -s "$stall" -R "$regex" -o "$logdir")
  [ -n "$churn" ] || args+=(--no-churn)
  [ -z "$base" ] || args+=(-b "$base")
  exec unshare "${ns[@]}" bash "$0" "${args[@]}" "$tree"
fi

# Inside: a private /tmp for everything the tests and the churn make.
mount -t tmpfs -o mode=1777 tmpfs /tmp
mkdir -m 1777 /tmp/.X11-unix
export TMPDIR=/tmp
unset DISPLAY WAYLAND_DISPLAY

# The lowest display number without a lock file, as xvfb-run -a chooses.
free_by_lock() {
  local n=${base:-0}
  while [ -e "/tmp/.X$n-lock" ]; do n=$((n + 1)); done
  echo "$n"
}

# pause: 0 to 0.2 s; short: 0 to 0.1 s.
pause() { sleep "0.$((RANDOM % 2))$((RANDOM % 10))"; }
short() { sleep "0.0$((RANDOM % 10))"; }

# churner INDEX: starts and ends servers of the four kinds, in turn from INDEX on, until killed.
churner() {
  local kind=$1 dir pid n number
  dir=$(mktemp -d)
  while :; do
    rm -f "$dir/n"
    case $((kind % 4)) in
    0|2) number=()
         [ -z "$base" ] || number=(":$((base + RANDOM % 8))")
         Xvfb "${number[@]}" -displayfd 3 -nolisten tcp 3>"$dir/n" </dev/null >/dev/null 2>&1 &
         pid=$!
         for _ in $(seq 100); do [ -s "$dir/n" ] && break; sleep 0.01; done
         n=$(cat "$dir/n" 2>/dev/null || true) ;;
    *)   n=$(free_by_lock)
         Xvfb ":$n" -nolisten tcp </dev/null >/dev/null 2>&1 &
         pid=$! ;;
    esac
    [ -n "$n" ] && xdpyinfo -display ":$n" >/dev/null 2>&1 || true
    pause
    case $((kind % 4)) in
    0|1) kill "$pid" 2>/dev/null || true; wait "$pid" 2>/dev/null || true ;;
    *)   kill -KILL "$pid" 2>/dev/null || true; wait "$pid" 2>/dev/null || true
         short
         [ -n "$n" ] && rm -f "/tmp/.X11-unix/X$n" "/tmp/.X$n-lock" ;;
    esac
    kind=$((kind + 1))
  done
}

pids=()
if [ -n "$churn" ]; then
  for i in $(seq 0 $((churners - 1))); do churner "$i" & pids+=($!); done
fi
# The harness is the first process of its process namespace: when it ends, every process of the
# namespace ends with it, the churners' servers too.
trap '[ ${#pids[@]} -gt 0 ] && kill "${pids[@]}" 2>/dev/null; wait' EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

runs=0 failures=0 stalls=0 failed_rounds=()
mkdir -p "$logdir"
rm -f "$logdir"/round-*.log
for round in $(seq "$rounds"); do
  log=$logdir/round-$round.log
  ctest --test-dir "$tree" -R "$regex" -j "$jobs" --output-on-failure --timeout 120 \
    </dev/null >"$log" 2>&1 || true
  summary=$(grep -E 'tests passed, [0-9]+ tests? failed out of [0-9]+' "$log" || true)
  if [ -z "$summary" ]; then
    echo "round $round: no ctest summary (see $log)" >&2
    failures=$((failures + 1)); failed_rounds+=("$round")
    continue
  fi
  total=$(sed -E 's/.* out of ([0-9]+).*/\1/' <<<"$summary")
  failed=$(sed -E 's/.*, ([0-9]+) tests? failed.*/\1/' <<<"$summary")
  runs=$((runs + total)); failures=$((failures + failed))
  # A run that took STALL seconds or more had a client that waited for the server.
  slow_runs=$(awk -v limit="$stall" '/^ *[0-9]+\/[0-9]+ Test +#[0-9]+: .* Passed +[0-9.]+ sec/ \
    && $(NF-1) + 0 >= limit { print $4 " (" $(NF-1) " s)" }' "$log")
  slow=$(grep -c . <<<"$slow_runs" || true)
  stalls=$((stalls + slow))
  failed_runs=$(grep -E '^ *[0-9]+/[0-9]+ Test +#[0-9]+: .*(Failed|Timeout|Exception)' "$log" \
    | sed -E 's/.*: ([^ ]+) .*/\1/' || true)
  [ "$failed" -gt 0 ] && echo "round $round: $failed of $total failed:" $failed_runs
  [ "$slow" -gt 0 ] && echo "round $round: $slow passed after $stall s or more:" $slow_runs
  if [ "$failed" -gt 0 ] || [ "$slow" -gt 0 ]; then
    failed_rounds+=("$round")
  else
    rm -f "$log"
  fi
  [ $((round % 25)) -eq 0 ] \
    && echo "after $round rounds: $runs runs, $failures failed, $stalls stalled"
done

if [ -n "$churn" ]; then what="$churners loops of servers starting and stopping"; else what=none; fi
[ -z "$base" ] || what+=" at numbers from $base"
echo "churn: $what; rounds: $rounds of '$regex', $jobs at a time"
if [ ${#failed_rounds[@]} -gt 0 ]; then
  echo "first lines of the failures (logs in $logdir):"
  for round in "${failed_rounds[@]}"; do
    { grep -hE 'FAIL:|could not connect|did not|no window|Timeout|xvfb:' "$logdir/round-$round.log" \
      || echo "(a stall: every test passed)"; } | head -n 3 | sed "s/^/  round $round: /"
  done
fi
echo "stalled (passed after $stall s or more): $stalls"
echo "$((runs - failures)) passed, $failures failed"
[ "$failures" -eq 0 ] && [ "$stalls" -eq 0 ]
