"""The store of evaluated integrals, bounded by SORVELLIAN_STORE_MB: many short rows stay within
the bound in resident memory, the memory comes back when the store drops them, 0 turns the
store off without changing a value, and a bad setting is reported.

Each case runs in a child process, since the bound is read once, at the first use."""
import json
import os
import subprocess
import sys
from typing import Any, Dict, Optional

PROBE = """
import json, sys
import Sorvellian

def rss_kib():
    with open("/proc/self/status") as status:
        for line in status:
            if line.startswith("VmRSS:"):
                return int(line.split()[1])

def order_0(k):
    # a new pair of mass fractions for every model: two new rows each
    return Sorvellian.cpp_Sorvellian([1.0 + 1e-6 * k, 2.0], [[1.0, 1.5], [1.5, 2.0]],
                                     [0.5, 0.5], 300.0, 1e5, 0)

def sweep(count):
    order_0(0)
    start = rss_kib()
    samples = []
    for k in range(1, count + 1):
        order_0(k)
        if k % 500 == 0:
            samples.append(rss_kib() - start)
    return samples

command = sys.argv[1]
if command == "sweep":
    print(json.dumps(sweep(int(sys.argv[2]))))
else:
    model = Sorvellian.cpp_Sorvellian([5.5, 10.1], [[1.5, 2.0], [2.0, 2.5]], [0.3, 0.7], 300.0,
                                      1e5, 6)
    print(json.dumps([model.A_matrix, model.H_i(3, 2, 21), model.A_prime(4, 2, 5, 2)]))
"""


def run_child(setting: Optional[str], *arguments: str) -> Any:
    environment = dict(os.environ)
    environment.pop("SORVELLIAN_STORE_MB", None)
    if setting is not None:
        environment["SORVELLIAN_STORE_MB"] = setting
    out = subprocess.run([sys.executable, "-c", PROBE, *arguments], env=environment,
                         capture_output=True, text=True, check=True)
    return json.loads(out.stdout)


# The interpreter's own growth over the sweep, and the allocator's slack.
SLACK_KIB = 3 * 1024


def test_many_short_rows_stay_within_the_bound_in_resident_memory() -> None:
    # 200,000 models make 400,000 rows of one value: about 77 MB if all were kept.
    growth = run_child("8", "sweep", "200000")
    assert max(growth) <= 8 * 1024 + SLACK_KIB, growth


def test_memory_comes_back_when_the_store_drops_its_rows() -> None:
    # 16 MB hold 62,500 entries (one per 256 bytes of the bound): the store fills with the
    # rows of 31,250 models, then drops them for the next model's rows.
    growth = run_child("16", "sweep", "40000")
    full = max(growth)
    after_the_drop = min(growth[growth.index(full):])
    assert full >= 8 * 1024, growth
    assert after_the_drop <= 1024, growth


def test_store_off_keeps_nothing_and_changes_no_value() -> None:
    assert max(run_child("0", "sweep", "50000")) <= SLACK_KIB
    assert run_child("0", "values") == run_child(None, "values")


def test_bad_setting_is_reported_naming_the_variable() -> None:
    environment: Dict[str, str] = dict(os.environ, SORVELLIAN_STORE_MB="lots")
    out = subprocess.run([sys.executable, "-c", PROBE, "values"], env=environment,
                         capture_output=True, text=True)
    assert out.returncode != 0
    assert "ValueError: SORVELLIAN_STORE_MB = 'lots'" in out.stderr
