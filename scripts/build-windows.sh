#!/usr/bin/env bash
# Cross-builds the game as the native Windows program (64-bit, one self-contained file that imports
# only Windows' own DLLs), installing the MinGW-w64 compilers first when they are missing. The build
# tree keeps the program as it was built, build/windows/window/tamlo.exe; the stripped copy that the
# zip and the installer hold is build/windows/windows/stage/tamlo.exe.
set -euo pipefail
case ${1:-} in -h | --help) sed -n '2,/^[^#]/s/^# \{0,1\}//p' "$0"; exit 0 ;; esac
cd "$(dirname "$0")/.."
scripts/deps.sh windows
cmake --preset windows
cmake --build --preset windows --target tamlo_stage
ls -l build/windows/window/tamlo.exe build/windows/windows/stage/tamlo.exe
echo "Built build/windows/windows/stage/tamlo.exe (stripped), as the packages hold it"
