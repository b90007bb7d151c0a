"""Every integral, collision sum, the constructor and the self-test run in a thread with a 64 KiB
stack: their working storage, factor lists included, lives on the heap, not in automatic
arrays."""
import subprocess
import sys
import textwrap

PROGRAM = textwrap.dedent(
    """
    import threading
    import Sorvellian

    def model(N):
        return Sorvellian.cpp_Sorvellian(
            [5.5, 10.1], [[1.5, 2.0], [2.0, 2.5]], [0.3, 0.7], 300.0, 1e5, N)

    def calls():
        m = model(8)
        return [m.A_matrix, m.delta_vector, m.A(5, 5, 5, 3), m.A_prime(9, 9, 9, 4),
                m.A_trippleprime(5, 5, 5, 4), m.H_ij(6, 5, 12), m.H_i(6, 6, 21),
                m.H_simple(6, 6, 1), m.A_prime(28, 28, 28, 1), Sorvellian.cpp_tests()]

    expected = repr(calls())
    threading.stack_size(64 * 1024)
    results = []
    worker = threading.Thread(target=lambda: results.append(repr(calls())))
    worker.start()
    worker.join()
    print(results == [expected])
    """
)


def test_calls_fit_in_a_64_kib_thread_stack():
    run = subprocess.run([sys.executable, "-c", PROGRAM], capture_output=True, text=True,
                         timeout=300)
    assert run.returncode == 0, run.stderr
    assert run.stdout.strip() == "True"
