#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing the game need, and only those
# that are missing. Usage: scripts/deps.sh run|test|windows|web
# (windows: what cross-building tamlo.exe and its zip and installer needs; web: what building the
# web page needs; test includes both, with Wine and Chromium to run their tests)
set -euo pipefail
case ${1:-} in -h | --help) sed -n '2,/^[^#]/s/^# \{0,1\}//p' "$0"; exit 0 ;; esac

run_packages=(cmake ninja-build g++ python3 python3-pil qt6-base-dev fonts-dejavu-core fonts-liberation2 fonts-wine)
test_packages=("${run_packages[@]}" qt6-base-private-dev libgtest-dev libgmock-dev libbenchmark-dev xvfb xdotool libxcb1-dev
               clang libclang-rt-14-dev valgrind desktop-file-utils appstream dpkg-dev file x11-utils lintian
               unzip locales)
windows_packages=(cmake ninja-build g++ python3 python3-pil g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 nsis zip)
test_packages+=("${windows_packages[@]}" wine wine64 fonts-wine openbox)
web_packages=(cmake ninja-build python3 python3-pil emscripten python3-fonttools fonts-wine zip)
test_packages+=("${web_packages[@]}" chromium chromium-driver python3-selenium python3-psutil)

case "${1:-test}" in
  run) wanted=("${run_packages[@]}") ;;
  test) wanted=("${test_packages[@]}") ;;
  windows) wanted=("${windows_packages[@]}") ;;
  web) wanted=("${web_packages[@]}") ;;
  *) echo "usage: $0 run|test|windows|web" >&2; exit 2 ;;
esac

sudo=()
[ "$(id -u)" -eq 0 ] || sudo=(sudo)

# The tests of the title rule need a C library locale of one byte a character.
latin1_locale() {
  [ "${1:-test}" = test ] || return 0
  locale -a 2>/dev/null | grep -qix 'en_US.iso88591' && return 0
  echo "Making the locale en_US.ISO-8859-1"
  "${sudo[@]}" localedef -i en_US -c -f ISO-8859-1 en_US.ISO-8859-1
}

missing=()
for package in "${wanted[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$package")
  fi
done
if [ ${#missing[@]} -eq 0 ]; then latin1_locale "${1:-test}"; exit 0; fi

echo "Installing: ${missing[*]}"
"${sudo[@]}" apt-get update -q
DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
latin1_locale "${1:-test}"
