#!/usr/bin/env bash
# Installing into a DESTDIR puts exactly the program, its desktop entry, its AppStream file, its
# icons, its manual page, its copyright file and its changelog in place, each of the right kind, and
# the desktop entry names the installed program and icon.
source "$(dirname "$0")/common.sh"

root=$scratch/root
install_into "$root"

actual=$(cd "$root" && find . -type f | sed 's|^\./||' | LC_ALL=C sort)
if [ "$actual" != "$(expected_files bin)" ]; then
  diff <(expected_files bin) <(echo "$actual") >&2 || true
  fail "installed files differ from the expected tree (- expected, + installed)"
fi

[ -x "$root/usr/bin/tamlo" ] || fail "usr/bin/tamlo is not executable"
file -b "$root/usr/bin/tamlo" | grep -q '^ELF .*executable' \
  || fail "usr/bin/tamlo is not an ELF program: $(file -b "$root/usr/bin/tamlo")"

for size in "${icon_sizes[@]}"; do
  png=$root/usr/share/icons/hicolor/${size}x${size}/apps/$app_id.png
  kind=$(file -b "$png")
  case "$kind" in
    "PNG image data, $size x $size,"*) ;;
    *) fail "$png: expected a $size x $size PNG, found: $kind" ;;
  esac
done

# gzip -9n: the best compression, and neither the file's name nor its time stamp, so that building
# the same text twice gives the same package.
for doc in usr/share/man/man6/tamlo.6.gz usr/share/doc/tamlo/changelog.gz; do
  kind=$(file -b "$root/$doc")
  case "$kind" in
    *"was \""* | *"last modified"*) fail "$doc keeps a name or time stamp: $kind" ;;
    "gzip compressed data, max compression, from Unix"*) ;;
    *) fail "$doc: expected gzip -9n data, found: $kind" ;;
  esac
  gzip -t "$root/$doc" || fail "$doc is not whole"
done

# The copyright file's licence paragraph is LICENSE's permission notice, line for line, in the
# form Debian's copyright format wants: each line indented by one space, an empty line as " ."
# (a line of white space alone would end the paragraph).
licence=$(sed -n '/^Permission is hereby granted/,$p' "$(dirname "$0")/../../LICENSE" | sed 's/^$/./; s/^/ /')
[ -n "$licence" ] || fail "LICENSE holds no permission notice"
# The stand-alone licence paragraph is the one whose License line follows an empty line.
copied=$(awk 'text { if (/^ /) { print; next } exit }
              /^License: Expat$/ && previous == "" { text = 1 }
              { previous = $0 }' "$root/usr/share/doc/tamlo/copyright")
if [ "$copied" != "$licence" ]; then
  diff <(echo "$licence") <(echo "$copied") >&2 || true
  fail "the copyright file's licence differs from LICENSE (- LICENSE, + copyright)"
fi

desktop=$root/usr/share/applications/$app_id.desktop
exec_line=$(desktop_value "$desktop" Exec)
[ -x "$root/usr/bin/$exec_line" ] || fail "Exec=$exec_line is not the installed program"
icon=$(desktop_value "$desktop" Icon)
[ "$icon" = "$app_id" ] || fail "Icon=$icon, expected $app_id"
echo "installed tree is as expected"
