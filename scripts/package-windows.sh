#!/usr/bin/env bash
# Builds the game for 64-bit Windows with MinGW-w64 and makes its zip and its installer:
# build/windows/tamlo-VERSION-win64.zip and build/windows/tamlo-VERSION-win64-setup.exe.
set -euo pipefail
case ${1:-} in -h | --help) sed -n '2,/^[^#]/s/^# \{0,1\}//p' "$0"; exit 0 ;; esac
cd "$(dirname "$0")/.."
scripts/deps.sh windows

cmake --preset windows
cmake --build --preset windows
ls -l build/windows/tamlo-*-win64.zip build/windows/tamlo-*-win64-setup.exe
