#!/usr/bin/env bash
# Installing into a DESTDIR puts exactly the program, its desktop entry, its AppStream file and its
# icons in place, each of the right kind, and the desktop entry names the installed program and icon.
source "$(dirname "$0")/common.sh"

root=$scratch/root
install_into "$root"

actual=$(cd "$root" && find . -type f | sed 's|^\./||' | LC_ALL=C sort)
if [ "$actual" != "$(expected_files)" ]; then
  diff <(expected_files) <(echo "$actual") >&2 || true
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

desktop=$root/usr/share/applications/$app_id.desktop
exec_line=$(desktop_value "$desktop" Exec)
[ -x "$root/usr/bin/$exec_line" ] || fail "Exec=$exec_line is not the installed program"
icon=$(desktop_value "$desktop" Icon)
[ "$icon" = "$app_id" ] || fail "Icon=$icon, expected $app_id"
echo "installed tree is as expected"
