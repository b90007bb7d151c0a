"""The mixture's inputs: what it accepts, what it rejects and what it warns about."""

import math
import pickle
import warnings
from typing import Any, Dict

import numpy as np
import pytest

from sorvellian_transport import AMU, ANGSTROM, ATM, GASES, Mixture
from sorvellian_transport.units import parse_quantity

GOOD: Dict[str, Any] = dict(masses=[4.002602 * AMU, 39.948 * AMU],
                            diameters=[2.18e-10, 3.64e-10], mole_fractions=[0.5, 0.5],
                            T=300.0, p=ATM)


def make(**changes: Any) -> Mixture:
    return Mixture(**{**GOOD, **changes})


@pytest.mark.parametrize("changes, error, message", [
    (dict(masses=[0.0, 6.6e-26]), ValueError,
     r"masses must be finite and positive \[kg\], got 0\.0"),
    (dict(masses=[-6.6e-27, 6.6e-26]), ValueError, r"masses .* got -6\.6e-27"),
    (dict(masses=[math.nan, 6.6e-26]), ValueError, r"masses .* got nan"),
    (dict(masses=[6.6e-27, 6.6e-26, 1e-26]), ValueError, r"masses must hold two values.*\(3,\)"),
    (dict(masses=[6.6e-27]), ValueError, r"masses must hold two values"),
    (dict(masses=["heavy", 6.6e-26]), TypeError, r"masses must be numbers"),
    (dict(masses=[True, True]), TypeError, r"masses must be numbers"),
    (dict(diameters=[2e-10, math.inf]), ValueError,
     r"diameters must be finite and positive \[m\], got inf"),
    (dict(diameters=[[2e-10, 3e-10], [3.1e-10, 4e-10]]), ValueError,
     r"diameters must be a symmetric matrix, got s12 = 3e-10 and s21 = 3\.1e-10"),
    (dict(diameters=[[2e-10, 3e-10, 1e-10]]), ValueError, r"diameters must be two pure diameters"),
    (dict(diameters=[2e-10, 3e-10, 4e-10]), ValueError, r"diameters must be two pure diameters"),
    (dict(diameters=[[2e-10, 3e-10], [3e-10]]), ValueError, r"diameters has rows of unequal"),
    (dict(T=0.0), ValueError, r"T must be finite and positive \[K\], got 0\.0"),
    (dict(T=[300.0]), ValueError, r"T must be a single number"),
    (dict(T=None), TypeError, r"T must be numbers"),
    (dict(p=-1.0), ValueError, r"p must be finite and positive \[Pa\], got -1\.0"),
    (dict(p=math.nan), ValueError, r"p must be finite and positive \[Pa\], got nan"),
    (dict(mole_fractions=[1.2, -0.2]), ValueError,
     r"mole_fractions must lie in \[0, 1\], got 1\.2"),
    (dict(mole_fractions=[0.5, 0.6]), ValueError,
     r"mole_fractions must sum to 1 \(within 1e-09\), got 0\.5 \+ 0\.6 = 1\.1; "
     r"they are not renormalised"),
    (dict(mole_fractions=[0.3, 0.7 + 2e-9]), ValueError, r"mole_fractions must sum to 1"),
    (dict(mole_fractions=[1.0]), ValueError, r"mole_fractions must hold two values"),
])
def test_bad_inputs_are_rejected_naming_argument_and_value(changes: Dict[str, Any],
                                                           error: type, message: str) -> None:
    with pytest.raises(error, match=message):
        make(**changes)


@pytest.mark.parametrize("changes, message", [
    (dict(masses=[4.002602, 6.6e-26]),
     r"masses: 4\.002602 kg lies outside the usual range \[1e-28, 1e-22\] kg.*AMU"),
    (dict(masses=[1e-29, 6.6e-26]), r"masses: 1e-29 kg lies outside"),
    (dict(diameters=[2.18, 3.64e-10]),
     r"diameters: 2\.18 m lies outside the usual range \[1e-11, 1e-08\] m.*ANGSTROM"),
    (dict(diameters=[2.18e-12, 3.64e-10]), r"diameters: 2\.18e-12 m lies outside"),
    (dict(diameters=[[2.18e-10, 1e-7], [1e-7, 3.64e-10]]), r"diameters: 1e-07 m lies outside"),
    (dict(T=3e5), r"T: 300000\.0 K lies outside the usual range \[0, 100000\] K"),
])
def test_likely_unit_slips_warn_naming_the_unit(changes: Dict[str, Any], message: str) -> None:
    with pytest.warns(UserWarning, match=message):
        make(**changes)


