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
# and the check of a tile of that room (LEVEL ROOM 2 2). Then a pack of the
# three levels against their lists (see measure_pack); the same modes and the
# page on the walkable level at capacity (see measure_walkable); hostile levels
# against sound ones of their size (see measure_pairs); last, the page with its
# 3-D view in a browser (see measure_page3d). Environment as for
# bench/run.sh: BENCH_ROUNDS (default 40), BENCH_WORK (default
# <build-dir>/bench/work). The four commands run interleaved, one run each per
# round, each after the level is restored and dirty pages are written out;
# round 0 is a warm-up and not counted. BENCH_PARTS (default "levels pack
# walkable pairs page3d") names the parts to run.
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
for tool in hyperfine python3 /usr/bin/time; do
  if ! command -v "$tool" >/dev/null; then
    echo "rooms.sh: $tool is needed (apt-get install hyperfine python3 time)" >&2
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

# Hostile levels against sound ones of the same size and shape, all made by
# tests/make_level from the largest level's 150 rooms of 32 x 32 tiles: a
# doorway chain 149 deep, a stack of 150 pits, overlapping trigger chains and
# overlapping kill chains; and the sound level at capacity (its 150 rooms side
# by side, most tiles good). The list and the page of each, all interleaved,
# BENCH_PAIR_ROUNDS rounds (default 10); then the peak memory of the list and
# of the page of the level at capacity. Targets: hostile <= 2x sound, list and
# page; at capacity the page <= 2x the list, its peak <= 32 MB.
measure_pairs() {
  local pair_rounds=${BENCH_PAIR_ROUNDS:-10}
  local commands=() names=() kind level
  for kind in doorways pits triggers chain; do
    "$make_level" "$kind" "$work/$kind.rooms.phd"
    "$make_level" "sound$kind" "$work/sound$kind.rooms.phd"
    for level in "$kind" "sound$kind"; do
      commands+=("$rooms $work/$level.rooms.phd"
        "$rooms $work/$level.rooms.phd --html $work/$level.rooms.html")
      names+=("$level list" "$level page")
    done
  done
  "$make_level" capacity "$work/capacity.rooms.phd"
  commands+=("$rooms $work/capacity.rooms.phd"
    "$rooms $work/capacity.rooms.phd --html $work/capacity.rooms.html")
  names+=("capacity list" "capacity page")
  hyperfine --shell=none --runs 1 --style none \
    --parameter-list round "$(seq -s, 0 "$pair_rounds")" "${commands[@]}" \
    --export-json "$work/pairs.rooms.json" >/dev/null 2>"$work/pairs.rooms.log" ||
    { cat "$work/pairs.rooms.log" >&2; exit 1; }

  local sound=$work/capacity.rooms.phd peak_list peak_page
  peak_list=$(/usr/bin/time -f %M "$rooms" "$sound" 2>&1 >/dev/null | tail -1)
  peak_page=$(/usr/bin/time -f %M "$rooms" "$sound" --html "$work/peak.rooms.html" 2>&1 \
    >/dev/null | tail -1)

  python3 - "$work/pairs.rooms.json" "$peak_list" "$peak_page" "${names[@]}" <<'EOF'
import json, statistics, sys

export, peak_list, peak_page, names = sys.argv[1], int(sys.argv[2]), int(sys.argv[3]), sys.argv[4:]
wall = {name: [] for name in names}
for index, result in enumerate(json.load(open(export))["results"]):
    if result["parameters"]["round"] != "0":
        wall[names[index % len(names)]].extend(result["times"])
median = {name: statistics.median(times) * 1e3 for name, times in wall.items()}
def verdict(ok):
    return "pass" if ok else "FAIL"
print(f"hostile against sound levels of the same size, {len(wall[names[0]])} runs of each")
for hostile in ("doorways", "pits", "triggers", "chain"):
    for mode in ("list", "page"):
        h, s = median[f"{hostile} {mode}"], median[f"sound{hostile} {mode}"]
        print(f"  {hostile + ' ' + mode:16} {h:8.1f} ms  sound {s:8.1f} ms  ratio {h / s:.2f}"
              f"  (target <= 2: {verdict(h / s <= 2)})")
list_ms, page_ms = median["capacity list"], median["capacity page"]
print(f"sound level at capacity: list {list_ms:.1f} ms, page {page_ms:.1f} ms,"
      f" ratio {page_ms / list_ms:.2f}  (target <= 2: {verdict(page_ms / list_ms <= 2)})")
print(f"  peak memory: list {peak_list / 1024:.1f} MB, page {peak_page / 1024:.1f} MB"
      f"  (page target <= 32 MB: {verdict(peak_page <= 32 * 1024)})")
EOF
}

