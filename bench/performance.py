"""Construction times of the model against the literal term-by-term evaluation, and memory.

Each first construction runs in a fresh process (build/cpp/bench/model_timing); the sweep
builds 1,000 models at N = 10 in one process (x1 from 0.001 to 0.999, T from 200 K to 2000 K,
masses and diameters fixed), the literal evaluation a few models of the same sweep. Figures are
medians over several runs. Peak memory is the growth of the resident set of a Python process
from after `import Sorvellian` to after the construction.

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


def median_time(program, mode, runs, *args):
    return statistics.median(timing(program, mode, *args)[0] for _ in range(runs))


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
    for N, fast_runs, reference_runs in ((10, 9, 5), (20, 5, 3)):
        reference = median_time(program, "reference", reference_runs, "first", N)
        fast = median_time(program, "fast", fast_runs, "first", N)
        memory = statistics.median(python_peak_growth_mb(N) for _ in range(3))
        rows.append((f"first construction, N = {N}", reference, fast, f"{memory:.1f} MB"))
    reference = median_time(program, "reference", 3, "sweep", 10, 5)
    fast = median_time(program, "fast", 3, "sweep", 10, 1000)
    rows.append(("sweep of 1000 models, N = 10, per model", reference, fast, ""))

    print(f"machine: {os.cpu_count()} logical cores; one thread; times are medians")
    print(f"{'case':42} {'reference [s]':>14} {'fast [s]':>12} {'ratio':>8}  peak memory")
    for case, reference, fast, memory in rows:
        print(f"{case:42} {reference:14.6f} {fast:12.6f} {reference / fast:8.1f}  {memory}")


if __name__ == "__main__":
    main()
