"""Sweeps: the grid of state points, and the same results on every executor."""

from concurrent.futures import ProcessPoolExecutor
from typing import Iterator

import pytest

from sorvellian_transport import Mixture, grid, sweep, transport

BASE = Mixture.of_gases("He", "Ar")


def test_grid_orders_points_x1_then_T_then_mass_ratio() -> None:
    points = grid(BASE, x1=[0.2, 0.8], T=[300.0, 600.0], mass_ratio=[2.0, 5.0, 10.0])
    assert len(points) == 12
    assert [(p.x1, p.T, p.mass_ratio) for p in points[:4]] == [
        (0.2, 300.0, 2.0), (0.2, 300.0, 5.0), (0.2, 300.0, 10.0), (0.2, 600.0, 2.0)]
    assert all(p.masses[0] == BASE.masses[0] for p in points)
    assert points[-1].masses[1] == 10.0 * BASE.masses[0]
    assert points[-1].mole_fractions.tolist() == [0.8, 1.0 - 0.8]
    assert grid(BASE, T=[500.0]) == [BASE.replace(T=500.0)]


# Points over composition, temperature and mass ratio, so that chunks differ in their masses.
POINTS = grid(BASE, x1=[0.1, 0.5, 0.9], T=[250.0, 1000.0], mass_ratio=[3.0, 9.98])


def test_serial_sweep_is_transport_point_by_point() -> None:
    assert sweep(POINTS, 4) == [transport(point, 4) for point in POINTS]


def test_process_pool_equals_serial() -> None:
    with ProcessPoolExecutor(max_workers=3) as pool:
        assert sweep(POINTS, 5, executor=pool) == sweep(POINTS, 5)


@pytest.fixture(scope="module")
def dask_client() -> Iterator[object]:
    distributed = pytest.importorskip("distributed")
    with distributed.LocalCluster(n_workers=2, threads_per_worker=1, processes=True,
                                  dashboard_address=None) as cluster:
        with distributed.Client(cluster) as client:
            yield client


def test_dask_cluster_executor_equals_serial(dask_client: "object") -> None:
    executor = dask_client.get_executor()  # type: ignore[attr-defined]
    assert sweep(POINTS, 5, executor=executor) == sweep(POINTS, 5)


def test_progress_bar_on_request(capsys: pytest.CaptureFixture[str]) -> None:
    sweep(POINTS[:3], 2, progress=True)
    assert "3/3" in capsys.readouterr().err
    sweep(POINTS[:3], 2, progress=False)
    sweep(POINTS[:3], 2)  # stderr is not a terminal here
    assert capsys.readouterr().err == ""
