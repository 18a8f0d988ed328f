#!/usr/bin/env bash
# Checks that Linux executables load no shared library, not even the C
# runtime, so that they run on any distribution of their architecture.
#
#   scripts/check-linux-static.sh EXE...
#
# Exits 1 when an executable asks for a program interpreter or a shared
# library, or cannot be read.
set -euo pipefail

check() {
  local exe=$1 headers dynamic
  if ! headers=$(readelf --program-headers --wide "$exe" 2>/dev/null); then
    echo "$exe: not an ELF executable" >&2
    return 1
  fi
  if grep -q INTERP <<<"$headers"; then
    echo "$exe: needs the program interpreter $(sed -n 's/.*interpreter: \(.*\)]/\1/p' <<<"$headers")" >&2
    return 1
  fi
  dynamic=$(readelf --dynamic "$exe")
  if grep -q '(NEEDED)' <<<"$dynamic"; then
    echo "$exe: needs $(sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p' <<<"$dynamic" | tr '\n' ' ')" >&2
    return 1
  fi
  echo "$exe: self-contained"
}

if (($# == 0)); then
  echo "usage: $0 EXE..." >&2
  exit 2
fi
status=0
for exe in "$@"; do
  check "$exe" || status=1
done
exit $status
