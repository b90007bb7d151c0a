"""Unit constants and the physical constants of the model.

Everything in this package is in SI units: masses in kg, lengths in m, temperatures in K,
pressures in Pa, diffusion coefficients in m^2/s. The constants below convert the units gases
are usually described in::

    >>> from sorvellian_transport import AMU, ANGSTROM, ATM
    >>> 4.002602 * AMU        # helium atom [kg]
    6.64647688258208e-27
    >>> print(f"{2.18 * ANGSTROM:.3e}")   # [m]
    2.180e-10
    >>> ATM                   # [Pa]
    101325.0
"""

from decimal import Decimal, InvalidOperation
from typing import Dict

#: Atomic mass constant, 1 u in kg (CODATA 2014, the adjustment the Boltzmann constant below
#: comes from).
AMU = 1.660539040e-27

#: One angstrom in m.
ANGSTROM = 1e-10

#: One standard atmosphere in Pa.
ATM = 101325.0

#: Boltzmann constant in J/K as the model uses it (CODATA 2014).
K_B = 1.38064852e-23

#: pi as the model rounds it where it forms 2 pi k_B; the first Chapman-Cowling
#: approximation is formed with the same value so that order N = 0 reproduces it.
PI = 3.14159265359

#: Unit suffixes understood by :func:`parse_quantity`, with their value in SI units. A plain
#: number is taken as SI.
SUFFIXES: Dict[str, float] = {
    "u": AMU,
    "kg": 1.0,
    "A": ANGSTROM,
    "nm": 1e-9,
    "m": 1.0,
    "K": 1.0,
    "atm": ATM,
    "bar": 1e5,
    "kPa": 1e3,
    "Pa": 1.0,
}


def parse_quantity(text: str) -> float:
    """Read a number with an optional unit suffix and return it in SI units.

    Parameters
    ----------
    text : str
        A number, optionally followed by one of the suffixes ``u`` (atomic mass units),
        ``kg``, ``A`` (angstrom), ``nm``, ``m``, ``K``, ``atm``, ``bar``, ``kPa``, ``Pa``.
        A plain number is SI.

    Returns
    -------
    float
        The value in SI units [kg, m, K or Pa]: the double nearest to the number times the
        unit's value.

    Raises
    ------
    ValueError
        If the text is not a number with a known suffix.

    Examples
    --------
    >>> parse_quantity("2.18A")
    2.18e-10
    >>> parse_quantity("1atm")
    101325.0
    >>> parse_quantity("300")
    300.0
    """
    stripped = text.strip()
    for suffix in sorted(SUFFIXES, key=len, reverse=True):
        if stripped.endswith(suffix):
            number = stripped[: -len(suffix)].strip()
            factor = SUFFIXES[suffix]
            break
    else:
        number, factor = stripped, 1.0
    try:
        # The decimal product is exact, so "2.18A" gives the double nearest to 2.18e-10.
        return float(Decimal(number) * Decimal(repr(factor)))
    except InvalidOperation:
        known = ", ".join(SUFFIXES)
        raise ValueError(
            f"cannot read {text!r} as a quantity: expected a number with an optional unit "
            f"suffix ({known})"
        ) from None
