#!/usr/bin/env bash
# `cpack -G DEB` builds the package tamlo, section games, whose dependencies come from the program's
# shared libraries and whose files are the installed tree.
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
# dpkg-shlibdeps names the Debian packages of the libraries the program links.
depends=$(field Depends)
for lib in libc6 libqt6core6 libqt6gui6 libqt6widgets6; do
  grep -Eq "(^|, )$lib( |,|$)" <<<"$depends" || fail "Depends lacks $lib: $depends"
done

listed=$(dpkg-deb -c "$deb" | awk '$1 !~ /^d/ { print $6 }' | sed 's|^\./||' | LC_ALL=C sort)
if [ "$listed" != "$(expected_files)" ]; then
  diff <(expected_files) <(echo "$listed") >&2 || true
  fail "package files differ from the expected tree (- expected, + packaged)"
fi
echo "package $(basename "$deb") is as expected"
