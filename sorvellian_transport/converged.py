"""The limit N -> infinity of the expansion, extrapolated from the exact order-N sequence.

How the sequences converge, measured with the exact engine to N = 100 (docs/convergence.md):
the increments q_n - q_(n-1) keep one sign and shrink, and their ratio rho_n rises towards 1.
For mass ratios near 1 the decay is faster than any power (the product n (1 - rho_n) grows
with n, as for exp(-c sqrt(n))); towards the Lorentz gas (m1/m2 -> 0) it becomes algebraic,
q_n = q + c2 / n^2 + c3 / n^3 + ... (n (1 - rho_n) -> 3). The extrapolation follows what
the tail of the sequence shows:

- settled: the last ten increments are below the last bit; the limit is the last value.
- algebraic: n (1 - rho_n) changes by at most 20 % over the last 20 orders; Richardson
  extrapolation in 1/n, with the leading exponent a read from it, through the orders
  N, N - 10, ..., N - 40 (corrections n^-a ... n^-(a+3)); the error is four times the change
  from the three-correction extrapolation, plus the rounding of the values it combines.
- geometric: otherwise, with increments of one sign; the tail is estimated as a geometric
  series of the last ratio, Delta_N rho_N / (1 - rho_N), and the error as that tail itself
  (the ratios rise, so the tail is at least the estimate and, for a decay like
  exp(-c sqrt(n)), less than twice it).
- bounded: neither (increments changing sign); the limit is the last value and the error ten
  times the sum of the last ten increments.
"""

import math
from dataclasses import dataclass
from fractions import Fraction
from typing import Sequence, Tuple

import numpy as np

from .exact import LARGEST_ORDER, exact_sequence
from .mixture import Mixture
from .solve import _check_composition

# The orders the Richardson extrapolation combines are N, N - STEP, ..., N - 4 STEP.
_STEP = 10
_CORRECTIONS = 4
SMALLEST_ORDER = 80


@dataclass(frozen=True)
class Extrapolation:
    """The limit of one sequence, its absolute error estimate and the method that gave it."""

    limit: float
    error: float
    method: str


def _ulp(value: float) -> float:
    """The spacing of the doubles at `value` (math.ulp, which Python 3.8 lacks)."""
    return float(np.spacing(abs(value)))


def _richardson(values: Sequence[float], orders: Sequence[int], exponent: int
                ) -> Tuple[Fraction, Fraction]:
    """The limit L of q_n = L + sum_j c_j n^-(exponent + j) through the points (n, q_n), in
    exact rationals, and the sum of the magnitudes of its weights on the q_n."""
    size = len(orders)
    rows = [[Fraction(1)] + [Fraction(1, n**(exponent + j)) for j in range(size - 1)]
            for n in orders]
    # Solve rows^T w = e_0: L = sum_k w_k q_k.
    matrix = [[rows[k][i] for k in range(size)] + [Fraction(int(i == 0))] for i in range(size)]
    for i in range(size):
        pivot = next(r for r in range(i, size) if matrix[r][i] != 0)
        matrix[i], matrix[pivot] = matrix[pivot], matrix[i]
        for r in range(size):
            if r != i and matrix[r][i] != 0:
                factor = matrix[r][i] / matrix[i][i]
                matrix[r] = [a - factor * b for a, b in zip(matrix[r], matrix[i])]
    weights = [matrix[i][size] / matrix[i][i] for i in range(size)]
    limit = sum((w * Fraction(values[n]) for w, n in zip(weights, orders)), Fraction(0))
    return limit, sum((abs(w) for w in weights), Fraction(0))


def extrapolate(values: Sequence[float]) -> Extrapolation:
    """The limit of the sequence q_0 ... q_N (q_0 may be NaN), N >= 80.

    See the module docstring for the methods and their error estimates.
    """
    N = len(values) - 1
    q = list(values)
    last = q[N]
    delta = [q[n] - q[n - 1] for n in range(2, N + 1)]  # delta[n - 2] = q_n - q_(n-1)
    if all(abs(d) <= _ulp(last) for d in delta[-10:]):
        return Extrapolation(last, 4 * _ulp(last), "settled")
    ratios = [delta[k] / delta[k - 1] if delta[k - 1] != 0 else math.inf
              for k in range(len(delta) - 20, len(delta))]
    if not all(0.0 < r < 1.0 for r in ratios):
        return Extrapolation(last, 10 * sum(abs(d) for d in delta[-10:]), "bounded")
    s_now = N * (1 - ratios[-1])
    s_before = (N - 19) * (1 - ratios[0])
    if abs(s_now - s_before) <= 0.2 * s_now:
        exponent = max(1, round(s_now - 1))
        orders = [N - _STEP * k for k in range(_CORRECTIONS + 1)]
        limit, weight = _richardson(q, orders, exponent)
        coarser, _ = _richardson(q, orders[:-1], exponent)
        rounding = weight * Fraction(_ulp(last))
        return Extrapolation(float(limit), float(4 * abs(limit - coarser) + rounding),
                             "algebraic")
    tail = delta[-1] * ratios[-1] / (1 - ratios[-1])
    return Extrapolation(last + tail, abs(tail) + 4 * _ulp(last), "geometric")


