#!/usr/bin/env python3
"""Renders startset-rooms pictures in a real browser and checks their pixels.

    svg_in_browser.py ROOMS_BINARY LEVEL SCREENSHOT_FOLDER ROOM...

Takes the pictures of the given rooms and the level's plan from
`ROOMS_BINARY LEVEL ROOM --svg` and `ROOMS_BINARY LEVEL --svg`, has headless
Chromium draw each to a PNG, and compares the colour at the centre of every
tile (and of every room of the plan) and at Lara's dot with what the JSON
output of the same tool says is there. Lara must stand in one of the rooms,
and the rooms together must show at least five kinds of tile. Where the pictures put things is taken from their fixed layout, not
from the SVG text, so a picture that draws a tile in the wrong place fails.

Exit status 0 when every pixel matches, 1 on any mismatch, 77 when no
Chromium is installed and the run is not in CI (CI=true makes that a failure).
"""

import json
import os
import shutil
import subprocess
import sys
import tempfile

sys.dont_write_bytecode = True  # no __pycache__ in the source tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import png_image  # noqa: E402

SKIPPED = 77

# The colours and geometry of the pictures.
FLOOR, WALL, TRIGGER, KILL = (0x00, 0x80, 0x80), (0x58, 0x58, 0x58), (0xE0, 0x70, 0xB8), (0xE0, 0, 0)
DOOR, PIT, LARA = (0, 0, 0), (0x8B, 0, 0), (0xFF, 0x60, 0x00)
DAMAGED, STUCK, VOID = (0xFF, 0xD7, 0x00), (0x30, 0x30, 0x30), (0x5A, 0x3C, 0x78)
BLACK, WHITE, CAUTION = (0, 0, 0), (0xFF, 0xFF, 0xFF), (0x00, 0xC8, 0xFF)
DRY_ROOM, WATER_ROOM = (0xB4, 0xD2, 0xB4), (0x3C, 0x78, 0xDC)
TILE, LEFT, TOP = 40, 48, 36
PLAN_MARGIN, PLAN_TOP, PLAN_PIXELS, PLAN_MAX_TILE = 24, 36, 1200, 24


def find_chromium():
    for name in (os.environ.get("CHROMIUM"), "chromium", "chromium-browser"):
        if name and shutil.which(name):
            return shutil.which(name)
    return None


def run_tool(*arguments):
    result = subprocess.run(arguments, capture_output=True, timeout=60)
    if result.returncode != 0:
        sys.exit(f"{' '.join(arguments)} ended with status {result.returncode}:\n"
                 f"{result.stdout.decode(errors='replace')}")
    return result.stdout


def svg_size(path):
    with open(path, encoding="utf-8") as file:
        head = file.read(400)
    width = int(head.split('width="', 1)[1].split('"', 1)[0])
    height = int(head.split('height="', 1)[1].split('"', 1)[0])
    return width, height


def screenshot(chromium, svg, png):
    """Draws `svg` at one pixel per unit into `png` with a fresh profile."""
    width, height = svg_size(svg)
    profile = tempfile.mkdtemp(prefix="svg-browser-profile-")
    try:
        # The window is larger than the picture: very small windows are drawn
        # with too little room. The picture stands at the top left.
        command = [chromium, "--headless", "--no-sandbox", "--disable-gpu", "--disable-quic",
                   "--no-first-run", "--disable-background-networking",
                   "--disable-component-update", "--disable-sync", "--hide-scrollbars",
                   "--force-device-scale-factor=1", f"--user-data-dir={profile}",
                   f"--screenshot={png}",
                   f"--window-size={max(width, 400) + 100},{max(height, 400) + 100}",
                   "file://" + os.path.abspath(svg)]
        result = subprocess.run(command, capture_output=True, timeout=120)
        if result.returncode != 0 or not os.path.exists(png):
            sys.exit(f"chromium failed ({result.returncode}):\n"
                     f"{result.stderr.decode(errors='replace')[-2000:]}")
    finally:
        shutil.rmtree(profile, ignore_errors=True)
    image = png_image.read_png(png)
    if image.width < width or image.height < height:
        sys.exit(f"{png}: {image.width}x{image.height}, smaller than the picture's "
                 f"{width}x{height}")
    return image


