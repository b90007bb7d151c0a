"""The order-N system of the bit-exact module evaluated literally, term by term, in exact
rationals: the oracle of the exact engine's tests.

Every bracket integral is the sum of its terms as written in the formulas of A, A_prime and
A_trippleprime (fractions.Fraction), every collision sum the sum over (l, r) of the integrals
times W(l, r), and every entry a sum of rationals times the square roots of rationals; those
are evaluated in decimal arithmetic at 80 significant digits and rounded once to float. The
inputs are the exact values of their doubles, the constants those the module stores.
"""
from decimal import Decimal, localcontext
from fractions import Fraction
from math import factorial
from typing import Callable, Dict, List, Sequence, Tuple

K_B = Fraction(1.38064852e-23)
TWO_K_B = Fraction(2.76129704e-23)
TWO_PI_K_B = Fraction(8.674870495243812e-23)
PI_K_B = Fraction(4.337435247621906e-23)

# A value sum_k R_k sqrt(Q_k), as a list of pairs (R_k, Q_k).
Surd = List[Tuple[Fraction, Fraction]]


def bracket_A(p: int, q: int, r: int, l: int) -> Fraction:
    total = Fraction(0)
    for w in range(l - 1, min(p, q, r, p + q + 1 - r) + 1):
        F = (w - l + 1) * (p + q - r - w + 1) - l * (r - w)
        total += Fraction(
            F * 8**w * factorial(p + q - 2 * w) * (-1)**(r + l + w) * factorial(r + 1)
            * factorial(2 * (p + q - w + 2)) * 4**r,
            factorial(p - w) * factorial(q - w) * factorial(l) * factorial(w - l + 1)
            * factorial(r - w) * factorial(p + q - r - w + 1) * factorial(2 * r + 2)
            * factorial(p + q - w + 2) * 4**(p + q + 1))
    return total


def bracket_A_trippleprime(p: int, q: int, r: int, l: int) -> Fraction:
    if p == 0 or q == 0 or l % 2:
        return Fraction(0)
    total = Fraction(0)
    for w in range(l - 1, min(p, q, r, p + q + 1 - r) + 1):
        F = (w - l + 1) * (p + q - r - w + 1) - l * (r - w)
        total += Fraction(
            F * 8**w * factorial(p + q - 2 * w) * 2 * (-1)**(r + w) * factorial(r + 1)
            * factorial(2 * (p + q - w + 2)) * 2**(2 * r),
            factorial(p - w) * factorial(q - w) * factorial(l) * factorial(w - l + 1)
            * factorial(r - w) * factorial(p + q - r - w + 1) * factorial(2 * r + 2)
            * factorial(p + q - w + 2) * 4**(p + q + 1))
    return total / 2**(p + q + 1)


def bracket_A_prime(p: int, q: int, r: int, l: int, M1: Fraction, M2: Fraction) -> Fraction:
    Phi = (M1 * M1 + M2 * M2) / (2 * M1 * M2)
    Gamma = (M1 - M2) / M2
    total = Fraction(0)
    for i in range(l - 1, min(p, q, r, p + q + 1 - r) + 1):
        for k in range(l - 1, min(l, i) + 1):
            for w in range(0, min(p, q, p + q + 1 - r) - i + 1):
                mu = (p + q + 1 - r - i - w) * M1 if k == l else -(r - i) * M2
                numerator = (8**i * factorial(p + q - 2 * i - w) * (-1)**(i + r)
                             * factorial(r + 1) * factorial(2 * (p + q + 2 - i - w)) * 2**(2 * r)
                             * Phi**(i - k) * Gamma**w * Fraction(2)**(2 * w - 1) * M1**i
                             * M2**(p + q - i - w) * 2 * mu)
                denominator = (factorial(p - i - w) * factorial(q - i - w) * factorial(r - i)
                               * factorial(p + q + 1 - i - r - w) * factorial(2 * r + 2)
                               * factorial(p + q + 2 - i - w) * 4**(p + q + 1) * factorial(k)
                               * factorial(i - k) * factorial(w))
                total += numerator / denominator
    return total


