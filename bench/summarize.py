"""Prints the medians and ratios of one level's hyperfine export.

usage: summarize.py <level> <hyperfine.json> <file-bytes> <startset-peak-KiB> <baseline-peak-KiB>

The export holds one benchmark per command and round, each of a single run,
so every entry's user and system times are those of one run. Within a round
the commands stand in the order run.sh gives them: startset, baseline, cp.
Round 0 is the warm-up and is left out.
"""
import json
import statistics
import sys

COMMANDS = ("startset", "baseline", "cp")

# Ratios startset / baseline that a run should stay within, by level.
WALL_LIMIT = {"typical": 1.1, "small": 1.2, "largest": 1.2}
CPU_LIMIT = {"typical": 1.5}
PEAK_ALLOWANCE_MIB = {"typical": 12}


def main():
    level, export, size, startset_peak, baseline_peak = sys.argv[1:6]
    size = int(size)
    startset_peak = int(startset_peak)
    baseline_peak = int(baseline_peak)

    wall, cpu = {}, {}
    for index, result in enumerate(json.load(open(export))["results"]):
        if result["parameters"]["round"] == "0":
            continue
        name = COMMANDS[index % len(COMMANDS)]
        wall.setdefault(name, []).extend(result["times"])
        cpu.setdefault(name, []).append(result["user"] + result["system"])
    median_wall = {name: statistics.median(times) for name, times in wall.items()}
    median_cpu = {name: statistics.median(times) for name, times in cpu.items()}

    runs = len(wall["startset"])
    print(f"{level}: {size / 1e6:.2f} MB, {runs} runs of each")
    print(f"  {'':10} {'wall ms':>9} {'cpu ms':>9}")
    for name in COMMANDS:
        print(f"  {name:10} {median_wall[name] * 1e3:9.2f} {median_cpu[name] * 1e3:9.2f}")

    def ratio_line(what, ratio, limit):
        verdict = "" if limit is None else f"  (target <= {limit}: {'met' if ratio <= limit else 'MISSED'})"
        print(f"  startset / baseline, {what}: {ratio:.2f}{verdict}")

    ratio_line("wall", median_wall["startset"] / median_wall["baseline"], WALL_LIMIT.get(level))
    ratio_line("cpu ", median_cpu["startset"] / median_cpu["baseline"], CPU_LIMIT.get(level))
    # Runs of one round follow each other closely, so their ratio is less
    # disturbed by a disk or a machine whose speed drifts during the runs.
    paired = statistics.median(s / b for s, b in zip(wall["startset"], wall["baseline"]))
    print(f"  startset / baseline, wall, median of the {runs} rounds' own ratios: {paired:.2f}")

    line = (f"  peak memory: startset {startset_peak / 1024:.1f} MiB,"
            f" baseline {baseline_peak / 1024:.1f} MiB")
    allowance = PEAK_ALLOWANCE_MIB.get(level)
    if allowance is not None:
        limit_kib = size / 1024 + allowance * 1024
        verdict = "met" if startset_peak <= limit_kib else "MISSED"
        line += f"  (target <= file + {allowance} MiB = {limit_kib / 1024:.1f} MiB: {verdict})"
    print(line)


main()
