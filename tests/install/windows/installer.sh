#!/usr/bin/env bash
# The installer under Wine, without a window (/S): it puts the program, the licence, the players'
# notes and the uninstaller into Program Files, a shortcut into the all-users Start menu and an
# entry into the 64-bit installed-programs list; the installed program starts and shows its window
# and ends when asked to close; while it runs, the uninstaller refuses and leaves all of it; the
# uninstaller, run as that entry says, leaves none of it behind. It runs in the Wine prefix of the
# build tree (WINE_RUN makes it) on the display of that prefix (ctest's fixture tamlo_wine), and
# alone, since the keyboard focus belongs to the one Wine desktop.
#   installer.sh INSTALLER.exe WINE_RUN WINEPREFIX STAGE_DIR PRODUCT VERSION PUBLISHER
set -euo pipefail
installer=$1 wine_run=$2 prefix=$3 stage=$4 product=$5 version=$6 publisher=$7
caption="Kelmar 2001 - $product"

fail() { echo "FAIL: $*" >&2; exit 1; }
[ -f "$installer" ] || fail "no installer $installer"
unset DISPLAY WAYLAND_DISPLAY XDG_SESSION_TYPE
export WINEPREFIX=$prefix
DISPLAY=$("$wine_run" --display) || fail "no display of the Wine prefix (ctest's fixture tamlo_wine starts it)"
export DISPLAY
scratch=$(mktemp -d "${TMPDIR:-/tmp}/tamlo-installer-test.XXXXXX")
export XDG_DATA_HOME=$scratch/xdg-data XDG_CONFIG_HOME=$scratch/xdg-config

source "$(dirname "$0")/../../support/xvfb.sh" # poll
program_pid=
cleanup() {
  set +e
  [ -n "$program_pid" ] && kill "$program_pid" 2>/dev/null
  wait 2>/dev/null
  rm -rf "$scratch"
}
trap cleanup EXIT

wine() { "$wine_run" "$@"; }

drive_c=$prefix/drive_c
install_dir=$drive_c/Program\ Files/$product
install_dir_win="C:\\Program Files\\$product"
shortcut=$drive_c/ProgramData/Microsoft/Windows/Start\ Menu/Programs/$product.lnk
key="HKLM\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\$product"
wow_key="HKLM\\Software\\Wow6432Node\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\$product"

# What an earlier run that failed half-way may have left in the kept prefix.
rm -rf "$install_dir" "$shortcut"
for stale in "$key" "$wow_key"; do wine reg delete "$stale" /f >/dev/null 2>&1 || true; done

# Prints the data of the value $1 of the uninstall entry (reg prints "NAME  TYPE  DATA", CRLF).
reg_value() {
  tr -d '\r' <"$scratch/entry" | sed -n "s/^ *$1 \{4\}REG_[A-Z_]* \{4\}//p"
}

wine "$installer" /S || fail "the silent installer ended with code $?"

# The files, as packed.
for file in tamlo.exe LICENSE.txt README.txt; do
  cmp -s "$install_dir/$file" "$stage/$file" || fail "$file is missing or differs from the staged $file"
done
[ -f "$install_dir/uninstall.exe" ] || fail "no uninstall.exe in $install_dir"
[ "$(ls "$install_dir" | LC_ALL=C sort | tr '\n' ' ')" = "LICENSE.txt README.txt tamlo.exe uninstall.exe " ] \
  || fail "the install directory holds $(ls "$install_dir" | tr '\n' ' ')"

# The shortcut, in the all-users Start menu, to the installed program, with its icon.
[ -f "$shortcut" ] || {
  find "$drive_c" -name '*.lnk' -path '*Start Menu*' >&2
  fail "no shortcut $shortcut"
}
link_strings=$( { strings -a "$shortcut"; strings -a -el "$shortcut"; } )
grep -qiF "$install_dir_win\\tamlo.exe" <<<"$link_strings" \
  || { echo "$link_strings" >&2; fail "the shortcut does not lead to $install_dir_win\\tamlo.exe"; }

