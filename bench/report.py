#!/usr/bin/env python3
"""Runs the benchmark executables and prints one line per figure:
figure <name>: ratio <measured> (target <op> <value>) met|missed"""
import json
import subprocess
import sys
import tempfile
from pathlib import Path


def read_figures(path):
    for line in Path(path).read_text().splitlines():
        if line.strip() and not line.startswith("#"):
            name, exe, bench, ref, target = line.split("\t")
            op, value = target.split()
            yield name, exe, bench, ref, op, float(value)


def run(exe_dir, exe, names):
    pattern = "^(" + "|".join(sorted(names)) + ")$"
    # The results go to a file of their own: what the programs a benchmark
    # starts print on standard output stays out of them.
    with tempfile.TemporaryDirectory() as folder:
        results = Path(folder) / "results.json"
        subprocess.run(
            [str(Path(exe_dir) / exe), f"--benchmark_filter={pattern}", f"--benchmark_out={results}",
             "--benchmark_out_format=json", "--benchmark_min_time=0.3", "--benchmark_repetitions=9",
             # A benchmark's repetitions mixed in random order with its
             # reference's: a machine that slows down or speeds up for a
             # while then moves both, not one of them.
             "--benchmark_enable_random_interleaving=true", "--benchmark_report_aggregates_only=true"],
            check=True, capture_output=True, text=True)
        out = results.read_text()
    # The median of the repetitions, in real time; a counter as
    # "NAME@COUNTER" (its median too).
    medians = {}
    for b in json.loads(out)["benchmarks"]:
        if b.get("aggregate_name") != "median":
            continue
        if b.get("error_occurred"):
            continue
        medians[b["run_name"]] = b["real_time"]
        for key, value in b.items():
            if isinstance(value, (int, float)) and key not in RESERVED:
                medians[b["run_name"] + "@" + key] = value
    return medians


# Fields of a benchmark's results that are not counters.
RESERVED = {"family_index", "per_family_instance_index", "repetitions", "repetition_index", "threads",
            "iterations", "real_time", "cpu_time", "aggregate_unit"}


def main():
    exe_dir, figures_file = sys.argv[1], sys.argv[2]
    figures = list(read_figures(figures_file))
    by_exe = {}
    for _, exe, bench, ref, _, _ in figures:
        by_exe.setdefault(exe, set()).update({bench.split("@")[0], ref.split("@")[0]})
    times = {exe: run(exe_dir, exe, names) for exe, names in by_exe.items()}
    for name, exe, bench, ref, op, value in figures:
        if bench not in times[exe] or ref not in times[exe]:
            print(f"figure {name}: not measured (target {op} {value:g}) missed")
            continue
        # A counter ("NAME@COUNTER"): the measured value as a multiple of
        # the reference's, for either target.
        if "@" in bench:
            ratio = times[exe][bench] / times[exe][ref]
            met = ratio >= value if op == ">=" else ratio <= value
        # ">=": the measured speed as a multiple of the reference's;
        # "<=": the measured time as a multiple of the reference's.
        elif op == ">=":
            ratio = times[exe][ref] / times[exe][bench]
            met = ratio >= value
        else:
            ratio = times[exe][bench] / times[exe][ref]
            met = ratio <= value
        print(f"figure {name}: ratio {ratio:.2f} (target {op} {value:g}) {'met' if met else 'missed'}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
