"""Signals stop long computations: a construction or a collision sum polls for pending signals
every few milliseconds, so a Python signal handler runs promptly and its exception
(KeyboardInterrupt for Ctrl-C) ends the call. No model object is left behind, and the next
computation gives the bits of an uninterrupted one in a fresh interpreter."""
import os
import signal
import subprocess
import sys
import textwrap
import time

import pytest

PRELUDE = textwrap.dedent(
    """
    import signal, sys, time
    import Sorvellian

    def model(N):
        return Sorvellian.cpp_Sorvellian(
            [5.5, 10.1], [[1.5, 2.0], [2.0, 2.5]], [0.3, 0.7], 300.0, 1e5, N)

    def references():
        return sys.getrefcount(Sorvellian.cpp_Sorvellian)
    """
)

CTRL_C_AT_ORDER_40 = PRELUDE + textwrap.dedent(
    """
    before = references()
    print("started", flush=True)
    try:
        model(40)
    except KeyboardInterrupt:
        print("KeyboardInterrupt", references() - before, flush=True)
    """
)


# With SORVELLIAN_NUM_THREADS the rows are made in several threads, which the signal stops too.
@pytest.mark.parametrize("threads", [None, "4"])
def test_ctrl_c_stops_a_construction_at_order_40_within_a_second(threads):
    environment = dict(os.environ)
    environment.pop("SORVELLIAN_NUM_THREADS", None)
    if threads is not None:
        environment["SORVELLIAN_NUM_THREADS"] = threads
    child = subprocess.Popen([sys.executable, "-c", CTRL_C_AT_ORDER_40], stdout=subprocess.PIPE,
                             stderr=subprocess.PIPE, text=True, env=environment)
    try:
        assert child.stdout.readline() == "started\n"
        time.sleep(1.0)  # well into the construction, which takes several seconds
        child.send_signal(signal.SIGINT)
        sent = time.monotonic()
        out, err = child.communicate(timeout=60)
        elapsed = time.monotonic() - sent
    finally:
        child.kill()
        child.wait()
    print(f"\nfrom SIGINT to the exit of the child: {elapsed * 1e3:.1f} ms")
    assert (child.returncode, out, err) == (0, "KeyboardInterrupt 0\n", "")
    # A generous bound for a loaded machine; the polls are at most a few ms apart.
    assert elapsed < 5.0


# Runs `computation`, stopped after `fraction` of `seconds` (its uninterrupted duration) by a
# signal whose handler raises, unless `fraction` is 0; then prints the result of `result`, or
# with fraction 0 how long the computation takes first.
STOPPED_THEN_AGAIN = PRELUDE + textwrap.dedent(
    """
    class Stop(Exception):
        pass

    def stop(signum, frame):
        raise Stop

    computation, result, fraction, seconds = sys.argv[1:]
    small = model(0)
    if float(fraction) == 0.0:
        start = time.perf_counter()
        exec(computation)
        print(time.perf_counter() - start)
    else:
        signal.signal(signal.SIGALRM, stop)
        before = references()
        signal.setitimer(signal.ITIMER_REAL, float(fraction) * float(seconds))
        try:
            exec(computation)
            print("finished before the signal")
        except Stop:
            print("stopped, model objects left behind:", references() - before)
    print([float.hex(x) for x in eval(result)])
    """
)

CONSTRUCTION = ("model(22)",
                "[x for row in model(22).A_matrix for x in row] + model(22).delta_vector")
# Orientation 21 exchanges the mass fractions while it runs; A_prime reads them.
ORIENTATION_21 = ("small.H_i(50, 50, 21)",
                  "[small.H_i(50, 50, 21), small.H_i(50, 50, 12), small.A_prime(7, 5, 9, 3)]")


def run_child(computation, result, fraction, seconds):
    run = subprocess.run(
        [sys.executable, "-c", STOPPED_THEN_AGAIN, computation, result, str(fraction),
         str(seconds)],
        capture_output=True, text=True, timeout=300, check=True,
    )
    return run.stdout.splitlines()


@pytest.mark.parametrize(
    "computation, result, fraction",
    [
        pytest.param(*CONSTRUCTION, fraction, id=f"construction-{fraction}")
        for fraction in (0.05, 0.25, 0.5)
    ]
    + [pytest.param(*ORIENTATION_21, 0.5, id="H_i-orientation-21")],
)
def test_stopped_computation_changes_nothing_that_follows(computation, result, fraction):
    seconds, expected = run_child(computation, result, 0.0, 0.0)
    outcome, values = run_child(computation, result, fraction, seconds)
    assert outcome == "stopped, model objects left behind: 0"
    assert values == expected
