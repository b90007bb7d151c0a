"""Transport coefficients of the binary mixture from the solution vector of the expansion.

The linear system A d = delta of the order-N Sonine expansion has a solution d of length
2N + 1 whose entry k holds the coefficient of offset k - N:

    d0  = d[N]      the leading coefficient, shared by both components,
    d1  = d[N + 1]  the first coefficient of component 1 (offset +1),
    d-1 = d[N - 1]  the first coefficient of component 2 (offset -1).

From it (docs/transport_coefficients.md derives the formulas)

    D12   = 1/2 x1 x2 sqrt(2 k_B T / m0) d0,            m0 = m1 + m2,
    k_T   = -5/2 (x1 d1 / sqrt(M1) + x2 d-1 / sqrt(M2)) / d0,   M_i = m_i / m0,
    alpha_T = k_T / (x1 x2),

and the first Chapman-Cowling approximation, which order N = 0 reproduces,

    [D12]_1 = 3 / (8 n s12^2) sqrt(k_B T / (2 pi mu12)),  n = p / (k_B T),
    mu12 = m1 m2 / m0.

k_B and pi are the values the model uses (:data:`K_B`, :data:`PI`). The functions take plain
floats and arrays so that any evaluation of d can use them.
"""

import math
from typing import NamedTuple

import numpy as np
from numpy.typing import ArrayLike

from .units import K_B, PI


class Coefficients(NamedTuple):
    """The coefficients of one solution vector (see the module docstring for the formulas)."""

    D12: float
    D12_first: float
    k_T: float
    alpha_T: float


def interdiffusion(d0: float, *, x1: float, x2: float, T: float, total_mass: float) -> float:
    """Interdiffusion coefficient D12 = 1/2 x1 x2 sqrt(2 k_B T / m0) d0 [m^2/s]."""
    return 0.5 * x1 * x2 * math.sqrt(2.0 * K_B * T / total_mass) * d0


def first_approximation(*, m1: float, m2: float, s12: float, T: float, p: float) -> float:
    """First Chapman-Cowling approximation [D12]_1 = 3 / (8 n s12^2) sqrt(k_B T / (2 pi mu12))
    [m^2/s], with n = p / (k_B T) formed as the model forms it."""
    n = p / (T * K_B)
    mu12 = m1 * m2 / (m1 + m2)
    return 3.0 / (8.0 * n * s12 ** 2) * math.sqrt(K_B * T / (2.0 * PI * mu12))


def thermal_diffusion_ratio(d1: float, d0: float, d_1: float, *, x1: float, x2: float,
                            M1: float, M2: float) -> float:
    """Thermal diffusion ratio k_T = -5/2 (x1 d1 / sqrt(M1) + x2 d-1 / sqrt(M2)) / d0."""
    return -2.5 * (x1 * d1 / math.sqrt(M1) + x2 * d_1 / math.sqrt(M2)) / d0


def coefficients(d: ArrayLike, *, m1: float, m2: float, s12: float, x1: float, x2: float,
                 T: float, p: float) -> Coefficients:
    """D12, [D12]_1, k_T and alpha_T of the solution vector `d` (length 2N + 1).

    k_T and alpha_T are NaN at N = 0, where d has no first-order coefficients.
    """
    vector = np.asarray(d, dtype=np.float64)
    N = (len(vector) - 1) // 2
    total_mass = m1 + m2
    D12 = interdiffusion(float(vector[N]), x1=x1, x2=x2, T=T, total_mass=total_mass)
    D12_first = first_approximation(m1=m1, m2=m2, s12=s12, T=T, p=p)
    if N == 0:
        return Coefficients(D12, D12_first, math.nan, math.nan)
    k_T = thermal_diffusion_ratio(float(vector[N + 1]), float(vector[N]),
                                  float(vector[N - 1]), x1=x1, x2=x2,
                                  M1=m1 / total_mass, M2=m2 / total_mass)
    return Coefficients(D12, D12_first, k_T, k_T / (x1 * x2))
