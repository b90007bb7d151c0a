"""The binary hard-sphere mixture at one state point, with its inputs checked."""

import math
import warnings
from typing import Any, Iterable, List, Optional, Tuple

import numpy as np
from numpy.typing import ArrayLike, NDArray

from .gases import gas
from .units import ATM

# Ranges outside which a legal value probably is in the wrong unit (atomic masses lie between
# about 1e-27 kg for hydrogen and 1e-24 kg for large molecules, molecular diameters near
# 1e-10 m).
_MASS_RANGE = (1e-28, 1e-22)
_DIAMETER_RANGE = (1e-11, 1e-8)
_T_MAX = 1e5
# How far the mole fractions may miss a sum of 1.
_SUM_TOLERANCE = 1e-9


def _floats(name: str, value: ArrayLike) -> NDArray[np.float64]:
    """`value` as an array of float64, or a TypeError naming the argument."""
    try:
        array = np.array(value)
    except ValueError:
        raise ValueError(f"{name} has rows of unequal length: {value!r}") from None
    if array.dtype.kind not in "iuf":
        raise TypeError(f"{name} must be numbers, got {value!r}")
    return array.astype(np.float64)


def _two(name: str, value: ArrayLike) -> Tuple[float, float]:
    """The two entries of a one-dimensional argument, one per component."""
    array = _floats(name, value)
    if array.shape != (2,):
        raise ValueError(
            f"{name} must hold two values, one per component, got shape {array.shape}: "
            f"{value!r}"
        )
    return float(array[0]), float(array[1])


def _scalar(name: str, value: float) -> float:
    """A single number, or an error naming the argument."""
    array = _floats(name, value)
    if array.shape != ():
        raise ValueError(f"{name} must be a single number, got {value!r}")
    return float(array)


def _diameter_matrix(value: ArrayLike) -> Tuple[Tuple[float, float], Tuple[float, float]]:
    """The symmetric 2x2 diameter matrix from two pure diameters or the matrix itself."""
    array = _floats("diameters", value)
    if array.shape == (2,):
        s1, s2 = float(array[0]), float(array[1])
        s12 = 0.5 * (s1 + s2)
        return (s1, s12), (s12, s2)
    if array.shape != (2, 2):
        raise ValueError(
            "diameters must be two pure diameters [s1, s2] or the 2x2 matrix "
            f"[[s1, s12], [s12, s2]], got shape {array.shape}: {value!r}"
        )
    if array[0, 1] != array[1, 0]:
        raise ValueError(
            f"diameters must be a symmetric matrix, got s12 = {array[0, 1]!r} and "
            f"s21 = {array[1, 0]!r}"
        )
    return (float(array[0, 0]), float(array[0, 1])), (float(array[1, 0]), float(array[1, 1]))


def _check_positive(name: str, values: Iterable[float], unit: str) -> None:
    for value in values:
        if not (math.isfinite(value) and value > 0.0):
            raise ValueError(f"{name} must be finite and positive [{unit}], got {value!r}")


def _check_mole_fractions(x1: float, x2: float) -> None:
    for value in (x1, x2):
        if not 0.0 <= value <= 1.0:
            raise ValueError(f"mole_fractions must lie in [0, 1], got {value!r}")
    if abs(x1 + x2 - 1.0) > _SUM_TOLERANCE:
        raise ValueError(
            f"mole_fractions must sum to 1 (within {_SUM_TOLERANCE:g}), got "
            f"{x1!r} + {x2!r} = {x1 + x2!r}; they are not renormalised"
        )


def _outside(values: Iterable[float], bounds: Tuple[float, float]) -> bool:
    return any(not bounds[0] <= value <= bounds[1] for value in values)


def _warn_outside(name: str, values: Iterable[float], bounds: Tuple[float, float],
                  unit: str, hint: str) -> None:
    low, high = bounds
    for value in values:
        if _outside((value,), bounds):
            warnings.warn(
                f"{name}: {value!r} {unit} lies outside the usual range [{low:g}, {high:g}] "
                f"{unit}; the unit expected is {unit} ({hint})", UserWarning, stacklevel=3)


