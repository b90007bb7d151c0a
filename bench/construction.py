"""Times the construction (assembly of matrix and right-hand side) of the reference mixture
from Python, at N = 5, 10, 15: the first construction in a fresh interpreter, and a repeated
construction in the same interpreter, which finds the bracket integrals already evaluated.

Run with: .venv/bin/python bench/construction.py
Medians over several runs (fresh processes for the first construction).
"""

import statistics
import subprocess
import sys
from typing import List, Tuple

PROBE = """
import time, Sorvellian
def build():
    start = time.perf_counter()
    Sorvellian.cpp_Sorvellian([5.5, 10.1], [[1.5, 2.0], [2.0, 2.5]], [0.3, 0.7], 300.0, 1e5, {N})
    return time.perf_counter() - start
first = build()
again = min(build() for _ in range(5))
print(first, again)
"""


def timings(N: int, runs: int) -> Tuple[float, float]:
    firsts: List[float] = []
    agains: List[float] = []
    for _ in range(runs):
        out = subprocess.run([sys.executable, "-c", PROBE.format(N=N)], check=True,
                             capture_output=True, text=True).stdout.split()
        firsts.append(float(out[0]))
        agains.append(float(out[1]))
    return statistics.median(firsts), statistics.median(agains)


def main() -> None:
    print(f"{'N':>3} {'matrix':>8} {'runs':>5} {'first [s]':>12} {'again [s]':>12}")
    for N, runs in ((5, 9), (10, 7), (15, 5)):
        first, again = timings(N, runs)
        print(f"{N:>3} {f'{2 * N + 1}x{2 * N + 1}':>8} {runs:>5} {first:12.6f} {again:12.6f}")


if __name__ == "__main__":
    main()
