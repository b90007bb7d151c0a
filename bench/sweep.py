"""Times a sweep of helium-argon-like mixtures at N = 11 over 300 mass ratios and 2
compositions (600 state points), serially, in a process pool over all cores, and on a dask
LocalCluster of as many single-threaded worker processes through client.get_executor(), and
checks that every executor gives the serial results.

Run with: .venv/bin/python bench/sweep.py   (dask comes with the test tools)
The executors' times include sending the work and the results, not starting the workers.
"""

import logging
import os
import time
from concurrent.futures import Executor, ProcessPoolExecutor
from typing import List, Literal, Tuple, Union

import numpy as np

from sorvellian_transport import Mixture, TransportResult, grid, sweep
from sorvellian_transport.sweeps import estimated_seconds

N = 11
POINTS = grid(Mixture.of_gases("He", "Ar"), x1=[0.25, 0.75],
              mass_ratio=np.linspace(1.5, 30.0, 300))


def timed(executor: Union[Executor, Literal["serial"]]) -> Tuple[float, List[TransportResult]]:
    start = time.perf_counter()
    results = sweep(POINTS, N, executor=executor, progress=False)
    return time.perf_counter() - start, results


def main() -> None:
    workers = os.cpu_count() or 1  # as many as the pool starts
    rows: List[Tuple[str, float, List[TransportResult]]] = []
    # The executors run first: the workers of a process pool are forked from this process and
    # would inherit the bracket integrals that a serial run had stored.
    with ProcessPoolExecutor() as pool:
        list(pool.map(abs, range(workers)))  # start the workers
        pool_time, pool_results = timed(executor=pool)
    rows.append((f"ProcessPoolExecutor, {workers} workers", pool_time, pool_results))
    try:
        import distributed
    except ImportError:
        print("dask.distributed is not installed: no dask row")
    else:
        # distributed is typed, but these two constructors of it are not annotated.
        with distributed.LocalCluster(  # type: ignore[no-untyped-call]
                n_workers=workers, threads_per_worker=1, dashboard_address=None,
                silence_logs=logging.CRITICAL) as cluster, \
                distributed.Client(cluster) as client:  # type: ignore[no-untyped-call]
            client.run(lambda: __import__("sorvellian_transport"))  # load it on the workers
            dask_time, dask_results = timed(executor=client.get_executor())
        rows.append((f"dask LocalCluster, {workers} workers", dask_time, dask_results))
    serial_time, serial = timed(executor="serial")
    assert all(results == serial for _, _, results in rows)
    print(f"{len(POINTS)} state points at N = {N} (estimated serial time "
          f"{estimated_seconds(POINTS, N):.1f} s); every executor gave the serial results")
    print("| executor | time | speed-up |")
    print("|---|---|---|")
    print(f"| serial | {serial_time:.2f} s | 1.0 |")
    for name, seconds, _ in rows:
        print(f"| {name} | {seconds:.2f} s | {serial_time / seconds:.1f} |")


if __name__ == "__main__":
    main()
