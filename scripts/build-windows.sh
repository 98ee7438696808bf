#!/usr/bin/env bash
# Cross-builds the game as the native Windows program build/windows/window/tamlo.exe (64-bit, one
# self-contained file that imports only Windows' own DLLs), installing the MinGW-w64 compilers first
# when they are missing.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh windows
cmake --preset windows
cmake --build --preset windows -j "$(nproc)" --target tamlo
x86_64-w64-mingw32-strip build/windows/window/tamlo.exe
echo "Built build/windows/window/tamlo.exe"
