"""Resident memory of a process that builds many models, reads their properties many times and
makes many failing calls: each phase should leave the resident set size (RSS) flat.

Run with: .venv/bin/python bench/memory.py [--json]
Each phase first runs a tenth of its calls untimed, so that the allocator and the interpreter
reach their working size, then reads the RSS (VmRSS from /proc/self/status) before and after
its calls. Afterwards the module must still give the values it gave at the start.
tests/python/test_leaks.py runs this script with --json and bounds the growth.
"""
from __future__ import annotations

import itertools
import json
import sys
from typing import Callable, Iterator, List, Sequence, Tuple, TypedDict

import Sorvellian

MASSES = [5.5, 10.1]
DIAMETERS = [[1.5, 2.0], [2.0, 2.5]]
MOLE_FRACTIONS = [0.3, 0.7]
T = 300.0
P = 1e5
INT_MAX = 2**31 - 1

Call = Callable[[], object]


class Phase(TypedDict):
    """One phase of calls and the RSS before and after them."""

    phase: str
    calls: int
    rss_before_kib: int
    rss_after_kib: int


class Report(TypedDict):
    """What measure() returns and --json prints."""

    phases: List[Phase]
    cpp_tests: int
    values_unchanged: bool
    class_references: List[int]


def build(N: int = 3, masses: Sequence[float] = MASSES,
          diameters: Sequence[Sequence[float]] = DIAMETERS, x: Sequence[float] = MOLE_FRACTIONS,
          T: float = T, p: float = P) -> Sorvellian.cpp_Sorvellian:
    return Sorvellian.cpp_Sorvellian(masses, diameters, x, T, p, N)


def rss_kib() -> int:
    with open("/proc/self/status") as status:
        for line in status:
            if line.startswith("VmRSS:"):
                return int(line.split()[1])
    raise RuntimeError("no VmRSS in /proc/self/status")


def failing(call: Call) -> Call:
    def run() -> None:
        try:
            call()
        except (TypeError, ValueError, OverflowError):
            return
        raise AssertionError("expected a failure")

    return run


def phases(model: Sorvellian.cpp_Sorvellian) -> List[Tuple[str, int, Call]]:
    failed_constructions: Iterator[Call] = itertools.cycle([
        lambda: build(N=-1),
        lambda: build(N=83),
        lambda: build(masses=[5.5], diameters=[[1.5]], x=[1.0]),
        lambda: build(diameters=[[1.5, 2.0], [2.0]]),
        lambda: build(T=0.0),
        lambda: build(masses=[0.0, 0.0]),
        lambda: build(masses="ab"),  # type: ignore[arg-type]  # a str: must raise TypeError
        lambda: build(N=2**31),
    ])
    failed_calls: Iterator[Call] = itertools.cycle([
        lambda: model.H_i(INT_MAX, 3, 21),
        lambda: model.H_ij(INT_MAX, INT_MAX, 21),
        lambda: model.H_simple(INT_MAX, 1, 1),
        lambda: model.A(-(2**31), -(2**31), -(2**31), -(2**31)),
        lambda: model.A_prime(500, 0, 0, 1),
        lambda: model.A_trippleprime(1.0, 1, 1, 1),  # type: ignore[arg-type]  # likewise a float
        lambda: Sorvellian.Product(Sorvellian.Fac(1002)),
        lambda: Sorvellian.ipow(2, 1001),
        lambda: Sorvellian.Fac(21).eval(),
        lambda: Sorvellian.Product("3"),  # type: ignore[call-overload]  # likewise a str
    ])
    return [
        ("constructions at N = 3", 10_000, lambda: build()),
        ("reads of A_matrix and delta_vector", 100_000,
         lambda: (model.A_matrix, model.delta_vector)),
        ("failed constructions", 10_000, failing(lambda: next(failed_constructions)())),
        ("failed calls", 100_000, failing(lambda: next(failed_calls)())),
    ]


def observables(model: Sorvellian.cpp_Sorvellian) -> List[object]:
    return [model.A_matrix, model.delta_vector, model.A_prime(1, 1, 1, 1),
            model.H_i(1, 1, 21), model.H_ij(2, 1, 21)]


def measure() -> Report:
    model = build()
    start = observables(model)
    reference = build().A_matrix
    # Every live model object holds a reference to its class.
    class_references = sys.getrefcount(Sorvellian.cpp_Sorvellian)
    results: List[Phase] = []
    for name, count, call in phases(model):
        for _ in range(count // 10):
            call()
        before = rss_kib()
        for _ in range(count):
            call()
        after = rss_kib()
        results.append({"phase": name, "calls": count, "rss_before_kib": before,
                        "rss_after_kib": after})
    return {
        "phases": results,
        "cpp_tests": Sorvellian.cpp_tests(),
        "values_unchanged": observables(model) == start and build().A_matrix == reference,
        "class_references": [class_references, sys.getrefcount(Sorvellian.cpp_Sorvellian)],
    }


def main() -> None:
    report = measure()
    if "--json" in sys.argv[1:]:
        print(json.dumps(report))
        return
    print("%-36s %8s %12s %12s %10s" % ("phase", "calls", "RSS before", "RSS after", "growth"))
    for r in report["phases"]:
        print("%-36s %8d %9d KiB %9d KiB %6d KiB" % (
            r["phase"], r["calls"], r["rss_before_kib"], r["rss_after_kib"],
            r["rss_after_kib"] - r["rss_before_kib"]))
    print("cpp_tests() afterwards: %d; values as at the start: %s; references to the class "
          "before and after: %s" % (report["cpp_tests"], report["values_unchanged"],
                                     report["class_references"]))


if __name__ == "__main__":
    main()
