"""Timings of the exact engine: the figures of the README section "Exact evaluation".

Each figure is the median of several runs, each in a fresh interpreter (the first call of a
process, with nothing cached), on one thread:

1. the exact system and its solution (every order 0 ... N) for N = 30, 70, 100, 200, with the
   working precision chosen and the peak resident memory of the process;
2. the system of order N alone (without the solve), against which the whole convergence
   table 0 ... N is compared;
3. a mass-ratio sweep at N = 30, 70, 100, 200: the first mass ratio of a process and each new
   one after it, which finds the mass-independent sums in the engine's store (the median over
   the five following ones of every run).

Run with: .venv/bin/python bench/exact.py [--runs R]   (default 5 runs; about two minutes)
(`build/cpp/bench/exact_split`, built by scripts/test, splits one evaluation into its parts.)
"""
import argparse
import json
import os
import statistics
import subprocess
import sys
from typing import List, TypedDict

ORDERS = (30, 70, 100, 200)
# He-Ar-like masses with a wider spread of diameters; x1 = 0.3.
ARGUMENTS = (6.646e-27, 6.634e-26, 2.18e-10, 3.64e-10, 2.91e-10, 0.3, 0.7, 300.0, 101325.0)

CHILD = r"""
import json, resource, sys, time
import _sorvellian_exact as _exact
args, N, what = json.loads(sys.argv[1])
out = {}
start = time.perf_counter()
if what == "convergence":
    out["precision"] = _exact.convergence(*args, N)["precision"]
elif what == "system":
    _exact.system(*args, N, "exact")
else:
    m1, m2 = args[0], args[1]
    times = []
    for ratio in (10.0, 3.0, 30.0, 2.0, 50.0, 7.0):
        t = time.perf_counter()
        _exact.convergence(m1, m1 * ratio, *args[2:], N)
        times.append(time.perf_counter() - t)
    out["first"], out["next"] = times[0], times[1:]
out["seconds"] = time.perf_counter() - start
out["peak_kib"] = resource.getrusage(resource.RUSAGE_SELF).ru_maxrss
print(json.dumps(out))
"""


class ChildResult(TypedDict, total=False):
    """What CHILD prints: the keys of every run, then those of one kind of run."""

    seconds: float
    peak_kib: int
    precision: int  # "convergence"
    first: float  # "sweep"
    next: List[float]  # "sweep"


def child(N: int, what: str) -> ChildResult:
    result = subprocess.run([sys.executable, "-c", CHILD, json.dumps([ARGUMENTS, N, what])],
                            check=True, capture_output=True, text=True)
    out: ChildResult = json.loads(result.stdout)
    return out


def median(values: List[float]) -> float:
    return statistics.median(values)


def main() -> None:
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--runs", type=int, default=5)
    runs = parser.parse_args().runs
    print(f"{os.cpu_count()} logical cores, one thread used; medians of {runs} runs, each in "
          "a fresh process")
    print()
    print("| N | system + solve, orders 0 ... N | system of order N alone | precision [bits] "
          "| peak memory |")
    print("|---|---|---|---|---|")
    for N in ORDERS:
        table = [child(N, "convergence") for _ in range(runs)]
        alone = [child(N, "system") for _ in range(runs)]
        seconds = median([r["seconds"] for r in table])
        print(f"| {N} | {seconds:.3g} s | {median([r['seconds'] for r in alone]):.3g} s "
              f"| {table[0]['precision']} | "
              f"{median([float(r['peak_kib']) for r in table]) / 1024:.0f} MiB |")
    print()
    print("| N | first mass ratio | each following one | ratio |")
    print("|---|---|---|---|")
    for N in ORDERS:
        sweeps = [child(N, "sweep") for _ in range(runs)]
        first = median([r["first"] for r in sweeps])
        following = median([t for r in sweeps for t in r["next"]])
        print(f"| {N} | {first:.3g} s | {following:.3g} s | {first / following:.2f} |")

if __name__ == "__main__":
    main()
