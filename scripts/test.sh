#!/usr/bin/env bash
# Builds the game with its tests and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh test
jobs=$(nproc)

cmake --preset test
cmake --build --preset test -j "$jobs"
ctest --preset test -j "$jobs"

# The whole suite again under AddressSanitizer and UndefinedBehaviorSanitizer: any report, leaks
# included, ends the test that made it with a failure (the preset's ASAN_OPTIONS and the rest).
cmake --preset asan
cmake --build --preset asan -j "$jobs"
ctest --preset asan -j "$jobs"

# The Windows program, cross-built, and its tests under Wine.
scripts/test-windows.sh

# The web page, built with Emscripten, and its tests in headless Chromium.
scripts/test-web.sh

# The engine's fuzzer, for a minute.
scripts/fuzz.sh 60
