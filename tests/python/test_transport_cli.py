"""The command line, run as users run it: as a console script and with python -m."""

import csv
import os
import shutil
import subprocess
import sys
import tempfile
from pathlib import Path
from typing import List

import numpy as np
import pytest

from sorvellian_transport import Mixture, convergence, grid, sweep

SCRIPT = shutil.which("sorvellian-transport", path=os.path.dirname(sys.executable))


def run(args: List[str], module: bool = False) -> "subprocess.CompletedProcess[str]":
    # Outside the checkout: python -m would import its sorvellian_transport, which lacks the
    # compiled engine, instead of the installed package.
    command = [sys.executable, "-m", "sorvellian_transport"] if module else [str(SCRIPT)]
    return subprocess.run(command + args, capture_output=True, text=True, timeout=120,
                          cwd=tempfile.gettempdir())


def test_console_script_is_installed() -> None:
    assert SCRIPT is not None


@pytest.mark.parametrize("args", [["--help"], ["transport", "--help"], ["sweep", "--help"]])
def test_help(args: List[str]) -> None:
    done = run(args)
    assert done.returncode == 0 and done.stderr == ""
    assert done.stdout.startswith("usage: sorvellian-transport")


def test_transport_table_holds_the_results() -> None:
    done = run(["transport", "--gases", "He", "Ar", "--x1", "0.3", "--T", "400K",
                "--p", "2atm", "--orders", "0-3"], module=True)
    assert done.returncode == 0 and done.stderr == ""
    table = convergence(Mixture.of_gases("He", "Ar", x1=0.3, T=400.0, p=2 * 101325.0),
                        range(4))
    rows = done.stdout.splitlines()[-4:]
    assert [row.split()[0] for row in rows] == ["0", "1", "2", "3"]
    assert [float(row.split()[1]) for row in rows] == [
        float(f"{result.D12:.10e}") for result in table]
    assert float(rows[-1].split()[4]) == float(f"{table[-1].alpha_T:.10f}")


def test_explicit_masses_and_diameters_with_units_match_the_gas_table() -> None:
    by_gas = run(["transport", "--gases", "He", "Ar", "--orders", "2"])
    explicit = run(["transport", "--masses", "6.64647688258208e-27", "39.948u",
                    "--diameters", "2.18A", "0.364nm", "--orders", "2"])
    assert by_gas.returncode == explicit.returncode == 0
    assert by_gas.stdout.splitlines()[-1] == explicit.stdout.splitlines()[-1]


def test_sweep_to_csv(tmp_path: Path) -> None:
    out = tmp_path / "sweep.csv"
    done = run(["sweep", "x1", "0.2:0.8:4", "--gases", "Ne", "Kr", "--N", "3",
                "--out", str(out)])
    assert done.returncode == 0 and done.stdout == "" and done.stderr == ""
    with open(out, newline="") as stream:
        rows = list(csv.DictReader(stream))
    expected = sweep(grid(Mixture.of_gases("Ne", "Kr"), x1=np.linspace(0.2, 0.8, 4)), 3)
    assert [float(row["x1"]) for row in rows] == [result.mixture.x1 for result in expected]
    assert [float(row["D12"]) for row in rows] == [result.D12 for result in expected]
    assert [float(row["alpha_T"]) for row in rows] == [result.alpha_T for result in expected]


@pytest.mark.parametrize("args, message", [
    (["transport", "--gases", "He", "Ar", "--T", "300C"], "cannot read '300C'"),
    (["transport", "--masses", "4u", "40u", "--diameters", "2.18A", "3.64Å"],
     "cannot read '3.64Å'"),
    (["transport", "--gases", "He", "Xe2"], "unknown gas 'Xe2'"),
    (["transport", "--gases", "He", "Ar", "--x1", "1.5"], "mole_fractions must lie in"),
    (["transport", "--masses", "4u", "40u"], "give the components"),
    (["sweep", "T", "300:600:0", "--gases", "He", "Ar"], "positive integer"),
    (["transport", "--gases", "He", "Ar", "--orders", "90"], "from 0 to 82"),
    (["transport", "--gases", "He", "Ar", "--orders", "5-3"], "cannot read orders '5-3'"),
    (["sweep", "x1", "0:1:3", "--gases", "He", "Ar"], "both components present"),
])
def test_errors_are_one_line_with_status_2(args: List[str], message: str) -> None:
    done = run(args)
    assert done.returncode == 2 and done.stdout == ""
    assert done.stderr.count("\n") == 1 and "Traceback" not in done.stderr
    assert done.stderr.startswith("sorvellian-transport: error: ") and message in done.stderr


def test_unit_slip_and_precision_warnings_are_one_line_each() -> None:
    done = run(["transport", "--masses", "4", "40", "--diameters", "2.18A", "3.64A",
                "--orders", "12"])
    assert done.returncode == 0
    lines = done.stderr.splitlines()
    assert len(lines) == 3 and all(line.startswith("sorvellian-transport: warning: ")
                                   for line in lines)
    assert "masses: 4.0 kg" in lines[0] and "masses: 40.0 kg" in lines[1]
    assert "no longer resolves" in lines[2]


def test_transport_writes_the_plot(tmp_path: Path) -> None:
    plot = tmp_path / "convergence.png"
    done = run(["transport", "--gases", "He", "Ar", "--orders", "0-4", "--plot", str(plot)])
    assert done.returncode == 0
    assert f"convergence plot written to {plot}" in done.stdout
    assert plot.read_bytes().startswith(b"\x89PNG\r\n\x1a\n")
