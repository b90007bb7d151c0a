"""The exact evaluation: the expansion from the engine ``_sorvellian_exact``.

The engine evaluates the same order-N system as the module ``Sorvellian`` without rounding
error that reaches its results (docs/exact_evaluation.md): the inputs as the exact values of
their doubles, the mass fractions as the rationals m_i / (m1 + m2), every sum in
multiprecision arithmetic at a precision that is checked by a second evaluation at a higher
one, and each result rounded once to double. This module turns a :class:`Mixture` into its
arguments and its results into the package's result types.
"""

from typing import Dict, List, Sequence, Tuple, cast

import numpy as np
from numpy.typing import NDArray

import _sorvellian_exact as _exact
from .mixture import Mixture
from .results import TransportResult

#: The largest order the exact engine accepts.
LARGEST_ORDER: int = _exact.largest_order


# m1, m2, sigma1, sigma2, sigma12, x1, x2, T, p
_Arguments = Tuple[float, float, float, float, float, float, float, float, float]


def _arguments(mixture: Mixture) -> _Arguments:
    (m1, m2), (x1, x2), s = mixture.masses, mixture.mole_fractions, mixture.diameters
    return (float(m1), float(m2), float(s[0, 0]), float(s[1, 1]), float(s[0, 1]), float(x1),
            float(x2), mixture.T, mixture.p)


def exact_system(mixture: Mixture, N: int) -> Tuple[NDArray[np.float64], NDArray[np.float64]]:
    """The module's system of order N, each entry the exact value of its formula (its stored
    constants included) correctly rounded to double."""
    result = _exact.system(*_arguments(mixture), N, "module")
    return (np.array(result["matrix"], dtype=np.float64),
            np.array(result["delta"], dtype=np.float64))


def exact_sequence(mixture: Mixture, N: int) -> Dict[str, List[float]]:
    """The engine's transport coefficients of the orders 0 ... N (pi exact), one list per
    coefficient, each value correctly rounded."""
    result = _exact.convergence(*_arguments(mixture), N)
    return {key: cast(List[float], value) for key, value in result.items()
            if key != "precision"}


def exact_results(mixture: Mixture, orders: Sequence[int]) -> List[TransportResult]:
    """One :class:`TransportResult` per order of `orders`, from a single evaluation of the
    highest order: the system of order n is the central block of any larger one.

    The fields ``condition`` and ``d`` are not evaluated exactly: ``condition`` is NaN and
    ``d`` an empty array.
    """
    if not orders:
        return []
    sequence = exact_sequence(mixture, max(orders))
    empty = np.zeros(0)
    empty.flags.writeable = False
    return [TransportResult(mixture=mixture, N=N, D12=sequence["D12"][N],
                            D12_first=sequence["D12_first"][N],
                            D12_ratio=sequence["D12_ratio"][N], k_T=sequence["k_T"][N],
                            alpha_T=sequence["alpha_T"][N],
                            thermal_conductivity=sequence["thermal_conductivity"][N],
                            condition=float("nan"), d=empty, precision="exact")
            for N in orders]
