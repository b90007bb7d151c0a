"""Construction times of the model against the literal term-by-term evaluation, and memory.

Each first construction runs in a fresh process (build/cpp/bench/model_timing); the sweep
builds 1,000 models at N = 10 in one process (x1 from 0.001 to 0.999, T from 200 K to 2000 K,
masses and diameters fixed), the literal evaluation a few models of the same sweep. The two
evaluations run in pairs, several times over, the one or the other first; the times are the
medians of each, the ratio the median of the ratios of the pairs, so that a machine whose
speed drifts between runs skews the ratio little. Peak memory is the growth of
the resident set of a Python process from after `import Sorvellian` to after the
construction.

Run through `bash scripts/bench` (which builds the timing program), or directly with
`.venv/bin/python bench/performance.py [path/to/model_timing]`.
"""
import os
import statistics
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
TIMING = os.path.join(HERE, os.pardir, "build", "cpp", "bench", "model_timing")


def timing(program, mode, *args):
    out = subprocess.run([program, mode, *map(str, args)], check=True,
                         capture_output=True, text=True).stdout.split()
    return float(out[0]), int(out[1])


def paired_times(program, pairs, reference_args, fast_args):
    """Medians of the literal and the module's times over pairs of runs, and the median of the
    ratios of the pairs. Which of the two runs first alternates from pair to pair."""
    reference, fast = [], []
    for k in range(pairs):
        runs = [("reference", reference_args, reference), ("fast", fast_args, fast)]
        for mode, args, times in runs if k % 2 == 0 else runs[::-1]:
            times.append(timing(program, mode, *args)[0])
    ratio = statistics.median(r / f for r, f in zip(reference, fast))
    return statistics.median(reference), statistics.median(fast), ratio


MEMORY_PROBE = """
import resource, sys
import Sorvellian
before = resource.getrusage(resource.RUSAGE_SELF).ru_maxrss
Sorvellian.cpp_Sorvellian([5.5, 10.1], [[1.5, 2.0], [2.0, 2.5]], [0.3, 0.7], 300.0, 1e5, {N})
after = resource.getrusage(resource.RUSAGE_SELF).ru_maxrss
print((after - before) / 1024.0)
"""


def python_peak_growth_mb(N):
    out = subprocess.run([sys.executable, "-c", MEMORY_PROBE.format(N=N)], check=True,
                         capture_output=True, text=True).stdout
    return float(out)


def main():
    program = sys.argv[1] if len(sys.argv) > 1 else TIMING
    rows = []
    for N, pairs in ((10, 9), (20, 5)):
        reference, fast, ratio = paired_times(program, pairs, ("first", N), ("first", N))
        memory = statistics.median(python_peak_growth_mb(N) for _ in range(3))
        rows.append((f"first construction, N = {N}", reference, fast, ratio, f"{memory:.1f} MB"))
    reference, fast, ratio = paired_times(program, 3, ("composition", 10, 1000, 200), ("composition", 10, 1000))
    rows.append(("sweep of 1000 models, N = 10, per model", reference, fast, ratio, ""))

    print(f"machine: {os.cpu_count()} logical cores; one thread; times are medians, ratios "
          "medians of the ratios of paired runs")
    print(f"{'case':42} {'reference [s]':>14} {'fast [s]':>12} {'ratio':>8}  peak memory")
    for case, reference, fast, ratio, memory in rows:
        print(f"{case:42} {reference:14.6f} {fast:12.6f} {ratio:8.1f}  {memory}")


if __name__ == "__main__":
    main()
