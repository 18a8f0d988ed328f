#!/usr/bin/env bash
# Cross-builds the Windows executables from Linux and tests them under Wine:
# the 64-bit build with its unit tests, the 32-bit build (built and checked
# only: no 32-bit Wine here), the import tables of both, and the end-to-end
# tests of the native build pointed at the 64-bit startset.exe.
#
# Needs: cmake, g++, mingw-w64, wine64, googletest (sources in
# /usr/src/googletest), libgtest-dev.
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
"$wineserver" -p </dev/null >/dev/null 2>&1
trap '"$wineserver" -k 2>/dev/null || true' EXIT
"$wine" cmd /c exit </dev/null >/dev/null 2>&1

cmake --workflow --preset win64
cmake --preset win32
cmake --build --preset win32
bash scripts/check-win32-imports.sh build-win64/startset.exe build-win32/startset.exe

cmake --preset default
cmake --build --preset default --target startset_e2e_tests
STARTSET_RUNNER=$wine STARTSET_BINARY=$PWD/build-win64/startset.exe STARTSET_MODULE=startset.exe \
  ./build/tests/e2e/startset_e2e_tests
