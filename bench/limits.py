"""Limits of the model, measured on the reference mixture (masses [5.5, 10.1], diameters
[[1.5, 2.0], [2.0, 2.5]], mole fractions [0.3, 0.7], T = 300, p = 1e5):

1. the largest order the constructor accepts, and that the longest factor list of that order
   still fits;
2. the first order whose matrix contains NaN;
3. how the rounding of the double arithmetic grows with the order: H_i(p, p, 12) and its
   bracket integrals A_prime(p, p, r, l) against their exact rational values.

Run with: .venv/bin/python bench/limits.py [--max-p P]   (P defaults to 23; about two minutes)

The exact values come from the definitions, evaluated in Python's fractions:

    A'(p,q,r,l) = sum_{i=l-1}^{min(p,q,r,p+q+1-r)} sum_{k=l-1}^{min(l,i)} sum_{w=0}^{min(p,q,p+q+1-r)-i}
        8^i (p+q-2i-w)! (-1)^(i+r) (r+1)! (2(p+q+2-i-w))! 2^(2r) Phi^(i-k) Gamma^w 2^(2w-1)
        M1^i M2^(p+q-i-w) 2 mu
      / [(p-i-w)! (q-i-w)! (r-i)! (p+q+1-i-r-w)! (2r+2)! (p+q+2-i-w)! 4^(p+q+1) k! (i-k)! w!]

with Phi = (M1^2 + M2^2) / (2 M1 M2), Gamma = (M1 - M2) / M2, mu = (p+q+1-r-i-w) M1 for k = l
and -(r-i) M2 for k = l-1; and

    H_i(p,q) = 8 S12 sum_{l=1}^{min(p,q)+1} sum_{r=l}^{p+q+2-l} A'(p,q,r,l) W(l,r),
    W(l,r) = (r+1)!/2 for odd l, (r+1)! (2 - 2/(l+1))/4 for even l.

M1 and M2 are the exact values of the doubles the model holds, and the collision factor S12 is
taken as the double the module computes: the comparison measures the module's arithmetic, not
the rounding of its inputs.
"""
import argparse
import math
import time
from fractions import Fraction
from typing import Dict, List, Optional, Tuple

import Sorvellian

MASSES = [5.5, 10.1]
DIAMETERS = [[1.5, 2.0], [2.0, 2.5]]
MOLE_FRACTIONS = [0.3, 0.7]
T = 300.0
P = 1e5
TWO_PI_K_B = 8.674870495243812e-23


def build(N: int) -> Sorvellian.cpp_Sorvellian:
    return Sorvellian.cpp_Sorvellian(MASSES, DIAMETERS, MOLE_FRACTIONS, T, P, N)


# --- 1. The largest order ------------------------------------------------------------------------


def largest_order() -> None:
    print("1. Largest order")
    try:
        build(83)
    except ValueError as e:
        print("   N = 83 is rejected: ValueError: %s" % e)
    model = build(0)
    # The longest factor list of an order-N system: the numerator of A_prime(N, N, 2N+1, 1)
    # (i = w = 0) with 12 N + 8 integer factors.
    print("   A_prime(82, 82, 165, 1) = %r (the longest list of order 82, 992 factors)"
          % model.A_prime(82, 82, 165, 1))
    try:
        model.A_prime(83, 83, 167, 1)
    except ValueError as e:
        print("   A_prime(83, 83, 167, 1) raises ValueError: %s" % e)


# --- 2. The first order with NaN -----------------------------------------------------------------


def first_nan_order(N: int = 24) -> Optional[int]:
    print("2. First order whose matrix contains NaN")
    # The entry (p, q) does not depend on N, so the system of order n is the central block of
    # any larger order's system.
    small, large = build(3).A_matrix, build(5).A_matrix
    assert all(small[i][j] == large[i + 2][j + 2] for i in range(7) for j in range(7))
    start = time.perf_counter()
    matrix = build(N).A_matrix
    seconds = time.perf_counter() - start
    first: Optional[Tuple[int, List[Tuple[int, int]]]] = None
    for n in range(N + 1):
        block = [(p, q) for p in range(-n, n + 1) for q in range(-n, n + 1)
                 if math.isnan(matrix[p + N][q + N])]
        if block:
            first = (n, block)
            break
    print("   built N = %d in %.1f s" % (N, seconds))
    if first is None:
        print("   no NaN up to N = %d" % N)
        return None
    n, entries = first
    print("   N = %d is the first order with NaN entries: %d of them, e.g. (p, q) = %s"
          % (n, len(entries), entries[0]))
    print("   N = %d has none: its %d x %d block is finite (largest |entry| %.3g)"
          % (n - 1, 2 * n - 1, 2 * n - 1,
             max(abs(matrix[p + N][q + N]) for p in range(-n + 1, n) for q in range(-n + 1, n))))
    return n


# --- 3. Rounding against exact rational values ---------------------------------------------------


