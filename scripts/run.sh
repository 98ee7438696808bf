#!/usr/bin/env bash
# Builds the game (Release) and starts its window.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh run
cmake --preset release
cmake --build --preset release --target tamlo
exec build/release/window/tamlo
