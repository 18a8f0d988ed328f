#!/usr/bin/env python3
"""Drives the page's 3-D view in headless Chromium (WebGL 2 on its software
renderer) as a user does.

    view3d_in_browser.py ROOMS_BINARY DEMO_LEVEL MAKE_LEVEL FOLDER

Writes the demo's page, opens it from disk, clicks room 1 on the plan and
reads pixels back from the 3-D view: the verdict's paint at the projected
centre of a good, a caution and a bad tile, Lara's mark where she lands, the
hall's statue where it stands. Clicks the projected centre of a tile and
compares the panel's tile and command, and the map's chosen tile, with
`ROOMS_BINARY LEVEL 1 ROW COL`; drags to turn the view, zooms with the wheel
and the + key and clicks another tile. Turns the paint off and sees the
floor's own texture. On make_level's heights level, paints the floor at
y -32768 and the slopes whose corners pass y 32767 where they are. Saves
FOLDER/view3d-1280x720.png and FOLDER/view3d-1920x1080.png.

Exit status 0 when all agree, 1 on any difference, 77 when Chromium, its
driver, Selenium or WebGL 2 is missing and the run is not in CI (CI=true
makes that a failure).
"""

import json
import os
import shutil
import subprocess
import sys
import time

sys.dont_write_bytecode = True
import browser  # after the line above: it leaves no compiled copy

TOLERANCE = 10  # per colour channel: the software renderer rounds


def run_tool(*arguments, statuses=(0,)):
    result = subprocess.run(arguments, capture_output=True, timeout=120)
    if result.returncode not in statuses:
        sys.exit(f"{' '.join(arguments)} ended with status {result.returncode}")
    return result.stdout.decode(errors="surrogateescape")


def expected_command(tool, level, room, row, col):
    text = run_tool(tool, level, str(room), str(row), str(col), statuses=(0, 3))
    for line in text.splitlines():
        if line.endswith(" would write:"):
            return line[:-len(" would write:")]
    sys.exit(f"no command in the check of room {room}, row {row}, col {col}")


def rgb(hex_colour):
    return [int(hex_colour[i:i + 2], 16) for i in (1, 3, 5)]


def near(a, b):
    return all(abs(x - y) <= TOLERANCE for x, y in zip(a, b))


# The centre of a tile's floor in the world, and the pixel the 3-D view drew
# at a point of its canvas (CSS pixels from its top left).
TILE_CENTRE = """
const view = JSON.parse(document.getElementById("view3d-data").textContent);
const [room, zi, xi] = arguments;
const data = window.startsetPage.data, r = data.rooms[room], v = view.rooms[room];
const bytes = Uint8Array.from(atob(v.floors), c => c.charCodeAt(0));
const at = (zi * r.cols + xi) * 4;
// Clicks, then the drops of the low x low z, high x low z and low x high z
// corners: the centre lies halfway between the last two.
const clicks = new Int16Array(bytes.buffer)[at], drops = new Uint16Array(bytes.buffer);
return [v.x + xi * 1024 + 512, clicks * 256 + (drops[at + 2] + drops[at + 3]) / 2,
        v.z + zi * 1024 + 512];
"""
PIXEL = """
const canvas = document.getElementById("view3d-canvas"), [x, y] = arguments;
const copy = document.createElement("canvas");
copy.width = canvas.width; copy.height = canvas.height;
const context = copy.getContext("2d");
context.drawImage(canvas, 0, 0);
const scale = canvas.width / canvas.clientWidth;
return Array.from(context.getImageData(Math.round(x * scale), Math.round(y * scale), 1, 1).data).slice(0, 3);
"""


class View(browser.Checks):
    def __init__(self, driver, ActionChains):
        super().__init__()
        self.driver, self.ActionChains = driver, ActionChains

    def js(self, script, *arguments):
        return self.driver.execute_script(script, *arguments)

    def frames(self):
        return int(self.js("return Number(document.body.dataset.view3dFrames || 0)"))

    def settle(self, before):
        """Waits for a frame drawn after `before` frames."""
        for _ in range(200):
            if self.frames() > before:
                return
            time.sleep(0.02)
        sys.exit("the 3-D view drew no new frame")

    def project(self, point):
        return self.js("return window.startsetView.project(arguments[0])", point)

    def pixel_at(self, point):
        at = self.project(point)
        if at is None:
            return None, None
        return at, self.js(PIXEL, at[0], at[1])

    def canvas(self):
        return self.driver.find_element("id", "view3d-canvas")

    def click_canvas(self, at):
        canvas = self.canvas()
        size = canvas.size
        before = self.frames()
        self.ActionChains(self.driver).move_to_element_with_offset(
            canvas, int(at[0] - size["width"] / 2), int(at[1] - size["height"] / 2)).click().perform()
        self.settle(before)

    def panel(self):
        return self.js("""return [document.getElementById("info-tile").textContent,
            document.getElementById("command").value,
            Array.from(document.querySelectorAll("#map .tile.chosen"), t => [t.dataset.zi, t.dataset.xi])];""")


