#!/usr/bin/env python3
"""The page's size and its time to the first 3-D frame in headless Chromium
(WebGL 2 on its software renderer), for pages of startset-rooms --html.

    page3d.py ROUNDS NAME=PAGE...

Each round opens every page once, in turn (interleaved), from disk; as soon
as the page is ready it opens Lara's room (else room 1) as a click on the
plan does, and reads when the first 3-D frame was drawn. Round 0 warms up
and is not counted. Prints the page's size and the medians, in ms from the
navigation: the page ready and the first 3-D frame.
"""

import os
import statistics
import sys
import time

from selenium import webdriver
from selenium.webdriver.chrome.options import Options
from selenium.webdriver.chrome.service import Service

OPEN_ROOM = """
const data = window.startsetPage.data;
const room = data.lara === null ? 0 : data.lara.room;
const element = document.querySelector('#plan .room[data-room="' + room + '"] rect');
element.scrollIntoView({block: "center", inline: "center"});
const box = element.getBoundingClientRect();
element.dispatchEvent(new MouseEvent("click", {bubbles: true,
    clientX: box.left + box.width / 2, clientY: box.top + box.height / 2}));
"""


def wait_for(driver, script):
    for _ in range(1000):
        value = driver.execute_script(script)
        if value:
            return float(value)
        time.sleep(0.005)
    sys.exit("the page never got there: " + script)


def main():
    rounds = int(sys.argv[1])
    pages = [argument.split("=", 1) for argument in sys.argv[2:]]
    options = Options()
    options.binary_location = os.environ.get("CHROMIUM", "/usr/bin/chromium")
    for argument in ("--headless=new", "--no-sandbox", "--use-gl=angle", "--use-angle=swiftshader",
                     "--enable-unsafe-swiftshader", "--window-size=1280,720"):
        options.add_argument(argument)
    driver = webdriver.Chrome(service=Service(os.environ.get("CHROMEDRIVER", "/usr/bin/chromedriver")),
                              options=options)
    times = {name: ([], []) for name, _ in pages}
    try:
        for round_number in range(rounds + 1):
            for name, page in pages:
                driver.get("file://" + os.path.abspath(page))
                ready = wait_for(driver, "return document.body && document.body.dataset.ready")
                driver.execute_script(OPEN_ROOM)
                frame = wait_for(driver, "return document.body.dataset.view3dReady")
                if round_number > 0:
                    times[name][0].append(ready)
                    times[name][1].append(frame)
    finally:
        driver.quit()
    for name, page in pages:
        ready, frame = (statistics.median(values) for values in times[name])
        size = os.path.getsize(page)
        print(f"  {name:10} page {size / 1e6:5.2f} MB (target <= 5 MB: {'pass' if size <= 5e6 else 'FAIL'})"
              f"  ready {ready:7.1f} ms  first 3-D frame {frame:7.1f} ms"
              f"  (target <= 2000 ms: {'pass' if frame <= 2000 else 'FAIL'})")


if __name__ == "__main__":
    main()
