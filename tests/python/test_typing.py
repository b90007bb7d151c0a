"""The installed stubs (the package Sorvellian-stubs) as a user's type checker sees them: mypy
--strict finds them from anywhere, without configuration, and accepts exactly the calls that
the module accepts at run time, for a table of calls that users write (NumPy arrays and
scalars, tuples, ints for floats) and of mistakes (floats for ints, keywords, strings)."""
import os
import re
import subprocess
import sys

import numpy as np
import pytest

import Sorvellian

MODEL = ("Sorvellian.cpp_Sorvellian([5.5, 10.1], [[1.5, 2.0], [2.0, 2.5]], [0.3, 0.7], 300.0, "
         "1e5, 1)")

ACCEPTED = [
    "Sorvellian.cpp_Sorvellian(np.array([5.5, 10.1]), np.array([[1.5, 2.0], [2.0, 2.5]]), "
    "(0.3, 0.7), 300, 1e5, np.int64(1))",
    "Sorvellian.cpp_Sorvellian([5.5, 10.1], [np.array([1.5, 2.0]), (2, 2.5)], [0.3, 0.7], "
    "np.float32(300.0), 1e5, True)",
    "m.A(np.int32(1), 1, 1, 1) + m.H_simple(2, 1, 1) + m.H_ij(1, 0, 21)",
    "Sorvellian.Product(2.5).eval() + Sorvellian.Product(1 << 40).eval()",
    "Sorvellian.Product(Sorvellian.Fac(4)).eval() + Sorvellian.ipow(2, -1).eval()",
    "Sorvellian.Fac(np.int16(5)).eval() + Sorvellian.cpp_tests()",
    "m.A_matrix[0][0] + m.delta_vector[1]",
]

REJECTED = [
    "Sorvellian.Fac(3.0)",
    "Sorvellian.ipow(2, 3.0)",
    "Sorvellian.Product('3')",
    "m.H_i(1, 1, orientation=12)",
    "Sorvellian.cpp_Sorvellian('ab', [[1.5, 2.0], [2.0, 2.5]], [0.3, 0.7], 300.0, 1e5, 1)",
    "Sorvellian.cpp_Sorvellian([5.5, None], [[1.5, 2.0], [2.0, 2.5]], [0.3, 0.7], 300.0, 1e5, 1)",
    "Sorvellian.cpp_Sorvellian([5.5, 10.1], [[1.5, 2.0], [2.0, 2.5]], [0.3, 0.7], 300.0, 1e5, 1.0)",
    "Sorvellian.cpp_Sorvellian([5.5, 10.1], [1.5, 2.0], [0.3, 0.7], 300.0, 1e5, 1)",
    "m.A_matrix()",
]

CALLS = ACCEPTED + REJECTED


@pytest.fixture(scope="module")
def mypy_errors(tmp_path_factory):
    """The files of CALLS with mypy --strict errors, one file per call, checked outside the
    checkout with no MYPYPATH."""
    directory = tmp_path_factory.mktemp("user")
    for n, call in enumerate(CALLS):
        (directory / f"call_{n}.py").write_text(
            f"import numpy as np\nimport Sorvellian\nm = {MODEL}\n{call}\n")
    env = {k: v for k, v in os.environ.items() if k != "MYPYPATH"}
    run = subprocess.run(
        [sys.executable, "-m", "mypy", "--strict", "--cache-dir", str(directory / "cache"),
         *sorted(p.name for p in directory.glob("call_*.py"))],
        cwd=directory, env=env, capture_output=True, text=True,
    )
    assert run.returncode in (0, 1), run.stdout + run.stderr
    return {int(m.group(1)) for m in re.finditer(r"^call_(\d+)\.py:\d+: error", run.stdout, re.M)}


def runs(call):
    try:
        eval(call, {"np": np, "Sorvellian": Sorvellian, "m": eval(MODEL)})
    except TypeError:
        return False
    return True


@pytest.mark.parametrize("n, call", list(enumerate(CALLS)),
                         ids=[f"call_{n}" for n in range(len(CALLS))])
def test_the_stubs_accept_what_the_module_accepts(mypy_errors, n, call):
    accepted = call in ACCEPTED
    assert runs(call) == accepted
    assert (n not in mypy_errors) == accepted