def check_paint(view, survey, data, where, picks=None, room=0):
    """The verdict's paint at the projected centre of a good and a caution
    tile of room 1 (its one bad floor, under the statue, is hidden by it), or
    of the tiles `picks` of the open room at index `room`."""
    picks = picks or {"good": (3, 4), "caution": (2, 1)}  # zi, xi
    for verdict, (zi, xi) in picks.items():
        tile = survey["tiles"][zi * survey["cols"] + xi]
        view.expect(tile["verdict"], verdict,
                    f"{where}: the demo's room {room + 1}, row {zi + 1}, col {xi + 1}")
        paint = data["paints"][int(data["rooms"][room]["p"][zi * survey["cols"] + xi])]["colour"]
        centre = view.js(TILE_CENTRE, room, zi, xi)
        at, seen = view.pixel_at(centre)
        view.expect(seen is not None and near(seen, rgb(paint)), True,
                    f"{where}: {verdict} tile row {zi + 1}, col {xi + 1} at {at} painted {paint}, "
                    f"drawn {seen}")


def check_marks(view, data, where):
    lara = view.js("return window.startsetView.lara()")
    view.expect(lara is not None, True, f"{where}: Lara has a landing")
    at, seen = view.pixel_at([lara[0], lara[1] - 380, lara[2]])
    view.expect(seen is not None and near(seen, rgb(data["marks"]["lara"])), True,
                f"{where}: Lara's mark at her landing {lara} ({at}) drawn {seen}")
    # The hall's statue: its bronze box stands amid row 5, col 3, 1024 high.
    statue = [2 * 1024 + 512, -512, 4 * 1024 + 512]
    at, seen = view.pixel_at(statue)
    paints = [rgb(p["colour"]) for p in data["paints"]]
    bronze = seen is not None and seen[0] > seen[2] + 40 and seen[1] > seen[2] + 20
    view.expect(bronze and not any(near(seen, p) for p in paints), True,
                f"{where}: the statue at {at} drawn {seen}")


def check_not_mirrored(view, where):
    """The first view looks north-east from the south-west: east is to the
    right of west, north farther up the screen than south."""
    west, east = (view.project(view.js(TILE_CENTRE, 0, 2, xi)) for xi in (1, 4))
    south, north = (view.project(view.js(TILE_CENTRE, 0, zi, 2)) for zi in (1, 4))
    view.expect(east[0] > west[0], True, f"{where}: east ({east}) right of west ({west})")
    view.expect(north[1] < south[1], True, f"{where}: north ({north}) above south ({south})")


def check_choose(view, tool, level, zi, xi, where):
    centre = view.js(TILE_CENTRE, 0, zi, xi)
    at = view.project(centre)
    view.click_canvas(at)
    tile, command, chosen = view.panel()
    view.expect(tile.split(" (")[0], f"room 1, row {zi + 1}, col {xi + 1}", f"{where}: tile chosen in 3-D")
    view.expect(command, expected_command(tool, level, 1, zi + 1, xi + 1), f"{where}: its command")
    view.expect(chosen, [[str(zi), str(xi)]], f"{where}: the map's chosen tile")


