"""Figures of the convergence in N and of sweeps (needs matplotlib: ``pip install .[plot]``).

The figures are drawn without pyplot, on matplotlib's Agg canvas, so they need no display
and leave no global figure state behind.
"""

import os
from typing import Any, Dict, List, Sequence, Tuple, Union

import numpy as np

from .precision import UNRESOLVED_ORDER
from .results import ConvergenceTable, TransportResult

#: Properties of the state point that :func:`plot_sweep` can put on the x axis.
SWEEP_X = {"x1": "mole fraction x1", "T": "temperature T [K]",
           "mass_ratio": "mass ratio m2 / m1"}
#: Coefficients that :func:`plot_sweep` can put on the y axis.
SWEEP_Y = {"D12": "D12 [m$^2$/s]", "D12_first": "[D12]$_1$ [m$^2$/s]",
           "D12_ratio": "D12 / [D12]$_1$", "k_T": "k$_T$", "alpha_T": "$\\alpha_T$"}

Path = Union[str, "os.PathLike[str]"]


def _figure(height: float) -> Any:
    try:
        from matplotlib.backends.backend_agg import FigureCanvasAgg
        from matplotlib.figure import Figure
    except ImportError:
        raise ImportError(
            "plots need matplotlib: install the extra with pip install '.[plot]'") from None
    figure = Figure(figsize=(6.4, height), dpi=100, layout="constrained")
    FigureCanvasAgg(figure)
    return figure


def _no_zoom_into_rounding(axes: Any, values: Sequence[float]) -> None:
    """Keep the y axis from magnifying differences in the last digits into a curve: a
    coefficient that does not depend on x (alpha_T of rigid spheres on T, say) is drawn as
    the flat line it is."""
    finite = np.asarray([value for value in values if np.isfinite(value)])
    if len(finite) == 0:
        return
    low, high = finite.min(), finite.max()
    middle, scale = 0.5 * (low + high), max(abs(low), abs(high))
    if high - low <= 1e-9 * scale:
        half = 0.05 * scale if scale > 0.0 else 1.0
        axes.set_ylim(middle - half, middle + half)
    axes.ticklabel_format(axis="y", useOffset=False)


def plot_convergence(table: ConvergenceTable, path: Path) -> Any:
    """Plot D12 / [D12]_1 and alpha_T against N, and their relative change, to a PNG file.

    Parameters
    ----------
    table : ConvergenceTable
        The results over the orders, from :func:`convergence`.
    path : str or path-like
        Where to write the PNG (640 x 720 pixels).

    Returns
    -------
    matplotlib.figure.Figure
        The figure written, with three axes: D12 / [D12]_1, alpha_T and, on a logarithmic
        axis, the relative change of both between successive orders. In a table of
        double-precision results the orders from N = 12 on, which double precision no longer
        resolves, are shaded.

    Examples
    --------
    >>> import os, tempfile
    >>> from sorvellian_transport import Mixture, convergence
    >>> from sorvellian_transport.plotting import plot_convergence
    >>> path = os.path.join(tempfile.mkdtemp(), "convergence.png")
    >>> figure = plot_convergence(convergence(Mixture.of_gases("He", "Ar"), range(6)), path)
    >>> os.path.getsize(path) > 0
    True
    """
    figure = _figure(7.2)
    ratio_axes, alpha_axes, change_axes = figure.subplots(3, 1, sharex=True)
    N = table.orders
    ratio_axes.plot(N, table.column("D12_ratio"), "o-", color="C0")
    ratio_axes.set_ylabel("D12 / [D12]$_1$")
    alpha_axes.plot(N, table.column("alpha_T"), "s-", color="C1")
    alpha_axes.set_ylabel("$\\alpha_T$")
    for name, label, style in (("D12", "D12", "o-"), ("alpha_T", "$\\alpha_T$", "s-")):
        change = table.relative_change(name)
        shown = np.isfinite(change) & (change > 0)
        change_axes.semilogy(N[shown], change[shown], style, label=label)
    change_axes.set_ylabel("relative change\nfrom order N - 1")
    change_axes.set_xlabel("expansion order N")
    double = any(result.precision == "double" for result in table)
    unresolved = double and len(N) > 0 and N.max() >= UNRESOLVED_ORDER
    for axes in (ratio_axes, alpha_axes, change_axes):
        axes.grid(True, alpha=0.3)
        if unresolved:
            axes.axvspan(UNRESOLVED_ORDER - 0.5, N.max() + 0.5, color="0.9", zorder=0,
                         label="not resolved in double precision")
    change_axes.legend(fontsize="small")
    mixture = table[0].mixture if len(table) else None
    if mixture is not None:
        figure.suptitle(f"x1 = {mixture.x1:g}, T = {mixture.T:g} K, p = {mixture.p:g} Pa")
    figure.savefig(os.fspath(path), format="png")
    return figure


def plot_sweep(results: Sequence[TransportResult], *, x: str, y: str, path: Path) -> Any:
    """Plot one coefficient of a sweep against one property of its state points.

    Parameters
    ----------
    results : sequence of TransportResult
        The results of :func:`sweep`.
    x : {"x1", "T", "mass_ratio"}
        The property of the state point on the x axis.
    y : {"D12", "D12_first", "D12_ratio", "k_T", "alpha_T"}
        The coefficient on the y axis.
    path : str or path-like
        Where to write the PNG (640 x 480 pixels).

    Returns
    -------
    matplotlib.figure.Figure
        The figure written: one line for each combination of the state point's other two
        properties.

    Raises
    ------
    ValueError
        For an unknown `x` or `y`.
    """
    if x not in SWEEP_X:
        raise ValueError(f"x must be one of {', '.join(SWEEP_X)}, got {x!r}")
    if y not in SWEEP_Y:
        raise ValueError(f"y must be one of {', '.join(SWEEP_Y)}, got {y!r}")
    figure = _figure(4.8)
    axes = figure.subplots()
    others = [name for name in SWEEP_X if name != x]
    lines: Dict[Tuple[float, ...], List[TransportResult]] = {}
    for result in results:
        key = tuple(getattr(result.mixture, name) for name in others)
        lines.setdefault(key, []).append(result)
    for key, line in lines.items():
        label = ", ".join(f"{name} = {value:.4g}" for name, value in zip(others, key))
        axes.plot([getattr(result.mixture, x) for result in line],
                  [getattr(result, y) for result in line], "o-", label=label)
    if len(lines) > 1:
        axes.legend(fontsize="small")
    _no_zoom_into_rounding(axes, [getattr(result, y) for result in results])
    axes.set_xlabel(SWEEP_X[x])
    axes.set_ylabel(SWEEP_Y[y])
    axes.grid(True, alpha=0.3)
    if results:
        axes.set_title(f"order N = {results[0].N}")
    figure.savefig(os.fspath(path), format="png")
    return figure
