"""The module as the interpreter sees it: documentation, signatures, the self-test entry and the
interpreter-version check at import."""
import ctypes
import glob
import json
import os
import re
import shutil
import subprocess
import sys

import pytest

import Sorvellian
from Sorvellian import Fac, Product, cpp_Sorvellian


def test_module_doc():
    assert Sorvellian.__doc__ == "This is documentation"


def test_names_in_registration_order():
    public = [name for name in vars(Sorvellian) if not name.startswith("__")]
    assert public == ["cpp_tests", "ipow", "Product", "Fac", "cpp_Sorvellian"]
    members = [name for name in vars(cpp_Sorvellian) if not name.startswith("__")]
    assert members == [
        "A_matrix", "delta_vector", "A", "A_prime", "A_trippleprime", "H_ij", "H_i", "H_simple"
    ]


def signatures(function):
    """The signature lines of a bound function's docstring, one per overload, in order."""
    lines = function.__doc__.splitlines()
    if len(lines) > 1 and lines[1] == "Overloaded function.":
        return [m.group(1) for m in (re.match(r"\d+\. (.*)$", line) for line in lines) if m]
    return lines[:1]


MODEL = "self: Sorvellian.cpp_Sorvellian"
FOUR_INTS = "arg0: int, arg1: int, arg2: int, arg3: int"
THREE_INTS = "arg0: int, arg1: int, arg2: int"


@pytest.mark.parametrize(
    "function, expected",
    [
        pytest.param(Sorvellian.cpp_tests, ["cpp_tests() -> int"], id="cpp_tests"),
        pytest.param(
            Sorvellian.ipow, ["ipow(arg0: int, arg1: int) -> Sorvellian.Product"], id="ipow"
        ),
        pytest.param(
            Product.__init__,
            [
                "__init__(self: Sorvellian.Product, arg0: int) -> None",
                "__init__(self: Sorvellian.Product, arg0: float) -> None",
                "__init__(self: Sorvellian.Product, arg0: Sorvellian.Fac) -> None",
            ],
            id="Product.__init__",
        ),
        pytest.param(Product.eval, ["eval(self: Sorvellian.Product) -> float"], id="Product.eval"),
        pytest.param(
            Fac.__init__, ["__init__(self: Sorvellian.Fac, arg0: int) -> None"], id="Fac.__init__"
        ),
        pytest.param(Fac.eval, ["eval(self: Sorvellian.Fac) -> int"], id="Fac.eval"),
        pytest.param(
            cpp_Sorvellian.__init__,
            [
                f"__init__({MODEL}, arg0: List[float], arg1: List[List[float]], "
                "arg2: List[float], arg3: float, arg4: float, arg5: int) -> None"
            ],
            id="cpp_Sorvellian.__init__",
        ),
        pytest.param(
            cpp_Sorvellian.A_matrix.fget, [f"({MODEL}) -> List[List[float]]"], id="A_matrix"
        ),
        pytest.param(
            cpp_Sorvellian.delta_vector.fget, [f"({MODEL}) -> List[float]"], id="delta_vector"
        ),
    ]
    + [
        pytest.param(getattr(cpp_Sorvellian, name), [f"{name}({MODEL}, {args}) -> float"], id=name)
        for name, args in [
            ("A", FOUR_INTS),
            ("A_prime", FOUR_INTS),
            ("A_trippleprime", FOUR_INTS),
            ("H_ij", THREE_INTS),
            ("H_i", THREE_INTS),
            ("H_simple", THREE_INTS),
        ]
    ],
)
def test_signatures(function, expected):
    assert signatures(function) == expected


def test_model_matrices_are_read_only_properties():
    for name in ("A_matrix", "delta_vector"):
        attribute = vars(cpp_Sorvellian)[name]
        assert isinstance(attribute, property)
        assert attribute.fset is None

    model = cpp_Sorvellian(
        [6.6e-27, 6.6e-26], [[2.2e-10, 2.9e-10], [2.9e-10, 3.6e-10]], [0.5, 0.5], 300.0,
        101325.0, 1
    )
    first, second = model.A_matrix, model.A_matrix
    assert type(first) is list and all(type(row) is list for row in first)
    assert len(first) == 3 and all(len(row) == 3 for row in first)
    assert first == second
    assert first is not second and first[0] is not second[0]
    first[0][0] = -1.0
    assert model.A_matrix == second
    assert type(model.delta_vector) is list and len(model.delta_vector) == 3
    assert model.delta_vector is not model.delta_vector
    with pytest.raises(TypeError):
        model.A_matrix()
    with pytest.raises(AttributeError):
        model.A_matrix = second


def test_cpp_tests_passes_silently(capfd):
    result = Sorvellian.cpp_tests()
    # The self-test writes through C stdio; flush it so anything written shows up here.
    ctypes.CDLL(None).fflush(None)
    assert type(result) is int
    assert result == 0
    assert capfd.readouterr() == ("", "")


def test_cpp_tests_takes_no_arguments():
    with pytest.raises(TypeError):
        Sorvellian.cpp_tests(1)


def other_interpreters():
    """Installed interpreters from 3.9 to 3.12. They can load the library and run its entry
    point; 3.13 removed a C-API function the library links against, so its loader refuses the
    file before the version check can run."""
    if shutil.which("pyenv"):
        root = subprocess.run(
            ["pyenv", "root"], capture_output=True, text=True, check=True
        ).stdout.strip()
    else:
        root = os.path.expanduser("~/.pyenv")
    found = []
    for minor in (9, 10, 11, 12):
        for path in sorted(glob.glob(os.path.join(root, "versions", f"3.{minor}*", "bin",
                                                  f"python3.{minor}"))):
            if os.access(path, os.X_OK):
                found.append(path)
    return found


LOAD_UNDER_OTHER_INTERPRETER = """
import importlib.util, json, sys
location = importlib.util.spec_from_file_location("Sorvellian", sys.argv[1])
try:
    importlib.util.module_from_spec(location)
    outcome = {"type": None, "message": None}
except BaseException as e:
    outcome = {"type": type(e).__name__, "message": str(e)}
outcome["version"] = sys.version
print(json.dumps(outcome))
"""

INTERPRETERS = other_interpreters()


@pytest.mark.parametrize(
    "interpreter",
    [pytest.param(path, id=os.path.basename(path)) for path in INTERPRETERS]
    or [pytest.param(None, marks=pytest.mark.skip(
        reason="no Python 3.9 to 3.12 interpreter under pyenv to load the module with"))],
)
def test_import_under_another_interpreter_fails_with_version_mismatch(interpreter):
    run = subprocess.run(
        [interpreter, "-c", LOAD_UNDER_OTHER_INTERPRETER, Sorvellian.__file__],
        capture_output=True, text=True, check=True,
    )
    outcome = json.loads(run.stdout)
    assert not outcome["version"].startswith("3.8")
    assert outcome["type"] == "ImportError"
    assert outcome["message"] == (
        "Python version mismatch: module was compiled for Python 3.8, but the interpreter "
        f"version is incompatible: {outcome['version']}."
    )

