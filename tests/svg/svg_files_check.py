#!/usr/bin/env python3
"""Checks the pictures of startset-rooms as files.

    svg_files_check.py ROOMS_BINARY MAKE_LEVEL GOLDEN_FOLDER WORK_FOLDER [--update]

On levels made by the level builder it draws the plan of each level and the
map of every room (up to 40 a level) and has xmllint check that every
picture is well-formed XML. The demo level's plan and the maps of its rooms
must also equal the golden pictures byte for byte; --update writes them anew.
"""

import json
import os
import subprocess
import sys

LEVELS = ("demo", "small", "typical")
MAX_ROOMS = 40


def run(*arguments):
    result = subprocess.run(arguments, capture_output=True, timeout=120)
    if result.returncode != 0:
        sys.exit(f"{' '.join(arguments)} ended with status {result.returncode}:\n"
                 f"{result.stdout.decode(errors='replace')}{result.stderr.decode(errors='replace')}")
    return result.stdout


def read(path):
    with open(path, "rb") as file:
        return file.read()


def main():
    if len(sys.argv) not in (5, 6):
        sys.exit(__doc__)
    tool, make_level, golden, work = sys.argv[1:5]
    update = sys.argv[5:] == ["--update"]
    os.makedirs(work, exist_ok=True)
    failures = []
    pictures = []
    for kind in LEVELS:
        level = os.path.join(work, f"{kind}.phd")
        run(make_level, kind, level)
        rooms = len(json.loads(run(tool, level, "--json"))["rooms"])
        for room in [None] + list(range(1, min(rooms, MAX_ROOMS) + 1)):
            name = f"{kind}-plan.svg" if room is None else f"{kind}-room-{room}.svg"
            picture = os.path.join(work, name)
            arguments = [tool, level] + ([] if room is None else [str(room)])
            run(*arguments, "--svg", picture)
            # The same picture on standard output.
            if run(*arguments, "--svg", "-") != read(picture):
                failures.append(f"{name}: --svg - differs from --svg FILE")
            pictures.append(picture)
            if kind != "demo":
                continue
            expected = os.path.join(golden, name)
            if update:
                with open(expected, "wb") as file:
                    file.write(read(picture))
            elif not os.path.exists(expected):
                failures.append(f"{name}: no golden picture {expected} (run with --update)")
            elif read(expected) != read(picture):
                failures.append(f"{name}: differs from {expected}")
    lint = subprocess.run(["xmllint", "--noout", *pictures], capture_output=True)
    if lint.returncode != 0:
        failures.append("xmllint:\n" + lint.stderr.decode(errors="replace")[-4000:])
    for failure in failures:
        print(failure)
    print(f"{len(pictures)} pictures well-formed and demo pictures as golden"
          if not failures else f"{len(failures)} failures")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
