#!/usr/bin/env python3
"""Drives the page of `startset-rooms LEVEL --html FILE` in headless Chromium as a user does.

    page_in_browser.py ROOMS_BINARY MAKE_LEVEL DEMO_LEVEL FOLDER

For the demo level and a builder level with every kind of tile (make_level
kinds), both copied into a folder whose name needs quoting, writes the page
and opens it from disk (file://). Clicks every room on the plan, points at
every tile and clicks some, and compares the verdict, reasons, landing and
command the page shows with `ROOMS_BINARY LEVEL ROOM ROW COL --json` (and the
command of its text output) for the same tiles; switches the shell control to
cmd.exe; does the same by keyboard (Tab to a room, Enter, arrows to a tile,
Enter); reads the browser's log for errors and its resource list for
requests. The page of the largest builder level must stay under 5 MB and be
ready within 2 s of the navigation; so must the far-rooms, thin and
huge-room levels, whose plan and maps stay within fixed bounds. On the
demo's plan no two labels overlap and the alternate, closed and Lara's rooms
are marked. As a user on a 1280 x 720 and a 1920 x 1080 screen, each also at
200 % zoom, and in a narrow window, it opens room 2 with the wheel and a
click and chooses a tile: the map must come into view by itself, tiles be at
least 24 px, and the panel show the tile's verdict and command beside it (or,
when narrow, below it); each is saved as FOLDER/page-WxH-ZOOM.png.

Exit status 0 when all agree, 1 on any difference, 77 when Chromium, its
driver or Selenium is missing and the run is not in CI (CI=true makes that a
failure).
"""

import json
import os
import re
import shutil
import subprocess
import sys

sys.dont_write_bytecode = True
import browser  # after the line above: it leaves no compiled copy

MAX_PAGE_BYTES = 5_000_000
MAX_READY_MS = 2000
# The bounds of the plan and of a room's map on any level, in CSS pixels and
# elements: the plan's layout is at most 1,248 pixels a side plus its heading
# and notes; a map draws at most 8,000 tiles, 100 a side, of 24 to 48 pixels.
MAX_PLAN_PIXELS = 1300
MAX_PLAN_ELEMENTS = 3 * 4000 + 100
MAX_MAP_PIXELS = 2500
MAX_MAP_TILES = 8000
MIN_TILE_PIXELS = 24


def run_tool(*arguments, statuses=(0,)):
    result = subprocess.run(arguments, capture_output=True, timeout=120)
    if result.returncode not in statuses:
        sys.exit(f"{' '.join(arguments)} ended with status {result.returncode}:\n"
                 f"{result.stdout.decode(errors='replace')}{result.stderr.decode(errors='replace')}")
    # A name outside UTF-8 comes back as the bytes it was given.
    return result.stdout.decode(errors="surrogateescape")


def cmd_word(word):
    """How cmd.exe takes a name as it is: bare when plain, else in double quotes."""
    if re.fullmatch(r"[A-Za-z0-9_./\\:-]+", word):
        return word
    assert not set('"%!') & set(word), word
    return f'"{word}"'


