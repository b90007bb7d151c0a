"""Published facts about diffusion in rigid-sphere mixtures, computed with the package from the
module's linear system. The expected values come from kinetic theory, not from the code:

- order N = 0 reproduces the first Chapman-Cowling approximation
  [D12]_1 = 3 / (16 n s12^2) sqrt(2 k_B T (m1 + m2) / (pi m1 m2));
- for mechanically identical species the second approximation is [D12]_2 = (59/58) [D12]_1
  and the self-diffusion coefficient converges to 1.019 [D]_1, with no thermal diffusion;
- for nearly equal masses (isotopes) of equal size the first approximation of the thermal
  diffusion factor is alpha_T = -(105/118) (m2 - m1) / (m1 + m2), the lighter component
  driven towards the hotter region;
- a light tracer in a heavy gas (the Lorentz gas) has D12 -> (32 / (9 pi)) [D12]_1.

S. Chapman and T. G. Cowling, "The Mathematical Theory of Non-Uniform Gases", 3rd ed.
(Cambridge University Press, 1970).
"""

import math
import sys
from typing import Tuple

import pytest

from sorvellian_transport import AMU, ANGSTROM, ATM, Mixture, transport

# The model's Boltzmann constant and its rounding of pi.
K_B = 1.38064852e-23
PI_MODEL = 3.14159265359

ARGON = 39.948 * AMU
SIGMA = 3.64 * ANGSTROM
EPS = sys.float_info.epsilon


def first_approximation(m1: float, m2: float, s12: float, T: float, p: float) -> float:
    n = p / (K_B * T)
    return 3.0 / (16.0 * n * s12 * s12) * math.sqrt(2.0 * K_B * T * (m1 + m2)
                                                     / (PI_MODEL * m1 * m2))


def identical(x1: float) -> Mixture:
    """Two mechanically identical species (argon parameters for both)."""
    return Mixture(masses=[ARGON, ARGON], diameters=[SIGMA, SIGMA],
                   mole_fractions=[x1, 1.0 - x1], T=300.0, p=ATM)


@pytest.mark.parametrize("gases, x1, T, p", [
    (("He", "Ar"), 0.5, 300.0, ATM),
    (("He", "Ar"), 0.2, 300.0, ATM),
    (("Xe", "H2"), 0.7, 1000.0, 2e5),
])
def test_order_zero_is_the_first_chapman_cowling_approximation(
        gases: Tuple[str, str], x1: float, T: float, p: float) -> None:
    mixture = Mixture.of_gases(*gases, x1=x1, T=T, p=p)
    result = transport(mixture, 0)
    (m1, m2), s12 = mixture.masses, mixture.diameters[0, 1]
    expected = first_approximation(float(m1), float(m2), float(s12), T, p)
    assert abs(result.D12 / expected - 1.0) <= 4 * EPS
    assert abs(result.D12_first / expected - 1.0) <= 4 * EPS
    assert math.isnan(result.alpha_T) and math.isnan(result.k_T)


@pytest.mark.parametrize("x1", [0.3, 0.5, 0.9])
def test_identical_species_second_approximation_and_no_thermal_diffusion(x1: float) -> None:
    # At an unequal composition the two components' coefficients differ, so alpha_T vanishes
    # only if they are weighted correctly.
    result = transport(identical(x1), 1)
    assert result.D12_ratio == pytest.approx(59.0 / 58.0, rel=1e-14, abs=0.0)
    assert abs(result.alpha_T) < 1e-12


def test_self_diffusion_converges_towards_1_019() -> None:
    ratios = [transport(identical(0.3), N).D12_ratio for N in range(1, 12)]
    assert all(later > earlier for earlier, later in zip(ratios, ratios[1:]))
    assert ratios[-1] == pytest.approx(1.019, abs=1e-4)
    assert all(abs(transport(identical(0.3), N).alpha_T) < 1e-12 for N in (4, 8))


@pytest.mark.parametrize("x1", [0.3, 0.6])
def test_isotopes_first_approximation_of_the_thermal_diffusion_factor(x1: float) -> None:
    # Masses a relative 1e-4 apart: the first approximation is linear in the mass difference,
    # corrections are of the order of the difference itself.
    m1, m2 = ARGON, ARGON * (1.0 + 1e-4)
    isotopes = Mixture(masses=[m1, m2], diameters=[SIGMA, SIGMA],
                       mole_fractions=[x1, 1.0 - x1], T=300.0, p=ATM)
    alpha_T = transport(isotopes, 1).alpha_T
    assert alpha_T / ((m2 - m1) / (m1 + m2)) == pytest.approx(-105.0 / 118.0, rel=1e-4)


def test_lorentz_gas_approaches_32_over_9_pi() -> None:
    lorentz = Mixture(masses=[4.0 * AMU, 4000.0 * AMU], diameters=[SIGMA, SIGMA],
                      mole_fractions=[1e-3, 1.0 - 1e-3], T=300.0, p=ATM)
    ratios = [transport(lorentz, N).D12_ratio for N in (2, 4, 6, 8, 10)]
    limit = 32.0 / (9.0 * math.pi)
    assert all(earlier < later < limit for earlier, later in zip(ratios, ratios[1:]))
    assert ratios[-1] == pytest.approx(limit, rel=5e-3)


@pytest.mark.parametrize("N", [1, 4, 8])
def test_swapping_the_components_reverses_thermal_diffusion(N: int) -> None:
    he_ar = transport(Mixture.of_gases("He", "Ar", x1=0.3), N)
    ar_he = transport(Mixture.of_gases("Ar", "He", x1=0.7), N)
    # Helium, the lighter gas, goes to the hot side: alpha_T < 0 when it is component 1. The
    # swapped system is assembled from collision sums of the other orientation, whose
    # rounding differs (about 1e-11 relative at N = 8).
    assert he_ar.alpha_T < 0.0 < ar_he.alpha_T
    assert ar_he.alpha_T == pytest.approx(-he_ar.alpha_T, rel=1e-9)
    assert ar_he.D12 == pytest.approx(he_ar.D12, rel=1e-9)
