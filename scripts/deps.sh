#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing the game need, and only those
# that are missing. Usage: scripts/deps.sh run|test
set -euo pipefail

run_packages=(cmake make g++ qt6-base-dev fonts-dejavu-core fonts-liberation2 fonts-wine)
test_packages=("${run_packages[@]}" libgtest-dev libgmock-dev libbenchmark-dev xvfb xdotool libxcb1-dev
               clang libclang-rt-14-dev valgrind desktop-file-utils appstream dpkg-dev file x11-utils lintian)

case "${1:-test}" in
  run) wanted=("${run_packages[@]}") ;;
  test) wanted=("${test_packages[@]}") ;;
  *) echo "usage: $0 run|test" >&2; exit 2 ;;
esac
# The Windows zip and installer (scripts/package-windows.sh, in the windows mode) and their tests.
case "${1:-test}" in
  test) wanted+=(nsis zip unzip) ;;
  windows) wanted+=(nsis zip) ;;
esac

missing=()
for package in "${wanted[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$package")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=()
[ "$(id -u)" -eq 0 ] || sudo=(sudo)
echo "Installing: ${missing[*]}"
"${sudo[@]}" apt-get update -q
DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