class Page(browser.Checks):
    """The page in the browser, read the way a user sees it."""

    def __init__(self, driver, By, ActionChains, ActionBuilder, Keys, Select):
        super().__init__()
        self.driver, self.By, self.ActionChains, self.ActionBuilder, self.Keys, self.Select = (
            driver, By, ActionChains, ActionBuilder, Keys, Select)

    def open(self, html):
        self.driver.get("file://" + os.path.abspath(html))
        ready = None
        for _ in range(200):
            ready = self.driver.execute_script("return document.body && document.body.dataset.ready")
            if ready:
                break
            self.driver.implicitly_wait(0)
            import time
            time.sleep(0.05)
        if not ready:
            sys.exit(f"{html}: the page never became ready")
        return float(ready)

    def text(self, element_id):
        return self.driver.find_element(self.By.ID, element_id).text

    def shown(self):
        """The tile panel's fields, read at once."""
        return self.driver.execute_script("""
            const text = id => document.getElementById(id).textContent;
            return {tile: text("info-tile"), kind: text("info-kind"),
                    verdict: text("info-verdict"), landing: text("info-landing"),
                    reasons: Array.from(document.querySelectorAll("#info-reasons li"),
                                        item => item.textContent)};""")

    def open_room(self, index):
        """Clicks the room's centre until it is open: a room under another
        opens on a later click. Opening a room may scroll its map into view;
        then the wheel brings the room back before the next click."""
        element = self.room(index)
        for _ in range(4):
            if "open" in element.get_attribute("class").split():
                return
            self.wheel_to(element)
            self.click_at(element)
        if "open" in element.get_attribute("class").split():
            return
        self.failures.append(f"room {index + 1} does not open by clicking its centre")

    def uncovered(self):
        """The width and height of the part of the window that shows the
        page: a narrow window's panel lies over the bottom of it."""
        return self.driver.execute_script("""
            const panel = document.getElementById('info').getBoundingClientRect();
            const views = document.getElementById('views').getBoundingClientRect();
            return [innerWidth, panel.left < views.right ? Math.min(innerHeight, panel.top)
                                                         : innerHeight];""")

    def wheel_to(self, element):
        """Turns the mouse wheel, as a user does, until the element's centre
        is in the middle of what the window shows, when it is not in view."""
        width, height = self.uncovered()
        box = self.driver.execute_script(
            "const b = arguments[0].getBoundingClientRect(); return [b.top, b.bottom];", element)
        if 0 <= box[0] and box[1] <= height:
            return
        by = int((box[0] + box[1]) / 2 - height / 2)
        self.ActionChains(self.driver).scroll_by_amount(0, by).perform()
        self.settle()

    def click_at(self, element, click=True):
        """Moves the mouse to the element's centre where the window shows it
        and clicks there. (Moving to the element itself lets the driver
        scroll the page first, which a user's mouse never does.)"""
        x, y = self.driver.execute_script(
            "const b = arguments[0].getBoundingClientRect();"
            "return [Math.floor(b.left + b.width / 2), Math.floor(b.top + b.height / 2)];", element)
        actions = self.ActionBuilder(self.driver)
        actions.pointer_action.move_to_location(x, y)
        if click:
            actions.pointer_action.click()
        actions.perform()
        # What the click scrolled, and the pointer events the browser sends
        # once a scroll ends, come before a user's next move.
        self.settle()
        import time
        time.sleep(0.2)

    def settle(self):
        """Waits for a scroll to end: a wheel scrolls smoothly, over frames."""
        import time
        last, still = None, 0
        for _ in range(100):
            now = self.driver.execute_script("return scrollY")
            still = still + 1 if now == last else 0
            if still == 3:
                return
            last = now
            time.sleep(0.05)

    def room(self, index):
        return self.driver.find_element(self.By.CSS_SELECTOR, f'#plan .room[data-room="{index}"]')

    def tile(self, zi, xi):
        return self.driver.find_element(self.By.CSS_SELECTOR,
                                        f'#map .tile[data-zi="{zi}"][data-xi="{xi}"]')

    def active(self):
        return self.driver.switch_to.active_element

    def command(self):
        return self.driver.find_element(self.By.ID, "command").get_attribute("value")

    def set_shell(self, value):
        self.Select(self.driver.find_element(self.By.ID, "shell")).select_by_value(value)

    def errors(self):
        return [entry for entry in self.driver.get_log("browser") if entry["level"] == "SEVERE"]

    def requests(self):
        return self.driver.execute_script(
            "return performance.getEntriesByType('resource').map(e => e.name)")


def expected_landing(check):
    lands = check["landsIn"]
    if lands is None:
        return "none: the game finds no floor for her"
    return f"room {lands['room']}, row {lands['row']}, col {lands['col']}, floor at y {lands['y']}"


def expected_command(tool, level, room, row, col):
    """The command of the text output, which is written for sh here."""
    text = run_tool(tool, level, str(room), str(row), str(col), statuses=(0, 3))
    for line in text.splitlines():
        if line.endswith(" would write:"):
            return line[:-len(" would write:")]
    sys.exit(f"no command in the check of room {room}, row {row}, col {col}:\n{text}")


def check_tiles_by_mouse(page, tool, level, room_number):
    """Points at every tile of the room and clicks every third; returns the
    kinds and verdicts seen."""
    page.open_room(room_number - 1)
    room_map = json.loads(run_tool(tool, level, str(room_number), "--json"))
    check_marks(page, level, room_number, room_map)
    seen = set()
    for n, tile in enumerate(room_map["tiles"]):
        row, col = tile["row"], tile["col"]
        where = f"{level} room {room_number} row {row} col {col}"
        check = json.loads(run_tool(tool, level, str(room_number), str(row), str(col), "--json",
                                    statuses=(0, 3)))
        element = page.tile(row - 1, col - 1)
        page.ActionChains(page.driver).move_to_element(element).perform()
        shown = page.shown()
        page.expect(shown["tile"].split(" (")[0], f"room {room_number}, row {row}, col {col}",
                    where + " tile")
        page.expect(shown["kind"].split(" (")[0], check["tile"]["kind"], where + " kind")
        page.expect(shown["verdict"], check["verdict"], where + " verdict")
        page.expect(shown["reasons"], check["reasons"], where + " reasons")
        page.expect(shown["landing"], expected_landing(check), where + " landing")
        page.expect(element.get_attribute("data-verdict"), check["verdict"], where + " colour")
        seen.add(shown["kind"])
        seen.add(check["verdict"])
        if n % 3 == 0:
            element.click()
            page.expect(page.command(), expected_command(tool, level, room_number, row, col),
                        where + " command")
            outline, fill = page.driver.execute_script(
                "const style = getComputedStyle(arguments[0].querySelector('.kind'));"
                "return [style.stroke, style.fill];", element)
            page.expect(contrast(outline, fill) >= 3, True,
                        f"{where}: the chosen tile's outline {outline} seen on {fill}")
    return seen


