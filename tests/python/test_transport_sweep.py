"""Sweeps: the grid of state points, and the same results on every executor."""

import os
import subprocess
import sys
import tempfile
from concurrent.futures import ProcessPoolExecutor
from typing import Iterator

import pytest

from sorvellian_transport import Mixture, grid, sweep, transport
import sorvellian_transport.sweeps as sweep_module
from sorvellian_transport.sweeps import estimated_seconds

BASE = Mixture.of_gases("He", "Ar")


def test_grid_orders_points_mass_ratio_then_T_then_x1() -> None:
    points = grid(BASE, x1=[0.2, 0.8], T=[300.0, 600.0], mass_ratio=[2.0, 5.0, 10.0])
    assert len(points) == 12
    assert [(p.mass_ratio, p.T, p.x1) for p in points[:5]] == [
        (2.0, 300.0, 0.2), (2.0, 300.0, 0.8), (2.0, 600.0, 0.2), (2.0, 600.0, 0.8),
        (5.0, 300.0, 0.2)]
    assert all(p.masses[0] == BASE.masses[0] for p in points)
    assert points[-1].masses[1] == 10.0 * BASE.masses[0]
    assert points[-1].mole_fractions.tolist() == [0.8, 1.0 - 0.8]
    assert grid(BASE, T=[500.0]) == [BASE.replace(T=500.0)]


# Points over composition, temperature and mass ratio, so that chunks differ in their masses.
POINTS = grid(BASE, x1=[0.1, 0.5, 0.9], T=[250.0, 1000.0], mass_ratio=[3.0, 9.98])


def test_serial_sweep_is_transport_point_by_point() -> None:
    assert sweep(POINTS, 4) == [transport(point, 4) for point in POINTS]
    assert sweep(POINTS, 4, executor="serial") == sweep(POINTS, 4)


def test_sweeps_estimated_long_go_to_a_process_pool(monkeypatch: pytest.MonkeyPatch) -> None:
    # 40 points with new masses each at N = 15 are estimated at more than the serial 2 s.
    assert estimated_seconds(grid(BASE, mass_ratio=range(2, 42)), 15) > 2.0
    assert estimated_seconds(POINTS, 5) < 2.0
    pools = []

    class RecordedPool(ProcessPoolExecutor):
        def __init__(self) -> None:
            super().__init__(max_workers=2)
            pools.append(self)

    monkeypatch.setattr(sweep_module, "ProcessPoolExecutor", RecordedPool)
    assert sweep(POINTS, 5) == sweep(POINTS, 5, executor="serial") and not pools
    monkeypatch.setattr(sweep_module, "_SERIAL_SECONDS", 0.0)
    assert sweep(POINTS, 5) == sweep(POINTS, 5, executor="serial") and len(pools) == 1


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


# Every result of a state point, thermal conductivity included, at an order where LAPACK's
# blocking would depend on the number of BLAS threads (as dask workers run with one).
EVERY_RESULT = """
import numpy as np
import sorvellian_transport as st
points = st.grid(st.Mixture.of_gases("He", "Ar"), x1=np.linspace(0.1, 0.9, 6),
                 mass_ratio=[0.1, 1.0, 10.0, 100.0])
for r in (st.transport(m, 11) for m in points):
    print(r.D12.hex(), r.alpha_T.hex(), r.thermal_conductivity.hex(),
          *(float(v).hex() for v in r.d))
"""


def test_results_do_not_depend_on_the_number_of_blas_threads() -> None:
    def results(threads: str) -> str:
        environment = dict(os.environ, OPENBLAS_NUM_THREADS=threads, OMP_NUM_THREADS=threads)
        # Outside the checkout, so that the child imports the installed package.
        return subprocess.run([sys.executable, "-c", EVERY_RESULT], env=environment, check=True,
                              capture_output=True, text=True, cwd=tempfile.gettempdir()).stdout

    assert results("1") == results("8")


def test_progress_bar_on_request(capsys: pytest.CaptureFixture[str]) -> None:
    sweep(POINTS[:3], 2, progress=True)
    assert "3/3" in capsys.readouterr().err
    sweep(POINTS[:3], 2, progress=False)
    sweep(POINTS[:3], 2)  # stderr is not a terminal here
    assert capsys.readouterr().err == ""