class Mixture:
    """A binary mixture of rigid elastic spheres at one temperature and pressure.

    Parameters
    ----------
    masses : array_like, shape (2,)
        Molecular masses of component 1 and component 2 [kg]; see :data:`AMU`.
    diameters : array_like, shape (2,) or (2, 2)
        Either the two pure collision diameters ``[s1, s2]`` [m], the cross diameter then
        being their arithmetic mean, or the symmetric matrix ``[[s1, s12], [s12, s2]]`` [m];
        see :data:`ANGSTROM`.
    mole_fractions : array_like, shape (2,)
        Mole fractions ``[x1, x2]``, each in [0, 1], summing to 1 within 1e-9.
    T : float
        Temperature [K].
    p : float
        Pressure [Pa]; see :data:`ATM`.

    Raises
    ------
    TypeError
        If an argument is not made of numbers.
    ValueError
        If an argument has the wrong number of components, a mass, diameter, ``T`` or ``p``
        is not finite and positive, the diameter matrix is not symmetric, or the mole
        fractions leave [0, 1] or do not sum to 1. They are never renormalised.

    Warns
    -----
    UserWarning
        If a value is legal but looks like a unit slip: a mass outside [1e-28, 1e-22] kg, a
        diameter outside [1e-11, 1e-8] m, or ``T`` above 1e5 K.

    Notes
    -----
    A mixture is immutable; :meth:`replace` makes a changed copy. Component 1 is the one
    whose offsets are positive in the solution vector (see :func:`transport`).

    Examples
    --------
    >>> from sorvellian_transport import AMU, ANGSTROM, ATM, Mixture
    >>> he_ar = Mixture(masses=[4.002602 * AMU, 39.948 * AMU],
    ...                 diameters=[2.18 * ANGSTROM, 3.64 * ANGSTROM],
    ...                 mole_fractions=[0.5, 0.5], T=300.0, p=ATM)
    >>> print(f"cross diameter s12 = {he_ar.diameters[0, 1]:.4e} m")
    cross diameter s12 = 2.9100e-10 m
    """

    __slots__ = ("_masses", "_diameters", "_mole_fractions", "_T", "_p")
    _masses: Tuple[float, float]
    _diameters: Tuple[Tuple[float, float], Tuple[float, float]]
    _mole_fractions: Tuple[float, float]
    _T: float
    _p: float

    def __init__(self, masses: ArrayLike, diameters: ArrayLike, mole_fractions: ArrayLike,
                 T: float, p: float) -> None:
        m = _two("masses", masses)
        s = _diameter_matrix(diameters)
        x = _two("mole_fractions", mole_fractions)
        temperature = _scalar("T", T)
        pressure = _scalar("p", p)
        _check_positive("masses", m, "kg")
        _check_positive("diameters", (s[0][0], s[0][1], s[1][1]), "m")
        _check_positive("T", (temperature,), "K")
        _check_positive("p", (pressure,), "Pa")
        _check_mole_fractions(*x)
        _warn_outside("masses", m, _MASS_RANGE, "kg", "1 u = AMU = 1.66054e-27 kg")
        # The cross diameter lies between in-range pure diameters unless it was given apart.
        pure = (s[0][0], s[1][1])
        _warn_outside("diameters", pure if _outside(pure, _DIAMETER_RANGE) else (s[0][1],),
                      _DIAMETER_RANGE, "m", "1 angstrom = ANGSTROM = 1e-10 m")
        _warn_outside("T", (temperature,), (0.0, _T_MAX), "K", "temperatures in kelvin")
        object.__setattr__(self, "_masses", m)
        object.__setattr__(self, "_diameters", s)
        object.__setattr__(self, "_mole_fractions", x)
        object.__setattr__(self, "_T", temperature)
        object.__setattr__(self, "_p", pressure)

    @classmethod
    def of_gases(cls, gas1: str, gas2: str, *, x1: float = 0.5, T: float = 300.0,
                 p: float = ATM) -> "Mixture":
        """The mixture of two gases of the embedded table as rigid spheres.

        Parameters
        ----------
        gas1, gas2 : str
            Chemical formulas of components 1 and 2, keys of :data:`GASES` (He, Ne, Ar, Kr,
            Xe, H2, N2, O2, CO2, CH4).
        x1 : float, optional
            Mole fraction of component 1 (default 0.5).
        T : float, optional
            Temperature [K] (default 300).
        p : float, optional
            Pressure [Pa] (default one atmosphere).

        Returns
        -------
        Mixture
            Masses from the standard atomic weights, pure diameters from the table, cross
            diameter their arithmetic mean.

        Raises
        ------
        ValueError
            For a gas not in the table, or a state the constructor rejects.

        Examples
        --------
        >>> Mixture.of_gases("He", "Ar", x1=0.25).mole_fractions
        array([0.25, 0.75])
        """
        a, b = gas(gas1), gas(gas2)
        return cls(masses=[a.mass, b.mass], diameters=[a.diameter, b.diameter],
                   mole_fractions=[x1, 1.0 - x1], T=T, p=p)

    def replace(self, *, masses: Optional[ArrayLike] = None,
                diameters: Optional[ArrayLike] = None,
                mole_fractions: Optional[ArrayLike] = None, T: Optional[float] = None,
                p: Optional[float] = None) -> "Mixture":
        """A copy with the given arguments changed, checked like a new mixture.

        Examples
        --------
        >>> Mixture.of_gases("He", "Ar").replace(T=500.0).T
        500.0
        """
        return Mixture(masses=self.masses if masses is None else masses,
                       diameters=self.diameters if diameters is None else diameters,
                       mole_fractions=(self.mole_fractions if mole_fractions is None
                                       else mole_fractions),
                       T=self.T if T is None else T, p=self.p if p is None else p)

    @property
    def masses(self) -> NDArray[np.float64]:
        """Molecular masses [m1, m2] [kg]."""
        return _frozen(self._masses)

    @property
    def diameters(self) -> NDArray[np.float64]:
        """Symmetric collision-diameter matrix [[s1, s12], [s12, s2]] [m]."""
        return _frozen(self._diameters)

    @property
    def mole_fractions(self) -> NDArray[np.float64]:
        """Mole fractions [x1, x2]."""
        return _frozen(self._mole_fractions)

    @property
    def x1(self) -> float:
        """Mole fraction of component 1."""
        return self._mole_fractions[0]

    @property
    def mass_ratio(self) -> float:
        """Mass ratio m2 / m1."""
        return self._masses[1] / self._masses[0]

    @property
    def T(self) -> float:
        """Temperature [K]."""
        return self._T

    @property
    def p(self) -> float:
        """Pressure [Pa]."""
        return self._p

    def model_arguments(self) -> Tuple[List[float], List[List[float]], List[float], float,
                                       float]:
        """The model's first five arguments as plain lists and floats (SI units)."""
        return (list(self._masses), [list(row) for row in self._diameters],
                list(self._mole_fractions), self._T, self._p)

    def _key(self) -> Tuple[Any, ...]:
        return self._masses, self._diameters, self._mole_fractions, self._T, self._p

    def __eq__(self, other: object) -> bool:
        if not isinstance(other, Mixture):
            return NotImplemented
        return self._key() == other._key()

    def __hash__(self) -> int:
        return hash(self._key())

    def __setattr__(self, name: str, value: object) -> None:
        raise AttributeError("a Mixture is immutable; use replace() for a changed copy")

    def __reduce__(self) -> Tuple[Any, ...]:
        return Mixture, (self._masses, self._diameters, self._mole_fractions, self._T,
                         self._p)

    def __repr__(self) -> str:
        m, s, x = self._masses, self._diameters, self._mole_fractions
        return (f"Mixture(masses=[{m[0]!r}, {m[1]!r}], diameters=[[{s[0][0]!r}, "
                f"{s[0][1]!r}], [{s[1][0]!r}, {s[1][1]!r}]], mole_fractions=[{x[0]!r}, "
                f"{x[1]!r}], T={self._T!r}, p={self._p!r})")


def _frozen(values: Any) -> NDArray[np.float64]:
    """A read-only float64 array of `values`."""
    array = np.array(values, dtype=np.float64)
    array.flags.writeable = False
    return array