def tile_colour(tile):
    if any(reason.startswith("damaged") for reason in tile["reasons"]):
        return DAMAGED
    kind = tile["kind"]
    if kind == "wall":
        return WALL
    if kind == "door":
        return DOOR
    if kind == "pit":
        return PIT
    codes = tile["reasonCodes"]
    if "lowCeiling" in codes:
        return STUCK
    if "void" in codes:
        return VOID
    if tile["kill"]:
        return KILL
    if tile["trigger"] is not None:
        return TRIGGER
    return FLOOR


class Checker:
    def __init__(self):
        self.failures = []
        self.checked = 0

    def expect(self, image, x, y, colour, what):
        self.checked += 1
        seen = image.pixel(x, y)
        if seen != colour:
            self.failures.append(f"{what}: pixel {x},{y} is {seen}, expected {colour}")


def check_room(checker, image, room_map, summary, lara):
    """Checks every tile and, when she is in this room, Lara's dot; returns
    the colours seen and whether the dot was checked."""
    rows = room_map["rows"]
    dot = None
    if lara is not None and lara["room"] == room_map["room"]:
        dot = (LEFT + (lara["x"] - summary["x"] * 1024) * TILE // 1024,
               TOP + rows * TILE - (lara["z"] - summary["z"] * 1024) * TILE // 1024)
    colours = set()
    for tile in room_map["tiles"]:
        x = LEFT + (tile["col"] - 1) * TILE + TILE // 2
        y = TOP + (rows - tile["row"]) * TILE + TILE // 2  # north (+z, row numbers up) is up
        if dot is not None and abs(x - dot[0]) <= 8 and abs(y - dot[1]) <= 8:
            continue  # under Lara's dot
        colour = tile_colour(tile)
        colours.add(colour)
        checker.expect(image, x, y, colour, f"room {room_map['room']} row {tile['row']} "
                                            f"col {tile['col']} ({tile['kind']})")
        # The verdict over the colour: a bad tile's cross runs through a point
        # a fifth into the tile from its north-west corner (white on the dark
        # doorway, opening below, stuck and void floors); a caution tile has a blue south-west
        # corner. A wall's grey says enough.
        left, top = x - TILE // 2, y - TILE // 2
        where = f"room {room_map['room']} row {tile['row']} col {tile['col']}"
        if tile["verdict"] == "bad" and tile["kind"] != "wall":
            mark = WHITE if colour in (DOOR, PIT, STUCK, VOID) else BLACK
            checker.expect(image, left + TILE // 5, top + TILE // 5, mark, f"{where}: bad, crossed")
        elif tile["verdict"] == "caution":
            checker.expect(image, left + 4, top + TILE - 4, CAUTION, f"{where}: caution corner")
        elif tile["verdict"] == "good":
            checker.expect(image, left + TILE // 5, top + TILE // 5, colour, f"{where}: good, clear")
    if dot is None:
        return colours, False
    checker.expect(image, *dot, LARA, f"Lara's dot in room {room_map['room']}")
    return colours, True


def check_plan(checker, image, listing):
    rooms = listing["rooms"]
    min_x = min(room["x"] for room in rooms)
    max_x = max(room["x"] + room["cols"] for room in rooms)
    min_z = min(room["z"] for room in rooms)
    max_z = max(room["z"] + room["rows"] for room in rooms)
    tile = max(1, min(PLAN_PIXELS // max(max_x - min_x, max_z - min_z, 1), PLAN_MAX_TILE))

    def box(room):  # left, top, right, bottom in pixels
        left = PLAN_MARGIN + (room["x"] - min_x) * tile
        top = PLAN_TOP + (max_z - room["z"] - room["rows"]) * tile
        return left, top, left + room["cols"] * tile, top + room["rows"] * tile

    def near_edge_or_label(x, y, left, top, right, bottom):
        on_label = left <= x <= left + 30 and top <= y <= top + 16
        near_x = min(abs(x - left), abs(x - right)) <= 2 and top - 2 <= y <= bottom + 2
        near_y = min(abs(y - top), abs(y - bottom)) <= 2 and left - 2 <= x <= right + 2
        return on_label or near_x or near_y

    # Lower rooms are drawn first: the last room in this order is on top.
    drawn = sorted(rooms, key=lambda room: -room["yBottom"])
    checked = []
    for room in rooms:
        left, top, right, bottom = box(room)
        x, y = (left + right) // 2, (top + bottom) // 2
        if any(near_edge_or_label(x, y, *box(other)) for other in rooms):
            continue
        on_top = [other for other in drawn
                  if box(other)[0] <= x < box(other)[2] and box(other)[1] <= y < box(other)[3]][-1]
        colour = WATER_ROOM if on_top["water"] else DRY_ROOM
        checker.expect(image, x, y, colour,
                       f"plan, centre of room {room['room']} (room {on_top['room']} on top)")
        checked.append(on_top)
    if not any(room["water"] for room in checked) or len(checked) < len(rooms) // 2:
        sys.exit(f"the plan's check reached rooms {[room['room'] for room in checked]} only: "
                 f"give a level with rooms that stand apart, one of them water")
    print(f"plan: room centres of rooms {', '.join(str(room['room']) for room in checked)} "
          f"and Lara's dot checked")
    lara = listing["lara"]
    x = PLAN_MARGIN + (lara["x"] - min_x * 1024) * tile // 1024
    y = PLAN_TOP + (max_z * 1024 - lara["z"]) * tile // 1024
    checker.expect(image, x, y, LARA, "plan, Lara's dot")


def main():
    if len(sys.argv) < 5:
        sys.exit(__doc__)
    tool, level, folder, rooms = sys.argv[1], sys.argv[2], sys.argv[3], sys.argv[4:]
    chromium = find_chromium()
    if chromium is None:
        if os.environ.get("CI") == "true":
            sys.exit("no chromium found, and CI needs the browser check to run")
        print("no chromium found: the browser check is skipped (apt-get install chromium)")
        return SKIPPED
    os.makedirs(folder, exist_ok=True)

    checker = Checker()
    listing = json.loads(run_tool(tool, level, "--json"))
    colours, dot_checked = set(), False
    for room in rooms:
        room_map = json.loads(run_tool(tool, level, room, "--json"))
        summary = next(entry for entry in listing["rooms"] if entry["room"] == room_map["room"])
        svg = os.path.join(folder, f"room-{room}.svg")
        run_tool(tool, level, room, "--svg", svg)
        image = screenshot(chromium, svg, os.path.join(folder, f"room-{room}.png"))
        seen, dot = check_room(checker, image, room_map, summary, listing["lara"])
        colours |= seen
        dot_checked |= dot
    if not dot_checked or len(colours) < 5:
        sys.exit(f"rooms {', '.join(rooms)}: Lara's dot {'' if dot_checked else 'not '}among "
                 f"them, {len(colours)} kinds of tile: give rooms that show more")
    plan_svg = os.path.join(folder, "plan.svg")
    run_tool(tool, level, "--svg", plan_svg)
    check_plan(checker, screenshot(chromium, plan_svg, os.path.join(folder, "plan.png")),
               listing)
    for failure in checker.failures:
        print(failure)
    print(f"{checker.checked - len(checker.failures)} of {checker.checked} pixels as expected, "
          f"{len(colours)} tile colours ({chromium}; screenshots in {folder})")
    return 1 if checker.failures else 0


if __name__ == "__main__":
    sys.exit(main())
