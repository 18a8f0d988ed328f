"""Headless Chromium driven by Selenium, set up the same way for every page check.

    import browser
    parts = browser.selenium("the page check")
    driver = browser.start(parts, "1600,1200", "--disable-gpu")
    check = browser.Checks()  # check.expect(seen, expected, what), check.failures

Finds Chromium and its driver (CHROMIUM and CHROMEDRIVER first), imports
Selenium (running the script again with the system's python3, whose package
it is, when another python3 lacks it), and starts the browser offline with
its log kept. A check that cannot run skips (status 77), except in CI
(CI=true), where it fails.

Import it after setting sys.dont_write_bytecode, so that it leaves no
compiled copy beside the sources.
"""

import os
import shutil
import sys
from types import SimpleNamespace

SKIPPED = 77


class Checks:
    """A check's findings: how many comparisons it made, and those that failed."""

    def __init__(self):
        self.failures = []
        self.checked = 0

    def expect(self, seen, expected, what):
        self.checked += 1
        if seen != expected:
            self.failures.append(f"{what}: the page shows {seen!r}, expected {expected!r}")


def missing(why, check):
    """Ends the run: a failure in CI, else a skip."""
    if os.environ.get("CI") == "true":
        sys.exit(f"{why}, and CI needs {check} to run")
    print(f"{why}: {check} is skipped "
          "(apt-get install chromium chromium-driver python3-selenium)")
    sys.exit(SKIPPED)


def find_program(*names):
    for name in names:
        if name and shutil.which(name):
            return shutil.which(name)
    return None


def selenium(check):
    """Chromium, its driver and the parts of Selenium the checks use."""
    chromium = find_program(os.environ.get("CHROMIUM"), "chromium", "chromium-browser")
    driver_path = find_program(os.environ.get("CHROMEDRIVER"), "chromedriver",
                               "/usr/lib/chromium/chromedriver")
    if chromium is None:
        missing("no chromium found", check)
    if driver_path is None:
        missing("no chromedriver found", check)
    try:
        from selenium import webdriver
        from selenium.webdriver.chrome.options import Options
        from selenium.webdriver.chrome.service import Service
        from selenium.webdriver.common.action_chains import ActionChains
        from selenium.webdriver.common.actions.action_builder import ActionBuilder
        from selenium.webdriver.common.by import By
        from selenium.webdriver.common.keys import Keys
        from selenium.webdriver.support.ui import Select
    except ImportError:
        # Debian's python3-selenium belongs to the system's python3, which
        # another python3 earlier on the PATH does not see.
        system = "/usr/bin/python3"
        if os.path.exists(system) and os.path.realpath(sys.executable) != os.path.realpath(system):
            os.execv(system, [system] + sys.argv)
        missing("no python3 selenium found", check)
    return SimpleNamespace(chromium=chromium, driver_path=driver_path, webdriver=webdriver,
                           Options=Options, Service=Service, ActionChains=ActionChains,
                           ActionBuilder=ActionBuilder, By=By, Keys=Keys, Select=Select)


def start(parts, window, *arguments):
    """Headless Chromium in a window of `window` ("width,height") CSS pixels
    at a scale of 1, with `arguments` added, its log kept, and no network."""
    options = parts.Options()
    options.binary_location = parts.chromium
    for argument in ("--headless=new", "--no-sandbox", "--no-first-run",
                     "--disable-background-networking", "--disable-component-update",
                     "--disable-sync", f"--window-size={window}",
                     "--force-device-scale-factor=1") + arguments:
        options.add_argument(argument)
    options.set_capability("goog:loggingPrefs", {"browser": "ALL"})
    driver = parts.webdriver.Chrome(service=parts.Service(parts.driver_path), options=options)
    try:
        # No network at all: a page must need none.
        driver.set_network_conditions(offline=True, latency=0, download_throughput=0,
                                      upload_throughput=0)
    except BaseException:
        driver.quit()
        raise
    return driver
