#!/usr/bin/env bash
# The web leg of the tests: the game built for the browser with Emscripten (the page and the test
# programs), and the window and layer tests run in the test page of headless Chromium, driven over
# the DevTools protocol. Called by scripts/test.sh; scripts/deps.sh test installs what it needs.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc)
[ "$jobs" -gt 8 ] && jobs=8

cmake --preset web-test
cmake --build --preset web-test -j "$jobs"
ctest --preset web-test -j "$jobs"
