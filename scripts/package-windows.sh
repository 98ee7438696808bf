#!/usr/bin/env bash
# Builds the game for 64-bit Windows with MinGW-w64 and makes its zip and its installer:
# build/windows/tamlo-VERSION-win64.zip and build/windows/tamlo-VERSION-win64-setup.exe.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh windows

cmake --preset windows
cmake --build --preset windows
ls -l build/windows/tamlo-*-win64.zip build/windows/tamlo-*-win64-setup.exe
