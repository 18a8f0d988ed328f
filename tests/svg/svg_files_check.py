#!/usr/bin/env python3
"""Checks the pictures of startset-rooms as files.

    svg_files_check.py ROOMS_BINARY MAKE_LEVEL GOLDEN_FOLDER WORK_FOLDER [--update]

On levels made by the level builder it draws the plan of each level and the
map of every room (up to 40 a level) and has xmllint check that every
picture is well-formed XML. The demo level's plan and the maps of its rooms
must also equal the golden pictures byte for byte; --update writes them anew.
Then the option's own cases: a check that also draws, a file that cannot be
written, a missing file name.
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


def option_cases(tool, level, golden, work):
    failures = []
    usage = subprocess.run([tool], capture_output=True).stdout
    # Under --json the usage is a JSON error object with the same lines.
    usage_json = (json.dumps({"formatVersion": {"major": 1, "minor": 2},
                              "error": {"code": "usage", "text": usage.decode().replace("\r\n", "\n")
                                        .rstrip("\n")}}, ensure_ascii=False) + "\n").encode()
    picture = os.path.join(work, "check picture é.svg")
    level_before = read(level)
    cases = [
        # arguments, status, standard output (None: not compared), picture written
        ([level, "2", "4", "6", "--svg", picture], 3, None, "demo-room-2.svg"),
        ([level, "2", "4", "6", "--svg", "-"], 3, read(os.path.join(golden, "demo-room-2.svg")),
         None),
        ([level, "2", "--svg", os.path.join(work, "no such folder", "x.svg")], 1,
         b"The picture could not be written to "
         + os.path.join(work, "no such folder", "x.svg").encode() + b".\r\n", None),
        ([level, "2", "--svg"], 2, usage, None),
        ([level, "2", "--json", "--svg", "-"], 2, usage_json, None),
        ([level, "--at", "0", "0", "--svg", "-"], 0, read(os.path.join(golden, "demo-plan.svg")),
         None),
    ]
    for arguments, status, out, written in cases:
        if os.path.exists(picture):
            os.remove(picture)
        result = subprocess.run([tool, *arguments], capture_output=True, timeout=60)
        what = " ".join(arguments[1:])
        if result.returncode != status:
            failures.append(f"{what}: status {result.returncode}, expected {status}")
        if out is not None and result.stdout != out:
            failures.append(f"{what}: standard output differs:\n{result.stdout[:300]!r}")
        if written is not None and (not os.path.exists(picture)
                                    or read(picture) != read(os.path.join(golden, written))):
            failures.append(f"{what}: the picture is not the golden {written}")
    if read(level) != level_before:
        failures.append("the level changed")
    return failures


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
    failures += option_cases(tool, os.path.join(work, "demo.phd"), golden, work)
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
