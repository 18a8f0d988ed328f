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
ready within 2 s of the navigation. A screenshot of the demo's page with a
room open and a tile chosen is saved as FOLDER/page.png.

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
SKIPPED = 77
MAX_PAGE_BYTES = 5_000_000
MAX_READY_MS = 2000


def missing_browser(why):
    if os.environ.get("CI") == "true":
        sys.exit(f"{why}, and CI needs the page check to run")
    print(f"{why}: the page check is skipped "
          "(apt-get install chromium chromium-driver python3-selenium)")
    sys.exit(SKIPPED)


def find_program(*names):
    for name in names:
        if name and shutil.which(name):
            return shutil.which(name)
    return None


def run_tool(*arguments, statuses=(0,)):
    result = subprocess.run(arguments, capture_output=True, timeout=120)
    if result.returncode not in statuses:
        sys.exit(f"{' '.join(arguments)} ended with status {result.returncode}:\n"
                 f"{result.stdout.decode(errors='replace')}{result.stderr.decode(errors='replace')}")
    return result.stdout.decode()


def cmd_word(word):
    """How cmd.exe takes a name as it is: bare when plain, else in double quotes."""
    if re.fullmatch(r"[A-Za-z0-9_./\\:-]+", word):
        return word
    assert not set('"%!') & set(word), word
    return f'"{word}"'


class Page:
    """The page in the browser, read the way a user sees it."""

    def __init__(self, driver, By, ActionChains, Keys, Select):
        self.driver, self.By, self.ActionChains, self.Keys, self.Select = (
            driver, By, ActionChains, Keys, Select)
        self.failures = []
        self.checked = 0

    def expect(self, seen, expected, what):
        self.checked += 1
        if seen != expected:
            self.failures.append(f"{what}: the page shows {seen!r}, expected {expected!r}")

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
        opens on a later click."""
        element = self.room(index)
        for _ in range(4):
            if "open" in element.get_attribute("class").split():
                return
            self.ActionChains(self.driver).move_to_element(element).click().perform()
        if "open" in element.get_attribute("class").split():
            return
        self.failures.append(f"room {index + 1} does not open by clicking its centre")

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
    return seen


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
    page.expect(page.active().get_attribute("class") != "tile", True, "Tab leaves the map")
    page.ActionChains(page.driver).key_down(keys.SHIFT).send_keys(keys.TAB).key_up(keys.SHIFT).perform()
    page.expect(page.active().get_attribute("class"), "tile", "Shift+Tab comes back to the map")
    for key in (keys.ARROW_UP, keys.ARROW_UP, keys.ARROW_RIGHT, keys.ARROW_RIGHT,
                keys.ARROW_RIGHT):
        page.ActionChains(page.driver).send_keys(key).perform()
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


def check_clean(page, what):
    page.expect(page.errors(), [], what + ": browser errors")
    page.expect(page.requests(), [], what + ": requests")


def main():
    if len(sys.argv) != 5:
        sys.exit(__doc__)
    tool, make_level, demo, folder = sys.argv[1:]
    chromium = find_program(os.environ.get("CHROMIUM"), "chromium", "chromium-browser")
    driver_path = find_program(os.environ.get("CHROMEDRIVER"), "chromedriver",
                               "/usr/lib/chromium/chromedriver")
    if chromium is None:
        missing_browser("no chromium found")
    if driver_path is None:
        missing_browser("no chromedriver found")
    try:
        from selenium import webdriver
        from selenium.webdriver.chrome.options import Options
        from selenium.webdriver.chrome.service import Service
        from selenium.webdriver.common.action_chains import ActionChains
        from selenium.webdriver.common.by import By
        from selenium.webdriver.common.keys import Keys
        from selenium.webdriver.support.ui import Select
    except ImportError:
        # Debian's python3-selenium belongs to the system's python3, which
        # another python3 earlier on the PATH does not see.
        system = "/usr/bin/python3"
        if os.path.exists(system) and os.path.realpath(sys.executable) != os.path.realpath(system):
            os.execv(system, [system] + sys.argv)
        missing_browser("no python3 selenium found")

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

    options = Options()
    options.binary_location = chromium
    for argument in ("--headless=new", "--no-sandbox", "--disable-gpu", "--no-first-run",
                     "--disable-background-networking", "--disable-component-update",
                     "--disable-sync", "--window-size=1600,1200", "--force-device-scale-factor=1"):
        options.add_argument(argument)
    options.set_capability("goog:loggingPrefs", {"browser": "ALL"})
    driver = webdriver.Chrome(service=Service(driver_path), options=options)
    page = Page(driver, By, ActionChains, Keys, Select)
    try:
        # No network at all: the page must need none.
        driver.set_network_conditions(offline=True, latency=0, download_throughput=0,
                                      upload_throughput=0)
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

        want = {"wall", "floor", "door", "pit", "floor (kill)", "floor (trigger)",
                "floor (damaged)", "good", "caution", "bad"}
        page.expect(want - kinds_seen, set(), "kinds and verdicts met")

        # The picture for the closing note: the demo with room 2 open and a tile chosen.
        page.open(demo_level[:-4] + ".html")
        page.open_room(1)
        page.tile(2, 3).click()
        driver.save_screenshot(os.path.abspath("page.png"))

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
        check_clean(page, html)
    finally:
        driver.quit()
    for failure in page.failures:
        print(failure)
    print(f"{page.checked - len(page.failures)} of {page.checked} checks as expected; "
          f"screenshot {os.path.abspath('page.png')}")
    return 1 if page.failures else 0


if __name__ == "__main__":
    sys.exit(main())
