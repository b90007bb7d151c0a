"""SORVELLIAN_NUM_THREADS: the rows of a construction made in several threads give the same
bits as in one, over orders and a change of masses, and a bad setting is reported.

Each case runs in a child process, since the setting is read once, at the first use."""
import json
import os
import subprocess
import sys
from typing import Any, Optional

PROBE = """
import json
import Sorvellian

models = [Sorvellian.cpp_Sorvellian([5.5, m2], [[1.5, 2.0], [2.0, 2.5]], [0.3, 0.7], 300.0,
                                    1e5, N)
          for N, m2 in [(12, 10.1), (5, 10.1), (12, 0.07), (16, 230.0)]]
print(json.dumps([model.A_matrix for model in models]))
"""


def run_child(threads: Optional[str]) -> "subprocess.CompletedProcess[str]":
    environment = dict(os.environ)
    environment.pop("SORVELLIAN_NUM_THREADS", None)
    if threads is not None:
        environment["SORVELLIAN_NUM_THREADS"] = threads
    return subprocess.run([sys.executable, "-c", PROBE], env=environment, capture_output=True,
                          text=True)


def matrices(threads: Optional[str]) -> Any:
    out = run_child(threads)
    assert out.returncode == 0, out.stderr
    return json.loads(out.stdout)


def test_threads_give_the_bits_of_one() -> None:
    one = matrices(None)
    assert matrices("1") == one
    assert matrices("3") == one
    assert matrices("16") == one


def test_bad_setting_is_reported_naming_the_variable() -> None:
    out = run_child("all")
    assert out.returncode != 0
    assert "ValueError: SORVELLIAN_NUM_THREADS = 'all'" in out.stderr