def check_marks(page, level, room_number, room_map):
    """What each tile of the open map shows over its colour, as the room's
    JSON has it: a cross on a bad tile but a wall, in an ink that stands out
    on its paint, a blue corner on a caution tile, the floor in clicks."""
    marks = page.driver.execute_script("""
        return Array.from(document.querySelectorAll('#map .tile'), tile => {
          const bad = tile.querySelector('.bad'), height = tile.querySelector('.height');
          return [tile.dataset.zi + ',' + tile.dataset.xi, bad ? getComputedStyle(bad).stroke : null,
                  getComputedStyle(tile.querySelector('.kind')).fill,
                  tile.querySelector('.caution') !== null, height ? height.textContent : null];
        });""")
    by_place = {mark[0]: mark[1:] for mark in marks}
    for tile in room_map["tiles"]:
        where = f"{level} room {room_number} row {tile['row']} col {tile['col']}"
        cross, fill, corner, height = by_place[f"{tile['row'] - 1},{tile['col'] - 1}"]
        page.expect(cross is not None, tile["verdict"] == "bad" and tile["kind"] != "wall",
                    where + ": crossed as bad")
        page.expect(corner, tile["verdict"] == "caution", where + ": a blue corner for caution")
        if cross is not None:
            page.expect(contrast(cross, fill) >= 3, True, f"{where}: the cross {cross} on {fill}")
        if height is not None:
            page.expect(height, str(int(tile["floor"] / 256)), where + ": the floor in clicks")


def contrast(one, two):
    """The ratio of the relative luminances of two CSS colours, rgb(r, g, b)."""
    def luminance(colour):
        channels = [int(c) / 255 for c in re.findall(r"\d+", colour)[:3]]
        r, g, b = [c / 12.92 if c <= 0.04045 else ((c + 0.055) / 1.055) ** 2.4 for c in channels]
        return 0.2126 * r + 0.7152 * g + 0.0722 * b
    a, b = sorted((luminance(one), luminance(two)))
    return (b + 0.05) / (a + 0.05)


def check_shells(page, tool, level):
    """The chosen tile's command for cmd.exe, then for sh again."""
    room, row, col = 2, 3, 4
    page.open_room(room - 1)
    page.tile(row - 1, col - 1).click()
    sh = expected_command(tool, level, room, row, col)
    page.expect(page.command(), sh, "sh command")
    page.set_shell("cmd")
    page.expect(page.command(), f"startset {cmd_word(level)} {room} {row} {col}", "cmd.exe command")
    page.set_shell("sh")
    page.expect(page.command(), sh, "sh command again")


def check_keyboard(page, tool, level):
    """Tab to room 2 on the plan and Enter; arrows to row 3, col 4 and Enter."""
    keys = page.Keys
    page.driver.find_element(page.By.TAG_NAME, "body").click()
    target = page.room(1)
    for _ in range(40):
        page.ActionChains(page.driver).send_keys(keys.TAB).perform()
        if page.active() == target:
            break
    page.expect(page.active() == target, True, "Tab reaches room 2 on the plan")
    page.expect(page.driver.execute_script(
        "return getComputedStyle(document.activeElement.querySelector('rect')).strokeWidth"),
        "4px", "a focused room's outline")
    page.ActionChains(page.driver).send_keys(keys.ENTER).perform()
    page.expect(page.active().get_attribute("data-zi") is not None, True,
                "Enter on a room goes on to its tiles")
    # The room's tiles take one Tab stop: Tab leaves the map, Shift+Tab comes back.
    page.ActionChains(page.driver).send_keys(keys.TAB).perform()
    page.expect("tile" in page.active().get_attribute("class").split(), False, "Tab leaves the map")
    page.ActionChains(page.driver).key_down(keys.SHIFT).send_keys(keys.TAB).key_up(keys.SHIFT).perform()
    page.expect("tile" in page.active().get_attribute("class").split(), True,
                "Shift+Tab comes back to the map")
    for key in (keys.ARROW_UP, keys.ARROW_UP, keys.ARROW_RIGHT, keys.ARROW_RIGHT,
                keys.ARROW_RIGHT):
        page.ActionChains(page.driver).send_keys(key).perform()
        outline, fill = page.driver.execute_script(
            "const style = getComputedStyle(document.activeElement.querySelector('.kind'));"
            "return [style.stroke, style.fill];")
        page.expect(contrast(outline, fill) >= 3, True,
                    f"the focused tile's outline {outline} seen on {fill}")
    page.expect((page.active().get_attribute("data-zi"), page.active().get_attribute("data-xi")),
                ("2", "3"), "arrows move to row 3, col 4")
    page.expect(page.driver.execute_script(
        "return getComputedStyle(document.activeElement.querySelector('.kind')).strokeWidth"),
        "4px", "a focused tile's outline")
    check = json.loads(run_tool(tool, level, "2", "3", "4", "--json", statuses=(0, 3)))
    page.expect(page.shown()["verdict"], check["verdict"], "focused tile's verdict")
    page.expect(page.shown()["landing"], expected_landing(check), "focused tile's landing")
    page.ActionChains(page.driver).send_keys(keys.ENTER).perform()
    page.expect(page.active().get_attribute("id"), "command", "Enter on a tile focuses the command")
    page.expect(page.driver.execute_script(
        "const c = document.activeElement; return c.selectionStart === 0 && "
        "c.selectionEnd === c.value.length && c.value.length > 0"), True,
        "the command is selected for copying")
    page.expect(page.command(), expected_command(tool, level, 2, 3, 4), "keyboard's command")