class ExactAPrime:
    """A'(p, q, r, l) in exact rationals for given exact mass fractions."""

    def __init__(self, M1: Fraction, M2: Fraction) -> None:
        self.M1, self.M2 = M1, M2
        self.Phi = (M1 * M1 + M2 * M2) / (2 * M1 * M2)
        self.Gamma = (M1 - M2) / M2
        self.powers: Dict[Tuple[str, int], Fraction] = {}
        self.factorials = [1]

    def power(self, name: str, base: Fraction, n: int) -> Fraction:
        key = (name, n)
        if key not in self.powers:
            self.powers[key] = base**n
        return self.powers[key]

    def fact(self, n: int) -> int:
        while len(self.factorials) <= n:
            self.factorials.append(self.factorials[-1] * len(self.factorials))
        return self.factorials[n]

    def __call__(self, p: int, q: int, r: int, l: int) -> Fraction:
        assert p >= 0 and q >= 0 and l >= 1
        f, M1, M2 = self.fact, self.M1, self.M2
        total = Fraction(0)
        for i in range(l - 1, min(q, r, p, p + q + 1 - r) + 1):
            for k in range(l - 1, min(l, i) + 1):
                for w in range(0, min(p, q, p + q + 1 - r) - i + 1):
                    mu = (p + q + 1 - r - i - w) * M1 if k == l else -((r - i) * M2)
                    # 2^(2w-1) * 2 = 4^w
                    numerator = (8**i * f(p + q - 2 * i - w) * (-1)**(i + r) * f(r + 1)
                                 * f(2 * (p + q + 2 - i - w)) * 4**r * 4**w)
                    denominator = (f(p - i - w) * f(q - i - w) * f(r - i)
                                   * f(p + q + 1 - i - r - w) * f(2 * r + 2) * f(p + q + 2 - i - w)
                                   * 4**(p + q + 1) * f(k) * f(i - k) * f(w))
                    total += (Fraction(numerator, denominator)
                              * self.power("Phi", self.Phi, i - k)
                              * self.power("Gamma", self.Gamma, w)
                              * self.power("M1", M1, i) * self.power("M2", M2, p + q - i - w) * mu)
        return total


def weight(l: int, r: int) -> Fraction:
    w = Fraction(math.factorial(r + 1))
    return w / 2 if l % 2 else w * (2 - Fraction(2, l + 1)) / 4


def relative_error(value: float, exact: Fraction) -> float:
    if math.isnan(value) or math.isinf(value):
        return value
    return float(abs(Fraction(value) - exact) / abs(exact))


def check_exact_against_known_values() -> None:
    # Exact values at M1 = 3/10, M2 = 7/10 (the sums are rational there).
    exact = ExactAPrime(Fraction(3, 10), Fraction(7, 10))
    assert exact(1, 1, 1, 1) == Fraction(2093, 800)
    assert exact(2, 2, 2, 1) == Fraction(-741608875, 10**8)


def rounding(max_p: int) -> List[Tuple[int, float]]:
    print("3. Rounding of H_i(p, p, 12) and of its integrals A_prime(p, p, r, l)")
    check_exact_against_known_values()
    model = build(0)
    total = MASSES[0] + MASSES[1]
    M1, M2 = MASSES[0] / total, MASSES[1] / total
    sigma12 = DIAMETERS[0][1]
    S12 = (0.5 * (sigma12 * sigma12)) * math.sqrt((TWO_PI_K_B * T) / ((total * M1) * M2))
    exact = ExactAPrime(Fraction(M1), Fraction(M2))
    # cancellation: the sum of the magnitudes of the terms A' W over the magnitude of their sum
    print("   %3s  %24s  %24s  %10s  %12s  %17s" % ("p", "H_i(p, p, 12)", "exact", "rel. error",
                                                  "cancellation", "max rel. error A'"))
    rows = []
    for p in range(max_p + 1):
        s = Fraction(0)
        magnitudes = Fraction(0)
        worst = 0.0
        for l in range(1, p + 2):
            for r in range(l, 2 * p + 3 - l):
                a = exact(p, p, r, l)
                s += a * weight(l, r)
                magnitudes += abs(a * weight(l, r))
                if a != 0:
                    e = relative_error(model.A_prime(p, p, r, l), a)
                    worst = e if math.isnan(e) or math.isnan(worst) else max(worst, e)
        h_exact = 8 * Fraction(S12) * s
        h = model.H_i(p, p, 12)
        error = relative_error(h, h_exact)
        rows.append((p, error))
        print("   %3d  %24.16e  %24.16e  %10.3e  %12.3e  %17.3e"
              % (p, h, float(h_exact), error, float(magnitudes / abs(s)), worst))
    return rows


def main() -> None:
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--max-p", type=int, default=23)
    options = parser.parse_args()
    largest_order()
    first_nan_order()
    rounding(options.max_p)


if __name__ == "__main__":
    main()
