"""Memory: many constructions, property reads and failed calls leave the resident memory flat
(bench/memory.py runs them in a child process and reports its RSS around each phase), and the
module still gives the values it gave before them."""
import json
import os
import subprocess
import sys

import pytest

import Sorvellian

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), os.pardir, os.pardir)

# Generous: the phases grow the RSS by a few KiB. A leak of the model object per construction
# (over 1 KiB) or of the returned lists or exception messages per call (over 100 bytes) exceeds it.
GROWTH_BOUND_KIB = 8 * 1024


def test_resident_memory_stays_flat_over_construction_reads_and_failures():
    run = subprocess.run([sys.executable, os.path.join(ROOT, "bench", "memory.py"), "--json"],
                         capture_output=True, text=True, check=True)
    report = json.loads(run.stdout)
    phases = {r["phase"]: r for r in report["phases"]}
    assert {name: r["calls"] for name, r in phases.items()} == {
        "constructions at N = 3": 10_000,
        "reads of A_matrix and delta_vector": 100_000,
        "failed constructions": 10_000,
        "failed calls": 100_000,
    }
    for name, r in phases.items():
        assert r["rss_after_kib"] - r["rss_before_kib"] <= GROWTH_BOUND_KIB, r
    assert report["cpp_tests"] == 0
    assert report["values_unchanged"]
    # No model object outlived its construction.
    before, after = report["class_references"]
    assert after == before


@pytest.mark.parametrize(
    "arguments",
    [
        ([5.5, 10.1], [[1.5, 2.0], [2.0, 2.5]], [0.3, 0.7], 300.0, 1e5, -1),
        ([5.5, 10.1], [[1.5, 2.0], [2.0, 2.5]], [0.3, 0.7], 300.0, 1e5, 83),
        ([5.5], [[1.5]], [1.0], 300.0, 1e5, 1),
        ([5.5, 10.1], [[1.5, 2.0], [2.0, 2.5]], [0.3, 0.7], 0.0, 1e5, 1),
        ([5.5, 10.1], [[1.5, 2.0], [2.0, 2.5]], [0.3, 0.7], 300.0, 1e5, 2**31),
        ("ab", [[1.5, 2.0], [2.0, 2.5]], [0.3, 0.7], 300.0, 1e5, 1),
    ],
    ids=["negative-N", "N-83", "one-component", "T-zero", "N-past-32-bits", "str-masses"],
)
def test_failed_constructor_leaves_no_object(arguments):
    # Counted outside the asserts, whose rewriting would hold a reference of its own.
    def references():
        return sys.getrefcount(Sorvellian.cpp_Sorvellian)

    start = references()
    for _ in range(100):
        with pytest.raises((TypeError, ValueError)):
            Sorvellian.cpp_Sorvellian(*arguments)
    after_failures = references()
    # A successful construction holds one reference while its object lives.
    model = Sorvellian.cpp_Sorvellian([5.5, 10.1], [[1.5, 2.0], [2.0, 2.5]], [0.3, 0.7], 300.0,
                                      1e5, 0)
    while_alive = references()
    del model
    after_release = references()
    assert (after_failures, while_alive, after_release) == (start, start + 1, start)