def check_hostile_name(page, tool, demo):
    """A level whose name is markup: shown as text, run as nothing, quoted in the commands."""
    level = os.path.join("my levels", "<img src=x onerror=alert(1)> it's.phd")
    shutil.copyfile(demo, level)
    html = os.path.join("my levels", "hostile.html")
    run_tool(tool, level, "--html", html)
    page.open(html)
    page.expect(page.text("level-name"), level, "a hostile name as text")
    page.expect(page.driver.execute_script("return document.images.length"), 0,
                "no image made of the name")
    check_shells(page, tool, level)
    check_clean(page, html)


def view_as(page, width, height, scale=1):
    """The window's inside as a user's screen at `scale` times zoom."""
    page.driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride", {
        "width": width // scale, "height": height // scale, "deviceScaleFactor": scale,
        "mobile": False})


def boxes(page, selector):
    return page.driver.execute_script(
        "return Array.from(document.querySelectorAll(arguments[0]), e => {"
        "const b = e.getBoundingClientRect();"
        "return {left: b.left, top: b.top, right: b.right, bottom: b.bottom, "
        "width: b.width, height: b.height, text: e.textContent}; });", selector)


def overlap(a, b):
    return a["left"] < b["right"] and b["left"] < a["right"] and a["top"] < b["bottom"] and \
        b["top"] < a["bottom"]


def in_view(box, width, height):
    return 0 <= box["top"] and box["bottom"] <= height and 0 <= box["left"] and \
        box["right"] <= width


def check_layout(page, html, width, height, scale, beside):
    """As a user on a screen of width x height at `scale` times zoom: the
    wheel brings room 2 into view on the plan and a click opens it; its map
    comes into view by itself, and after a click on row 3, col 4 the tiles
    are large enough and the tile, the verdict and the command are in view,
    the panel beside the tile or, in a narrow window, below it."""
    where = f"{width}x{height} at {scale * 100}%"
    view_as(page, width, height, scale)
    page.open(html)
    page.open_room(1)
    view = page.uncovered()
    whole = page.driver.execute_script("return [innerWidth, innerHeight]")
    grid = boxes(page, "#map")[0]
    page.expect(in_view(grid, *view), True,
                f"{where}: the room's map in view once it opens ({grid}, view {view})")
    tile = page.tile(2, 3)
    page.wheel_to(tile)  # only when the page failed to show it
    page.click_at(tile)
    shot = os.path.abspath(f"page-{width}x{height}-{scale * 100}.png")
    page.driver.save_screenshot(shot)
    tiles = boxes(page, "#map .tile > .kind")
    page.expect(min(b["width"] for b in tiles) >= MIN_TILE_PIXELS, True,
                f"{where}: tiles of at least 24 px ({min(b['width'] for b in tiles)})")
    chosen = boxes(page, "#map .tile.chosen > .kind")[0]
    panel = boxes(page, "#info")[0]
    field = boxes(page, "#command")[0]
    verdict = boxes(page, "#info-verdict")[0]
    page.expect(page.shown()["tile"].split(" (")[0], "room 2, row 3, col 4", where + ": tile shown")
    page.expect(in_view(chosen, *view), True, f"{where}: the chosen tile in view ({chosen})")
    for name, box in (("the verdict", verdict), ("the command", field)):
        page.expect(in_view(box, *whole), True, f"{where}: {name} in view ({box})")
    page.expect(overlap(panel, chosen), False, f"{where}: the panel clear of the tile")
    if beside:
        page.expect(panel["left"] >= chosen["right"], True,
                    f"{where}: the panel beside the tile ({panel['left']} < {chosen['right']})")
    else:
        page.expect(panel["top"] >= chosen["bottom"], True,
                    f"{where}: the panel below the tile ({panel['top']} < {chosen['bottom']})")
    page.expect(page.driver.execute_script(
        "return document.documentElement.scrollWidth <= innerWidth"), True,
        f"{where}: no page wider than the window")
    if not beside:
        # Pointing at a wall, whose panel says less, leaves the top of the
        # panel over the page where it is.
        page.click_at(page.tile(4, 0), click=False)
        page.expect(page.shown()["kind"], "wall", f"{where}: pointing at row 5, col 1")
        page.expect(boxes(page, "#info")[0]["top"], panel["top"],
                    f"{where}: the panel's top stays put as the pointer moves")
    return shot


