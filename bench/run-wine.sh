#!/usr/bin/env bash
# Compares a run of the Windows build of startset with a durable copy built
# for Windows (bench/durable_copy.c: one read, one write of a temporary file,
# FlushFileBuffers, a rename that reaches the disk before it returns), both
# under Wine, on the three levels of bench/run.sh; beside them, in the same
# interleaved rounds, the native build of each, so that both pairs' ratios are
# taken on the same machine at the same time. The targets are those of
# bench/run.sh, in wall time.
#
#   bash bench/run-wine.sh [windows-build-dir] [native-build-dir]
#                                    (default: build-win64 build)
#
# The native build supplies the level builder and the native pair; the two
# builds must write the same bytes. BENCH_ROUNDS (default 20) and BENCH_WORK
# (default <windows-build-dir>/bench/work) as in bench/run.sh.
set -euo pipefail

windows=${1:-build-win64}
native=${2:-build}
rounds=${BENCH_ROUNDS:-20}
wine=$(command -v wine64 || command -v wine || true)
[[ -z $wine && -x /usr/lib/wine/wine64 ]] && wine=/usr/lib/wine/wine64
if [[ -z $wine ]]; then
  echo "run-wine.sh: no wine64 found" >&2
  exit 1
fi
for program in "$windows/startset.exe" "$windows/bench/durable_copy_c.exe" \
  "$native/tests/make_level" "$native/startset" "$native/bench/durable_copy_c"; do
  if [[ ! -f $program ]]; then
    echo "run-wine.sh: $program is missing; build first (cmake --preset win64 &&" \
      "cmake --build --preset win64, and the native build)" >&2
    exit 1
  fi
done
for tool in hyperfine python3; do
  command -v "$tool" >/dev/null || { echo "run-wine.sh: $tool is needed" >&2; exit 1; }
done

windows=$(cd "$windows" && pwd)
startset=$windows/startset.exe
floor=$windows/bench/durable_copy_c.exe
native=$(cd "$native" && pwd)
make_level=$native/tests/make_level
native_startset=$native/startset
native_floor=$native/bench/durable_copy_c
work=${BENCH_WORK:-$windows/bench/work}
mkdir -p "$work"
work=$(cd "$work" && pwd)

# A prefix of its own and a server kept up for the whole run, so that no run
# pays for starting either.
wineserver=$(dirname "$(readlink -f "$wine")")/wineserver
[[ -x $wineserver ]] || wineserver=$(command -v wineserver)
export WINEPREFIX=$work/wine-prefix WINEDEBUG=-all
mkdir -p "$WINEPREFIX"
"$wineserver" -p </dev/null >/dev/null 2>&1 || true
trap '"$wineserver" -k 2>/dev/null || true' EXIT
"$wine" cmd /c exit </dev/null >/dev/null 2>&1

measure() {
  local level=$1
  local pristine=$work/$level.pristine.phd
  local file=$work/$level.phd
  "$make_level" "$level" "$pristine"
  # Wine gives a Windows program the Unix path as a path on its drive Z:.
  cp "$pristine" "$file"
  "$wine" "$floor" "$file" </dev/null
  cmp -s "$pristine" "$file" || { echo "run-wine.sh: the copy changed $level" >&2; exit 1; }
  cp "$pristine" "$file"
  "$wine" "$startset" "$file" 1 2 3 </dev/null | grep -q '^Done\.' ||
    { echo "run-wine.sh: startset.exe failed on $level" >&2; exit 1; }
  local moved=$work/$level.moved.phd
  cp "$file" "$moved"
  cp "$pristine" "$file"
  "$native_startset" "$file" 1 2 3 >/dev/null
  cmp -s "$moved" "$file" ||
    { echo "run-wine.sh: startset.exe and startset wrote $level differently" >&2; exit 1; }
  rm -f "$moved"

  hyperfine --shell=none --runs 1 --style none \
    --parameter-list round "$(seq -s, 0 "$rounds")" \
    --prepare "sh -c 'cp \"$pristine\" \"$file\" && sync'" \
    "$wine $startset $file 1 2 3" \
    "$wine $floor $file" \
    "$native_startset $file 1 2 3" \
    "$native_floor $file" \
    --export-json "$work/$level.json" >/dev/null
  python3 "$(dirname "$0")/summarize.py" "$level" "$work/$level.json" \
    "$(stat -c %s "$pristine")" "startset.exe=-" "wine c copy=-" "startset=-" "c copy=-"
}

echo "startset.exe against a durable copy built for Windows (wine c copy), both under Wine,"
echo "and beside them the native startset against the native C copy (c copy);"
echo "medians of $rounds interleaved runs each; levels in $work; $(uptime)"
for level in typical small largest; do
  echo
  measure "$level"
done
