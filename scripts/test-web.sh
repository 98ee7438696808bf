#!/usr/bin/env bash
# The web leg of the tests: the game built for the browser with Emscripten (the page and the test
# programs), and the window and layer tests run in the test page of headless Chromium, driven over
# the DevTools protocol. Called by scripts/test.sh; scripts/deps.sh test installs what it needs.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc)
[ "$jobs" -gt 8 ] && jobs=8
tree=build/web-test

cmake -S . -B "$tree" -DCMAKE_TOOLCHAIN_FILE=cmake/emscripten.cmake \
  -DCMAKE_BUILD_TYPE=Release -DTAMLO_WERROR=ON -DTAMLO_BUILD_BENCH=OFF
cmake --build "$tree" -j "$jobs"
ctest --test-dir "$tree" --output-on-failure --timeout 900 -j "$jobs"
