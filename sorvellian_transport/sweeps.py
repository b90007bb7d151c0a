"""Transport coefficients over many state points, serially or on any executor."""

import itertools
import math
import os
import sys
from concurrent.futures import Executor, ProcessPoolExecutor, as_completed
from typing import Iterable, List, Literal, NoReturn, Optional, Sequence, Union

import numpy as np
from numpy.typing import ArrayLike
from tqdm import tqdm

from .mixture import Mixture
from .precision import warn_unresolved
from .results import TransportResult
from .solve import _check_composition, _check_order, _evaluated

# Estimated time of one state point at order N, measured on the development machine: a model
# with masses not met before evaluates its bracket integrals, about 2e-4 s * 1.5**N; one whose
# masses an earlier model had reuses them, about 1e-4 s * 1.35**N.
_NEW_MASSES = (2e-4, 1.5)
_SAME_MASSES = (1e-4, 1.35)
# Sweeps estimated to take longer than this run in a process pool when no executor is given.
_SERIAL_SECONDS = 2.0
# A progress bar appears after this long.
_PROGRESS_DELAY = 2.0


def estimated_seconds(points: Sequence[Mixture], N: int) -> float:
    """Rough serial run time of the state points `points` at order `N` [s].

    Points with masses that an earlier point had are cheaper: the model keeps the bracket
    integrals, which depend on the masses only, between constructions.
    """
    distinct = len({tuple(point.masses) for point in points})
    (new, new_growth), (same, same_growth) = _NEW_MASSES, _SAME_MASSES
    return distinct * new * new_growth ** N + (len(points) - distinct) * same * same_growth ** N


def _results(points: Sequence[Mixture], N: int, precision: str) -> List[TransportResult]:
    """The results of one chunk of state points (the unit of work sent to an executor)."""
    return [_evaluated(mixture, [N], precision)[0] for mixture in points]


def _chunks(points: Sequence[Mixture], count: int) -> List[Sequence[Mixture]]:
    """`points` cut into about `count` runs of neighbouring points. Neighbours usually share
    their masses (see :func:`grid`), so a worker reuses the integrals it has evaluated."""
    size = max(1, math.ceil(len(points) / count))
    return [points[start:start + size] for start in range(0, len(points), size)]


def _progress_bar(total: int, progress: Optional[bool]) -> "tqdm[NoReturn]":
    if progress is None:
        return tqdm(total=total, unit="point", file=sys.stderr, delay=_PROGRESS_DELAY,
                    disable=not sys.stderr.isatty())
    return tqdm(total=total, unit="point", file=sys.stderr, disable=not progress)


def _run(executor: Executor, points: Sequence[Mixture], N: int, precision: str,
         bar: "tqdm[NoReturn]") -> List[TransportResult]:
    """The results on `executor`, in about eight chunks per local core."""
    workers = os.cpu_count() or 1
    chunks = _chunks(points, 8 * workers)
    futures = [executor.submit(_results, chunk, N, precision) for chunk in chunks]
    where = {future: index for index, future in enumerate(futures)}
    done: List[List[TransportResult]] = [[] for _ in chunks]
    for future in as_completed(futures):
        done[where[future]] = future.result()
        bar.update(len(chunks[where[future]]))
    return list(itertools.chain.from_iterable(done))


def sweep(points: Iterable[Mixture], N: int, *,
          executor: Union[Executor, Literal["serial"], None] = None,
          progress: Optional[bool] = None, precision: str = "double"
          ) -> List[TransportResult]:
    """The transport coefficients of many state points at one order.

    Parameters
    ----------
    points : iterable of Mixture
        The state points, e.g. from :func:`grid`.
    N : int
        Expansion order for every point.
    executor : concurrent.futures.Executor or "serial", optional
        Where to run: any executor, e.g. a ``ProcessPoolExecutor`` or the executor of a
        ``dask.distributed`` client (``client.get_executor()``), to which the work is sent in
        chunks of neighbouring points; ``"serial"`` runs in this process. By default a sweep
        runs serially if it is estimated to take less than 2 s (:func:`estimated_seconds`),
        else in a ``ProcessPoolExecutor`` with one worker per core (whose start, about
        0.5 s, the serial run saves).
    progress : bool, optional
        ``True`` shows a progress bar on stderr, ``False`` none. By default a bar appears
        when the sweep has run for 2 s, if stderr is a terminal.
    precision : {"double", "exact"}, optional
        As for :func:`transport` (default "double").

    Returns
    -------
    list of TransportResult
        One result per point, in the order of `points`; the same doubles on every executor.

    Raises
    ------
    ValueError
        If N is out of range or a point has a zero mole fraction.

    Warns
    -----
    PrecisionWarning
        From N = 12 on (see :func:`transport`).

    Examples
    --------
    >>> from sorvellian_transport import Mixture, grid, sweep
    >>> points = grid(Mixture.of_gases("He", "Ar"), x1=[0.25, 0.75])
    >>> [f"{result.alpha_T:.4f}" for result in sweep(points, N=4)]
    ['-0.5415', '-0.9007']
    """
    order = _check_order(N, precision)
    todo = list(points)
    for mixture in todo:
        _check_composition(mixture)
    if precision == "double":
        warn_unresolved([order] if todo else [], stacklevel=2)
    if executor is None and estimated_seconds(todo, order) < _SERIAL_SECONDS:
        executor = "serial"
    with _progress_bar(len(todo), progress) as bar:
        if executor is None:
            with ProcessPoolExecutor() as pool:
                return _run(pool, todo, order, precision, bar)
        if executor != "serial":
            return _run(executor, todo, order, precision, bar)
        results = []
        for mixture in todo:
            results.append(_evaluated(mixture, [order], precision)[0])
            bar.update(1)
        return results


def grid(base: Mixture, *, x1: Optional[ArrayLike] = None, T: Optional[ArrayLike] = None,
         mass_ratio: Optional[ArrayLike] = None) -> List[Mixture]:
    """State points around `base`, over every combination of the values given.

    Parameters
    ----------
    base : Mixture
        The mixture whose other properties the points keep.
    x1 : array_like, optional
        Mole fractions of component 1 (x2 = 1 - x1).
    T : array_like, optional
        Temperatures [K].
    mass_ratio : array_like, optional
        Mass ratios m2 / m1; m1 stays that of `base`, m2 = mass_ratio * m1 [kg].

    Returns
    -------
    list of Mixture
        The points in C order: the mass ratio varies slowest, then T, then x1, so that
        neighbouring points share their masses and with them the bracket integrals, which
        the model keeps between constructions. An argument not given keeps the value of
        `base`.

    Examples
    --------
    >>> from sorvellian_transport import Mixture, grid
    >>> points = grid(Mixture.of_gases("He", "Ar"), x1=[0.2, 0.8], T=[300.0, 600.0])
    >>> [(point.T, point.x1) for point in points]
    [(300.0, 0.2), (300.0, 0.8), (600.0, 0.2), (600.0, 0.8)]
    """
    m1 = float(base.masses[0])
    fractions = [base.x1] if x1 is None else _values(x1)
    temperatures = [base.T] if T is None else _values(T)
    ratios = [base.mass_ratio] if mass_ratio is None else _values(mass_ratio)
    return [base.replace(mole_fractions=[x, 1.0 - x], T=t,
                         masses=base.masses if mass_ratio is None else [m1, r * m1])
            for r, t, x in itertools.product(ratios, temperatures, fractions)]


def _values(values: ArrayLike) -> List[float]:
    return [float(value) for value in np.asarray(values, dtype=np.float64).ravel()]
