#!/usr/bin/env bash
# Cross-builds the game as the native Windows program build/windows/window/tamlo.exe (64-bit, one
# self-contained file that imports only Windows' own DLLs), installing the MinGW-w64 compilers first
# when they are missing.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh windows
cmake -S . -B build/windows -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake \
  -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF -DTAMLO_BUILD_BENCH=OFF
cmake --build build/windows -j "$(nproc)" --target tamlo
x86_64-w64-mingw32-strip build/windows/window/tamlo.exe
echo "Built build/windows/window/tamlo.exe"
