#!/usr/bin/env bash
# `cpack -G DEB` in the tree configured for the package builds the package tamlo, section games,
# whose dependencies come from the program's shared libraries, which recommends Qt's Wayland
# plugin, whose files are the installed tree with the program in /usr/games, and whose changelog
# names the package's version.
source "$(dirname "$0")/common.sh"

cpack --config "$build_dir/CPackConfig.cmake" -G DEB -B "$scratch" >"$scratch/cpack.log" 2>&1 \
  || { cat "$scratch/cpack.log" >&2; fail "cpack -G DEB failed"; }
debs=("$scratch"/tamlo_*.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || fail "expected one tamlo_*.deb, found: ${debs[*]}"
deb=${debs[0]}

field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = tamlo ] || fail "Package: $(field Package)"
[ "$(field Section)" = games ] || fail "Section: $(field Section)"
[ -n "$(field Maintainer)" ] || fail "no Maintainer"
[ "$(field Recommends)" = "qt6-wayland, fonts-wine" ] || fail "Recommends: $(field Recommends)"
# dpkg-shlibdeps names the Debian packages of the libraries the program links.
depends=$(field Depends)
for lib in libc6 libqt6core6 libqt6gui6 libqt6widgets6; do
  grep -Eq "(^|, )$lib( |,|$)" <<<"$depends" || fail "Depends lacks $lib: $depends"
done

listed=$(dpkg-deb -c "$deb" | awk '$1 !~ /^d/ { print $6 }' | sed 's|^\./||' | LC_ALL=C sort)
if [ "$listed" != "$(expected_files games)" ]; then
  diff <(expected_files games) <(echo "$listed") >&2 || true
  fail "package files differ from the expected tree (- expected, + packaged)"
fi

root=$scratch/root
dpkg-deb -x "$deb" "$root"
# The desktop entry starts the program from the PATH, where Debian lists /usr/games.
exec_line=$(desktop_value "$root/usr/share/applications/$app_id.desktop" Exec)
[ -x "$root/usr/games/$exec_line" ] || fail "Exec=$exec_line is not the packaged program"

# A new version needs its changelog entry, or the package claims changes it does not describe.
zcat "$root/usr/share/doc/tamlo/changelog.gz" >"$scratch/changelog"
changelog_version=$(dpkg-parsechangelog -l "$scratch/changelog" -S Version)
[ "$changelog_version" = "$(field Version)" ] \
  || fail "changelog's newest entry is $changelog_version, the package is $(field Version)"
echo "package $(basename "$deb") is as expected"
