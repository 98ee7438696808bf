#!/usr/bin/env bash
# Builds the game (Release) and starts its window.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh run
cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF -DTAMLO_BUILD_BENCH=OFF
cmake --build build/release -j "$(nproc)" --target tamlo
exec build/release/window/tamlo
