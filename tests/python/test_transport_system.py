"""The package's system is the module's, bit for bit, and the solution the package reports
solves it."""

from typing import Any, List

import numpy as np
import pytest

import Sorvellian
from sorvellian_transport import AMU, ANGSTROM, Mixture, system, transport


@pytest.mark.parametrize("masses, diameters, x1, T, p, N", [
    ([4.002602 * AMU, 39.948 * AMU], [2.18 * ANGSTROM, 3.64 * ANGSTROM], 0.5, 300.0, 101325.0,
     0),
    ([4.002602 * AMU, 39.948 * AMU], [2.18 * ANGSTROM, 3.64 * ANGSTROM], 0.2, 300.0, 101325.0,
     6),
    ([5.5e-26, 1.01e-25], [[1.5e-10, 2.2e-10], [2.2e-10, 2.5e-10]], 0.3, 812.5, 3e4, 9),
])
def test_system_is_the_modules_system(masses: List[float], diameters: Any, x1: float, T: float,
                                      p: float, N: int) -> None:
    mixture = Mixture(masses=masses, diameters=diameters, mole_fractions=[x1, 1.0 - x1], T=T,
                      p=p)
    A, delta = system(mixture, N)
    if np.ndim(diameters) == 1:
        s1, s2 = diameters
        s12 = 0.5 * (s1 + s2)
        diameters = [[s1, s12], [s12, s2]]
    model = Sorvellian.cpp_Sorvellian(masses, diameters, [x1, 1.0 - x1], T, p, N)
    assert A.dtype == np.float64 and A.shape == (2 * N + 1, 2 * N + 1)
    assert delta.dtype == np.float64 and delta.shape == (2 * N + 1,)
    assert A.tolist() == model.A_matrix
    assert delta.tolist() == model.delta_vector


def test_solution_vector_solves_the_system() -> None:
    mixture = Mixture.of_gases("Ne", "Kr", x1=0.4)
    result = transport(mixture, 5)
    A, delta = system(mixture, 5)
    assert result.d.shape == (11,)
    residual = np.linalg.norm(A @ result.d - delta)
    assert residual <= 1e-14 * np.linalg.norm(A, 2) * np.linalg.norm(result.d)
    assert result.condition == pytest.approx(np.linalg.cond(A), rel=1e-12)
    assert not result.d.flags.writeable


@pytest.mark.parametrize("N, error", [(-1, ValueError), (83, ValueError), (2.0, TypeError),
                                      (True, TypeError)])
def test_bad_orders(N: object, error: type) -> None:
    with pytest.raises(error, match="N"):
        transport(Mixture.of_gases("He", "Ar"), N)  # type: ignore[arg-type]
