"""Prints the medians and ratios of one level's hyperfine export.

usage: summarize.py [--no-targets] <level> <hyperfine.json> <file-bytes> NAME=PEAK...

The export holds one benchmark per command and round, each of a single run,
so every entry's user and system times are those of one run. Within a round
the commands stand in the order of the NAME=PEAK arguments, which name each
command and give its peak resident memory in KiB ("-" when not measured).
Every command named "... copy" is compared with the nearest command before
it that is not a copy: startset, or startset built for another system. Round 0
is the warm-up and is left out.

The targets hold startset against a C durable copy (a copy named "c copy",
or "... c copy" for one run another way, such as under Wine), the least any
program can do; the C copy's own times show how fast the machine was.
"""
import json
import statistics
import sys

# Ratios startset / C durable copy that a run should stay within, by level.
WALL_LIMIT = {"typical": 1.1, "small": 1.2, "largest": 1.2}
CPU_LIMIT = {"typical": 1.5}
FLOOR = "c copy"


def is_floor(name):
    return name == FLOOR or name.endswith(" " + FLOOR)

# Peak memory a run may take: the level record (sizeof(Level)), the level
# file and 2 MiB for the program itself.
RECORD_BYTES = 10_689_504
PEAK_ALLOWANCE_BYTES = RECORD_BYTES + 2 * 1024 * 1024


def main():
    arguments = sys.argv[1:]
    targets = arguments[0] != "--no-targets"
    if not targets:
        arguments = arguments[1:]
    level, export, size = arguments[:3]
    size = int(size)
    commands, peak_kib = [], {}
    for argument in arguments[3:]:
        name, peak = argument.rsplit("=", 1)
        commands.append(name)
        if peak != "-":
            peak_kib[name] = int(peak)
    tool = commands[0]
    # The program each copy is held against: the last one before it.
    compared = {}
    for name in commands:
        if name.endswith(" copy"):
            compared[name] = program
        else:
            program = name

    wall, cpu = {}, {}
    for index, result in enumerate(json.load(open(export))["results"]):
        if result["parameters"]["round"] == "0":
            continue
        name = commands[index % len(commands)]
        wall.setdefault(name, []).extend(result["times"])
        cpu.setdefault(name, []).append(result["user"] + result["system"])
    median_wall = {name: statistics.median(times) for name, times in wall.items()}
    median_cpu = {name: statistics.median(times) for name, times in cpu.items()}

    runs = len(wall[tool])
    print(f"{level}: {size / 1e6:.2f} MB, {runs} interleaved runs of each")
    print(f"  {'':12} {'wall ms':>9} {'cpu ms':>9} {'peak MiB':>9}")
    for name in commands:
        peak = f"{peak_kib[name] / 1024:9.1f}" if name in peak_kib else f"{'':9}"
        print(f"  {name:12} {median_wall[name] * 1e3:9.2f} {median_cpu[name] * 1e3:9.2f} {peak}")

    def verdict(ratio, limits, copy):
        limit = limits.get(level) if targets and is_floor(copy) else None
        if limit is None:
            return ""
        return f"  (target <= {limit}: {'met' if ratio <= limit else 'MISSED'})"

    for copy, program in compared.items():
        wall_ratio = median_wall[program] / median_wall[copy]
        cpu_ratio = median_cpu[program] / median_cpu[copy]
        # Runs of one round follow each other closely, so the median of the
        # rounds' own ratios is less disturbed by a machine whose speed drifts.
        paired = statistics.median(s / c for s, c in zip(wall[program], wall[copy]))
        pair = f"{program} / {copy}"
        # Only the wall-time targets hold for a copy run another way.
        cpu_limits = CPU_LIMIT if copy == FLOOR else {}
        print(f"  {pair:24}  wall {wall_ratio:.2f}{verdict(wall_ratio, WALL_LIMIT, copy)}")
        print(f"  {'':24}  cpu  {cpu_ratio:.2f}{verdict(cpu_ratio, cpu_limits, copy)}")
        print(f"  {'':24}  wall, median of the rounds' own ratios {paired:.2f}")

    if tool in peak_kib:
        line = f"  {tool} peak memory {peak_kib[tool] / 1024:.1f} MiB"
        if targets:
            limit_kib = (PEAK_ALLOWANCE_BYTES + size) / 1024
            met = "met" if peak_kib[tool] <= limit_kib else "MISSED"
            line += f"  (target <= record + file + 2 MiB = {limit_kib / 1024:.1f} MiB: {met})"
        print(line)
    for floor in (name for name in commands if is_floor(name)):
        quartiles = statistics.quantiles(wall[floor], n=4)
        print(f"  machine speed: {floor} {median_wall[floor] * 1e3:.2f} ms wall"
              f" (middle half {quartiles[0] * 1e3:.2f} to {quartiles[2] * 1e3:.2f}),"
              f" {median_cpu[floor] * 1e3:.2f} ms cpu")


main()
