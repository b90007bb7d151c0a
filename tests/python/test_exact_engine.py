"""The exact engine (_sorvellian_exact) against independent values: the literal
rational evaluation of the module's formulas, the bit-exact module within its own rounding,
and published limits of rigid-sphere transport."""
import json
import math
import os
import signal
import subprocess
import sys
import time
from fractions import Fraction
from typing import Callable, Dict, List, Tuple

import pytest
from hypothesis import given, settings
from hypothesis import strategies as st

import Sorvellian
import _sorvellian_exact as _exact

from literal_system import literal_system

T, P = 300.0, 1e5
REFERENCE = ([5.5, 10.1], [[1.5, 2.0], [2.0, 2.5]], [0.3, 0.7])
# m1/m2 = 0.025, unequal diameters: the orientation of the unlike sums matters.
DISPARATE = ([1.0, 40.0], [[1.0, 2.0], [2.0, 3.5]], [0.2, 0.8])
# m1/m2 = 0.1, the mixture whose rounding the bit-exact module loses first.
TENTH = ([1.0, 10.0], [[1.0, 1.0], [1.0, 1.0]], [0.5, 0.5])

Case = Tuple[List[float], List[List[float]], List[float]]


def arguments(case: Case) -> Tuple[float, ...]:
    (m1, m2), d, (x1, x2) = case
    return (m1, m2, d[0][0], d[1][1], d[0][1], x1, x2, T, P)


def swapped(case: Case) -> Case:
    (m1, m2), d, (x1, x2) = case
    return [m2, m1], [[d[1][1], d[0][1]], [d[0][1], d[0][0]]], [x2, x1]


@pytest.mark.parametrize("case", [REFERENCE, DISPARATE, swapped(DISPARATE)])
def test_system_equals_literal_rational_evaluation(case: Case) -> None:
    # Every entry and delta, both orientations of the unlike sums, orders up to 3.
    matrix, delta = literal_system(*case, T, P, 3)
    exact = _exact.system(*arguments(case), 3, "module")
    assert exact["matrix"] == matrix
    assert exact["delta"][3] == delta
    assert exact["delta"][:3] == exact["delta"][4:] == [0.0] * 3


class TermMagnitudes:
    """For an entry of the module's matrix: the number of terms W(l, r) S B of its collision
    sums and the sum of their magnitudes, from the module's own integrals B."""

    def __init__(self, case: Case) -> None:
        m, d, x = case
        self.x1, self.x2 = x
        self.model = Sorvellian.cpp_Sorvellian(m, d, x, T, P, 0)
        # The mass fractions of the swapped model are the exchanged ones bit for bit: the
        # integrals of the orientation 21.
        self.swapped = Sorvellian.cpp_Sorvellian(*swapped(case), T, P, 0)
        m0 = m[0] + m[1]
        self.M1, self.M2 = m[0] / m0, m[1] / m0
        self.S12 = 0.5 * d[0][1]**2 * math.sqrt(8.674870495243812e-23 * T
                                                 / (m0 * self.M1 * self.M2))
        self.S = [d[i][i]**2 * math.sqrt(4.337435247621906e-23 * T / m[i]) for i in (0, 1)]

    @staticmethod
    def sum(a: int, b: int, integral: Callable[[int, int, int, int], float],
            even_only: bool = False) -> Tuple[int, float]:
        count, total = 0, 0.0
        for l in range(1, min(a, b) + 2):
            if even_only and l % 2:
                continue
            for r in range(l, a + b + 3 - l):
                W = math.factorial(r + 1) * (0.5 if l % 2 else (2 - 2 / (l + 1)) / 4)
                count, total = count + 1, total + abs(W * integral(a, b, r, l))
        return count, total

    def __call__(self, a: int, b: int) -> Tuple[int, float]:
        x12 = 8 * self.x1 * self.x2
        if a == 0 or b == 0:
            k = a + b
            unlike = self.model.A_prime if k >= 0 else self.swapped.A_prime
            factor = (self.M1 if a == b else math.sqrt(self.M1 if k > 0 else self.M2))
            n, s = self.sum(abs(k), 0, unlike)
            return n, factor * x12 * self.S12 * s
        if (a > 0) != (b > 0):
            c, d = (a, -b) if a > 0 else (b, -a)
            n, s = self.sum(c, d, self.model.A)
            return n, x12 * self.S12 * s * self.M2**(c + 0.5) * self.M1**(d + 0.5)
        species = 0 if a > 0 else 1
        unlike = self.model.A_prime if a > 0 else self.swapped.A_prime
        n1, s1 = self.sum(abs(a), abs(b), self.model.A_trippleprime, even_only=True)
        n2, s2 = self.sum(abs(a), abs(b), unlike)
        x = (self.x1, self.x2)[species]
        return n1 + n2, 8 * x * x * self.S[species] * s1 + x12 * self.S12 * s2


