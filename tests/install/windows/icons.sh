#!/usr/bin/env bash
# Each program carries the game's own icon, every picture of it: its first icon group lists the same
# pictures (size, colours, bits per pixel and length) as the icon file the build made from the
# game's picture. Read back from the programs by windres.
#   icons.sh WINDRES ICON.ico PROGRAM.exe...
set -euo pipefail
windres=$1 icon=$2
shift 2

fail() { echo "FAIL: $*" >&2; exit 1; }
[ -s "$icon" ] || fail "no icon file $icon"

# The icon file's directory: "width height colours planes bits length" per picture (0 for 256).
read -r -a header < <(od -An -tu2 -N6 -v "$icon")
[ "${header[0]}" -eq 0 ] && [ "${header[1]}" -eq 1 ] || fail "$icon is not an icon file"
wanted=
for ((i = 0; i < header[2]; i++)); do
  read -r w h c _ < <(od -An -tu1 -j $((6 + 16 * i)) -N4 -v "$icon")
  read -r planes bits < <(od -An -tu2 -j $((10 + 16 * i)) -N4 -v "$icon")
  read -r length < <(od -An -tu4 -j $((14 + 16 * i)) -N4 -v "$icon")
  wanted+="$w $h $c $planes $bits $length"$'\n'
done

for program in "$@"; do
  rc=$("$windres" -i "$program" -O rc) || fail "windres cannot read the resources of $program"
  # The elements of the first group: "\WWW\HHH\CCC\000", planes, bits, 0xLENGTHL, index.
  found=
  while IFS=, read -r dims planes bits length _; do
    dims=${dims//[\" ]/}
    IFS='\' read -r _ w h c _ <<<"$dims"
    found+="$((8#$w)) $((8#$h)) $((8#$c)) $((planes)) $((bits)) $((${length//[L ]/}))"$'\n'
  done < <(awk '/RT_GROUP_ICON/ { n++ } n == 1 && /Element no/' <<<"$rc")
  [ "$found" = "$wanted" ] || {
    printf 'the icon file:\n%s%s:\n%s' "$wanted" "$program" "$found" >&2
    fail "$program does not carry the icon $icon"
  }
done
echo "the icon's ${header[2]} pictures in $# programs"
