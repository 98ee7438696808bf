#!/usr/bin/env bash
# Serves the web page (build/web/page, made by scripts/build-web.sh) on 127.0.0.1 and prints the
# address to open. Usage: scripts/serve-web.sh [port]   (default 8642; Ctrl+C stops it)
# Any static web server serves the page as well; this one is Python's own.
set -euo pipefail
case ${1:-} in -h | --help) sed -n '2,/^[^#]/s/^# \{0,1\}//p' "$0"; exit 0 ;; esac
cd "$(dirname "$0")/.."
page=build/web/page
[ -f "$page/index.html" ] || { echo "No page in $page: run scripts/build-web.sh first" >&2; exit 1; }
port=${1:-8642}
echo "The game: http://127.0.0.1:$port/"
exec /usr/bin/python3 -m http.server "$port" --bind 127.0.0.1 --directory "$page"
