#!/usr/bin/env python3
"""Drives the page of `startset-rooms --pack FOLDER --html FILE` in headless Chromium as a user does.

    pack_page_in_browser.py ROOMS_BINARY STARTSET_BINARY MAKE_LEVEL FOLDER

Makes a pack folder with the level builder (the demo; the demo with Lara
moved by startset onto a kill tile; a TUB level; a level cut short; a name
with a space), writes the pack's page and opens it from disk (file://).
Compares each row with `ROOMS_BINARY --pack ... --json`; sorts by clicking
the column buttons (name, verdict, good and caution tiles) and by keyboard
(Tab to a button, Enter); filters with the text box; copies a console line;
opens a level's page by keyboard and checks that it is that level's page,
and that the tiles clicked there are named in every notation as the check's
JSON names them;
reads the browser's log for errors and its resource list for requests.

Exit status 0 when all agree, 1 on any difference, 77 when Chromium, its
driver or Selenium is missing and the run is not in CI (CI=true makes that a
failure).
"""

import json
import os
import shutil
import subprocess
import sys
import time

sys.dont_write_bytecode = True
import browser  # after the line above: it leaves no compiled copy

VERDICT_RANK = {"good": 0, "caution": 1, "bad": 2, "unreadable": 3}


def run(*arguments, statuses=(0,)):
    result = subprocess.run(arguments, capture_output=True, timeout=120)
    if result.returncode not in statuses:
        sys.exit(f"{' '.join(arguments)} ended with status {result.returncode}:\n"
                 f"{result.stdout.decode(errors='replace')}{result.stderr.decode(errors='replace')}")
    return result.stdout.decode()


def wait_ready(driver, what):
    for _ in range(200):
        if driver.execute_script("return document.body && document.body.dataset.ready"):
            return
        time.sleep(0.05)
    sys.exit(f"{what}: the page never became ready")


def rows(driver):
    """The rows a user sees, top to bottom: name, verdict, good, caution, console."""
    return driver.execute_script("""
        return Array.from(document.querySelectorAll("#rows tr"))
          .filter(row => !row.hidden)
          .map(row => {
            const cells = row.querySelectorAll("td");
            const code = cells[6].querySelector("code");
            return [cells[0].textContent, cells[1].textContent, cells[3].textContent,
                    cells[4].textContent, code ? code.textContent : null];
          });""")


def sort_state(driver):
    return driver.execute_script("""
        return Array.from(document.querySelectorAll("th[aria-sort] button"),
                          b => [b.dataset.key, b.parentElement.getAttribute("aria-sort")]);""")


def press_tab_until(driver, ActionChains, Keys, test, what):
    for _ in range(60):
        if driver.execute_script("return (" + test + ")(document.activeElement)"):
            return
        ActionChains(driver).send_keys(Keys.TAB).perform()
    sys.exit(f"Tab never reached {what}")