@pytest.mark.parametrize("case", [REFERENCE, TENTH, DISPARATE])
def test_module_within_its_rounding_bound(case: Case) -> None:
    # The bit-exact module sums the n terms W(l, r) S B of an entry in double precision, after
    # about eight roundings of its factors (S, the mass and mole fractions); each entry lies
    # within (n + 8) eps sum|terms| of the exact value (eps = 2^-53), although the
    # cancellation sum|terms| / |entry| reaches 1e7 at N = 8.
    N = 8
    module = Sorvellian.cpp_Sorvellian(*case, T, P, N).A_matrix
    exact = _exact.system(*arguments(case), N, "module")["matrix"]
    terms = TermMagnitudes(case)
    for a in range(-N, N + 1):
        for b in range(-N, N + 1):
            n, magnitude = terms(a, b)
            error = abs(Fraction(module[a + N][b + N]) - Fraction(exact[a + N][b + N]))
            assert error <= (n + 8) * 2.0**-53 * magnitude, (a, b)


def convergence(case: Case, N: int, **options: int) -> Dict[str, List[float]]:
    return _exact.convergence(*arguments(case), N, **options)


def identical(x1: float) -> Case:
    return [6.63e-26, 6.63e-26], [[3.6e-10] * 2] * 2, [x1, 1.0 - x1]


@pytest.mark.parametrize("x1", [0.5, 0.3])
def test_identical_species_self_diffusion(x1: float) -> None:
    # Self-diffusion of rigid spheres: [D]_2/[D]_1 = 59/58; the order-N sequence tends to
    # 1.0189538; no thermal diffusion.
    c = convergence(identical(x1), 30)
    assert c["D12_ratio"][0] == 1.0
    assert c["D12_ratio"][1] == float(Fraction(59, 58))
    assert round(c["D12_ratio"][10], 12) == 1.018953763780
    assert c["D12_ratio"][30] == pytest.approx(1.018953784880983, rel=1e-15)
    assert c["alpha_T"][1:] == [0.0] * 30


def test_identical_species_thermal_conductivity() -> None:
    # The simple rigid-sphere gas: [lambda]_1 = 75/64 k/sigma^2 sqrt(kT/(pi m)),
    # [lambda]_2 = (45/44) [lambda]_1, and the correction factor tends to 1.025218.
    (m, _), d, _ = identical(0.4)
    k = 1.38064852e-23
    first = 75 / 64 * k / d[0][0]**2 * math.sqrt(k * T / (math.pi * m))
    c = convergence(identical(0.4), 40)
    ratios = [value / first for value in c["thermal_conductivity"][1:]]
    assert ratios[0] == pytest.approx(1.0, rel=1e-15)
    assert ratios[1] == pytest.approx(45 / 44, rel=1e-15)
    assert round(ratios[-1], 6) == 1.025218
    assert c["thermal_conductivity_prime"][1:] == c["thermal_conductivity"][1:]


def lorentz(ratio: float) -> Case:
    return [ratio, 1.0], [[1.0, 1.0], [1.0, 1.0]], [ratio, 1.0 - ratio]


def test_lorentz_gas_first_orders() -> None:
    # A light, dilute component in a heavy gas: D12/[D12]_1 = 13/12 at N = 1, 425/384 at N = 2
    # (the deviations from the limit m1/m2 -> 0 lie far below the last bit at 1e-40).
    c = convergence(lorentz(1e-40), 2)
    assert c["D12_ratio"][1:] == [float(Fraction(13, 12)), float(Fraction(425, 384))]


@pytest.mark.parametrize("case", [REFERENCE, DISPARATE])
def test_exchange_of_components(case: Case) -> None:
    # Exchanging the components leaves D12 and lambda alone and reverses the sign of alpha_T:
    # exactly, so also for the correctly rounded values.
    c, s = convergence(case, 12), convergence(swapped(case), 12)
    assert s["D12_ratio"] == c["D12_ratio"]
    assert s["thermal_conductivity"][1:] == c["thermal_conductivity"][1:]
    assert s["alpha_T"][1:] == [-a for a in c["alpha_T"][1:]]


