#!/usr/bin/env bash
# Compares a run of startset with the least work that rewriting a level safely
# takes (one read, one write of a temporary file, fsync, rename, fsync of the
# folder), done by a C program with nothing else loaded (bench/durable_copy.c,
# the floor) and by a C++ one that loads the C++ runtime as the tool does
# (bench/durable_copy.cc), and with plain cp, on three levels made by the
# project's level builder: typical (~3 MB), small (<100 KB) and largest (every
# capacity filled).
#
#   bash bench/run.sh [build-dir]            (default: build)
#
# Environment: BENCH_ROUNDS (default 40) timed runs of each command per level,
# BENCH_WORK (default <build-dir>/bench/work) the folder the levels are
# written in; it decides which file system the fsyncs go to.
#
# The four commands run interleaved, one run each per round, so that a
# drifting disk or cache affects them alike. Before every run the level is
# restored from a pristine copy and the system's dirty pages are written out,
# so each run starts from the same state. Round 0 is a warm-up and not counted.
set -euo pipefail

build=${1:-build}
rounds=${BENCH_ROUNDS:-40}
startset=$build/startset
baseline=$build/bench/durable_copy
floor=$build/bench/durable_copy_c
make_level=$build/tests/make_level

for program in "$startset" "$baseline" "$floor" "$make_level"; do
  if [[ ! -x $program ]]; then
    echo "run.sh: $program is missing; build first (cmake --preset default &&" \
      "cmake --build --preset default)" >&2
    exit 1
  fi
done
for tool in hyperfine python3 /usr/bin/time; do
  if ! command -v "$tool" >/dev/null; then
    echo "run.sh: $tool is needed (apt-get install hyperfine python3 time)" >&2
    exit 1
  fi
done

work=${BENCH_WORK:-$build/bench/work}
mkdir -p "$work"
work=$(cd "$work" && pwd)
startset=$(cd "$(dirname "$startset")" && pwd)/startset
baseline=$(cd "$(dirname "$baseline")" && pwd)/durable_copy
floor=$(cd "$(dirname "$floor")" && pwd)/durable_copy_c
make_level=$(cd "$(dirname "$make_level")" && pwd)/make_level

# Peak resident memory of one run of a command, in KiB, on a fresh copy.
peak_kib() {
  local level=$1
  shift
  cp "$work/$level.pristine.phd" "$work/$level.phd"
  /usr/bin/time -f %M -o "$work/$level.peak" "$@" >/dev/null
  cat "$work/$level.peak"
}

measure() {
  local level=$1
  local pristine=$work/$level.pristine.phd
  local file=$work/$level.phd
  "$make_level" "$level" "$pristine"

  # The tool must leave the level as a valid level with Lara moved, and the
  # copies must leave it byte for byte; check them once before timing.
  for copy in "$baseline" "$floor"; do
    cp "$pristine" "$file"
    "$copy" "$file"
    cmp -s "$pristine" "$file" || { echo "run.sh: $copy changed $level" >&2; exit 1; }
  done
  cp "$pristine" "$file"
  "$startset" "$file" 1 2 3 >/dev/null

  local round_list
  round_list=$(seq -s, 0 "$rounds")
  hyperfine --shell=none --runs 1 --style none \
    --parameter-list round "$round_list" \
    --prepare "sh -c 'cp \"$pristine\" \"$file\" && sync'" \
    "$startset $file 1 2 3" \
    "$baseline $file" \
    "$floor $file" \
    "cp $file $work/$level.copy.phd" \
    --export-json "$work/$level.json" >/dev/null

  local size startset_peak baseline_peak floor_peak
  size=$(stat -c %s "$pristine")
  startset_peak=$(peak_kib "$level" "$startset" "$file" 1 2 3)
  baseline_peak=$(peak_kib "$level" "$baseline" "$file")
  floor_peak=$(peak_kib "$level" "$floor" "$file")
  python3 "$(dirname "$0")/summarize.py" "$level" "$work/$level.json" "$size" \
    "startset=$startset_peak" "c++ copy=$baseline_peak" "c copy=$floor_peak" "cp=-"
}

echo "startset against a durable copy in C (c copy) and in C++ (c++ copy);" \
  "medians of $rounds interleaved runs each"
echo "levels in $work"
for level in typical small largest; do
  echo
  measure "$level"
done
rm -f "$work"/*.copy.phd
