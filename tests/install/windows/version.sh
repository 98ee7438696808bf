#!/usr/bin/env bash
# tamlo.exe, as built and as packed, carries a version resource with the project's version in four
# parts, the product's name, the publisher, the licence's copyright line and the original file
# name; read back from the program by windres.
#   version.sh WINDRES BUILT.exe PACKED.exe VERSION LICENSE
set -euo pipefail
windres=$1 built=$2 packed=$3 version=$4 license=$5

fail() { echo "FAIL: $*" >&2; exit 1; }

IFS=. read -r major minor patch tweak <<<"$version"
commas="$major,${minor:-0},${patch:-0},${tweak:-0}"
copyright=$(grep -m1 '^Copyright ' "$license")
[ -n "$copyright" ] || fail "no copyright line in $license"

for exe in "$built" "$packed"; do
  rc=$("$windres" -i "$exe" -O rc) || fail "windres cannot read the resources of $exe"
  # Only the version resource, with windres's spacing squeezed and none after commas.
  info=$(awk '/VERSIONINFO/,/^END/' <<<"$rc" | tr -s ' \t' '  ' | sed 's/, */,/g')
  [ -n "$info" ] || fail "$exe has no version resource"
  for wanted in "FILEVERSION $commas" "PRODUCTVERSION $commas" 'FILETYPE 0x1' 'FILEOS 0x40004' \
                'VALUE "ProductName","TAMLO Verdisk"' \
                "VALUE \"ProductVersion\",\"$version\"" \
                "VALUE \"FileVersion\",\"$version\"" \
                'VALUE "CompanyName","Kelmar"' \
                "VALUE \"LegalCopyright\",\"$copyright\"" \
                'VALUE "OriginalFilename","tamlo.exe"' \
                'VALUE "Translation",0x409,1200'; do
    grep -qF -- "$wanted" <<<"$info" || { echo "$info" >&2; fail "$exe: no $wanted"; }
  done
  grep -q 'VALUE "FileDescription","TAMLO Verdisk' <<<"$info" || fail "$exe: no file description"
  # The icon and the manifest are still there beside it.
  grep -q "^\"MAINICON\" 14 " <<<"$rc" || fail "$exe lost its icon MAINICON"
  grep -q "^1 24 " <<<"$rc" || fail "$exe lost its manifest"
done
echo "version resource $commas in both programs"