@pytest.mark.parametrize("case", [REFERENCE, lorentz(1e-9)])
def test_solution_is_the_same_at_two_precisions(case: Case) -> None:
    # The accepted results against unchecked runs at the accepted precision and at twice it.
    N = 60
    checked = convergence(case, N)
    for bits in (checked["precision"], 2 * checked["precision"]):
        run = convergence(case, N, precision=bits)
        for key in ("D12_ratio", "alpha_T", "thermal_conductivity"):
            assert run[key][1:] == checked[key][1:], (bits, key)


def test_mass_ratio_sweep_equals_fresh_calls(tmp_path: "os.PathLike[str]") -> None:
    # A sweep reuses the mass-independent sums of its first call; each of its results must be
    # that of a fresh process, which evaluates everything anew.
    N = 40
    cases = [([1.0, ratio], DISPARATE[1], DISPARATE[2]) for ratio in (40.0, 3.0, 0.2)]
    sweep = [convergence(case, N) for case in cases]
    script = ("import json, sys\nimport _sorvellian_exact as _exact\n"
              "print(json.dumps(_exact.convergence(*json.loads(sys.argv[1]), %d)))" % N)
    for case, result in zip(cases, sweep):
        fresh = subprocess.run([sys.executable, "-c", script, json.dumps(arguments(case))],
                               capture_output=True, text=True, check=True, cwd=tmp_path)
        assert fresh.stdout.strip() == json.dumps(result)


def test_central_blocks_are_the_lower_orders() -> None:
    # The convergence table of order 20 holds the results of every lower order.
    table = convergence(DISPARATE, 20)
    for n in (1, 7):
        lower = convergence(DISPARATE, n)
        for key in ("D12_ratio", "alpha_T", "thermal_conductivity"):
            assert lower[key][1:] == table[key][1:n + 1]
    assert convergence(DISPARATE, 0)["D12_ratio"] == table["D12_ratio"][:1] == [1.0]


def test_order_beyond_the_limit_is_refused() -> None:
    largest = _exact.largest_order
    for N in (-1, largest + 1):
        with pytest.raises(ValueError, match=r"0 \.\.\. %d" % largest):
            convergence(REFERENCE, N)
        with pytest.raises(ValueError, match=r"0 \.\.\. %d" % largest):
            _exact.system(*arguments(REFERENCE), N, "module")


def test_ctrl_c_interrupts_a_long_evaluation(tmp_path: "os.PathLike[str]") -> None:
    script = ("import _sorvellian_exact as _exact\n"
              "import sys\n"
              "print('started', flush=True)\n"
              "try:\n"
              "    _exact.convergence(1e-9, 1.0, 1.0, 1.0, 1.0, 1e-10, 1.0, 300.0, 1e5, %d)\n"
              "except KeyboardInterrupt:\n"
              "    print('interrupted', flush=True)\n" % _exact.largest_order)
    # Run outside the checkout, whose sorvellian_transport lacks the compiled engine.
    child = subprocess.Popen([sys.executable, "-c", script], stdout=subprocess.PIPE, text=True,
                             cwd=tmp_path)
    assert child.stdout is not None
    assert child.stdout.readline().strip() == "started"
    time.sleep(0.5)
    sent = time.monotonic()
    child.send_signal(signal.SIGINT)
    out, _ = child.communicate(timeout=60)
    assert out.strip() == "interrupted"
    assert time.monotonic() - sent < 1.0


@settings(max_examples=25, deadline=None)
@given(log_ratio=st.floats(-9.0, 0.0), x1=st.floats(0.01, 0.99),
       sigma2=st.floats(0.5, 2.0))
def test_exact_symmetries_of_random_mixtures(log_ratio: float, x1: float,
                                             sigma2: float) -> None:
    # For any mixture: exchanging the components reverses alpha_T and keeps D12 and lambda,
    # exactly; and the conductivity at zero diffusion flux never exceeds lambda'.
    case: Case = ([10.0**log_ratio, 1.0], [[1.0, 0.5 + sigma2 / 2], [0.5 + sigma2 / 2, sigma2]],
                  [x1, 1.0 - x1])
    c, s = convergence(case, 6), convergence(swapped(case), 6)
    assert s["D12_ratio"] == c["D12_ratio"]
    assert s["alpha_T"][1:] == [-a for a in c["alpha_T"][1:]]
    assert s["thermal_conductivity"][1:] == c["thermal_conductivity"][1:]
    assert all(l <= lp for l, lp in zip(c["thermal_conductivity"][1:],
                                        c["thermal_conductivity_prime"][1:]))