def check_zoom_after_choosing(page, tool, level):
    """A tile chosen at 1280 x 720, then the page zoomed to 200 %: the map is
    drawn again to fit what the window shows, the same tile chosen."""
    view_as(page, 1280, 720)
    page.open(level[:-4] + ".html")
    page.open_room(1)
    page.click_at(page.tile(2, 3))
    before = page.driver.execute_script("return Number(document.getElementById('map')"
                                        ".getAttribute('height'))")
    view_as(page, 1280, 720, 2)
    page.settle()
    import time
    time.sleep(0.2)  # the map is drawn again in the next frame
    view = page.uncovered()
    grid = boxes(page, "#map")[0]
    tiles = boxes(page, "#map .tile > .kind")
    page.expect(grid["height"] < before and grid["height"] <= view[1] - 16, True,
                f"zoomed to 200 %: the map fits the window again ({before} px, now {grid}, "
                f"view {view})")
    page.expect(min(b["width"] for b in tiles) >= MIN_TILE_PIXELS, True,
                f"zoomed to 200 %: tiles of at least 24 px ({min(b['width'] for b in tiles)})")
    page.expect([(t.get_attribute("data-zi"), t.get_attribute("data-xi")) for t in
                 page.driver.find_elements(page.By.CSS_SELECTOR, "#map .tile.chosen")],
                [("2", "3")], "zoomed to 200 %: the same tile chosen")
    page.expect(page.command(), expected_command(tool, level, 2, 3, 4),
                "zoomed to 200 %: its command")


def check_plan_marks(page, html):
    """On the demo's plan: no two labels overlap, the alternate dashed, the
    closed room and Lara's outlined."""
    page.open(html)
    labels = boxes(page, "#plan .outline-label")
    for i, a in enumerate(labels):
        for b in labels[i + 1:]:
            page.expect(overlap(a, b), False, f"plan labels {a['text']!r} and {b['text']!r} overlap")
    style = page.driver.execute_script("""
        const of = room => getComputedStyle(
            document.querySelector('#plan .outline[data-room="' + room + '"]'));
        return [1, 4, 5, 0].map(room => [of(room).strokeDasharray, of(room).strokeWidth,
                                         of(room).stroke]);""")
    page.expect(style[2][0] != "none", True, "the alternate room 6 dashed")
    page.expect(style[0][0], "none", "its base room 2 not dashed")
    page.expect((style[1][1], style[1][2]), ("3px", "rgb(192, 0, 0)"),
                "the closed room 5 outlined thick red")
    page.expect(style[3][1], "3px", "Lara's room 1 outlined thick")
    page.expect("6'" in " ".join(b["text"] for b in labels), True, "the alternate's label 6'")
    page.open_room(5)
    page.expect(page.text("room-heading").endswith(", alternate of room 2"), True,
                "room 6's heading: " + page.text("room-heading"))