def weight(l: int, r: int) -> Fraction:
    """W(l, r) = (r + 1)!/2 for odd l, (r + 1)! (2 - 2/(l + 1))/4 for even l."""
    w = Fraction(factorial(r + 1))
    return w / 2 if l % 2 else w * (2 - Fraction(2, l + 1)) / 4


def order_sum(p: int, q: int, integral: Callable[[int, int, int, int], Fraction],
              even_only: bool = False) -> Fraction:
    """sum over l = 1 ... min(p, q) + 1 and r = l ... p + q + 2 - l of W(l, r) integral."""
    total = Fraction(0)
    for l in range(1, min(p, q) + 2):
        if even_only and l % 2:
            continue
        for r in range(l, p + q + 3 - l):
            total += weight(l, r) * integral(p, q, r, l)
    return total


def literal_system(masses: Sequence[float], diameters: Sequence[Sequence[float]],
                   mole_fractions: Sequence[float], T: float, p: float,
                   N: int) -> Tuple[List[List[float]], float]:
    """The matrix of order N and delta[N], each value correctly rounded to float."""
    m1, m2 = Fraction(masses[0]), Fraction(masses[1])
    s1, s2, s12 = (Fraction(diameters[0][0]), Fraction(diameters[1][1]),
                   Fraction(diameters[0][1]))
    x1, x2 = Fraction(mole_fractions[0]), Fraction(mole_fractions[1])
    T_, m0 = Fraction(T), m1 + m2
    M1, M2 = m1 / m0, m2 / m0
    n = Fraction(p) / (T_ * K_B)
    # S12 = R12 sqrt(Q12), S_i = R_i sqrt(Q_i)
    R12, Q12 = s12 * s12 / 2, TWO_PI_K_B * T_ / (m0 * M1 * M2)
    like = {1: (s1 * s1, PI_K_B * T_ / m1), 2: (s2 * s2, PI_K_B * T_ / m2)}

    def unlike(a: int, b: int, orientation: int) -> Fraction:
        fractions = (M1, M2) if orientation == 12 else (M2, M1)
        return 8 * order_sum(a, b, lambda *pqrl: bracket_A_prime(*pqrl, *fractions))

    def entry(a: int, b: int) -> Surd:
        if a == 0 and b == 0:
            return [(M1 * x1 * x2 * R12 * unlike(0, 0, 12), Q12)]
        if a == 0 or b == 0:
            k = a + b
            if k > 0:
                return [(x1 * x2 * R12 * unlike(k, 0, 12), Q12 * M1)]
            return [(-x1 * x2 * R12 * unlike(-k, 0, 21), Q12 * M2)]
        if a > 0 and b > 0:
            R1, Q1 = like[1]
            L = 8 * order_sum(a, b, bracket_A_trippleprime, even_only=True)
            return [(x1 * x1 * R1 * L, Q1), (x1 * x2 * R12 * unlike(a, b, 12), Q12)]
        if a < 0 and b < 0:
            R2, Q2 = like[2]
            L = 8 * order_sum(-a, -b, bracket_A_trippleprime, even_only=True)
            return [(x2 * x2 * R2 * L, Q2), (x1 * x2 * R12 * unlike(-a, -b, 21), Q12)]
        c, d = (a, -b) if a > 0 else (b, -a)
        C = 8 * order_sum(c, d, bracket_A) * M2**c * M1**d
        return [(x1 * x2 * R12 * C, Q12 * M1 * M2)]

    cache: Dict[Tuple[int, int], float] = {}
    size = 2 * N + 1
    matrix = [[0.0] * size for _ in range(size)]
    for a in range(-N, N + 1):
        for b in range(-N, N + 1):
            key = (max(a, b), min(a, b))
            if key not in cache:
                cache[key] = rounded(entry(*key))
            matrix[a + N][b + N] = cache[key]
    delta = rounded([(Fraction(3) / (2 * n), TWO_K_B * T_ / m0)])
    return matrix, delta


def rounded(value: Surd) -> float:
    with localcontext() as context:
        context.prec = 80
        total = Decimal(0)
        for R, Q in value:
            root = (Decimal(Q.numerator) / Decimal(Q.denominator)).sqrt()
            total += Decimal(R.numerator) / Decimal(R.denominator) * root
        return float(Fraction(total))
