"""Times the construction (assembly of matrix and right-hand side) of the reference model.

Run with: .venv/bin/python bench/construction.py
Each order is built once untimed to warm up, then `runs` times; the table gives the median,
the fastest and the slowest run. Larger orders get fewer runs because each one is slow.
"""

import statistics
import time

import Sorvellian

MASSES = [5.5, 10.1]
DIAMETERS = [[1.5, 2.0], [2.0, 2.5]]
MOLE_FRACTIONS = [0.3, 0.7]
T = 300.0
P = 1e5

# (order N, number of timed runs)
CASES = [(5, 21), (10, 11), (15, 5)]


def time_construction(N, runs):
    Sorvellian.cpp_Sorvellian(MASSES, DIAMETERS, MOLE_FRACTIONS, T, P, N)
    times = []
    for _ in range(runs):
        start = time.perf_counter()
        Sorvellian.cpp_Sorvellian(MASSES, DIAMETERS, MOLE_FRACTIONS, T, P, N)
        times.append(time.perf_counter() - start)
    return times


def main():
    print("Construction of cpp_Sorvellian(%s, %s, %s, %g, %g, N)"
          % (MASSES, DIAMETERS, MOLE_FRACTIONS, T, P))
    print("%3s  %9s  %4s  %12s  %12s  %12s" % ("N", "matrix", "runs", "median [s]",
                                               "min [s]", "max [s]"))
    for N, runs in CASES:
        times = time_construction(N, runs)
        size = "%dx%d" % (2 * N + 1, 2 * N + 1)
        print("%3d  %9s  %4d  %12.6f  %12.6f  %12.6f"
              % (N, size, runs, statistics.median(times), min(times), max(times)))


if __name__ == "__main__":
    main()
