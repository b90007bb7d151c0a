"""Bracket integrals, collision sums and the linear system of the order-N Sonine expansion of a
binary mixture of hard spheres, with the exact factorial arithmetic they are built on.

All inputs are SI units (kg, m, K, Pa). Every parameter is positional only; the names below
say what each one is. Integer parameters take anything with ``__index__`` (``int``, ``bool``,
NumPy integers) within 32 bits, never a ``float``; float parameters take anything that
converts to ``float``. List parameters take any sequence but ``str`` and ``bytes``, NumPy
arrays included, and are copied. A long construction or collision sum runs the Python signal
handlers every few milliseconds: Ctrl-C raises ``KeyboardInterrupt`` and leaves no model
behind.
"""
from typing import Any, List, Sequence, SupportsFloat, SupportsIndex, Union, overload

import numpy.typing as npt

_Float = Union[SupportsFloat, SupportsIndex]
_FloatSequence = Union[Sequence[_Float], npt.NDArray[Any]]
_FloatMatrix = Union[Sequence[_FloatSequence], npt.NDArray[Any]]

def cpp_tests() -> int:
    """Runs fixed checks of the arithmetic and of a reference model: 0 when all pass, else the
    code of the first check that failed (1 to 12 and 16 to 26 for the arithmetic, 27 to 30 for
    the model)."""

def ipow(base: SupportsIndex, power: SupportsIndex, /) -> Product:
    """base^power as a Product: `power` integer factors `base` for a positive power (one
    factor +1 or -1 for base -1), the factor 1 for power 0, and the one floating factor
    pow(base, power) for a negative power."""

class Product:
    """A product of integer and floating factors kept as unevaluated lists (at most 1000 of
    each); eval() multiplies 1.0 by the integer factors and then by the floating ones, in
    order."""

    @overload
    def __init__(self, factor: SupportsIndex, /) -> None:
        """One integer factor (a Python int beyond 32 bits becomes a floating factor)."""
    @overload
    def __init__(self, factor: SupportsFloat, /) -> None:
        """One floating factor."""
    @overload
    def __init__(self, factorial: Fac, /) -> None:
        """The integer factors 2, 3, ..., n of n!."""
    def eval(self) -> float: ...

class Fac:
    """The factorial n!, not multiplied out."""

    def __init__(self, n: SupportsIndex, /) -> None: ...
    def eval(self) -> int:
        """n! as a 64-bit integer (1 for n < 2); OverflowError for n > 20."""

class cpp_Sorvellian:
    """A binary mixture of hard spheres at one state point, with the linear system of its
    order-N expansion: the symmetric (2N+1) x (2N+1) matrix `A_matrix` and the right-hand
    side `delta_vector`, indexed by offset + N (positive offsets belong to component 1,
    negative ones to component 2)."""

    def __init__(
        self,
        masses: _FloatSequence,
        diameters: _FloatMatrix,
        mole_fractions: _FloatSequence,
        T: _Float,
        p: _Float,
        N: SupportsIndex,
        /,
    ) -> None:
        """masses [kg] of the two components, the pair diameters [m] [[s1, s12], [s12, s2]],
        the mole fractions [x1, x2], the temperature T [K], the pressure p [Pa] and the order
        0 <= N <= 82. ValueError for inputs that do not describe two components, a zero total
        mass or T = 0, or an order out of range."""
    @property
    def A_matrix(self) -> List[List[float]]:
        """A copy of the matrix, a new list of lists at every read."""
    @property
    def delta_vector(self) -> List[float]:
        """A copy of the right-hand side, a new list at every read."""
    def A(self, p: SupportsIndex, q: SupportsIndex, r: SupportsIndex, l: SupportsIndex, /) -> float:
        """The bracket integral A(p, q, r, l)."""
    def A_prime(
        self, p: SupportsIndex, q: SupportsIndex, r: SupportsIndex, l: SupportsIndex, /
    ) -> float:
        """The bracket integral A'(p, q, r, l), with the model's mass fractions M1, M2."""
    def A_trippleprime(
        self, p: SupportsIndex, q: SupportsIndex, r: SupportsIndex, l: SupportsIndex, /
    ) -> float:
        """The bracket integral A'''(p, q, r, l)."""
    def H_ij(self, p: SupportsIndex, q: SupportsIndex, orientation: SupportsIndex, /) -> float:
        """The cross collision sum of the unlike pair; orientation 21 exchanges M1 and M2."""
    def H_i(self, p: SupportsIndex, q: SupportsIndex, orientation: SupportsIndex, /) -> float:
        """The collision sum of A' over the unlike pair; orientation 21 exchanges M1 and M2."""
    def H_simple(self, p: SupportsIndex, q: SupportsIndex, species: SupportsIndex, /) -> float:
        """The collision sum of A''' over the like pair of species 1 or 2 (any other value:
        the unlike pair)."""
