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
               unzip locales clang-tidy clang-format dbus libglib2.0-bin at-spi2-core python3-pyatspi)
windows_packages=(cmake ninja-build g++ python3 python3-pil g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 nsis zip)
test_packages+=("${windows_packages[@]}" wine wine64 fonts-wine openbox)
web_packages=(cmake ninja-build python3 python3-pil emscripten python3-fonttools fonts-wine zip)
test_packages+=("${web_packages[@]}" chromium chromium-driver python3-selenium python3-psutil)
# npm fetches axe-core for the web page's accessibility tests; a node of another source that brings
# its own npm (whose nodejs Debian's npm cannot install beside) is kept as it is.
if ! command -v npm >/dev/null 2>&1; then
  test_packages+=(npm)
fi

case "${1:-test}" in
  run) wanted=("${run_packages[@]}") ;;
  test) wanted=("${test_packages[@]}") ;;
  windows) wanted=("${windows_packages[@]}") ;;
  web) wanted=("${web_packages[@]}") ;;
  *) echo "usage: $0 run|test|windows|web" >&2; exit 2 ;;
esac

sudo=()
[ "$(id -u)" -eq 0 ] || sudo=(sudo)

# axe-core from the npm registry into the web test tree (tests/e2e/web/axe_core.py), once: the
# accessibility tests use it from there offline. Where the registry cannot be reached this says so
# and goes on; the tests that need it then fail saying how to get it.
axe_core() {
  [ "${1:-test}" = test ] || return 0
  local root
  root=$(cd "$(dirname "$0")/.." && pwd)
  /usr/bin/python3 "$root/tests/e2e/web/axe_core.py" "$root/build/web-test/axe-core" >/dev/null ||
    echo "deps.sh: axe-core is not fetched; the web page's accessibility tests will fail until it is" >&2
}

# The tests of the title rule need a C library locale of one byte a character.
latin1_locale() {
  [ "${1:-test}" = test ] || return 0
  locale -a 2>/dev/null | grep -ix 'en_US.iso88591' >/dev/null && return 0
  echo "Making the locale en_US.ISO-8859-1"
  "${sudo[@]}" localedef -i en_US -c -f ISO-8859-1 en_US.ISO-8859-1
}

missing=()
for package in "${wanted[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep 'install ok installed' >/dev/null; then
    missing+=("$package")
  fi
done
if [ ${#missing[@]} -eq 0 ]; then latin1_locale "${1:-test}"; axe_core "${1:-test}"; exit 0; fi

# Another package manager may be at work: unattended upgrades hold apt's and dpkg's locks for
# minutes on a freshly booted Ubuntu. Each apt-get waits until none of the locks is held, for
# TAMLO_APT_LOCK_TIMEOUT seconds in all (600 unless set), polling /proc/locks (which any user may
# read), then stops with the lock and its holder named. DPkg::Lock::Timeout lets apt-get itself wait
# for dpkg's lock taken in the moment between (apt 1.9.11 and later; older ones ignore it).
lock_timeout=${TAMLO_APT_LOCK_TIMEOUT:-600}
lock_deadline=$((SECONDS + lock_timeout))
apt_locks=(/var/lib/dpkg/lock-frontend /var/lib/dpkg/lock /var/lib/apt/lists/lock
           /var/cache/apt/archives/lock)

# lock_holder PATH: "PID (COMMAND)" of the process that holds a lock on PATH, or nothing.
lock_holder() {
  local inode pid
  inode=$(stat -c %i "$1" 2>/dev/null) || return 0
  # /proc/locks: "1: POSIX ADVISORY WRITE PID MAJOR:MINOR:INODE START END"
  pid=$(awk -v inode="$inode" '{ split($6, id, ":"); if (id[3] == inode) { print $5; exit } }' \
        /proc/locks 2>/dev/null)
  [ -n "$pid" ] || return 0
  echo "$pid ($(cat "/proc/$pid/comm" 2>/dev/null || echo "no longer running"))"
}

# The first lock of apt_locks that a process holds, and its holder: "PATH PID (COMMAND)".
held_lock() {
  local lock holder
  for lock in "${apt_locks[@]}"; do
    holder=$(lock_holder "$lock")
    if [ -n "$holder" ]; then echo "$lock $holder"; return 0; fi
  done
}

# apt_get ARGUMENTS...: apt-get, once no lock is held; stops the script when one still is at the
# deadline, or when apt-get fails on a lock taken meanwhile.
apt_get() {
  local held said= left status=0 start=$SECONDS
  while held=$(held_lock) && [ -n "$held" ]; do
    if [ "$SECONDS" -ge "$lock_deadline" ]; then
      echo "deps.sh: gave up after ${lock_timeout} s: ${held%% *} is still held by process" \
           "${held#* }. Another package manager is at work (unattended upgrades, say): let it" \
           "finish, or end it, and run this again (TAMLO_APT_LOCK_TIMEOUT sets the wait, in" \
           "seconds)." >&2
      exit 1
    fi
    if [ -z "$said" ]; then
      echo "deps.sh: waiting up to $((lock_deadline - SECONDS)) s for ${held%% *}, held by" \
           "process ${held#* }"
      said=1
    fi
    sleep 1
  done
  [ -z "$said" ] || echo "deps.sh: the package system is free after $((SECONDS - start)) s"
  left=$((lock_deadline - SECONDS))
  [ "$left" -gt 0 ] || left=1
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get -o DPkg::Lock::Timeout="$left" "$@" || status=$?
  if [ "$status" -ne 0 ]; then
    held=$(held_lock)
    [ -z "$held" ] || echo "deps.sh: apt-get $1 failed while ${held%% *} is held by process" \
                            "${held#* }; run this again once it has finished" >&2
    exit "$status"
  fi
}

echo "Installing: ${missing[*]}"
apt_get update -q
apt_get install -y -q --no-install-recommends "${missing[@]}"
latin1_locale "${1:-test}"
axe_core "${1:-test}"
