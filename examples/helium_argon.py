"""Interdiffusion and thermal diffusion in helium-argon, modelled as rigid elastic spheres.

For the orders N = 0 ... 8 the script builds the order-N Sonine expansion of the mixture,
solves the linear system A d = delta and prints the interdiffusion coefficient D12 and the
thermal diffusion factor alpha_T, beside the first Chapman-Cowling approximation [D12]_1.
The order-0 expansion reproduces [D12]_1; higher orders converge to the rigid-sphere value.

The physics lives in the functions below so that tests can import them; running the file as
a script prints the table.

Conventions of the solution vector d (length 2N+1, entry k holds offset k - N):
  d0  = d[N]      the leading coefficient, shared by both components,
  d1  = d[N + 1]  the first coefficient of component 1 (offset +1),
  d-1 = d[N - 1]  the first coefficient of component 2 (offset -1).
"""

import math
from typing import List, NamedTuple

import numpy as np
import numpy.typing as npt

import Sorvellian

# Boltzmann constant in J/K: the value the module uses internally (CODATA 2014).
K_B = 1.38064852e-23
# Atomic mass constant in kg (CODATA 2014, the same adjustment as K_B).
ATOMIC_MASS_CONSTANT = 1.660539040e-27

# Standard atomic weights (IUPAC): helium 4.002602, argon 39.948.
HELIUM_MASS = 4.002602 * ATOMIC_MASS_CONSTANT
ARGON_MASS = 39.948 * ATOMIC_MASS_CONSTANT

# Rigid-sphere collision diameters deduced from the gas viscosity at 0 degC, as tabulated in
# E. H. Kennard, "Kinetic Theory of Gases" (McGraw-Hill, 1938): He 2.18 A, Ar 3.64 A.
HELIUM_DIAMETER = 2.18e-10
ARGON_DIAMETER = 3.64e-10

ATMOSPHERE = 101325.0  # Pa


class Mixture(NamedTuple):
    """A binary hard-sphere mixture at one state point."""

    masses: List[float]  # kg, component 1 first
    diameters: List[List[float]]  # the pair-diameter matrix [[s1, s12], [s12, s2]] in m
    mole_fractions: List[float]  # [x1, x2]
    T: float  # K
    p: float  # Pa


def hard_sphere_mixture(m1: float, m2: float, s1: float, s2: float, x1: float, T: float,
                        p: float) -> Mixture:
    """A binary mixture whose cross diameter is the arithmetic mean of the pure diameters."""
    s12 = 0.5 * (s1 + s2)
    return Mixture([m1, m2], [[s1, s12], [s12, s2]], [x1, 1.0 - x1], T, p)


# Helium (component 1) and argon (component 2), equimolar, at 300 K and 1 atm.
HELIUM_ARGON = hard_sphere_mixture(HELIUM_MASS, ARGON_MASS, HELIUM_DIAMETER, ARGON_DIAMETER,
                                   0.5, 300.0, ATMOSPHERE)


def build_model(mixture: Mixture, N: int) -> Sorvellian.cpp_Sorvellian:
    """The order-N expansion of `mixture` (matrix and right-hand side assembled)."""
    return Sorvellian.cpp_Sorvellian(mixture.masses, mixture.diameters,
                                     mixture.mole_fractions, mixture.T, mixture.p, N)


def solve_expansion(mixture: Mixture, N: int) -> npt.NDArray[np.float64]:
    """The solution d of A d = delta at order N, a numpy array indexed by offset + N."""
    model = build_model(mixture, N)
    return np.linalg.solve(np.array(model.A_matrix), np.array(model.delta_vector))


def diffusion_coefficient(mixture: Mixture, d: npt.NDArray[np.float64]) -> float:
    """Interdiffusion coefficient D12 = 1/2 x1 x2 sqrt(2 k_B T / m0) d0, in m^2/s."""
    x1, x2 = mixture.mole_fractions
    m0 = sum(mixture.masses)
    N = (len(d) - 1) // 2
    return 0.5 * x1 * x2 * math.sqrt(2.0 * K_B * mixture.T / m0) * float(d[N])


def thermal_diffusion_factor(mixture: Mixture, d: npt.NDArray[np.float64]) -> float:
    """alpha_T = k_T / (x1 x2), k_T = -5/2 (x1 d1 / sqrt(M1) + x2 d-1 / sqrt(M2)) / d0.

    M1, M2 are the mass fractions m_i / (m1 + m2). Needs an expansion of order N >= 1.
    A negative value means that component 1 is driven towards the hotter region.
    """
    N = (len(d) - 1) // 2
    if N < 1:
        raise ValueError("thermal diffusion needs an expansion of order N >= 1")
    x1, x2 = mixture.mole_fractions
    m1, m2 = mixture.masses
    M1 = m1 / (m1 + m2)
    M2 = m2 / (m1 + m2)
    d0, d1, d_minus_1 = float(d[N]), float(d[N + 1]), float(d[N - 1])
    k_T = -2.5 * (x1 * d1 / math.sqrt(M1) + x2 * d_minus_1 / math.sqrt(M2)) / d0
    return k_T / (x1 * x2)


def first_approximation(mixture: Mixture) -> float:
    """First Chapman-Cowling approximation [D12]_1 = 3 / (8 n s12^2) sqrt(k_B T / (2 pi mu12))."""
    m1, m2 = mixture.masses
    mu12 = m1 * m2 / (m1 + m2)
    s12 = mixture.diameters[0][1]
    n = mixture.p / (K_B * mixture.T)
    return 3.0 / (8.0 * n * s12 ** 2) * math.sqrt(K_B * mixture.T / (2.0 * math.pi * mu12))


def main() -> None:
    mixture = HELIUM_ARGON
    x1, x2 = mixture.mole_fractions
    D1 = first_approximation(mixture)
    print("Helium (1) - argon (2) as rigid spheres: T = %g K, p = %g Pa, x1 = %g, x2 = %g"
          % (mixture.T, mixture.p, x1, x2))
    print("diameters: s1 = %.3e m, s2 = %.3e m, s12 = %.3e m"
          % (mixture.diameters[0][0], mixture.diameters[1][1], mixture.diameters[0][1]))
    print("first approximation [D12]_1 = %.10e m^2/s" % D1)
    print()
    print("%3s  %18s  %16s  %14s" % ("N", "D12 [m^2/s]", "D12 / [D12]_1", "alpha_T"))
    print("%3s  %18s  %16s  %14s" % ("-" * 3, "-" * 18, "-" * 16, "-" * 14))
    for N in range(9):
        d = solve_expansion(mixture, N)
        D12 = diffusion_coefficient(mixture, d)
        alpha = "%14.8f" % thermal_diffusion_factor(mixture, d) if N >= 1 else "%14s" % "-"
        print("%3d  %18.10e  %16.12f  %s" % (N, D12, D12 / D1, alpha))


if __name__ == "__main__":
    main()