# The entry of the installed-programs list, in the 64-bit registry only.
wine reg query "$key" >"$scratch/entry" || fail "no uninstall entry $key"
if wine reg query "$wow_key" >/dev/null 2>&1; then fail "the uninstall entry is in the 32-bit registry"; fi
check_value() {
  [ "$(reg_value "$1")" = "$2" ] || { cat "$scratch/entry" >&2; fail "$1 is \"$(reg_value "$1")\", not \"$2\""; }
}
check_value DisplayName "$product"
check_value DisplayVersion "$version"
check_value Publisher "$publisher"
check_value DisplayIcon "$install_dir_win\\tamlo.exe,0"
check_value UninstallString "\"$install_dir_win\\uninstall.exe\""
check_value QuietUninstallString "\"$install_dir_win\\uninstall.exe\" /S"
check_value NoModify 0x1
check_value NoRepair 0x1
size_kb=$(( $(reg_value EstimatedSize) ))
files_kb=$(( $(cat "$install_dir"/* | wc -c) / 1024 ))
[ "$size_kb" -ge "$files_kb" ] && [ "$size_kb" -le $((files_kb + 16)) ] \
  || fail "EstimatedSize is $size_kb KB for $files_kb KB of files"

# The installed program shows its window and ends when the window is closed, as a player closes it.
wine "$install_dir_win\\tamlo.exe" >"$scratch/program.log" 2>&1 &
program_pid=$!
window=
for _ in $(seq 300); do
  window=$(xdotool search --onlyvisible --name "^$caption\$" 2>/dev/null | head -n1 || true)
  [ -n "$window" ] && break
  kill -0 "$program_pid" 2>/dev/null || { cat "$scratch/program.log" >&2; fail "the installed program ended early"; }
  sleep 0.1
done
[ -n "$window" ] || fail "no window named \"$caption\" appeared"
# The task bar shows the application's title, from the program file's name tamlo.exe: the window is
# owned by (on X, transient for) the program's application window, titled "tamlo".
owner=$(xprop -id "$window" WM_TRANSIENT_FOR 2>/dev/null | sed -n 's/.*window id # //p')
[ -n "$owner" ] || fail "the window has no owner: the task bar would show its caption"
[ "$(xdotool getwindowname "$owner")" = tamlo ] \
  || fail "the window's owner is titled \"$(xdotool getwindowname "$owner")\", not \"tamlo\""

# While the game runs, the uninstaller refuses and leaves the installation whole. The uninstaller a
# player starts copies itself away, starts the copy and ends at once with 0; the copy, run in place
# (_?=), is the one that refuses, with a non-zero code when silent. It runs so from a batch file
# (Wine would quote an argument with spaces, and _?= must stand unquoted at the end), and then as
# the entry gives it, until its copy in this prefix has ended (the launcher ends once Wine has
# started the copy's process).
installed=$(cd "$install_dir" && cksum -- *)
printf '"%s\\uninstall.exe" /S _?=%s\r\nexit /b %%errorlevel%%\r\n' "$install_dir_win" "$install_dir_win" \
  >"$scratch/in-place.bat"
status=0
wine cmd /c "$(winepath -w "$scratch/in-place.bat")" >/dev/null 2>&1 || status=$?
[ "$status" -eq 2 ] || fail "the silent uninstaller ended with code $status while the game ran, not 2"
# With a window, it says so in a box titled as the uninstaller is, and ends with 2 once the box is
# closed. (Had it not refused, Enter would press Uninstall on its first page instead.)
sed 's| /S | |' "$scratch/in-place.bat" >"$scratch/in-place-box.bat"
wine cmd /c "$(winepath -w "$scratch/in-place-box.bat")" >/dev/null 2>&1 &
asking=$!
refusal=
poll 60 eval 'refusal=$(xdotool search --onlyvisible --name "^$product Uninstall\$" 2>/dev/null | head -n1) && [ -n "$refusal" ]' \
  || fail "the uninstaller showed no box while the game ran"
poll 5 xdotool windowfocus --sync "$refusal" || fail "the uninstaller's box does not take the focus"
xdotool key Return
status=0
wait "$asking" || status=$?
[ "$status" -eq 2 ] || fail "the uninstaller ended with code $status after its box, not 2"
wine "$install_dir_win\\uninstall.exe" /S || fail "the silent uninstaller's launcher ended with code $?"
uninstaller_copies() {
  local pid
  for pid in $(pgrep -f 'Un\.exe' || true); do
    tr '\0' '\n' <"/proc/$pid/environ" 2>/dev/null | grep -xF "WINEPREFIX=$prefix" >/dev/null && echo "$pid"
  done
  return 0
}
for _ in $(seq 600); do [ -z "$(uninstaller_copies)" ] && break; sleep 0.1; done
[ -z "$(uninstaller_copies)" ] || fail "the uninstaller's copy did not end within 60 s"
[ "$(cd "$install_dir" && cksum -- *)" = "$installed" ] \
  || fail "the uninstaller changed the installation while the game ran: $(ls "$install_dir" | tr '\n' ' ')"
[ -f "$shortcut" ] || fail "the uninstaller removed the shortcut while the game ran"
wine reg query "$key" >/dev/null || fail "the uninstaller removed the uninstall entry while the game ran"
# Alt+F4 goes to the window with the input focus, which a window may take once it is shown.
focused=
for _ in $(seq 50); do
  xdotool windowfocus --sync "$window" 2>/dev/null && { focused=1; break; }
  sleep 0.1
done
[ -n "$focused" ] || fail "the window does not take the input focus"
xdotool key alt+F4
for _ in $(seq 100); do
  kill -0 "$program_pid" 2>/dev/null || break
  sleep 0.1
done
kill -0 "$program_pid" 2>/dev/null && fail "the program did not end when its window was closed"
status=0
wait "$program_pid" || status=$?
program_pid=
[ "$status" -eq 0 ] || fail "the program ended with code $status"

# The uninstaller as the entry gives it, silent. It copies itself to a temporary directory, starts
# the copy and ends at once; the copy does the work, so its result is waited for.
quiet=$(reg_value QuietUninstallString)
uninstaller=${quiet% /S}
uninstaller=${uninstaller#\"}
uninstaller=${uninstaller%\"}
wine "$uninstaller" /S || fail "the silent uninstaller ended with code $?"
has_entry() { wine reg query "$key" >/dev/null 2>&1; }
uninstalled() { [ ! -e "$install_dir" ] && [ ! -e "$shortcut" ] && ! has_entry; }
if ! poll 120 uninstalled; then
  [ -e "$install_dir" ] && fail "the install directory is still there: $(ls "$install_dir" | tr '\n' ' ')"
  [ -e "$shortcut" ] && fail "the shortcut is still there"
  fail "the uninstall entry is still there"
fi
echo "installed, ran and uninstalled $product $version"
