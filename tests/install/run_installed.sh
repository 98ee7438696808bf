#!/usr/bin/env bash
# The installed program starts on an X server of its own and shows its window, whose X11 class is
# the desktop entry's StartupWMClass and which carries the 32 x 32 icon; then it is ended.
source "$(dirname "$0")/../support/xvfb.sh"
run_in_private_x "$0" "$@"
source "$(dirname "$0")/common.sh"

root=$scratch/root
install_into "$root"
desktop=$root/usr/share/applications/$app_id.desktop
caption="Kelmar 2001 - TAMLO Verdisk"

xvfb_pid=
program_pid=
cleanup() {
  local status=$?
  # A failure on the display shows the server's own account of it, and the program's.
  if [ "$status" -ne 0 ]; then
    show_xvfb_log "$scratch"
    [ -s "$scratch/program.log" ] && sed 's/^/  tamlo: /' "$scratch/program.log" >&2
  fi
  [ -n "$program_pid" ] && kill "$program_pid" 2>/dev/null || true
  end_xvfb
  wait 2>/dev/null || true
  rm -rf "$scratch"
}
trap cleanup EXIT
start_xvfb "$scratch"

runtime=$scratch/runtime
mkdir -m 700 "$runtime"
env -u QT_QPA_PLATFORM -u QT_SCALE_FACTOR XDG_RUNTIME_DIR="$runtime" \
  "$root/usr/bin/tamlo" >"$scratch/program.log" 2>&1 &
program_pid=$!

window=
for _ in $(seq 100); do
  window=$(xdotool search --name "^$caption\$" 2>/dev/null | head -n1 || true)
  [ -n "$window" ] && break
  kill -0 "$program_pid" 2>/dev/null || { cat "$scratch/program.log" >&2; fail "the program ended early"; }
  sleep 0.1
done
[ -n "$window" ] || { cat "$scratch/program.log" >&2; fail "no window named \"$caption\" appeared"; }

wm_class=$(xprop -id "$window" WM_CLASS)
wanted_class=$(desktop_value "$desktop" StartupWMClass)
[ -n "$wanted_class" ] || fail "the desktop entry has no StartupWMClass"
grep -q ", \"$wanted_class\"\$" <<<"$wm_class" \
  || fail "window class ($wm_class) is not the desktop entry's StartupWMClass ($wanted_class)"
xprop -id "$window" _NET_WM_ICON | grep -q 'Icon (32 x 32)' \
  || fail "the window carries no 32 x 32 icon"

kill "$program_pid"
wait "$program_pid" 2>/dev/null || true
kill -0 "$program_pid" 2>/dev/null && fail "the program did not end"
program_pid=
echo "installed program showed its window"
