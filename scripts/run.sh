#!/usr/bin/env bash
# Builds the game (Release) and starts its window.
set -euo pipefail
case ${1:-} in -h | --help) sed -n '2,/^[^#]/s/^# \{0,1\}//p' "$0"; exit 0 ;; esac
cd "$(dirname "$0")/.."
scripts/deps.sh run
cmake --preset release
cmake --build --preset release --target tamlo
exec build/release/window/tamlo
