#!/usr/bin/env bash
# A level dropped onto startset-rooms.exe in Explorer starts it in a console
# of its own. Here `start` gives it one, under Wine on Xvfb's display (Wine
# makes a new console only where it has a display, and its desktop takes the
# display it is started with, so the server is started again for this).
# The program must see that the console is its own, write the page to the
# user's temporary folder (nothing beside the level), hand it to the browser
# (through winebrowser to the host's xdg-open, here a script that records
# what it is given) and wait for a key before its console closes; taskkill
# then ends it. Run from a cmd window instead, it must list the rooms and
# end. The server is left stopped.
#
#   dropped_under_wine.sh WINE WINDOWS_EXE DEMO_LEVEL
set -euo pipefail

wine=$1 exe=$2 demo=$3
wineserver=$(dirname "$(readlink -f "$wine")")/wineserver
[[ -x $wineserver ]] || wineserver=$(command -v wineserver)
if ! command -v Xvfb >/dev/null; then
  if [[ ${CI:-} == true ]]; then
    echo "dropped under Wine: Xvfb is missing (apt-get install xvfb)" >&2
    exit 1
  fi
  echo "dropped under Wine: skipped, no Xvfb"
  exit 0
fi

# The level in a folder of its own; the recording browser and its record beside it.
work=$(mktemp -d)
mkdir "$work/level"
cp "$demo" "$work/level/demo.phd"
chmod a-w "$work/level/demo.phd"
printf '#!/bin/sh\nprintf "%%s\\n" "$@" >>"%s/opened"\n' "$work" >"$work/xdg-open"
chmod +x "$work/xdg-open"

Xvfb -displayfd 3 -screen 0 800x600x24 3>"$work/display" </dev/null >/dev/null 2>&1 &
xvfb=$!
cleanup() {
  "$wine" taskkill /f /im "$(basename "$exe")" </dev/null >/dev/null 2>&1 || true
  "$wineserver" -k </dev/null >/dev/null 2>&1 || true
  kill "$xvfb" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
for _ in $(seq 100); do [[ -s $work/display ]] && break; sleep 0.1; done
export DISPLAY=:$(cat "$work/display")
"$wineserver" -k </dev/null >/dev/null 2>&1 || true
"$wineserver" -w </dev/null >/dev/null 2>&1 || true
"$wine" cmd /c exit </dev/null >/dev/null 2>&1

# Wine's drive Z: is the root folder.
windows_exe="Z:${exe//\//\\}"
(cd "$work/level" && PATH=$work:$PATH timeout 120 \
  "$wine" cmd /c start /wait "" "$windows_exe" demo.phd </dev/null >/dev/null 2>&1
 echo ended >"$work/ended") &
started=$!
for _ in $(seq 150); do [[ -s $work/opened ]] && break; sleep 0.2; done
sleep 1  # it must still be waiting for the key
page=$(sed -n 's|^file://||p' "$work/opened" 2>/dev/null | head -n 1 || true)
failed=
if [[ $page != */startset-rooms-*/demo.phd.html ]] || ! head -c 15 "$page" | grep -q '<!DOCTYPE html>'; then
  failed="the browser got '$(cat "$work/opened" 2>/dev/null || true)'"
elif [[ -e $work/ended ]]; then
  failed="it ended without waiting for a key"
elif [[ $(ls -A "$work/level") != demo.phd ]]; then
  failed="written beside the level: $(ls -A "$work/level" | tr '\n' ' ')"
elif ! cmp -s "$demo" "$work/level/demo.phd"; then
  failed="the level changed"
fi
"$wine" taskkill /f /im "$(basename "$exe")" </dev/null >/dev/null 2>&1 || true
wait "$started" || true
[[ -n $page ]] && rm -rf "$(dirname "$page")"

# Run from a cmd window, the program shares its console with cmd: it lists
# the rooms and ends, as from any shell, opens nothing and waits for no key.
# The limit only ends a run that waits, which fails.
if [[ -z $failed ]]; then
  rm -f "$work/opened"
  status=0
  (cd "$work/level" && PATH=$work:$PATH timeout 60 \
    "$wine" cmd /c start /wait "" cmd /c "$windows_exe" demo.phd '^>' listed.txt \
    </dev/null >/dev/null 2>&1) || status=$?
  "$wine" taskkill /f /im "$(basename "$exe")" </dev/null >/dev/null 2>&1 || true
  if ((status != 0)); then
    failed="run from a cmd window, it did not end by itself (status $status)"
  elif [[ -e $work/opened ]]; then
    failed="run from a cmd window, it opened $(cat "$work/opened")"
  elif ! grep -q '^Room  Index' "$work/level/listed.txt" 2>/dev/null; then
    failed="run from a cmd window, it listed '$(head -c 200 "$work/level/listed.txt" 2>/dev/null || true)'"
  fi
fi
if [[ -n $failed ]]; then
  echo "dropped under Wine: $failed" >&2
  exit 1
fi
echo "dropped under Wine: the browser got $page; the console waited for a key;" \
  "from a cmd window it listed the rooms and ended"
