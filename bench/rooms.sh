#!/usr/bin/env bash
# Times startset-rooms' three modes against the durable copy of the same level
# (bench/durable_copy.c, the C copy: read, write a temporary file, fsync,
# rename, fsync the folder), on the three levels of bench/run.sh. A read-only
# look at a level should cost less than the least that rewriting it safely
# costs.
#
#   bash bench/rooms.sh [build-dir]            (default: build)
#
# Modes: the list (LEVEL), the map of the level's largest room (LEVEL ROOM)
# and the check of a tile of that room (LEVEL ROOM 2 2). Last, the list of a
# level with hostile floor-data chains against a sound one of its size. Environment as for
# bench/run.sh: BENCH_ROUNDS (default 40), BENCH_WORK (default
# <build-dir>/bench/work). The four commands run interleaved, one run each per
# round, each after the level is restored and dirty pages are written out;
# round 0 is a warm-up and not counted.
set -euo pipefail

build=${1:-build}
rounds=${BENCH_ROUNDS:-40}
for program in "$build/startset-rooms" "$build/bench/durable_copy_c" "$build/tests/make_level"; do
  if [[ ! -x $program ]]; then
    echo "rooms.sh: $program is missing; build first (cmake --preset default &&" \
      "cmake --build --preset default)" >&2
    exit 1
  fi
done
for tool in hyperfine python3; do
  if ! command -v "$tool" >/dev/null; then
    echo "rooms.sh: $tool is needed (apt-get install hyperfine python3)" >&2
    exit 1
  fi
done

absolute() { echo "$(cd "$(dirname "$1")" && pwd)/$(basename "$1")"; }
rooms=$(absolute "$build/startset-rooms")
baseline=$(absolute "$build/bench/durable_copy_c")
make_level=$(absolute "$build/tests/make_level")
work=${BENCH_WORK:-$build/bench/work}
mkdir -p "$work"
work=$(cd "$work" && pwd)

measure() {
  local level=$1
  local pristine=$work/$level.rooms-pristine.phd
  local file=$work/$level.rooms.phd
  "$make_level" "$level" "$pristine"
  cp "$pristine" "$file"

  # The largest room, and a first run of each mode that must end as the tool
  # ends a finished run: 0, or 3 for a check that finds the tile bad.
  local room
  room=$("$rooms" "$file" --json | python3 -c '
import json, sys
rooms = json.load(sys.stdin)["rooms"]
print(max(rooms, key=lambda room: room["rows"] * room["cols"])["room"])')
  local status
  for mode in "" "$room" "$room 2 2"; do
    status=0
    # shellcheck disable=SC2086
    "$rooms" "$file" $mode >/dev/null || status=$?
    if ((status != 0 && status != 3)); then
      echo "rooms.sh: startset-rooms $file $mode ended with status $status" >&2
      exit 1
    fi
  done

  # A bad tile ends the check with status 3: hyperfine is told to accept it.
  hyperfine --shell=none --runs 1 --style none --ignore-failure \
    --parameter-list round "$(seq -s, 0 "$rounds")" \
    --prepare "sh -c 'cp \"$pristine\" \"$file\" && sync'" \
    "$baseline $file" \
    "$rooms $file" \
    "$rooms $file $room" \
    "$rooms $file $room 2 2" \
    --export-json "$work/$level.rooms.json" >/dev/null 2>"$work/$level.rooms.log" ||
    { cat "$work/$level.rooms.log" >&2; exit 1; }

  python3 - "$level" "$work/$level.rooms.json" "$(stat -c %s "$pristine")" "$room" <<'EOF'
import json, statistics, sys

level, export, size, room = sys.argv[1], sys.argv[2], int(sys.argv[3]), sys.argv[4]
names = ("C copy", "list", f"map of room {room}", f"check of room {room}, 2,2")
wall = {name: [] for name in names}
for index, result in enumerate(json.load(open(export))["results"]):
    if result["parameters"]["round"] != "0":
        wall[names[index % len(names)]].extend(result["times"])
median = {name: statistics.median(times) * 1e3 for name, times in wall.items()}
print(f"{level}: {size / 1e6:.2f} MB, {len(wall['list'])} runs of each")
print(f"  {'C copy':24} {median['C copy']:8.2f} ms")
for name in names[1:]:
    ratio = median[name] / median["C copy"]
    verdict = "met" if ratio < 1 else "MISSED"
    print(f"  {name:24} {median[name]:8.2f} ms  ratio {ratio:.2f}  (target < 1: {verdict})")
EOF
}

# The list of a hostile level, whose sectors point into floor data that runs
# on without a last entry, against the list of a sound level of the same size
# and rooms: a chain is read once, however many sectors share it, so the
# hostile one must cost less than twice the sound one.
measure_chains() {
  local hostile=$work/chain.rooms.phd sound=$work/soundchain.rooms.phd
  "$make_level" chain "$hostile"
  "$make_level" soundchain "$sound"
  hyperfine --shell=none --runs 1 --style none \
    --parameter-list round "$(seq -s, 0 "$rounds")" \
    "$rooms $hostile" "$rooms $sound" \
    --export-json "$work/chains.rooms.json" >/dev/null 2>"$work/chains.rooms.log" ||
    { cat "$work/chains.rooms.log" >&2; exit 1; }

  python3 - "$work/chains.rooms.json" <<'EOF'
import json, statistics, sys

names = ("hostile chains", "sound chains")
wall = {name: [] for name in names}
for index, result in enumerate(json.load(open(sys.argv[1]))["results"]):
    if result["parameters"]["round"] != "0":
        wall[names[index % len(names)]].extend(result["times"])
median = {name: statistics.median(times) * 1e3 for name, times in wall.items()}
ratio = median["hostile chains"] / median["sound chains"]
print(f"chain lists: {len(wall['sound chains'])} runs of each")
print(f"  {'sound chains':24} {median['sound chains']:8.2f} ms")
print(f"  {'hostile chains':24} {median['hostile chains']:8.2f} ms  ratio {ratio:.2f}"
      f"  (target < 2: {'met' if ratio < 2 else 'MISSED'})")
EOF
}

echo "startset-rooms against a durable copy; medians of $rounds interleaved runs each"
for level in typical small largest; do
  echo
  measure "$level"
done
echo
measure_chains
