#!/usr/bin/env bash
# The web leg of the tests: the game built for the browser with Emscripten (the page and the test
# programs), and the window and layer tests run in the test page of headless Chromium, driven
# through Selenium and ChromeDriver: the workflow preset web-test. Called by scripts/test.sh;
# scripts/deps.sh test installs what it needs. With `build`, it only configures and builds the
# tree; with `test`, it only runs the tests of the tree built.
# Usage: scripts/test-web.sh [build|test]
set -euo pipefail
case ${1:-} in -h | --help) sed -n '2,/^[^#]/s/^# \{0,1\}//p' "$0"; exit 0 ;; esac
cd "$(dirname "$0")/.."
# Chromium's socket under TMPDIR must fit in a socket's path: a TMPDIR too long stops the leg here,
# with the bound, rather than every browser at its start.
/usr/bin/python3 tests/e2e/web/chromium.py --check-tmpdir
case ${1:-} in
  '') exec cmake --workflow --preset web-test ;;
  build) cmake --preset web-test && exec cmake --build --preset web-test ;;
  test) exec ctest --preset web-test ;;
  *) echo "usage: $0 [build|test]" >&2; exit 2 ;;
esac
