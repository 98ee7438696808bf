#!/usr/bin/env bash
# Runs an AT-SPI client against the real game: on an X server and a D-Bus session of the test's
# own, with the accessibility bus switched on, the client (a Python script run by the system's
# /usr/bin/python3, for Debian's python3-pyatspi) starts the game itself and reads it from outside.
# Everything it starts goes with it: the game (ended by the client, or here), the session's buses
# (dbus-run-session ends its daemon, and the accessibility bus's launcher goes with it), the X
# server and the work directory.
# Usage: atspi-session.sh TAMLO CLIENT.py [ARGUMENTS...]
set -euo pipefail
case ${1:-} in -h | --help) sed -n '2,/^[^#]/s/^# \{0,1\}//p' "$0"; exit 0 ;; esac
source "$(dirname "$0")/../../support/xvfb.sh"
run_in_private_x "$0" "$@"

fail() { echo "FAIL: $*" >&2; exit 1; }
for tool in dbus-run-session gdbus /usr/libexec/at-spi-bus-launcher; do
  command -v "$tool" >/dev/null || [ -x "$tool" ] \
    || fail "$tool is missing (scripts/deps.sh test installs dbus, libglib2.0-bin and at-spi2-core)"
done
/usr/bin/python3 -c 'import pyatspi' 2>/dev/null \
  || fail "/usr/bin/python3 cannot import pyatspi (scripts/deps.sh test installs python3-pyatspi)"

tamlo=$1
client=$2
shift 2

work=$(mktemp -d)
xvfb_pid=
session_pid=
cleanup() {
  local status=$?
  [ "$status" -ne 0 ] && show_xvfb_log "$work"
  if [ -n "$session_pid" ] && kill -0 "$session_pid" 2>/dev/null; then
    kill "$session_pid" 2>/dev/null || true
    wait "$session_pid" 2>/dev/null || true
  fi
  end_xvfb
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 143' TERM INT HUP

start_xvfb "$work"
# The buses' sockets and Qt's runtime files, in the work directory.
export XDG_RUNTIME_DIR="$work"
export QT_QPA_PLATFORM=xcb QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
unset QT_SCALE_FACTOR QT_SCREEN_SCALE_FACTORS QT_ENABLE_HIGHDPI_SCALING QT_FONT_DPI
unset DBUS_SESSION_BUS_ADDRESS AT_SPI_BUS_ADDRESS
export TAMLO_ATSPI_WORK="$work"

# Inside the session: the accessibility bus on (its launcher is started by the session bus), then
# the client, whose exit status is the test's.
dbus-run-session -- sh -c '
  gdbus call --session --dest org.a11y.Bus --object-path /org/a11y/bus \
    --method org.freedesktop.DBus.Properties.Set org.a11y.Status IsEnabled "<true>" >/dev/null \
    || { echo "FAIL: the accessibility bus could not be switched on" >&2; exit 1; }
  exec /usr/bin/python3 "$@"' atspi-session "$client" "$tamlo" "$@" &
session_pid=$!
status=0
wait "$session_pid" || status=$?
session_pid=
exit "$status"
