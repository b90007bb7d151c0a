"""Calls every entry point of the module a few times, with good, extreme and failing arguments;
test_memcheck.py runs this script under valgrind's memcheck. It prints one line at the end, the
number of calls, so that the test knows the run was complete."""
import Sorvellian
from Sorvellian import Fac, Product, cpp_Sorvellian, cpp_tests, ipow

INT_MIN = -(2**31)
INT_MAX = 2**31 - 1
MASSES = [5.5, 10.1]
DIAMETERS = [[1.5, 2.0], [2.0, 2.5]]
X = [0.3, 0.7]

calls = 0


def call(function, *args):
    global calls
    calls += 1
    try:
        return function(*args)
    except (TypeError, ValueError, OverflowError):
        return None


def main():
    assert call(cpp_tests) == 0
    call(cpp_tests, 1)
    for n in (-1, 0, 5, 20, 21, INT_MAX, 2**31, 3.0, None):
        f = call(Fac, n)
        if f is not None:
            call(f.eval)
            call(Product, f)
    for x in (3, INT_MIN, 2**40, 2.5, float("nan"), True, "3", None, Fac(1002)):
        p = call(Product, x)
        if p is not None:
            call(p.eval)
    for base, power in [(2, 3), (2, -1), (-1, INT_MAX), (0, -1), (2, 1001), (7, INT_MAX),
                        (2, 2**31), (2.0, 3)]:
        p = call(ipow, base, power)
        if p is not None:
            call(p.eval)

    models = [call(cpp_Sorvellian, m, DIAMETERS, X, 300.0, 1e5, N)
              for m, N in [(MASSES, 3), ([4.0, 40.0], 1), ([float("nan"), 1.0], 2)]]
    for masses, diameters, x, T, N in [
        (MASSES, DIAMETERS, X, 300.0, -1), (MASSES, DIAMETERS, X, 300.0, 83),
        (MASSES, DIAMETERS, X, 300.0, 2**30), (MASSES, DIAMETERS, X, 300.0, 2**31),
        ([5.5], [[1.5]], [1.0], 300.0, 1), (MASSES, [[1.5, 2.0], [2.0]], X, 300.0, 1),
        (MASSES, [[1.5, 2.0]], X, 300.0, 1), (MASSES, DIAMETERS, [0.3], 300.0, 1),
        (MASSES, DIAMETERS, X, 0.0, 1), ([0.0, 0.0], DIAMETERS, X, 300.0, 1),
        ("ab", DIAMETERS, X, 300.0, 1), (MASSES, [1.5, 2.0], X, 300.0, 1),
        (MASSES, DIAMETERS, X, None, 1),
    ]:
        assert call(cpp_Sorvellian, masses, diameters, x, T, 1e5, N) is None

    arguments = [(1, 1, 1, 1), (2, 5, 6, 1), (12, 12, 12, 1), (28, 28, 28, 1), (500, 0, 0, 1),
                 (INT_MAX,) * 4, (INT_MIN,) * 4, (0, 0, 1, INT_MIN), (1.0, 1, 1, 1)]
    sums = [(1, 1, 12), (2, 1, 21), (3, 3, 21), (-1, 2, 21), (INT_MAX, 3, 21),
            (INT_MAX, INT_MAX, 12), (INT_MIN, INT_MIN, 21), (2**31, 1, 1)]
    for model in models:
        call(getattr, model, "A_matrix")
        call(getattr, model, "delta_vector")
        for name in ("A", "A_prime", "A_trippleprime"):
            for args in arguments:
                call(getattr(model, name), *args)
        for name in ("H_ij", "H_i", "H_simple"):
            for args in sums:
                call(getattr(model, name), *args)
    del models
    assert Sorvellian.cpp_tests() == 0
    print("memcheck calls: %d" % calls)


if __name__ == "__main__":
    main()