@dataclass(frozen=True)
class ConvergedResult:
    """Transport coefficients of the limit N -> infinity, each with an absolute error estimate.

    Attributes
    ----------
    mixture : Mixture
        The state point.
    N : int
        The highest order of the exact sequence the limits are extrapolated from.
    D12, D12_error : float
        Interdiffusion coefficient and its error [m^2/s].
    D12_first : float
        First approximation [D12]_1 [m^2/s] (pi exact).
    D12_ratio, D12_ratio_error : float
        D12 / [D12]_1 and its error.
    k_T, k_T_error : float
        Thermal diffusion ratio and its error.
    alpha_T, alpha_T_error : float
        Thermal diffusion factor and its error.
    thermal_conductivity, thermal_conductivity_error : float
        Conductivity at zero diffusion flux and its error [W/(m K)].
    methods : tuple of str
        The extrapolation used for D12_ratio, alpha_T and thermal_conductivity, in this
        order ("settled", "algebraic", "geometric" or "bounded").
    """

    mixture: Mixture
    N: int
    D12: float
    D12_error: float
    D12_first: float
    D12_ratio: float
    D12_ratio_error: float
    k_T: float
    k_T_error: float
    alpha_T: float
    alpha_T_error: float
    thermal_conductivity: float
    thermal_conductivity_error: float
    methods: Tuple[str, str, str]


def converged(mixture: Mixture, N: int = 100) -> ConvergedResult:
    """The transport coefficients of the limit N -> infinity, with error estimates.

    Parameters
    ----------
    mixture : Mixture
        The state point; both mole fractions must be non-zero.
    N : int, optional
        The highest order of the exact sequence used, 80 <= N <= 200 (default 100, about
        0.2 s; N = 200 about 2 s).

    Returns
    -------
    ConvergedResult
        Each coefficient's extrapolated limit and its absolute error estimate.

    Raises
    ------
    ValueError
        If N is outside 80 ... 200 or a mole fraction is zero.

    Notes
    -----
    The sequence q_1 ... q_N of each coefficient comes from the exact engine
    (``convergence(mixture, range(N + 1), precision="exact")``). Its tail decides the
    extrapolation (module :mod:`sorvellian_transport.converged`): Richardson extrapolation in
    1/n where the tail is algebraic, q_n = q + c_a / n^a + ..., a geometric tail where the
    increments shrink faster than a power, the last value where the sequence has settled.

    References
    ----------
    L. F. Richardson, "The deferred approach to the limit", Phil. Trans. R. Soc. A 226 (1927)
    299-361. C. Brezinski and M. Redivo Zaglia, "Extrapolation Methods" (North-Holland, 1991).

    Examples
    --------
    >>> from sorvellian_transport import Mixture, converged
    >>> result = converged(Mixture.of_gases("Ar", "Ar", x1=0.3), N=80)
    >>> print(f"{result.D12_ratio:.10f} +- {result.D12_ratio_error:.0e}")
    1.0189537849 +- 9e-16
    """
    if isinstance(N, bool) or not isinstance(N, int):
        raise TypeError(f"N must be an int, got {N!r}")
    if not SMALLEST_ORDER <= N <= LARGEST_ORDER:
        raise ValueError(f"N must lie in {SMALLEST_ORDER} ... {LARGEST_ORDER} for the "
                         f"extrapolation, got {N}")
    _check_composition(mixture)
    sequence = exact_sequence(mixture, N)
    ratio = extrapolate(sequence["D12_ratio"])
    alpha = extrapolate(sequence["alpha_T"])
    conductivity = extrapolate(sequence["thermal_conductivity"])
    first = sequence["D12_first"][N]
    x1x2 = float(mixture.mole_fractions[0] * mixture.mole_fractions[1])
    return ConvergedResult(
        mixture=mixture, N=N, D12=ratio.limit * first, D12_error=ratio.error * first,
        D12_first=first, D12_ratio=ratio.limit, D12_ratio_error=ratio.error,
        k_T=alpha.limit * x1x2, k_T_error=alpha.error * x1x2, alpha_T=alpha.limit,
        alpha_T_error=alpha.error, thermal_conductivity=conductivity.limit,
        thermal_conductivity_error=conductivity.error,
        methods=(ratio.method, alpha.method, conductivity.method))