def main():
    if len(sys.argv) != 5:
        sys.exit(__doc__)
    tool, demo, make_level, folder = sys.argv[1:]
    parts = browser.selenium("the 3-D check")
    ActionChains, Keys = parts.ActionChains, parts.Keys

    # Run from the folder, so that the commands shown carry a short name.
    tool, demo, make_level = (os.path.abspath(p) for p in (tool, demo, make_level))
    shutil.rmtree(folder, ignore_errors=True)
    os.makedirs(folder)
    os.chdir(folder)
    level = "demo.phd"
    shutil.copyfile(demo, level)
    html = "demo.html"
    run_tool(tool, level, "--html", html)
    survey = json.loads(run_tool(tool, level, "1", "--json"))
    gallery = json.loads(run_tool(tool, level, "2", "--json"))
    run_tool(make_level, "heights", "heights.phd")
    run_tool(tool, "heights.phd", "--html", "heights.html")

    # WebGL 2 on the CPU: ANGLE over SwiftShader.
    webgl = ("--use-gl=angle", "--use-angle=swiftshader", "--enable-unsafe-swiftshader")
    driver = browser.start(parts, "1280,720", *webgl)
    view = View(driver, ActionChains)
    try:
        if not view.js("return !!document.createElement('canvas').getContext('webgl2')"):
            browser.missing("this Chromium gives no WebGL 2", "the 3-D check")
        shots = []
        for width, height in ((1280, 720), (1920, 1080)):
            where = f"{width}x{height}"
            driver.set_window_size(width, height)
            inner = view.js("return [innerWidth, innerHeight]")
            driver.set_window_size(2 * width - inner[0], 2 * height - inner[1])
            driver.get("file://" + os.path.abspath(html))
            data = view.js("return window.startsetPage.data")
            room = driver.find_element("css selector", '#plan .room[data-room="0"] rect')
            room.click()
            view.settle(0)
            view.expect(view.js("return document.getElementById('view3d').hidden"), False,
                        f"{where}: the 3-D view shown")
            box = view.canvas().rect
            panel = driver.find_element("id", "info").rect
            view.expect(panel["x"] >= box["x"] + box["width"], True,
                        f"{where}: the panel beside the 3-D view ({panel}, {box})")
            driver.execute_script("document.getElementById('view3d').scrollIntoView()")
            view.settle(view.frames() - 1)
            check_paint(view, survey, data, where)
            check_marks(view, data, where)
            check_not_mirrored(view, where)
            check_choose(view, tool, level, 3, 4, where)
            shot = os.path.abspath(f"view3d-{width}x{height}.png")
            driver.save_screenshot(shot)
            shots.append(shot)

            # Turned by a drag, zoomed by the wheel and +: the same tile under
            # the same point, and another chosen.
            before = view.frames()
            canvas = view.canvas()
            ActionChains(driver).move_to_element(canvas).click_and_hold().move_by_offset(
                90, 30).release().perform()
            view.settle(before)
            before = view.frames()
            ActionChains(driver).scroll_to_element(canvas).scroll_by_amount(0, -200).perform()
            view.settle(before)
            before = view.frames()
            canvas.send_keys("+")
            view.settle(before)
            check_paint(view, survey, data, where + " turned and zoomed")
            check_choose(view, tool, level, 2, 3, where + " turned and zoomed")

            # The paint switched off: the floor's own texture shows there.
            centre = view.js(TILE_CENTRE, 0, 3, 4)
            before = view.frames()
            driver.find_element("id", "view3d-paint").click()
            view.settle(before)
            _, seen = view.pixel_at(centre)
            teal = rgb(data["paints"][int(data["rooms"][0]["p"][3 * survey["cols"] + 4])]["colour"])
            view.expect(seen is not None and not near(seen, teal), True,
                        f"{where}: paint off, the floor drawn {seen}")

            # The paint on again, and the gallery opened by its number: its
            # kill tile, a bad floor in plain view, carries the kill's paint.
            before = view.frames()
            driver.find_element("id", "view3d-paint").click()
            view.settle(before)
            before = view.frames()
            driver.find_element("id", "room-number").send_keys("2", Keys.ENTER)
            view.settle(before)
            driver.execute_script("document.getElementById('view3d').scrollIntoView()")
            view.settle(view.frames() - 1)
            check_paint(view, gallery, data, where, {"bad": (3, 5)}, room=1)

        # Heights past the game's 16 bits: room 7's floor at y -32768, room
        # 8's middle tiles sloping from y 32512 down to y 34558.
        driver.get("file://" + os.path.abspath("heights.html"))
        data = view.js("return window.startsetPage.data")
        for room in (6, 7):
            before = view.frames()
            number = driver.find_element("id", "room-number")
            number.clear()
            number.send_keys(str(room + 1), Keys.ENTER)
            view.settle(before)
            driver.execute_script("document.getElementById('view3d').scrollIntoView()")
            view.settle(view.frames() - 1)
            for zi, xi in ((1, 1), (1, 2)):
                centre = view.js(TILE_CENTRE, room, zi, xi)
                paint = data["paints"][int(data["rooms"][room]["p"][zi * 4 + xi])]["colour"]
                at, seen = view.pixel_at(centre)
                view.expect(seen is not None and near(seen, rgb(paint)), True,
                            f"heights: room {room + 1}, row {zi + 1}, col {xi + 1} at {centre} "
                            f"({at}) painted {paint}, drawn {seen}")

        errors = [entry for entry in driver.get_log("browser") if entry["level"] == "SEVERE"]
        view.expect(errors, [], "browser errors")
        for shot in shots:
            print(f"saved {shot}")
    finally:
        driver.quit()

    # Without WebGL the page says so in one line and the map works as before.
    driver = browser.start(parts, "1280,720", *webgl, "--disable-webgl")
    try:
        driver.get("file://" + os.path.abspath(html))
        driver.find_element("css selector", '#plan .room[data-room="0"] rect').click()
        shown = driver.execute_script("""return [document.getElementById("view3d").hidden,
            document.getElementById("view3d-none").hidden,
            document.getElementById("view3d-none").textContent];""")
        view.expect(shown, [True, False, "No 3-D view: this browser has no WebGL 2. "
                            "The map below works as before."], "without WebGL")
        tile = driver.find_element("css selector", "#map .tile[data-zi='3'][data-xi='4'] > .kind")
        driver.execute_script("arguments[0].scrollIntoView({block: 'center'})", tile)
        tile.click()
        view.expect(driver.find_element("id", "command").get_attribute("value"),
                    expected_command(tool, level, 1, 4, 5), "without WebGL: the map's command")
    finally:
        driver.quit()
    if view.failures:
        print("\n".join(view.failures))
        sys.exit(1)
    print(f"3-D view: {view.checked} checks agree")


if __name__ == "__main__":
    main()
