#!/usr/bin/env bash
# Cross-builds the Windows executables from Linux and tests them under Wine:
# the 64-bit build with its unit tests, the 32-bit build (built and
# import-checked only, never run: a 32-bit Wine would add 106 packages, 700 MB
# installed, to every fresh CI machine), the import tables of
# both, startset-rooms.exe against the native build on the demo level, and the
# end-to-end tests of the native build pointed at the 64-bit startset.exe,
# including the Windows-only ones that start it through the build's
# launch_raw.exe, and last a level dropped onto startset-rooms.exe, in a
# console of its own on Xvfb's display. The native build is the one in build/
# that scripts/test.sh made before; it is configured here only when missing.
#
# Needs: cmake, g++, mingw-w64, wine64, xvfb, googletest (sources in
# /usr/src/googletest), libgtest-dev; when run as root, setpriv (util-linux).
set -euo pipefail
cd "$(dirname "$0")/.."

wine=$(command -v wine64 || command -v wine || true)
[[ -z $wine && -x /usr/lib/wine/wine64 ]] && wine=/usr/lib/wine/wine64
if [[ -z $wine ]]; then
  echo "test-windows: no wine64 found" >&2
  exit 1
fi
wineserver=$(dirname "$(readlink -f "$wine")")/wineserver
[[ -x $wineserver ]] || wineserver=$(command -v wineserver)

# One prefix for the whole run, made on first use, and a server kept up
# between runs. Starting it here, not from inside a test, keeps Wine's
# background processes off the pipes the tests read until end of file.
export WINEPREFIX=$PWD/build-win64/wine-prefix WINEDEBUG=-all
mkdir -p "$WINEPREFIX"
"$wineserver" -p </dev/null >/dev/null 2>&1 || true  # fails when it is up already
trap '"$wineserver" -k 2>/dev/null || true' EXIT
"$wine" cmd /c exit </dev/null >/dev/null 2>&1

# Wine run by root writes read-only files regardless, so the end-to-end test of
# a read-only level runs Wine as "nobody", with a prefix and a server of its own.
unprivileged_prefix=
if [[ $(id -u) == 0 ]] && id nobody >/dev/null 2>&1; then
  unprivileged_prefix=$PWD/build-win64/wine-prefix-nobody
  as_nobody=(setpriv --reuid="$(id -u nobody)" --regid="$(id -g nobody)" --clear-groups
             env WINEPREFIX="$unprivileged_prefix")
  mkdir -p "$unprivileged_prefix"
  chown nobody: "$unprivileged_prefix"
  "${as_nobody[@]}" "$wineserver" -p </dev/null >/dev/null 2>&1 || true
  # A prefix takes about 700 MB, and only this script uses that one: it goes
  # at the end, and the next run makes it again (some 15 s).
  trap '"$wineserver" -k 2>/dev/null || true; "${as_nobody[@]}" "$wineserver" -k 2>/dev/null || true
        "${as_nobody[@]}" "$wineserver" -w 2>/dev/null || true; rm -rf "$unprivileged_prefix"' EXIT
  "${as_nobody[@]}" "$wine" cmd /c exit </dev/null >/dev/null 2>&1
fi

# Builds win64 and runs its unit tests under Wine. Wine now and then fails to
# start a process (no output at all, not even the test runner's first line):
# the preset runs a failed test once more, and a real failure fails again.
cmake --workflow --preset win64
cmake --preset win32
cmake --build --preset win32
bash scripts/check-win32-imports.sh

# The native programs the comparisons below use; nothing to do after the
# native stage of scripts/test.sh.
[[ -f build/CMakeCache.txt ]] || cmake --preset default
cmake --build --preset default --target startset-rooms startset_e2e_tests

# startset-rooms.exe: a few cases on the demo level, byte for byte as the native build.
bash tests/e2e/win32/rooms_under_wine.sh "$wine" "$PWD/build-win64/startset-rooms.exe" \
  "$PWD/build/startset-rooms" "$PWD/demo/demo.phd" "$PWD/tests/svg/golden" \
  "$PWD/build-win64/startset.exe"

STARTSET_RUNNER=$wine STARTSET_BINARY=$PWD/build-win64/startset.exe STARTSET_MODULE=startset.exe \
  STARTSET_LAUNCHER=$PWD/build-win64/tests/e2e/win32/launch_raw.exe \
  STARTSET_UNPRIVILEGED_WINEPREFIX=$unprivileged_prefix \
  ./build/tests/e2e/startset_e2e_tests

# Last, as it starts Wine's server again on a display of its own: a level
# dropped onto startset-rooms.exe from Explorer.
bash tests/e2e/win32/dropped_under_wine.sh "$wine" "$PWD/build-win64/startset-rooms.exe" \
  "$PWD/demo/demo.phd"
