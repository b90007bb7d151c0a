"""Result types: the coefficients at one order and a table of them over several orders."""

import math
from dataclasses import dataclass
from typing import Iterator, List, Sequence, Tuple, Union, overload

import numpy as np
from numpy.typing import NDArray

from .mixture import Mixture


@dataclass(frozen=True, eq=False)
class TransportResult:
    """Transport coefficients of one mixture from the expansion of order `N`.

    Attributes
    ----------
    mixture : Mixture
        The state point.
    N : int
        Expansion order; the system has 2N + 1 unknowns.
    D12 : float
        Interdiffusion coefficient [m^2/s].
    D12_first : float
        First Chapman-Cowling approximation [D12]_1 [m^2/s].
    D12_ratio : float
        D12 / [D12]_1.
    k_T : float
        Thermal diffusion ratio; NaN at N = 0.
    alpha_T : float
        Thermal diffusion factor k_T / (x1 x2); NaN at N = 0. Negative when component 1
        is driven towards the hotter region.
    thermal_conductivity : float
        Thermal conductivity at zero diffusion flux lambda [W/(m K)]; NaN at N = 0.
    condition : float
        2-norm condition number of the matrix A; NaN for ``precision="exact"``.
    d : ndarray, shape (2N + 1,)
        Solution vector of A d = delta [m]; entry k holds offset k - N (read-only). Empty for
        ``precision="exact"``, which evaluates the coefficients but not d.
    precision : str
        "double" (the bit-exact module and a double-precision solve) or "exact" (the exact
        engine, every value correctly rounded).

    Notes
    -----
    Two results are equal when all their fields hold the same doubles (NaN equal to NaN).
    """

    mixture: Mixture
    N: int
    D12: float
    D12_first: float
    D12_ratio: float
    k_T: float
    alpha_T: float
    thermal_conductivity: float
    condition: float
    d: NDArray[np.float64]
    precision: str = "double"

    def __eq__(self, other: object) -> bool:
        if not isinstance(other, TransportResult):
            return NotImplemented
        scalars = ("D12", "D12_first", "D12_ratio", "k_T", "alpha_T", "thermal_conductivity",
                   "condition")
        return (self.mixture == other.mixture and self.N == other.N
                and self.precision == other.precision
                and all(_same(getattr(self, name), getattr(other, name)) for name in scalars)
                and np.array_equal(self.d, other.d, equal_nan=True))


def _same(a: float, b: float) -> bool:
    return a == b or (math.isnan(a) and math.isnan(b))


# Columns of the structured array and of the printed table.
_FIELDS = ("N", "D12", "D12_first", "D12_ratio", "k_T", "alpha_T", "thermal_conductivity",
           "condition")


class ConvergenceTable(Sequence[TransportResult]):
    """The transport coefficients of one mixture over a range of orders.

    A sequence of :class:`TransportResult`, one per order. ``str(table)`` is an aligned text
    table; :meth:`to_array` gives a NumPy structured array.

    Examples
    --------
    >>> from sorvellian_transport import Mixture, convergence
    >>> table = convergence(Mixture.of_gases("He", "Ar"), orders=range(4))
    >>> table.orders
    array([0, 1, 2, 3])
    >>> print(f"{table[-1].D12_ratio:.6f}")
    1.069576
    """

    def __init__(self, results: Sequence[TransportResult]) -> None:
        self._results: Tuple[TransportResult, ...] = tuple(results)

    @overload
    def __getitem__(self, index: int) -> TransportResult: ...

    @overload
    def __getitem__(self, index: slice) -> "ConvergenceTable": ...

    def __getitem__(self, index: Union[int, slice]
                    ) -> Union[TransportResult, "ConvergenceTable"]:
        if isinstance(index, slice):
            return ConvergenceTable(self._results[index])
        return self._results[index]

    def __len__(self) -> int:
        return len(self._results)

    def __iter__(self) -> Iterator[TransportResult]:
        return iter(self._results)

    @property
    def orders(self) -> NDArray[np.int64]:
        """The orders N of the rows."""
        return np.array([result.N for result in self._results], dtype=np.int64)

    def column(self, name: str) -> NDArray[np.float64]:
        """One coefficient over the rows, e.g. ``table.column("alpha_T")``."""
        if name not in _FIELDS[1:]:
            raise ValueError(f"unknown column {name!r}; choose one of {', '.join(_FIELDS[1:])}")
        return np.array([getattr(result, name) for result in self._results], dtype=np.float64)

    def relative_change(self, name: str) -> NDArray[np.float64]:
        """|q_i - q_(i-1)| / |q_i| of the coefficient `name` between successive rows.

        The first row, and every row where q or its predecessor is NaN, gives NaN.
        """
        values = self.column(name)
        change = np.full(len(values), np.nan)
        with np.errstate(divide="ignore", invalid="ignore"):
            change[1:] = np.abs(np.diff(values)) / np.abs(values[1:])
        return change

    def to_array(self) -> NDArray[np.void]:
        """A structured array with the fields N, D12, D12_first, D12_ratio, k_T, alpha_T,
        thermal_conductivity, condition and the relative changes change_D12,
        change_alpha_T."""
        dtype = [("N", np.int64)] + [(name, np.float64) for name in _FIELDS[1:]]
        dtype += [("change_D12", np.float64), ("change_alpha_T", np.float64)]
        table = np.zeros(len(self), dtype=dtype)
        table["N"] = self.orders
        for name in _FIELDS[1:]:
            table[name] = self.column(name)
        table["change_D12"] = self.relative_change("D12")
        table["change_alpha_T"] = self.relative_change("alpha_T")
        return table

    def __str__(self) -> str:
        header = ("N", "D12 [m^2/s]", "D12/[D12]_1", "rel. change", "alpha_T", "rel. change",
                  "lambda [W/(m K)]", "cond(A)")
        rows: List[Tuple[str, ...]] = []
        for result, dD, da in zip(self._results, self.relative_change("D12"),
                                  self.relative_change("alpha_T")):
            rows.append((str(result.N), f"{result.D12:.10e}", f"{result.D12_ratio:.12f}",
                         _change(dD), _number(result.alpha_T, "{:.10f}"), _change(da),
                         _number(result.thermal_conductivity, "{:.10e}"),
                         _number(result.condition, "{:.3e}")))
        widths = [max(len(row[i]) for row in rows + [header]) for i in range(len(header))]
        lines = ["  ".join(cell.rjust(width) for cell, width in zip(row, widths))
                 for row in [header, tuple("-" * width for width in widths)] + rows]
        return "\n".join(lines)

    def __repr__(self) -> str:
        return f"ConvergenceTable(orders={self.orders.tolist()})"


def _number(value: float, form: str) -> str:
    return "-" if math.isnan(value) else form.format(value)


def _change(value: float) -> str:
    return _number(value, "{:.2e}")
