"""The figures: PNG files of the stated size whose lines hold the table's data."""

import struct
from pathlib import Path
from typing import Any, List, Tuple

import pytest

from sorvellian_transport import (Mixture, PrecisionWarning, convergence, grid,
                                  plot_convergence, plot_sweep, sweep)

pytest.importorskip("matplotlib")


def png_size(path: Path) -> Tuple[int, int]:
    """Width and height from the PNG signature and IHDR chunk."""
    data = path.read_bytes()
    assert data[:8] == b"\x89PNG\r\n\x1a\n" and data[12:16] == b"IHDR"
    width, height = struct.unpack(">II", data[16:24])
    return width, height


def line_data(axes: Any) -> List[Tuple[List[float], List[float]]]:
    return [(list(line.get_xdata()), list(line.get_ydata())) for line in axes.get_lines()]


def test_convergence_plot(tmp_path: Path) -> None:
    with pytest.warns(PrecisionWarning):
        table = convergence(Mixture.of_gases("He", "Ar"), range(13))
    path = tmp_path / "convergence.png"
    figure = plot_convergence(table, path)
    assert png_size(path) == (640, 720)
    ratio, alpha, change = figure.axes
    N = list(range(13))
    assert line_data(ratio) == [(N, [result.D12_ratio for result in table])]
    alpha_x, alpha_y = line_data(alpha)[0]
    assert alpha_x == N and alpha_y[1:] == [result.alpha_T for result in table][1:]
    assert change.get_yscale() == "log"
    (dx, dy), (ax, ay) = line_data(change)
    assert dx == N[1:] and dy == table.relative_change("D12")[1:].tolist()
    assert ax == N[2:] and ay == table.relative_change("alpha_T")[2:].tolist()


def test_sweep_plot_draws_one_line_per_temperature(tmp_path: Path) -> None:
    results = sweep(grid(Mixture.of_gases("He", "Ar"), x1=[0.2, 0.5, 0.8], T=[300.0, 600.0]),
                    2)
    path = tmp_path / "sweep.png"
    figure = plot_sweep(results, x="x1", y="alpha_T", path=path)
    assert png_size(path) == (640, 480)
    lines = line_data(figure.axes[0])
    assert [x for x, _ in lines] == [[0.2, 0.5, 0.8]] * 2
    assert [y for _, y in lines] == [[r.alpha_T for r in results if r.mixture.T == T]
                                     for T in (300.0, 600.0)]
    with pytest.raises(ValueError, match="y must be one of"):
        plot_sweep(results, x="x1", y="viscosity", path=path)


def test_a_coefficient_independent_of_x_is_drawn_flat(tmp_path: Path) -> None:
    # alpha_T of rigid spheres does not depend on T; its values differ in the last digits
    # only, which the y axis must not magnify into a curve.
    results = sweep(grid(Mixture.of_gases("He", "Ar"), T=[200.0, 500.0, 1000.0]), 4)
    figure = plot_sweep(results, x="T", y="alpha_T", path=tmp_path / "flat.png")
    low, high = figure.axes[0].get_ylim()
    assert high - low >= 0.05 * abs(results[0].alpha_T)
