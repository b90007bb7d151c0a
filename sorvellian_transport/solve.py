"""The order-N expansion of a mixture: its linear system, its solution and its coefficients."""

from typing import Iterable, List, Sequence, Tuple

import numpy as np
from numpy.typing import NDArray

import Sorvellian

from .coefficients import coefficients
from .conduction import thermal_conductivity
from .elimination import solve
from .exact import LARGEST_ORDER, exact_results, exact_system
from .mixture import Mixture
from .precision import warn_unresolved
from .results import ConvergenceTable, TransportResult


# The largest order whose bracket integrals fit the model's factor lists.
MAX_ORDER = 82


_PRECISIONS = ("double", "exact")


def _check_precision(precision: str) -> str:
    if precision not in _PRECISIONS:
        raise ValueError(f"precision must be 'double' or 'exact', got {precision!r}")
    return precision


def _check_order(N: int, precision: str = "double") -> int:
    """N as an int, checked against the largest order of the evaluation `precision`."""
    if isinstance(N, bool) or not isinstance(N, (int, np.integer)):
        raise TypeError(f"N must be an int, got {N!r}")
    largest = LARGEST_ORDER if _check_precision(precision) == "exact" else MAX_ORDER
    if not 0 <= N <= largest:
        raise ValueError(f"N must be an order from 0 to {largest}, got {N}")
    return int(N)


def system(mixture: Mixture, N: int, precision: str = "double"
           ) -> Tuple[NDArray[np.float64], NDArray[np.float64]]:
    """The linear system A d = delta of the order-N Sonine expansion.

    Parameters
    ----------
    mixture : Mixture
        The state point.
    N : int
        Expansion order, 0 <= N <= 82 (double) or 0 <= N <= 200 (exact).
    precision : {"double", "exact"}, optional
        "double" (default): the doubles of the bit-exact module, rounding included.
        "exact": the exact values of the module's own formulas, its stored constants
        included, each entry correctly rounded to double (from the exact engine), so that
        the two can be compared entry by entry.

    Returns
    -------
    A : ndarray, shape (2N + 1, 2N + 1)
        The symmetric matrix; row and column k belong to offset k - N (negative offsets
        component 2, positive ones component 1) [m^3/s].
    delta : ndarray, shape (2N + 1,)
        The right-hand side; only entry N (offset 0) is non-zero [m^4/s].

    Raises
    ------
    TypeError
        If N is not an int.
    ValueError
        If N is negative or above the largest order (82 for the module, 200 for the exact
        engine), or precision is neither "double" nor "exact".

    Notes
    -----
    The solution d of A d = delta is in m. With precision="double" the arrays hold the same
    doubles as ``cpp_Sorvellian(...).A_matrix`` and ``.delta_vector`` of the module
    ``Sorvellian``.

    Examples
    --------
    >>> from sorvellian_transport import Mixture, system
    >>> A, delta = system(Mixture.of_gases("He", "Ar"), N=2)
    >>> A.shape, delta.shape
    ((5, 5), (5,))
    """
    order = _check_order(N, precision)
    if precision == "exact":
        return exact_system(mixture, order)
    model = Sorvellian.cpp_Sorvellian(*mixture.model_arguments(), order)
    return (np.array(model.A_matrix, dtype=np.float64),
            np.array(model.delta_vector, dtype=np.float64))


def _check_composition(mixture: Mixture) -> None:
    if mixture.x1 in (0.0, 1.0):
        raise ValueError(
            f"transport coefficients need both components present (0 < x1 < 1), got "
            f"x1 = {mixture.x1!r}: the system is singular for a pure gas")


def _double_result(mixture: Mixture, N: int) -> TransportResult:
    """The result of order N from the bit-exact module, for a checked composition."""
    A, delta = system(mixture, N)
    if not np.isfinite(A).all():
        raise ValueError(
            f"the system of order N = {N} has non-finite entries: the model's factor "
            "products overflow the double range")
    d = solve(A, delta)
    d.flags.writeable = False
    (m1, m2), (x1, x2) = mixture.masses, mixture.mole_fractions
    state = dict(m1=float(m1), m2=float(m2), x1=float(x1), x2=float(x2), T=mixture.T,
                 p=mixture.p)
    c = coefficients(d, s12=float(mixture.diameters[0, 1]), **state)
    return TransportResult(mixture=mixture, N=N, D12=c.D12, D12_first=c.D12_first,
                           D12_ratio=c.D12 / c.D12_first, k_T=c.k_T, alpha_T=c.alpha_T,
                           thermal_conductivity=thermal_conductivity(A, **state),
                           condition=float(np.linalg.cond(A, 2)), d=d)


def _evaluated(mixture: Mixture, orders: Sequence[int], precision: str) -> List[TransportResult]:
    """The results of `orders` in the evaluation `precision`, orders and composition checked."""
    if precision == "exact":
        return exact_results(mixture, orders)
    return [_double_result(mixture, N) for N in orders]


