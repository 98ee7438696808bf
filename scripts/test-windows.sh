#!/usr/bin/env bash
# The Windows leg of the tests: the game cross-built with MinGW-w64 (with debug information) and its
# tests run under Wine: the workflow preset win32-test, whose ctest fixture makes the tree's Wine
# prefix, starts its server and an Xvfb for its windows before the first test and ends them after
# the last, whatever the outcome. Called by scripts/test.sh; scripts/deps.sh test installs what it
# needs.
set -euo pipefail
case ${1:-} in -h | --help) sed -n '2,/^[^#]/s/^# \{0,1\}//p' "$0"; exit 0 ;; esac
cd "$(dirname "$0")/.."
exec cmake --workflow --preset win32-test
