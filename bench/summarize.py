"""Prints the medians and ratios of one level's hyperfine export.

usage: summarize.py <level> <hyperfine.json> <file-bytes>
                    <startset-peak-KiB> <c++-copy-peak-KiB> <c-copy-peak-KiB>

The export holds one benchmark per command and round, each of a single run,
so every entry's user and system times are those of one run. Within a round
the commands stand in the order run.sh gives them: startset, the C++ durable
copy, the C durable copy, cp. Round 0 is the warm-up and is left out.

The targets hold startset against the C durable copy, the least any program
can do; the C copy's own times show how fast the machine was in this run.
"""
import json
import statistics
import sys

COMMANDS = ("startset", "c++ copy", "c copy", "cp")

# Ratios startset / C durable copy that a run should stay within, by level.
WALL_LIMIT = {"typical": 1.1, "small": 1.2, "largest": 1.2}
CPU_LIMIT = {"typical": 1.5}
# Peak memory a run may take: the level record (sizeof(Level)), the level
# file and 2 MiB for the program itself.
RECORD_BYTES = 10_689_504
PEAK_ALLOWANCE_BYTES = RECORD_BYTES + 2 * 1024 * 1024


def main():
    level, export, size = sys.argv[1:4]
    size = int(size)
    peak_kib = dict(zip(COMMANDS, (int(value) for value in sys.argv[4:7])))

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
    print(f"{level}: {size / 1e6:.2f} MB, {runs} interleaved runs of each")
    print(f"  {'':10} {'wall ms':>9} {'cpu ms':>9} {'peak MiB':>9}")
    for name in COMMANDS:
        peak = f"{peak_kib[name] / 1024:9.1f}" if name in peak_kib else f"{'':9}"
        print(f"  {name:10} {median_wall[name] * 1e3:9.2f} {median_cpu[name] * 1e3:9.2f} {peak}")

    def verdict(ratio, limit):
        if limit is None:
            return ""
        return f"  (target <= {limit}: {'met' if ratio <= limit else 'MISSED'})"

    for copy in ("c copy", "c++ copy"):
        wall_ratio = median_wall["startset"] / median_wall[copy]
        cpu_ratio = median_cpu["startset"] / median_cpu[copy]
        # Runs of one round follow each other closely, so the median of the
        # rounds' own ratios is less disturbed by a machine whose speed drifts.
        paired = statistics.median(s / c for s, c in zip(wall["startset"], wall[copy]))
        floor = copy == "c copy"
        print(f"  startset / {copy:8}  wall {wall_ratio:.2f}"
              f"{verdict(wall_ratio, WALL_LIMIT.get(level) if floor else None)}")
        print(f"  {'':20} cpu  {cpu_ratio:.2f}"
              f"{verdict(cpu_ratio, CPU_LIMIT.get(level) if floor else None)}")
        print(f"  {'':20} wall, median of the rounds' own ratios {paired:.2f}")

    limit_kib = (PEAK_ALLOWANCE_BYTES + size) / 1024
    met = "met" if peak_kib["startset"] <= limit_kib else "MISSED"
    print(f"  startset peak memory {peak_kib['startset'] / 1024:.1f} MiB"
          f"  (target <= record + file + 2 MiB = {limit_kib / 1024:.1f} MiB: {met})")
    spread = statistics.quantiles(wall["c copy"], n=4)
    print(f"  machine speed: c copy {median_wall['c copy'] * 1e3:.2f} ms wall"
          f" (middle half {spread[0] * 1e3:.2f} to {spread[2] * 1e3:.2f}),"
          f" {median_cpu['c copy'] * 1e3:.2f} ms cpu")


main()