# The level with the most tiles a level holds, every one walkable (150 rooms
# of 32 x 32, 50 statics a room, 200 items): each mode, and the page, against
# the C copy, interleaved, with the nanoseconds a tile (for the list and the
# page every tile of the level, for the map and the check every tile of the
# room). Targets: the list <= 5x the copy, the page <= 2x the list, the check
# <= the copy.
measure_walkable() {
  local pristine=$work/walkable.rooms-pristine.phd
  local file=$work/walkable.rooms.phd
  "$make_level" walkable "$pristine"
  cp "$pristine" "$file"
  local room room_tiles level_tiles
  read -r room room_tiles level_tiles < <("$rooms" "$file" --json | python3 -c '
import json, sys
rooms = json.load(sys.stdin)["rooms"]
room = max(rooms, key=lambda room: room["rows"] * room["cols"])
print(room["room"], room["rows"] * room["cols"], sum(r["rows"] * r["cols"] for r in rooms))')
  hyperfine --shell=none --runs 1 --style none --ignore-failure \
    --parameter-list round "$(seq -s, 0 "$rounds")" \
    --prepare "sh -c 'cp \"$pristine\" \"$file\" && sync'" \
    "$baseline $file" \
    "$rooms $file" \
    "$rooms $file $room" \
    "$rooms $file $room 2 2" \
    "$rooms $file --html $work/walkable.rooms.html" \
    --export-json "$work/walkable.rooms.json" >/dev/null 2>"$work/walkable.rooms.log" ||
    { cat "$work/walkable.rooms.log" >&2; exit 1; }

  python3 - "$work/walkable.rooms.json" "$(stat -c %s "$pristine")" "$room" "$room_tiles" \
    "$level_tiles" <<'EOF'
import json, statistics, sys

export, size, room = sys.argv[1], int(sys.argv[2]), sys.argv[3]
room_tiles, level_tiles = int(sys.argv[4]), int(sys.argv[5])
names = ("C copy", "list", f"map of room {room}", f"check of room {room}, 2,2", "page")
tiles = dict(zip(names, (0, level_tiles, room_tiles, room_tiles, level_tiles)))
limits = {"list": 5, names[3]: 1}
wall = {name: [] for name in names}
for index, result in enumerate(json.load(open(export))["results"]):
    if result["parameters"]["round"] != "0":
        wall[names[index % len(names)]].extend(result["times"])
median = {name: statistics.median(times) * 1e3 for name, times in wall.items()}
copy = wall["C copy"]
print(f"walkable: {size / 1e6:.2f} MB, {level_tiles} tiles, {len(copy)} runs of each")
print(f"  {'C copy':24} {median['C copy']:8.2f} ms")
for name in names[1:]:
    # The median of the rounds' own ratios: a drifting machine disturbs it less.
    ratio = statistics.median(t / c for t, c in zip(wall[name], copy))
    line = (f"  {name:24} {median[name]:8.2f} ms  ratio {ratio:5.2f}"
            f"  {median[name] * 1e6 / tiles[name]:6.0f} ns a tile")
    if name in limits:
        line += f"  (target <= {limits[name]}: {'met' if ratio <= limits[name] else 'MISSED'})"
    print(line)
page_list = statistics.median(p / l for p, l in zip(wall["page"], wall["list"]))
print(f"  page / list {page_list:.2f}  (target <= 2: {'met' if page_list <= 2 else 'MISSED'})")
EOF
}

# The page with its 3-D view, on the typical level and the level at capacity:
# its size, and its time to the first 3-D frame in headless Chromium
# (bench/page3d.py, BENCH_PAGE_ROUNDS rounds, default 10, interleaved).
# Skipped without Chromium and Debian's python3-selenium.
measure_page3d() {
  local page_rounds=${BENCH_PAGE_ROUNDS:-10} level pages=()
  if ! /usr/bin/python3 -c "import selenium" 2>/dev/null || ! command -v chromium >/dev/null; then
    echo "the page's 3-D view: skipped (apt-get install chromium chromium-driver python3-selenium)"
    return
  fi
  for level in typical capacity; do
    "$make_level" "$level" "$work/$level.page3d.phd"
    "$rooms" "$work/$level.page3d.phd" --html "$work/$level.page3d.html" >/dev/null
    pages+=("$level=$work/$level.page3d.html")
  done
  echo "the page with its 3-D view, medians of $page_rounds interleaved loads each"
  /usr/bin/python3 "$(dirname "$0")/page3d.py" "$page_rounds" "${pages[@]}"
}

# A pack of the three levels ten times over (30 levels, one folder) against
# the list of each level alone, interleaved, BENCH_PACK_ROUNDS rounds (default
# 10): the pack's time per level against the mean of the three lists; then
# the peak memory of the pack of 30, of the pack of the three once, and of the
# largest level's list. Targets: per level <= 1.25x the lists (the pack
# surveys Lara's room once more than the list does); the pack's peak
# that of its largest level, whatever the number of levels: <= 1.25x the
# largest level's list, and the pack of 30 <= 1.1x the pack of 3.
measure_pack() {
  local pack_rounds=${BENCH_PACK_ROUNDS:-10}
  local pack=$work/pack.rooms once=$work/pack-once.rooms level copy
  rm -rf "$pack" "$once"
  mkdir -p "$pack" "$once"
  for level in typical small largest; do
    "$make_level" "$level" "$once/$level.phd"
    for copy in 01 02 03 04 05 06 07 08 09 10; do
      cp "$once/$level.phd" "$pack/$level-$copy.phd"
    done
  done
  # A bad start ends the pack with status 3, as for one level's check.
  local status=0
  "$rooms" --pack "$pack" >/dev/null || status=$?
  if ((status != 0 && status != 3)); then
    echo "rooms.sh: startset-rooms --pack $pack ended with status $status" >&2
    exit 1
  fi
  hyperfine --shell=none --runs 1 --style none --ignore-failure \
    --parameter-list round "$(seq -s, 0 "$pack_rounds")" \
    "$rooms $once/typical.phd" "$rooms $once/small.phd" "$rooms $once/largest.phd" \
    "$rooms --pack $pack" \
    --export-json "$work/pack.rooms.json" >/dev/null 2>"$work/pack.rooms.log" ||
    { cat "$work/pack.rooms.log" >&2; exit 1; }
  local peak_pack peak_once peak_largest
  peak_pack=$({ /usr/bin/time -f %M "$rooms" --pack "$pack" || true; } 2>&1 >/dev/null | tail -1)
  peak_once=$({ /usr/bin/time -f %M "$rooms" --pack "$once" || true; } 2>&1 >/dev/null | tail -1)
  peak_largest=$(/usr/bin/time -f %M "$rooms" "$once/largest.phd" 2>&1 >/dev/null | tail -1)

  python3 - "$work/pack.rooms.json" "$peak_pack" "$peak_once" "$peak_largest" <<'EOF'
import json, statistics, sys

export = sys.argv[1]
peak_pack, peak_once, peak_largest = (int(value) for value in sys.argv[2:5])
names = ("typical list", "small list", "largest list", "pack of 30")
wall = {name: [] for name in names}
for index, result in enumerate(json.load(open(export))["results"]):
    if result["parameters"]["round"] != "0":
        wall[names[index % len(names)]].extend(result["times"])
median = {name: statistics.median(times) * 1e3 for name, times in wall.items()}
def verdict(ok):
    return "pass" if ok else "FAIL"
single = statistics.mean(median[name] for name in names[:3])
per_level = median["pack of 30"] / 30
print(f"a pack of the three levels x 10 against each level's list, {len(wall[names[0]])} runs of each")
for name in names[:3]:
    print(f"  {name:16} {median[name]:8.1f} ms")
print(f"  pack of 30       {median['pack of 30']:8.1f} ms: {per_level:.1f} ms a level against"
      f" {single:.1f} ms a list, ratio {per_level / single:.2f}"
      f"  (target <= 1.25: {verdict(per_level / single <= 1.25)})")
print(f"  peak memory: pack of 30 {peak_pack / 1024:.1f} MB, pack of 3 {peak_once / 1024:.1f} MB,"
      f" largest level's list {peak_largest / 1024:.1f} MB"
      f"  (30 <= 1.1x 3: {verdict(peak_pack <= 1.1 * peak_once)};"
      f" <= 1.25x largest: {verdict(peak_pack <= 1.25 * peak_largest)})")
EOF
}

parts=${BENCH_PARTS:-levels pack walkable pairs page3d}
echo "startset-rooms against a durable copy; medians of $rounds interleaved runs each"
if [[ " $parts " == *" levels "* ]]; then
  for level in typical small largest; do
    echo
    measure "$level"
  done
fi
[[ " $parts " == *" pack "* ]] && { echo; measure_pack; }
[[ " $parts " == *" walkable "* ]] && { echo; measure_walkable; }
[[ " $parts " == *" pairs "* ]] && { echo; measure_pairs; }
[[ " $parts " == *" page3d "* ]] && { echo; measure_page3d; }
echo "load: $(uptime)"
