#!/usr/bin/env bash
# Builds the game with its tests and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh test
jobs=$(nproc)

cmake -S . -B build/test -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTAMLO_WERROR=ON
cmake --build build/test -j "$jobs"
ctest --test-dir build/test --output-on-failure --timeout 900 -j "$jobs"

# The whole suite again under AddressSanitizer and UndefinedBehaviorSanitizer: any report, leaks
# included, ends the test that made it with a failure.
cmake -S . -B build/asan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTAMLO_WERROR=ON -DTAMLO_SANITIZE=ON \
  -DTAMLO_BUILD_BENCH=OFF
cmake --build build/asan -j "$jobs"
ASAN_OPTIONS=halt_on_error=1:detect_leaks=1:abort_on_error=1:print_stacktrace=1 \
UBSAN_OPTIONS=halt_on_error=1:abort_on_error=1:print_stacktrace=1 \
LSAN_OPTIONS=suppressions=$PWD/tests/robust/lsan.supp:print_suppressions=0 \
  ctest --test-dir build/asan --output-on-failure --timeout 900 -j "$jobs"

# The Windows program, cross-built, and its tests under Wine.
scripts/test-windows.sh

# The engine's fuzzer, for a minute.
scripts/fuzz.sh 60