def _results(mixture: Mixture, orders: List[int], precision: str) -> List[TransportResult]:
    """The results of `orders` (checked) in the evaluation `precision`."""
    _check_composition(mixture)
    if precision == "double":
        warn_unresolved(orders, stacklevel=3)
    return _evaluated(mixture, orders, precision)


def transport(mixture: Mixture, N: int, precision: str = "double") -> TransportResult:
    """Interdiffusion, thermal diffusion and heat conduction from the order-N expansion.

    Parameters
    ----------
    mixture : Mixture
        The state point; both mole fractions must be non-zero.
    N : int
        Expansion order, 0 <= N <= 82 (double) or 0 <= N <= 200 (exact). N = 0 gives the
        first Chapman-Cowling approximation.
    precision : {"double", "exact"}, optional
        "double" (default): the module's system, solved in double precision. "exact": the
        exact engine, with pi itself, every coefficient correctly rounded to double.

    Returns
    -------
    TransportResult
        D12 [m^2/s], [D12]_1 [m^2/s], their ratio, k_T, alpha_T and the thermal
        conductivity [W/(m K)] (NaN at N = 0), the condition number of A and the solution
        vector d (double precision only).

    Raises
    ------
    ValueError
        If N is out of range, a mole fraction is zero or precision is unknown.

    Warns
    -----
    PrecisionWarning
        From N = 12 on with precision="double", where double precision no longer resolves
        the order.

    Notes
    -----
    With d the solution of A d = delta, entry k holding offset k - N, and
    m0 = m1 + m2, M_i = m_i / m0:

    .. math::

        D_{12} = \\tfrac12 x_1 x_2 \\sqrt{2 k_B T / m_0}\\, d_0, \\qquad
        k_T = -\\tfrac52 \\left(\\frac{x_1 d_1}{\\sqrt{M_1}}
              + \\frac{x_2 d_{-1}}{\\sqrt{M_2}}\\right) / d_0, \\qquad
        \\alpha_T = \\frac{k_T}{x_1 x_2},

    .. math::

        [D_{12}]_1 = \\frac{3}{8 n \\sigma_{12}^2}\\sqrt{\\frac{k_B T}{2\\pi\\mu_{12}}},
        \\qquad n = \\frac{p}{k_B T}, \\quad \\mu_{12} = \\frac{m_1 m_2}{m_0}.

    Sign convention: alpha_T < 0 means that component 1 is driven towards the hotter
    region (the light component of helium-argon, as listed first, has alpha_T < 0); swapping
    the components reverses the sign. k_B = 1.38064852e-23 J/K and pi = 3.14159265359 are the
    values the model uses, so that N = 0 reproduces [D12]_1 to the last digits; the exact
    evaluation uses the same k_B and pi itself, so that N = 0 gives D12_ratio = 1 exactly.
    The thermal conductivity lambda (at zero diffusion flux) is described in
    :func:`sorvellian_transport.conduction.thermal_conductivity`.

    References
    ----------
    S. Chapman and T. G. Cowling, "The Mathematical Theory of Non-Uniform Gases", 3rd ed.
    (Cambridge University Press, 1970). The derivation of the formulas from the solution
    vector: docs/transport_coefficients.md.

    Examples
    --------
    >>> from sorvellian_transport import Mixture, transport
    >>> result = transport(Mixture.of_gases("He", "Ar"), N=8)
    >>> print(f"D12 = {result.D12:.4e} m^2/s, alpha_T = {result.alpha_T:.4f}")
    D12 = 6.4081e-05 m^2/s, alpha_T = -0.6771
    """
    return _results(mixture, [_check_order(N, precision)], precision)[0]


def convergence(mixture: Mixture, orders: Iterable[int] = range(13),
                precision: str = "double") -> ConvergenceTable:
    """The transport coefficients of one mixture over a range of orders.

    Parameters
    ----------
    mixture : Mixture
        The state point.
    orders : iterable of int, optional
        The orders N, in the order of the rows (default 0 ... 12).
    precision : {"double", "exact"}, optional
        As for :func:`transport`. The exact table costs little more than its highest order
        alone: the system of order n is the central block of any larger one.

    Returns
    -------
    ConvergenceTable
        One :class:`TransportResult` per order, with the relative change between
        successive rows.

    Warns
    -----
    PrecisionWarning
        Once, naming the orders from N = 12 on, which the double-precision evaluation no
        longer resolves (precision="double" only).

    Examples
    --------
    >>> from sorvellian_transport import Mixture, convergence
    >>> table = convergence(Mixture.of_gases("He", "Ar"), orders=[1, 2])
    >>> print(f"{table.relative_change('D12')[1]:.3e}")
    9.996e-03
    """
    return ConvergenceTable(_results(mixture, [_check_order(N, precision) for N in orders],
                                     precision))
