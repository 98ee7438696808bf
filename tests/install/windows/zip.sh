#!/usr/bin/env bash
# The zip holds exactly tamlo.exe, LICENSE.txt and README.txt at its top: the stripped 64-bit
# Windows program as staged, and the licence and the players' notes with CRLF line ends, the
# licence word for word.
#   zip.sh ZIP STAGE_DIR LICENSE
set -euo pipefail
zip=$1 stage=$2 license=$3

fail() { echo "FAIL: $*" >&2; exit 1; }
scratch=$(mktemp -d "${TMPDIR:-/tmp}/tamlo-zip-test.XXXXXX")
trap 'rm -rf "$scratch"' EXIT

[ -f "$zip" ] || fail "no zip $zip"
unzip -tq "$zip" >/dev/null || fail "the zip does not test as sound"
entries=$(unzip -Z1 "$zip" | LC_ALL=C sort)
[ "$entries" = "$(printf '%s\n' LICENSE.txt README.txt tamlo.exe)" ] \
  || fail "the zip holds $(echo $entries), not LICENSE.txt README.txt tamlo.exe"
unzip -q "$zip" -d "$scratch/out"

exe=$scratch/out/tamlo.exe
file -b "$exe" | grep '^PE32+ executable (GUI) x86-64' >/dev/null || fail "tamlo.exe is $(file -b "$exe")"
cmp -s "$exe" "$stage/tamlo.exe" || fail "tamlo.exe is not the staged program"

for text in LICENSE.txt README.txt; do
  path=$scratch/out/$text
  [ -s "$path" ] || fail "$text is empty"
  lines=$(wc -l <"$path")
  crlf=$(grep -c $'\r$' "$path" || true)
  [ "$lines" -eq "$crlf" ] || fail "$text: $crlf of $lines lines end in CRLF"
  [ "$(tail -c2 "$path" | od -An -c | tr -d ' ')" = '\r\n' ] || fail "$text does not end in CRLF"
  grep -q $'\r\r' "$path" && fail "$text has a doubled CR"
  LC_ALL=C grep -q '[^[:print:][:space:]]' "$path" && fail "$text is not plain ASCII"
done
cmp -s <(tr -d '\r' <"$scratch/out/LICENSE.txt") "$license" || fail "LICENSE.txt is not LICENSE"
grep -q 'tamlo.exe' "$scratch/out/README.txt" || fail "README.txt does not say what to start"
echo "zip holds the three files"
