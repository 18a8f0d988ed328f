#!/usr/bin/env bash
# Checks that Windows executables import only DLLs that every Windows has, so
# that they run without the MinGW runtime DLLs (libstdc++-6.dll,
# libgcc_s_*.dll, libwinpthread-1.dll) beside them.
#
#   scripts/check-win32-imports.sh [EXE...]
#
# Without arguments it checks startset.exe and startset-rooms.exe of
# build-win64 and build-win32. Exits 1 when an executable imports anything else,
# or cannot be read.
set -euo pipefail
cd "$(dirname "$0")/.."

# Windows' own DLLs, compared without regard to case.
allowed=(
  kernel32.dll
  msvcrt.dll
  ucrtbase.dll
  user32.dll
  advapi32.dll
  shell32.dll
  ntdll.dll
)
# The API sets of the Universal CRT and of Windows itself.
allowed_pattern='^api-ms-win-[a-z0-9-]+\.dll$'

# The objdump of the exe's own target: x86_64's recognises both formats.
objdump_for() {
  local format
  format=$(x86_64-w64-mingw32-objdump -f "$1" 2>/dev/null | sed -n 's/.*file format //p')
  case "$format" in
    pei-x86-64) echo x86_64-w64-mingw32-objdump ;;
    pei-i386) echo i686-w64-mingw32-objdump ;;
    *) echo "$1: not a Windows executable for x86 or x86-64 (${format:-unknown format})" >&2; return 1 ;;
  esac
}

check() {
  local exe=$1 objdump dlls dll name bad=0
  if [[ ! -f $exe ]]; then
    echo "$exe: missing" >&2
    return 1
  fi
  objdump=$(objdump_for "$exe") || return 1
  dlls=$("$objdump" -p "$exe" | sed -n 's/^[[:space:]]*DLL Name: //p')
  if [[ -z $dlls ]]; then
    echo "$exe: no import table found" >&2
    return 1
  fi
  while read -r dll; do
    name=${dll,,}
    if [[ " ${allowed[*]} " == *" $name "* || $name =~ $allowed_pattern ]]; then
      echo "$exe: $dll"
    else
      echo "$exe: $dll is not a Windows system DLL" >&2
      bad=1
    fi
  done <<<"$dlls"
  return $bad
}

if (($# == 0)); then
  set -- build-win64/startset.exe build-win64/startset-rooms.exe \
    build-win32/startset.exe build-win32/startset-rooms.exe
fi
status=0
for exe in "$@"; do
  check "$exe" || status=1
done
exit $status
