"""The thermal conductivity of the mixture from the matrix of the expansion.

The heat-conduction problem has the same matrix A as diffusion and the right-hand side
alpha with the two entries (docs/thermal_conductivity.md derives them)

    alpha_{+1} = -15 / (4 n) v1,   alpha_{-1} = -15 / (4 n) v2,   v_i = x_i sqrt(2 k_B T / m_i),

n = p / (k_B T). The conductivity at zero diffusion flux, the one a steady measurement sees,
is that of the system with the row and column of offset 0 removed (a_0 = 0):

    lambda = -5/4 k_B n (v1 a_{+1} + v2 a_{-1}).
"""

import math

import numpy as np
from numpy.typing import NDArray

from .elimination import solve
from .units import K_B


def thermal_conductivity(A: NDArray[np.float64], *, m1: float, m2: float, x1: float,
                         x2: float, T: float, p: float) -> float:
    """Thermal conductivity at zero diffusion flux [W/(m K)] from the order-N matrix `A`.

    Parameters
    ----------
    A : ndarray, shape (2N + 1, 2N + 1)
        The matrix of the order-N expansion (row k offset k - N).
    m1, m2 : float
        Molecular masses [kg].
    x1, x2 : float
        Mole fractions.
    T : float
        Temperature [K].
    p : float
        Pressure [Pa].

    Returns
    -------
    float
        lambda [W/(m K)]; NaN at N = 0, where there is no first-order coefficient.

    Notes
    -----
    .. math::

        \\tilde A \\tilde a = \\tilde\\alpha, \\qquad
        \\lambda = -\\tfrac54 k_B n \\,(v_1 a_{+1} + v_2 a_{-1}), \\qquad
        \\alpha_{\\pm1} = -\\frac{15}{4n} v_{1,2},

    with the tilde marking the system without offset 0. For identical species the first
    approximation (N = 1) is the rigid-sphere value 75/64 k_B/sigma^2 sqrt(k_B T/(pi m)).

    References
    ----------
    S. Chapman and T. G. Cowling, "The Mathematical Theory of Non-Uniform Gases", 3rd ed.
    (Cambridge University Press, 1970), sections 8.41, 9.8 and 10.21.

    Examples
    --------
    >>> from sorvellian_transport import Mixture, system
    >>> from sorvellian_transport.conduction import thermal_conductivity
    >>> mixture = Mixture.of_gases("Ar", "Ar")
    >>> A, _ = system(mixture, N=1)
    >>> round(thermal_conductivity(A, m1=mixture.masses[0], m2=mixture.masses[1], x1=0.5,
    ...                            x2=0.5, T=mixture.T, p=mixture.p), 6)
    0.017215
    """
    N = (len(A) - 1) // 2
    if N == 0:
        return math.nan
    n = p / (T * K_B)
    v1 = x1 * math.sqrt(2.0 * K_B * T / m1)
    v2 = x2 * math.sqrt(2.0 * K_B * T / m2)
    kept = [k for k in range(2 * N + 1) if k != N]
    alpha = np.zeros(2 * N + 1)
    alpha[N + 1] = -15.0 / (4.0 * n) * v1
    alpha[N - 1] = -15.0 / (4.0 * n) * v2
    a = np.zeros(2 * N + 1)
    a[kept] = solve(A[np.ix_(kept, kept)], alpha[kept])
    return float(-1.25 * K_B * n * (v1 * a[N + 1] + v2 * a[N - 1]))
