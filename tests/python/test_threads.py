"""Threads: several Python threads calling the same and different model objects at once get
exactly the results of single-threaded calls. Every call holds the interpreter lock from start
to end, so the exchange of the mass fractions inside H_i and H_ij with orientation 21 can never
be seen by a call in another thread."""
import random
import struct
import sys
import threading

import pytest

from Sorvellian import Fac, Product, cpp_Sorvellian, cpp_tests, ipow

THREADS = 8
ROUNDS = 3


def model(masses, N):
    return cpp_Sorvellian(masses, [[1.5, 2.0], [2.0, 2.5]], [0.3, 0.7], 300.0, 1e5, N)


SHARED = model([5.5, 10.1], 3)
OTHER = model([4.0, 40.0], 2)

# Calls on the shared object (many of them with orientation 21, which writes into it while it
# runs), on another object, constructions, arithmetic and failing calls.
CALLS = (
    [(m, name, args) for m in (SHARED, OTHER) for name, args in [
        ("H_i", (2, 1, 21)), ("H_i", (1, 1, 12)), ("H_i", (3, 3, 21)), ("H_ij", (2, 1, 21)),
        ("H_ij", (3, 2, 12)), ("H_simple", (3, 3, 1)), ("H_simple", (2, 3, 2)),
        ("A_prime", (1, 1, 1, 1)), ("A_prime", (2, 5, 6, 1)), ("A", (3, 3, 4, 1)),
        ("A_trippleprime", (2, 3, 2, 2)), ("H_i", (500, 500, 21)), ("H_ij", (2**31 - 1, 3, 21)),
    ]]
    + [(None, "A_matrix", SHARED), (None, "delta_vector", OTHER)]
    + [(None, "build", (masses, N)) for masses, N in [([5.5, 10.1], 2), ([1.0, 3.0], 3)]]
    + [(None, "arithmetic", i) for i in range(4)]
)


def run(call):
    """The result, or the type and message of the exception; floats as their bits."""
    target, name, args = call
    try:
        if target is not None:
            value = getattr(target, name)(*args)
        elif name in ("A_matrix", "delta_vector"):
            value = getattr(args, name)
        elif name == "build":
            built = model(*args)
            value = (built.A_matrix, built.H_i(1, 2, 21), built.A_prime(2, 2, 2, 1))
        else:
            value = [lambda: ipow(3, 7).eval(), lambda: Product(Fac(12)).eval(),
                     lambda: Fac(21).eval(), lambda: cpp_tests()][args]()
    except (ValueError, OverflowError) as e:
        return (type(e).__name__, str(e))
    return bits(value)


def bits(value):
    if isinstance(value, float):
        return struct.pack("<d", value)
    if isinstance(value, (list, tuple)):
        return tuple(bits(v) for v in value)
    return value


@pytest.fixture
def frequent_switches():
    # Ask the interpreter to switch threads as often as it can, between any two calls.
    interval = sys.getswitchinterval()
    sys.setswitchinterval(1e-6)
    yield
    sys.setswitchinterval(interval)


def test_threads_get_the_single_threaded_results(frequent_switches):
    expected = [run(call) for call in CALLS]
    # The failing calls are among them.
    assert sum(isinstance(r, tuple) and r and r[0] == "ValueError" for r in expected) == 4
    results = [[] for _ in range(THREADS)]
    orders = []
    for t in range(THREADS):
        order = list(range(len(CALLS))) * ROUNDS
        random.Random(t).shuffle(order)
        orders.append(order)
    start = threading.Barrier(THREADS)

    def work(t):
        start.wait()
        for i in orders[t]:
            results[t].append((i, run(CALLS[i])))

    threads = [threading.Thread(target=work, args=(t,)) for t in range(THREADS)]
    for thread in threads:
        thread.start()
    for thread in threads:
        thread.join()
    for t in range(THREADS):
        assert len(results[t]) == len(CALLS) * ROUNDS
        for i, result in results[t]:
            assert result == expected[i], (t, CALLS[i][1:])
    # The objects themselves are as before.
    assert [run(call) for call in CALLS] == expected