def test_legal_values_near_the_ranges_do_not_warn() -> None:
    with warnings.catch_warnings():
        warnings.simplefilter("error")
        make(masses=[1.674e-27, 8e-23], diameters=[1.1e-11, 9e-9], T=9e4,
             mole_fractions=[0.3, 0.7 - 5e-10])
        make(mole_fractions=[0.0, 1.0])


def test_lists_tuples_and_arrays_give_the_same_mixture() -> None:
    as_tuples = make(masses=tuple(GOOD["masses"]), diameters=(2.18e-10, 3.64e-10),
                     mole_fractions=(0.5, 0.5))
    as_arrays = make(masses=np.array(GOOD["masses"]), diameters=np.array([2.18e-10, 3.64e-10]),
                     mole_fractions=np.array([0.5, 0.5]), T=np.float64(300.0))
    assert make() == as_tuples == as_arrays
    assert hash(make()) == hash(as_arrays)
    # The cross diameter of two pure diameters is their mean; a matrix may set another.
    assert make().diameters[0, 1] == 0.5 * (2.18e-10 + 3.64e-10)
    non_additive = make(diameters=[[2.18e-10, 3e-10], [3e-10, 3.64e-10]])
    assert non_additive.diameters.tolist() == [[2.18e-10, 3e-10], [3e-10, 3.64e-10]]


def test_a_mixture_is_immutable_and_pickles() -> None:
    mixture = make()
    with pytest.raises(AttributeError, match="immutable"):
        mixture.T = 400.0  # type: ignore[misc]
    with pytest.raises(ValueError, match="read-only"):
        mixture.masses[0] = 1.0
    assert pickle.loads(pickle.dumps(mixture)) == mixture
    assert mixture.replace(T=400.0).T == 400.0 and mixture.T == 300.0
    assert eval(repr(mixture), {"Mixture": Mixture}) == mixture


def test_of_gases_uses_the_table() -> None:
    mixture = Mixture.of_gases("He", "Ar", x1=0.25, T=500.0, p=2 * ATM)
    assert mixture.masses.tolist() == [4.002602 * AMU, 39.948 * AMU]
    assert mixture.diameters.tolist() == [[2.18e-10, 0.5 * (2.18e-10 + 3.64e-10)],
                                          [0.5 * (2.18e-10 + 3.64e-10), 3.64e-10]]
    assert mixture.mole_fractions.tolist() == [0.25, 0.75]
    assert (mixture.T, mixture.p) == (500.0, 2 * ATM)
    with pytest.raises(ValueError, match=r"unknown gas 'Hx'; the table holds He, Ne, Ar"):
        Mixture.of_gases("Hx", "Ar")


def test_the_table_holds_the_common_gases_with_molecular_diameters() -> None:
    assert {"He", "Ne", "Ar", "Kr", "Xe", "H2", "N2", "O2", "CO2", "CH4"} <= set(GASES)
    for gas in GASES.values():
        assert 2 * ANGSTROM < gas.diameter < 5 * ANGSTROM
    # Rigid-sphere diameters of the noble gases grow down the group.
    noble = [GASES[name].diameter for name in ("He", "Ne", "Ar", "Kr", "Xe")]
    assert noble == sorted(noble)


@pytest.mark.parametrize("text, value", [
    ("2.18A", 2.18e-10), ("4.0026u", float.fromhex("0x1.074b3fe59902bp-87")),
    ("1atm", 101325.0), ("1 bar", 1e5), ("300", 300.0), ("300K", 300.0), ("0.3nm", 3e-10),
    ("1e-3kg", 1e-3), ("2.5kPa", 2500.0),
])
def test_quantities_with_unit_suffixes(text: str, value: float) -> None:
    assert parse_quantity(text) == value


@pytest.mark.parametrize("text", ["", "A", "2.18 Å", "300C", "1e", "two atm"])
def test_unreadable_quantities(text: str) -> None:
    with pytest.raises(ValueError, match="cannot read"):
        parse_quantity(text)
