"""Published facts about diffusion in rigid-sphere mixtures, computed through the example's
formulas (examples/helium_argon.py) from the module's linear system."""

import os
import sys

import pytest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)),
                                os.pardir, os.pardir, "examples"))

import helium_argon as ha  # noqa: E402

# The module forms 2*pi*k_B with pi rounded to 3.14159265359, which shifts D12 by about
# 3e-14 relative; the tolerances below leave room for that and for the linear solve.
REL = 1e-12


@pytest.mark.parametrize("x1", [0.5, 0.2])
def test_order_zero_is_first_chapman_cowling_approximation(x1):
    mixture = ha.HELIUM_ARGON._replace(mole_fractions=[x1, 1.0 - x1])
    D12 = ha.diffusion_coefficient(mixture, ha.solve_expansion(mixture, 0))
    assert D12 == pytest.approx(ha.first_approximation(mixture), rel=REL, abs=0.0)


def test_identical_species_second_approximation_and_no_thermal_diffusion():
    # Two mechanically identical species (argon parameters for both) at an unequal
    # composition, so that the two components' coefficients differ and alpha_T vanishes only
    # if they are weighted correctly. The second approximation for rigid spheres is
    # [D12]_2 = (59/58) [D12]_1, independent of the composition.
    mixture = ha.hard_sphere_mixture(ha.ARGON_MASS, ha.ARGON_MASS, ha.ARGON_DIAMETER,
                                     ha.ARGON_DIAMETER, 0.3, 300.0, ha.ATMOSPHERE)
    d = ha.solve_expansion(mixture, 1)
    ratio = ha.diffusion_coefficient(mixture, d) / ha.first_approximation(mixture)
    assert ratio == pytest.approx(59.0 / 58.0, rel=REL, abs=0.0)
    assert abs(ha.thermal_diffusion_factor(mixture, d)) < 1e-12