def check_bounds(page, tool, make_level, kind):
    """A hostile level's page is ready within 2 s, and its plan and every
    room's map stay within the bounds."""
    level = os.path.join("my levels", kind + ".phd")
    run_tool(make_level, kind, level)
    html = level[:-4] + ".html"
    run_tool(tool, level, "--html", html)
    ready = page.open(html)
    print(f"{html}: {os.path.getsize(html)} bytes, ready {ready:.0f} ms after navigation")
    page.expect(ready < MAX_READY_MS, True, f"{kind}: ready within 2 s ({ready:.0f} ms)")
    plan = page.driver.execute_script("""
        const plan = document.getElementById('plan');
        return [Number(plan.getAttribute('width')), Number(plan.getAttribute('height')),
                plan.querySelectorAll('*').length];""")
    page.expect(plan[0] <= MAX_PLAN_PIXELS and plan[1] <= MAX_PLAN_PIXELS, True,
                f"{kind}: plan of {plan[0]} x {plan[1]} px")
    page.expect(plan[2] <= MAX_PLAN_ELEMENTS, True, f"{kind}: plan of {plan[2]} elements")
    rooms = page.driver.execute_script("return JSON.parse("
                                       "document.getElementById('page-data').textContent).rooms"
                                       ".map(r => [r.rows, r.cols])")
    for index in range(6, len(rooms)):
        # Opened as Enter on the room does: a far room may be a sliver.
        page.driver.execute_script(
            "const room = document.querySelector('#plan .room[data-room=\"' + arguments[0] +"
            " '\"]'); room.focus(); room.dispatchEvent(new KeyboardEvent('keydown', "
            "{key: 'Enter', bubbles: true}));", index)
        size = page.driver.execute_script("""
            const map = document.getElementById('map');
            const first = map.querySelector('.tile > .kind');
            return [Number(map.getAttribute('width')), Number(map.getAttribute('height')),
                    map.querySelectorAll('.tile').length,
                    first ? first.getBoundingClientRect().width : null];""")
        rows, cols = rooms[index]
        where = f"{kind} room {index + 1} ({rows} x {cols})"
        page.expect(size[0] <= MAX_MAP_PIXELS and size[1] <= MAX_MAP_PIXELS, True,
                    f"{where}: map of {size[0]} x {size[1]} px")
        page.expect(size[2], min(rows, 100, MAX_MAP_TILES // max(min(cols, 100), 1)) *
                    min(cols, 100), f"{where}: tiles drawn")
        if size[3] is not None:
            page.expect(size[3] >= MIN_TILE_PIXELS, True, f"{where}: tiles of {size[3]} px")
    check_clean(page, html)


def check_name_outside_utf8(page, tool, demo):
    """A name with a byte outside UTF-8: the page stays UTF-8 and shows the
    byte as \\xHH; the command keeps it."""
    level = os.path.join("my levels", "bad\udcff.phd")  # the byte 0xff
    shutil.copyfile(demo, level)
    html = os.path.join("my levels", "bad name.html")
    run_tool(tool, level, "--html", html)
    with open(html, "rb") as page_file:
        raw = page_file.read()
    try:
        raw.decode("utf-8")
        valid = True
    except UnicodeDecodeError as error:
        valid = str(error)
    page.expect(valid, True, "a page for a name outside UTF-8 is UTF-8")
    iconv = shutil.which("iconv")
    if iconv:
        result = subprocess.run([iconv, "-f", "utf-8", "-t", "utf-8", html], capture_output=True)
        page.expect(result.returncode, 0, "iconv reads the page as UTF-8")
    page.open(html)
    page.expect(page.text("level-name"), "my levels/bad\\xff.phd", "the name's byte as \\xff")
    page.open_room(1)
    page.tile(2, 3).click()
    page.expect(page.command(), expected_command(tool, level, 2, 3, 4),
                "the command keeps the byte")
    page.expect("\\377" in page.command(), True, "the byte in the command: " + page.command())
    check_clean(page, html)


def check_long_path(page, tool, demo):
    """A level given by a long path, as a level dropped onto the program on
    Windows always is: the whole command shows, the room, row and column at
    its end too, and the page never scrolls sideways, also at 480 px."""
    # Folders with spaces, and one with none, which can break nowhere.
    folder = os.path.join("my levels", *["a folder with a long name, as levels are kept"] * 4,
                          "TombRaiderLevelsOfTheGameAndOfItsPlayers" * 4)
    os.makedirs(folder, exist_ok=True)
    level = os.path.join(folder, "demo.phd")
    shutil.copyfile(demo, level)
    html = os.path.join("my levels", "long path.html")
    run_tool(tool, level, "--html", html)
    expected = expected_command(tool, level, 2, 3, 4)
    for width, height in ((1280, 720), (480, 800)):
        where = f"a long path at {width}x{height}"
        view_as(page, width, height)
        page.open(html)
        page.expect(page.driver.execute_script(
            "return document.documentElement.scrollWidth <= innerWidth"), True,
            f"{where}: no page wider than the window")
        page.open_room(1)
        tile = page.tile(2, 3)
        page.wheel_to(tile)
        page.click_at(tile)
        page.expect(page.command(), expected, where + ": the command")
        page.expect(page.driver.execute_script(
            "const c = document.getElementById('command');"
            "return [c.scrollWidth <= c.clientWidth, c.scrollHeight <= c.clientHeight];"),
            [True, True], f"{where}: the whole command in its field")
        whole = page.driver.execute_script("return [innerWidth, innerHeight]")
        field = boxes(page, "#command")[0]
        page.expect(in_view(field, *whole), True, f"{where}: the command in view ({field})")
        page.expect(page.driver.execute_script(
            "return document.documentElement.scrollWidth <= innerWidth"), True,
            f"{where}: no page wider than the window once a tile is chosen")
    view_as(page, 1600, 1200)
    check_clean(page, html)


def check_room_number(page, tool, level):
    """A keyboard user opens room 120 of 150 by its number, a few Tabs from
    the top of the page, and goes on to its tiles."""
    keys = page.Keys
    page.open(level[:-4] + ".html")  # Tab goes on from the top of the page
    box = page.driver.find_element(page.By.ID, "room-number")
    tabs = 0
    while page.active() != box and tabs < 10:
        page.ActionChains(page.driver).send_keys(keys.TAB).perform()
        tabs += 1
    page.expect(page.active() == box and tabs <= 3, True,
                f"the room number box within 3 Tabs ({tabs})")
    page.ActionChains(page.driver).send_keys("151", keys.ENTER).perform()
    page.expect(page.text("room-number-note"), "No room 151: the level has rooms 1 to 150.",
                "a room number past the last")
    page.ActionChains(page.driver).send_keys(keys.BACKSPACE * 3, "120", keys.ENTER).perform()
    page.expect(page.text("room-heading").split(":")[0], "Room 120", "room 120 opened by number")
    page.expect(page.text("room-number-note"), "", "no note once a room opens")
    page.expect("open" in page.room(119).get_attribute("class").split(), True,
                "room 120 marked open on the plan")
    page.expect(page.active().get_attribute("data-zi"), "0", "the number goes on to the tiles")
    page.ActionChains(page.driver).send_keys(keys.ARROW_UP, keys.ARROW_RIGHT, keys.ENTER).perform()
    page.expect(page.command(), expected_command(tool, level, 120, 2, 2),
                "room 120's command by keyboard")


def check_large_room(page, tool, level, room, rows, cols, across):
    """Tiles past the 100th row or column of a room larger than one map:
    reached with the mouse by the map's buttons, and with the arrow keys
    past the map's edge. `across` is the move: [rows, cols]."""
    keys = page.Keys
    page.open(level[:-4] + ".html")
    where = f"{level} room {room}"
    box = page.driver.find_element(page.By.ID, "room-number")
    box.click()
    page.ActionChains(page.driver).send_keys(str(room), keys.ENTER).perform()
    heading = page.text("room-heading")
    page.expect(heading.endswith(f"; drawn: rows 1-{rows}, cols 1-{cols}"), True,
                f"{where}: the first map ({heading})")
    # Arrows past the edge draw the next part of the room, and back.
    arrow = keys.ARROW_UP if across[0] else keys.ARROW_RIGHT
    back = keys.ARROW_DOWN if across[0] else keys.ARROW_LEFT
    page.ActionChains(page.driver).send_keys(arrow * (rows if across[0] else cols)).perform()
    at = (page.active().get_attribute("data-zi"), page.active().get_attribute("data-xi"))
    page.expect(at, (str(rows), "0") if across[0] else ("0", str(cols)),
                f"{where}: an arrow past the edge goes on to the next tile")
    page.ActionChains(page.driver).send_keys(back).perform()
    at = (page.active().get_attribute("data-zi"), page.active().get_attribute("data-xi"))
    page.expect(at, (str(rows - 1), "0") if across[0] else ("0", str(cols - 1)),
                f"{where}: and back")
    # The mouse: the button draws the next map; a tile on it is chosen.
    button = page.driver.find_element(
        page.By.CSS_SELECTOR, f'#map-pages button[data-rows="{across[0]}"]'
        f'[data-cols="{across[1]}"]')
    page.wheel_to(button)
    page.click_at(button)
    heading = page.text("room-heading")
    page.expect(heading.endswith(f"; drawn: rows {1 + across[0] * rows}-{rows + across[0] * rows}, "
                                 f"cols {1 + across[1] * cols}-{cols + across[1] * cols}"), True,
                f"{where}: the next map ({heading})")
    zi, xi = (rows + 9, 1) if across[0] else (0, cols + 9)
    tile = page.tile(zi, xi)
    page.wheel_to(tile)
    page.click_at(tile)
    page.expect(page.command(), expected_command(tool, level, room, zi + 1, xi + 1),
                f"{where}: row {zi + 1}, col {xi + 1} chosen")
    check = json.loads(run_tool(tool, level, str(room), str(zi + 1), str(xi + 1), "--json",
                                statuses=(0, 3)))
    page.expect(page.shown()["verdict"], check["verdict"], f"{where}: its verdict")
    if check["tile"]["floor"] is not None:
        page.expect(page.driver.execute_script(
            "const h = arguments[0].querySelector('.height'); return h && h.textContent;", tile),
            str(int(check["tile"]["floor"] / 256)), f"{where}: its floor in clicks")


def check_map_above(page, level):
    """A room opened by its number while the page is scrolled past the open
    room's map: the new map, above the window, is scrolled back into view."""
    keys = page.Keys
    view_as(page, 1280, 720)
    page.open(level[:-4] + ".html")
    box = page.driver.find_element(page.By.ID, "room-number")
    page.click_at(box)
    page.ActionChains(page.driver).send_keys("8", keys.ENTER).perform()
    page.settle()
    page.wheel_to(box)
    page.click_at(box)
    page.ActionChains(page.driver).send_keys(keys.BACKSPACE, "9").perform()
    page.ActionChains(page.driver).scroll_by_amount(0, 5000).perform()
    page.settle()
    top = boxes(page, "#map")[0]["top"]
    page.expect(top < 0, True, f"room 8's map above the window before room 9 opens ({top})")
    page.ActionChains(page.driver).send_keys(keys.ENTER).perform()
    page.settle()
    grid = boxes(page, "#map")[0]
    page.expect(page.text("room-heading").split(":")[0], "Room 9", "room 9 opened by number")
    page.expect(in_view(grid, *page.uncovered()), True,
                f"room 9's map, opened above the window, in view ({grid})")
    view_as(page, 1600, 1200)


def check_clean(page, what):
    page.expect(page.errors(), [], what + ": browser errors")
    page.expect(page.requests(), [], what + ": requests")


def main():
    if len(sys.argv) != 5:
        sys.exit(__doc__)
    tool, make_level, demo, folder = sys.argv[1:]
    parts = browser.selenium("the page check")

    # Names that need quoting, run from the folder so that they stay short.
    levels_folder = os.path.join(folder, "my levels")
    shutil.rmtree(folder, ignore_errors=True)
    os.makedirs(levels_folder)
    os.chdir(folder)
    demo_level = os.path.join("my levels", "demo level.phd")
    shutil.copyfile(demo, demo_level)
    kinds_level = os.path.join("my levels", "every kind.phd")
    run_tool(make_level, "kinds", kinds_level)
    largest_level = os.path.join("my levels", "largest.phd")
    run_tool(make_level, "largest", largest_level)

    driver = browser.start(parts, "1600,1200", "--disable-gpu")
    page = Page(driver, parts.By, parts.ActionChains, parts.ActionBuilder, parts.Keys,
                parts.Select)
    try:
        kinds_seen = set()
        # The builder level differs from the demo in its first room only.
        for level, rooms in ((demo_level, (1, 2, 3, 4)), (kinds_level, (1,))):
            html = level[:-4] + ".html"
            run_tool(tool, level, "--html", html)
            ready = page.open(html)
            print(f"{html}: {os.path.getsize(html)} bytes, ready {ready:.0f} ms after navigation")
            for room in rooms:
                kinds_seen |= check_tiles_by_mouse(page, tool, level, room)
            check_shells(page, tool, level)
            page.open(html)
            check_keyboard(page, tool, level)
            check_clean(page, html)
        check_hostile_name(page, tool, demo)
        check_name_outside_utf8(page, tool, demo)
        check_plan_marks(page, demo_level[:-4] + ".html")
        for kind in ("far", "thin", "huge"):
            check_bounds(page, tool, make_level, kind)
        check_large_room(page, tool, os.path.join("my levels", "huge.phd"), 8, 1, 100, [0, 1])
        tall_level = os.path.join("my levels", "tall.phd")
        run_tool(make_level, "tall", tall_level)
        run_tool(tool, tall_level, "--html", tall_level[:-4] + ".html")
        check_large_room(page, tool, tall_level, 7, 100, 3, [1, 0])
        check_map_above(page, tall_level)
        check_long_path(page, tool, demo)

        want = {"wall", "floor", "door", "pit", "floor (kill)", "floor (trigger)",
                "floor (damaged)", "good", "caution", "bad"}
        page.expect(want - kinds_seen, set(), "kinds and verdicts met")

        # Screenshots of the demo with room 2 open and a tile chosen, on common
        # screens, zoomed in and in a narrow window.
        # At 200 % a 1280 x 720 screen is 640 x 360 pixels of the page, where
        # the panel goes below the map, as in a narrow window.
        shots = [check_layout(page, demo_level[:-4] + ".html", width, height, scale, beside)
                 for width, height, scale, beside in (
                     (1280, 720, 1, True), (1920, 1080, 1, True), (1280, 720, 2, False),
                     (1920, 1080, 2, True), (480, 800, 1, False))]
        check_zoom_after_choosing(page, tool, demo_level)
        view_as(page, 1600, 1200)

        html = largest_level[:-4] + ".html"
        run_tool(tool, largest_level, "--html", html)
        size = os.path.getsize(html)
        page.expect(size < MAX_PAGE_BYTES, True, f"{html} under 5 MB ({size} bytes)")
        ready = page.open(html)
        print(f"{html}: {size} bytes, ready {ready:.0f} ms after navigation")
        page.expect(ready < MAX_READY_MS, True, f"{html} ready within 2 s ({ready:.0f} ms)")
        page.open_room(120)
        page.tile(31, 31).click()
        check = json.loads(run_tool(tool, largest_level, "121", "32", "32", "--json",
                                    statuses=(0, 3)))
        shown = page.shown()
        page.expect(shown["tile"], "room 121, row 32, col 32", "largest level's tile")
        page.expect(shown["verdict"], check["verdict"], "largest level's verdict")
        page.expect(shown["reasons"], check["reasons"], "largest level's reasons")
        page.expect(shown["landing"], expected_landing(check), "largest level's landing")
        check_room_number(page, tool, largest_level)
        check_clean(page, html)
    finally:
        driver.quit()
    for failure in page.failures:
        print(failure)
    print(f"{page.checked - len(page.failures)} of {page.checked} checks as expected; "
          f"screenshots {', '.join(shots)}")
    return 1 if page.failures else 0


if __name__ == "__main__":
    sys.exit(main())
