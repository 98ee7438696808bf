#!/usr/bin/env bash
# Builds the game's web page (scripts/build-web.sh) and packs it for release:
# build/web/tamlo-VERSION-web.zip, the page's files at the top, as any static web server serves
# them, with the licences.
set -euo pipefail
case ${1:-} in -h | --help) sed -n '2,/^[^#]/s/^# \{0,1\}//p' "$0"; exit 0 ;; esac
cd "$(dirname "$0")/.."
scripts/build-web.sh
cmake --build --preset web --target tamlo_web_zip
ls -l build/web/tamlo-*-web.zip
