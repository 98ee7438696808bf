#!/usr/bin/env bash
# Builds the game as a web page in build/web/page (index.html, tamlo.css, tamlo.js, tamlo.wasm, the
# font with its licence, the manifest, the icons and the service worker) with Debian's Emscripten,
# installing it first when it is missing: the workflow preset web. scripts/serve-web.sh serves the
# page; so does any static web server.
set -euo pipefail
case ${1:-} in -h | --help) sed -n '2,/^[^#]/s/^# \{0,1\}//p' "$0"; exit 0 ;; esac
cd "$(dirname "$0")/.."
scripts/deps.sh web
cmake --workflow --preset web
echo "Built the page in build/web/page: scripts/serve-web.sh serves it"
