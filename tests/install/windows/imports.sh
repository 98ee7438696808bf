#!/usr/bin/env bash
# The program imports Windows' own DLLs only: a DLL that is not there is a silent exit under Wine,
# and on a player's machine a box about a missing file.
#   imports.sh OBJDUMP PROGRAM.exe...
set -euo pipefail
objdump=$1; shift
fail() { echo "FAIL: $*" >&2; exit 1; }
for program in "$@"; do
  [ -f "$program" ] || fail "no program $program"
  imports=$("$objdump" -p "$program" | sed -n 's/^\s*DLL Name: //p')
  [ -n "$imports" ] || fail "$program imports nothing: not a program objdump reads"
  for dll in $imports; do
    case "${dll,,}" in
      kernel32.dll|user32.dll|gdi32.dll|msvcrt.dll|api-ms-win-crt-*.dll) ;;
      # Assistive technology's interface (MSAA) and COM, which hands its objects to other programs.
      ole32.dll|oleaut32.dll|oleacc.dll) ;;
      *) fail "$program imports $dll, which is not a Windows system DLL" ;;
    esac
  done
  echo "$(basename "$program") imports: $(echo $imports)"
done
