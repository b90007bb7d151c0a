"""A small table of common gases as rigid spheres: molecular mass and collision diameter.

The diameters are the rigid-sphere diameters that reproduce each gas's viscosity at 0 degC in
the first Chapman-Cowling approximation, eta = 5/(16 sigma^2) sqrt(m k_B T / pi), as tabulated
in

    E. H. Kennard, "Kinetic Theory of Gases" (McGraw-Hill, New York, 1938), table of molecular
    diameters deduced from viscosity (chapter IV, "Viscosity").

A rigid-sphere diameter fitted at one temperature describes the gas only near it: real
molecules are softer, so the effective diameter shrinks as the temperature rises.

The molecular masses are the standard atomic weights of IUPAC (Commission on Isotopic
Abundances and Atomic Weights, "Standard atomic weights of the elements 2013", Pure Appl. Chem.
88, 265 (2016)), conventional values for H, C, N, O, summed over the molecule, times the atomic
mass constant.
"""

from typing import Dict, NamedTuple

from .units import AMU


class Gas(NamedTuple):
    """One gas of the table.

    Attributes
    ----------
    name : str
        The gas's name.
    molecular_weight : float
        Relative molecular mass [u].
    diameter : float
        Rigid-sphere collision diameter [m].
    """

    name: str
    molecular_weight: float
    diameter: float

    @property
    def mass(self) -> float:
        """Molecular mass [kg]."""
        return self.molecular_weight * AMU


#: The gases by chemical formula. Diameters from Kennard (1938), viscosity at 0 degC;
#: molecular weights from the IUPAC 2013 standard atomic weights (see the module docstring).
GASES: Dict[str, Gas] = {
    "He": Gas("helium", 4.002602, 2.18e-10),
    "Ne": Gas("neon", 20.1797, 2.60e-10),
    "Ar": Gas("argon", 39.948, 3.64e-10),
    "Kr": Gas("krypton", 83.798, 4.16e-10),
    "Xe": Gas("xenon", 131.293, 4.85e-10),
    "H2": Gas("hydrogen", 2.016, 2.74e-10),
    "N2": Gas("nitrogen", 28.014, 3.75e-10),
    "O2": Gas("oxygen", 31.998, 3.61e-10),
    "CO2": Gas("carbon dioxide", 44.009, 4.59e-10),
    "CH4": Gas("methane", 16.043, 4.14e-10),
}


def gas(formula: str) -> Gas:
    """Look up a gas of the table by its chemical formula.

    Parameters
    ----------
    formula : str
        Chemical formula as written in :data:`GASES`, e.g. ``"He"`` or ``"CO2"``.

    Returns
    -------
    Gas
        Its name, molecular weight [u] and rigid-sphere diameter [m].

    Raises
    ------
    ValueError
        If the formula is not in the table; the message lists the gases that are.

    Examples
    --------
    >>> gas("Ar").diameter
    3.64e-10
    """
    try:
        return GASES[formula]
    except KeyError:
        raise ValueError(
            f"unknown gas {formula!r}; the table holds {', '.join(GASES)}"
        ) from None
