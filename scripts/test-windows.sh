#!/usr/bin/env bash
# The Windows leg of the tests: the game cross-built with MinGW-w64 (with debug information) and its
# tests run under Wine: the workflow preset win32-test, whose ctest fixture makes the tree's Wine
# prefix, starts its server and an Xvfb for its windows before the first test and ends them after
# the last, whatever the outcome. Called by scripts/test.sh; scripts/deps.sh test installs what it
# needs. With `build`, it only configures and builds the tree; with `test`, it only runs the tests
# of the tree built (scripts/test.sh runs the fuzzer beside those, which leave a core idle).
# Usage: scripts/test-windows.sh [build|test]
set -euo pipefail
case ${1:-} in -h | --help) sed -n '2,/^[^#]/s/^# \{0,1\}//p' "$0"; exit 0 ;; esac
cd "$(dirname "$0")/.."
# Wine's server keeps its socket at TMPDIR/wine-XXXXXX/server-DEV-INODE/socket (the prefix's device
# and inode numbers in hex, the inode up to 16 digits), and a socket's path has at most 107 bytes:
# under a TMPDIR too long the server starts without a socket and says nothing, so the leg stops
# here, with the bound.
tmpdir=$(realpath "${TMPDIR:-/tmp}")
below="/wine-XXXXXX/server-$(stat -c %D .)-$(printf '%016x' 0)/socket"
if [ $((${#tmpdir} + ${#below})) -gt 107 ]; then
  echo "TMPDIR $tmpdir is ${#tmpdir} bytes: Wine's socket under it (TMPDIR$below) could be" \
    "longer than a socket's path can be (107 bytes); run with a TMPDIR of at most" \
    "$((107 - ${#below})) bytes" >&2
  exit 1
fi
case ${1:-} in
  '') exec cmake --workflow --preset win32-test ;;
  build) cmake --preset win32-test && exec cmake --build --preset win32-test ;;
  test) exec ctest --preset win32-test ;;
  *) echo "usage: $0 [build|test]" >&2; exit 2 ;;
esac
