#!/usr/bin/env bash
# The web leg of the tests: the game built for the browser with Emscripten (the page and the test
# programs), and the window and layer tests run in the test page of headless Chromium, driven
# through Selenium and ChromeDriver: the workflow preset web-test. Called by scripts/test.sh;
# scripts/deps.sh test installs what it needs.
set -euo pipefail
cd "$(dirname "$0")/.."
exec cmake --workflow --preset web-test
