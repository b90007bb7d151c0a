"""Construction times of the model against the literal term-by-term evaluation, and memory.

Cases (build/cpp/bench/model_timing runs each in a fresh process, on one thread unless said):

- the first construction of the reference mixture at N = 10 and N = 20, and again with the
  module's rows made in 4 threads (SORVELLIAN_NUM_THREADS=4; the literal evaluation has one);
- a composition sweep: 1,000 models at N = 10, x1 from 0.001 to 0.999 and T from 200 K to
  2000 K, masses and diameters fixed (the literal evaluation builds every 200th model);
- a mass sweep: 200 models at N = 10, m2/m1 log-spaced from 0.01 to 100, x1 and T varying as
  above (the literal evaluation builds every 40th model).

The two evaluations run in pairs, several times over, the one or the other first; the times are
the medians of each, the ratio the median of the ratios of the pairs, so that a machine whose
speed drifts between runs skews the ratio little. A sweep's time is per model, the module's
first model included. Peak memory is the median peak resident set of the module's timing
process (the store of evaluated integrals included); page faults are the median number the
module took while it built its models (a fresh page of memory costs one when first used, a few
microseconds each).

Run through `bash scripts/bench` (which builds the timing program), or directly with
`.venv/bin/python bench/performance.py [path/to/model_timing]`.
"""
import os
import statistics
import subprocess
import sys
from typing import List, Sequence, Tuple

HERE = os.path.dirname(os.path.abspath(__file__))
TIMING = os.path.join(HERE, os.pardir, "build", "cpp", "bench", "model_timing")

# (case, pairs of runs, literal evaluation's arguments, module's arguments, module's threads)
CASES: List[Tuple[str, int, Sequence[object], Sequence[object], int]] = [
    ("first construction, N = 10", 9, ("first", 10), ("first", 10), 1),
    ("first construction, N = 20", 5, ("first", 20), ("first", 20), 1),
    ("composition sweep, 1,000 models, N = 10", 5, ("composition", 10, 1000, 200),
     ("composition", 10, 1000), 1),
    ("mass sweep, 200 models, N = 10", 5, ("masses", 10, 200, 40), ("masses", 10, 200), 1),
    ("first construction, N = 10, 4 threads", 9, ("first", 10), ("first", 10), 4),
    ("first construction, N = 20, 4 threads", 5, ("first", 20), ("first", 20), 4),
]


def timing(program: str, mode: str, args: Sequence[object], threads: int
           ) -> Tuple[float, int, int]:
    """Seconds per model, peak resident memory [kB] and the page faults taken while the models
    were built, of one run."""
    environment = dict(os.environ, SORVELLIAN_NUM_THREADS=str(threads))
    out = subprocess.run([program, mode, *map(str, args)], check=True, capture_output=True,
                         text=True, env=environment).stdout.split()
    return float(out[0]), int(out[1]), int(out[2])


def paired_runs(program: str, pairs: int, reference_args: Sequence[object],
                fast_args: Sequence[object], threads: int
                ) -> Tuple[float, float, float, float, float]:
    """Medians of the literal and the module's times [s] over pairs of runs, the median of the
    ratios of the pairs, and the module's median peak memory [MB] and page faults while it built
    its models. Which of the two runs first alternates from pair to pair."""
    reference: List[float] = []
    fast: List[float] = []
    memory: List[int] = []
    faults: List[int] = []
    for k in range(pairs):
        order = [("reference", reference_args), ("fast", fast_args)]
        for mode, args in order if k % 2 == 0 else order[::-1]:
            seconds, peak_kb, page_faults = timing(program, mode, args, threads)
            if mode == "reference":
                reference.append(seconds)
            else:
                fast.append(seconds)
                memory.append(peak_kb)
                faults.append(page_faults)
    ratio = statistics.median(r / f for r, f in zip(reference, fast))
    return (statistics.median(reference), statistics.median(fast), ratio,
            statistics.median(memory) / 1000.0, statistics.median(faults))


def main() -> None:
    program = sys.argv[1] if len(sys.argv) > 1 else TIMING
    print(f"machine: {os.cpu_count()} logical cores; one thread unless said; times are "
          "medians, ratios medians of the ratios of paired runs")
    print(f"{'case':42} {'pairs':>5} {'reference [s]':>14} {'module [s]':>12} {'ratio':>8} "
          f"{'peak memory':>12} {'page faults':>12}")
    for case, pairs, reference_args, fast_args, threads in CASES:
        reference, fast, ratio, memory, faults = paired_runs(program, pairs, reference_args,
                                                             fast_args, threads)
        print(f"{case:42} {pairs:5d} {reference:14.6f} {fast:12.6f} {ratio:8.1f} "
              f"{memory:9.1f} MB {faults:12.0f}", flush=True)


if __name__ == "__main__":
    main()
