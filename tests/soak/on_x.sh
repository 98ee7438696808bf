#!/usr/bin/env bash
# Runs a test program of the Qt backend on an X server of its own (Xvfb) through Qt's xcb platform,
# for what the offscreen platform does not show: the desktop theme's ways, such as icons on a box's
# buttons. The program's runtime directory is a scratch one, removed at the end.
#   on_x.sh PROGRAM [ARGUMENTS...]
source "$(dirname "$0")/../support/xvfb.sh"
run_in_private_x "$0" "$@"
set -euo pipefail
fail() { echo "FAIL: $*" >&2; exit 1; }
scratch=$(mktemp -d "${TMPDIR:-/tmp}/tamlo-on-x.XXXXXX")
xvfb_pid=
cleanup() {
  local status=$?
  # A failure on the display shows the server's own account of it.
  [ "$status" -ne 0 ] && show_xvfb_log "$scratch"
  end_xvfb
  wait 2>/dev/null
  rm -rf "$scratch"
}
trap cleanup EXIT
start_xvfb "$scratch"
mkdir -m 700 "$scratch/runtime"
XDG_RUNTIME_DIR=$scratch/runtime QT_QPA_PLATFORM=xcb "$@"