def main():
    if len(sys.argv) != 5:
        sys.exit(__doc__)
    tool, startset, make_level, folder = sys.argv[1:]
    parts = browser.selenium("the pack page check")
    ActionChains, By, Keys = parts.ActionChains, parts.By, parts.Keys

    shutil.rmtree(folder, ignore_errors=True)
    pack = os.path.join(folder, "my pack")
    os.makedirs(pack)
    os.chdir(folder)
    run(make_level, "demo", "my pack/a demo.phd")
    run(make_level, "demo", "my pack/b Burns.phd")
    run(startset, "my pack/b Burns.phd", "2", "4", "6")  # the gallery's kill tile
    run(make_level, "demo", "my pack/c.tub", "--tub")
    run(make_level, "demo", "whole.phd")
    with open("whole.phd", "rb") as whole, open("my pack/d cut short.phd", "wb") as cut:
        data = whole.read()
        cut.write(data[: len(data) // 2])
    run(make_level, "kinds", "my pack/e kinds.phd")

    report = json.loads(run(tool, "--pack", "my pack", "--json", statuses=(1,)))
    html = "pack page.html"
    run(tool, "--pack", "my pack", "--html", html, statuses=(1,))
    expected = [[level["name"], level["verdict"],
                 "" if level["goodTiles"] is None else str(level["goodTiles"]),
                 "" if level["cautionTiles"] is None else str(level["cautionTiles"]),
                 level["notations"]["console"] if level["notations"] else None]
                for level in report["levels"]]

    driver = browser.start(parts, "1400,1000", "--disable-gpu")
    check = browser.Checks()
    try:
        url = "file://" + os.path.abspath(html)
        driver.get(url)
        wait_ready(driver, html)
        check.expect(rows(driver), expected, "rows in the order of the report")
        totals = report["summary"]
        check.expect(driver.find_element(By.ID, "summary").text,
                     f"{totals['levels']} levels: {totals['good']} good, {totals['caution']} caution, "
                     f"{totals['bad']} bad, {totals['unreadable']} cannot be read.", "summary")

        def by(key, descending=False):
            """The rows in order, ties by name; a level with no counts below every count."""
            if key == "name":
                rank = lambda r: (r[0],)
            elif key == "verdict":
                rank = lambda r: (VERDICT_RANK[r[1]], r[0])
            else:
                index = 2 if key == "good" else 3
                rank = lambda r: (int(r[index]) if r[index] else -1, r[0])
            order = sorted(expected, key=rank)
            return list(reversed(order)) if descending else order

        # Sorting by clicking the buttons in the heading, one click each: a
        # first click sorts names and verdicts from the top, counts from the
        # most; the next click on the same button turns the order round.
        for key, descending in (("verdict", False), ("verdict", True), ("good", True),
                                ("caution", True), ("caution", False), ("name", False),
                                ("name", True)):
            driver.find_element(By.CSS_SELECTOR, f'th button[data-key="{key}"]').click()
            order = "descending" if descending else "ascending"
            check.expect(rows(driver), by(key, descending), f"sorted by {key}, {order}")
            check.expect(sort_state(driver), [[key, order]], f"aria-sort after sorting by {key}")

        # The filter: name or verdict, in any case.
        box = driver.find_element(By.ID, "filter")
        for text, names in (("bURNS", ["my pack/b Burns.phd"]),
                            ("bad", ["my pack/b Burns.phd"]),
                            ("unreadable", ["my pack/d cut short.phd"]),
                            (".tub", ["my pack/c.tub"])):
            box.clear()
            box.send_keys(text)
            check.expect([r[0] for r in rows(driver)], names, f"filtered by {text!r}")
        box.clear()
        box.send_keys("x")
        box.send_keys(Keys.BACKSPACE)
        check.expect(len(rows(driver)), len(expected), "every row back after clearing the filter")
        check.expect(driver.find_element(By.ID, "shown").text, "5 of 5 levels shown.", "rows shown")

        # The keyboard: Tab to the verdict button, Enter sorts; Tab on to the
        # first level's link, Enter opens its page.
        driver.get(url)
        wait_ready(driver, html)
        press_tab_until(driver, ActionChains, Keys,
                        'e => e.dataset && e.dataset.key === "verdict"', "the verdict button")
        ActionChains(driver).send_keys(Keys.ENTER).perform()
        check.expect(rows(driver), by("verdict"), "sorted by verdict with Enter")
        ActionChains(driver).send_keys(Keys.SPACE).perform()
        check.expect(rows(driver), by("verdict", True), "sorted by verdict again with Space")
        check.expect([r[0] for r in rows(driver)][0], "my pack/d cut short.phd", "first row")
        press_tab_until(driver, ActionChains, Keys, 'e => e.tagName === "A"', "a level's link")
        first = driver.execute_script("return document.activeElement.textContent")
        check.expect(first, "my pack/b Burns.phd", "the first link: the first readable level")
        ActionChains(driver).send_keys(Keys.ENTER).perform()
        wait_ready(driver, "the level's page")
        check.expect(driver.execute_script(
            "return JSON.parse(document.getElementById('page-data').textContent).level"),
            "my pack/b Burns.phd", "the level's page opened")
        check.expect(driver.find_element(By.ID, "level-name").text, "my pack/b Burns.phd",
                     "the level's page's heading")
        direct = run(tool, "my pack/b Burns.phd", "--html", "direct.html")
        del direct
        with open("direct.html", "rb") as page:
            direct_page = page.read()
        level_file = driver.execute_script("return location.pathname")
        with open(os.path.join(folder, "pack page.html.levels", os.path.basename(level_file)),
                  "rb") as page:
            check.expect(page.read() == direct_page, True,
                         "the level's page is the page --html writes for it")

        # On the level's page, the tile a user clicks is named in every
        # notation, as the check's JSON names it, each with a copy button: a
        # floor, a pit that lands in the cellar below, and a wall.
        # Rooms lie over each other on the plan: each is opened by keyboard
        # (focused as Tab would, then Enter), its tile chosen by a click.
        for room, zi, xi in ((1, 3, 5), (1, 1, 6), (0, 2, 2), (1, 0, 0)):
            plan_room = driver.find_element(By.CSS_SELECTOR, f'#plan .room[data-room="{room}"]')
            driver.execute_script("arguments[0].focus()", plan_room)
            ActionChains(driver).send_keys(Keys.ENTER).perform()
            tile = driver.find_element(By.CSS_SELECTOR,
                                       f'#map .tile[data-zi="{zi}"][data-xi="{xi}"]')
            tile.click()
            seen = driver.execute_script("""
                return Array.from(document.querySelectorAll("#info-notations .notation code"),
                                  code => code.textContent);""")
            check_json = json.loads(run(tool, "my pack/b Burns.phd", str(room + 1), str(zi + 1),
                                        str(xi + 1), "--json", statuses=(0, 3)))
            n = check_json["notations"]
            want = [] if n is None else [
                n["console"],
                '{"X":%d,"Y":%d,"Z":%d,"Room":%d}' % (n["x"], n["y"], n["z"], n["index"]),
                f"x {n['x']}, y {n['y']}, z {n['z']}, room {n['room']} (index {n['index']})"]
            check.expect(seen, want, f"notations of room {room + 1}, row {zi + 1}, col {xi + 1}")
            if n is not None:
                check.expect(json.loads(seen[1]), n["location"], "the location entry as JSON")
                copy = driver.find_element(By.CSS_SELECTOR, "#info-notations button")
                copy.click()
                for _ in range(40):
                    if copy.text == "Copied":
                        break
                    time.sleep(0.05)
                check.expect(copy.text, "Copied", "the level page's copy button")

        # Where a tile has no notations, the panel says why, as the check's
        # JSON does: no floor (a wall), or a tile at the edge of the console's
        # 32 bits (the middle of room 7 of make_level's reach level).
        why_none = {"noFloor": "none: the game finds no floor for her",
                    "outOfReach": "none: the console reaches no point of her tile, "
                                  "at the edge of 32 bits"}
        run(make_level, "reach", "reach.phd")
        run(tool, "reach.phd", "--html", "reach.html")
        driver.get("file://" + os.path.abspath("reach.html"))
        wait_ready(driver, "reach.html")
        for room, zi, xi, reason in ((7, 1, 1, "outOfReach"), (7, 0, 0, "noFloor"),
                                     (1, 2, 2, None)):
            number = driver.find_element(By.ID, "room-number")
            number.clear()
            number.send_keys(str(room), Keys.ENTER)
            driver.find_element(By.CSS_SELECTOR,
                                f'#map .tile[data-zi="{zi}"][data-xi="{xi}"]').click()
            seen = driver.execute_script("""
                const field = document.getElementById("info-notations");
                const code = field.querySelector(".notation code");
                return code ? code.textContent : field.textContent;""")
            check_json = json.loads(run(tool, "reach.phd", str(room), str(zi + 1), str(xi + 1),
                                        "--json", statuses=(0, 3)))
            where = f"reach level: room {room}, row {zi + 1}, col {xi + 1}"
            check.expect(check_json["noNotations"], reason, where + ": the JSON's noNotations")
            want = check_json["notations"]["console"] if reason is None else why_none[reason]
            check.expect(seen, want, where + ": notations")

        # A copy button copies its notation.
        driver.get(url)
        wait_ready(driver, html)
        button = driver.find_element(By.CSS_SELECTOR, "#rows tr:first-child td:last-child button")
        button.click()
        for _ in range(40):
            if button.text == "Copied":
                break
            time.sleep(0.05)
        check.expect(button.text, "Copied", "the copy button says it copied")

        logs = [entry for entry in driver.get_log("browser") if entry["level"] == "SEVERE"]
        check.expect(logs, [], "errors in the browser's log")
        requests = driver.execute_script(
            "return performance.getEntriesByType('resource').map(e => e.name)")
        check.expect(requests, [], "requests the page made")
    finally:
        driver.quit()

    for failure in check.failures:
        print(failure)
    print(f"{check.checked} checks, {len(check.failures)} failed")
    sys.exit(1 if check.failures else 0)


if __name__ == "__main__":
    main()
