#!/usr/bin/env bash
# Prints the size of the Windows program as the zip and the installer hold it, the stripped
# windows/stage/tamlo.exe of a Windows build tree (BUILD-DIR, build/windows by default), brought up
# to date first: its bytes and KiB against the 300 KiB it is meant to stay within, and each of its
# sections (code, data, the unwind tables .pdata and .xdata, the imports, the icons and the version
# in .rsrc). It measures and does not judge: the exit code is 0 at any size.
#
# Usage: bench/win32/exe_size.sh [BUILD-DIR]   (cmake --preset windows made build/windows)
set -euo pipefail
case ${1:-} in -h | --help) sed -n '2,/^[^#]/s/^# \{0,1\}//p' "$0"; exit 0 ;; esac
tree=${1:-$(dirname "$0")/../../build/windows}
if [ ! -f "$tree/CMakeCache.txt" ]; then
  echo "exe_size.sh: $tree is no build tree (cmake --preset windows makes build/windows)" >&2
  exit 2
fi
objdump=$(sed -n 's/^CMAKE_OBJDUMP:FILEPATH=//p' "$tree/CMakeCache.txt")
if [ -z "$objdump" ] || ! grep -q '^TAMLO_UI:STRING=win32$' "$tree/CMakeCache.txt"; then
  echo "exe_size.sh: $tree is not a Windows build tree" >&2
  exit 2
fi
cmake --build "$tree" --target tamlo_stage >/dev/null
exe=$tree/windows/stage/tamlo.exe
bytes=$(stat -c %s "$exe")
budget=$((300 * 1024))
LC_ALL=C awk -v bytes="$bytes" -v budget="$budget" 'BEGIN {
  printf "tamlo.exe, stripped: %d bytes (%.1f KiB), %d bytes %s 300 KiB\n", bytes, bytes / 1024,
    bytes <= budget ? budget - bytes : bytes - budget, bytes <= budget ? "below" : "above" }'
# Each section's size in the file, rounded up to the file's 512-byte alignment as it is stored.
"$objdump" -h "$exe" | while read -r index name size _; do
  case $index in *[!0-9]* | '') continue ;; esac
  [ "$name" = .bss ] && continue
  printf '  %-8s %7d bytes\n' "$name" $(((16#$size + 511) / 512 * 512))
done
