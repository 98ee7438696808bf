#!/usr/bin/env bash
# lintian passes the Debian package without an error or a warning, and finds the program hardened.
# Its exit status alone would let warnings through, so its report is read as well; the hardening
# tags are only informational, so they are asked for and looked for by name.
source "$(dirname "$0")/common.sh"

command -v lintian >/dev/null || fail "lintian is not installed (scripts/deps.sh test installs it)"

cpack --config "$build_dir/CPackConfig.cmake" -G DEB -B "$scratch" >"$scratch/cpack.log" 2>&1 \
  || { cat "$scratch/cpack.log" >&2; fail "cpack -G DEB failed"; }
debs=("$scratch"/tamlo_*.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || fail "expected one tamlo_*.deb, found: ${debs[*]}"

# lintian leaves a cache file in its temporary directory: the scratch directory, removed at the end.
status=0
TMPDIR=$scratch lintian --fail-on error,warning --display-info "${debs[0]}" >"$scratch/lintian.log" \
  2>"$scratch/lintian.err" || status=$?
if [ "$status" -ne 0 ] || grep -Eq '^([EW]: |I: .* hardening-)' "$scratch/lintian.log"; then
  cat "$scratch/lintian.log" "$scratch/lintian.err" >&2
  fail "lintian found faults in $(basename "${debs[0]}") (exit status $status)"
fi
echo "lintian passes $(basename "${debs[0]}")"
