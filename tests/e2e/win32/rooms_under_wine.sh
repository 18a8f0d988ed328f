#!/usr/bin/env bash
# Runs startset-rooms.exe under Wine on the demo level and compares every
# byte it prints, its exit status and the pictures it writes with the native
# build's, and the pictures also with the golden ones.
#
#   rooms_under_wine.sh WINE WINDOWS_EXE NATIVE_BINARY DEMO_LEVEL GOLDEN_FOLDER
set -euo pipefail

wine=$1 exe=$2 native=$3 demo=$4 golden=$5
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$demo" "$work/demo.phd"
chmod a-w "$work/demo.phd"
before=$(sha256sum "$work/demo.phd")

failures=0
run_both() {
  local name=$1
  shift
  local native_status=0 wine_status=0
  (cd "$work" && "$native" "$@" >"native.$name.out") || native_status=$?
  (cd "$work" && "$wine" "$exe" "$@" >"wine.$name.out") || wine_status=$?
  if ((native_status != wine_status)); then
    echo "rooms under Wine, $name: status $wine_status, native $native_status" >&2
    failures=$((failures + 1))
  elif ! cmp -s "$work/native.$name.out" "$work/wine.$name.out"; then
    echo "rooms under Wine, $name: output differs from the native build's:" >&2
    diff <(od -c "$work/native.$name.out") <(od -c "$work/wine.$name.out") | head -20 >&2
    failures=$((failures + 1))
  else
    echo "rooms under Wine, $name: status $wine_status, $(wc -c <"$work/wine.$name.out") bytes as native"
  fi
}

run_both list demo.phd
run_both map demo.phd 2
run_both check-good demo.phd 2 3 3
run_both check-bad demo.phd 2 1 1
run_both check-outside demo.phd 2 -4 99999
run_both json-list demo.phd --json
run_both json-map demo.phd 2 --json
run_both usage
run_both missing-level missing.phd
run_both plan-picture demo.phd --svg -
run_both room-picture demo.phd 2 --svg -

# A picture written to a file with a name beyond ASCII, compared with the golden one.
(cd "$work" && "$wine" "$exe" demo.phd 2 --svg "pièce 2.svg" >/dev/null)
if ! cmp -s "$work/pièce 2.svg" "$golden/demo-room-2.svg"; then
  echo "rooms under Wine: pièce 2.svg differs from $golden/demo-room-2.svg" >&2
  failures=$((failures + 1))
fi
if [[ $(sha256sum "$work/demo.phd") != "$before" ]]; then
  echo "rooms under Wine: the level changed" >&2
  failures=$((failures + 1))
fi
((failures == 0)) || { echo "rooms under Wine: $failures failures" >&2; exit 1; }
echo "rooms under Wine: all cases as native"
