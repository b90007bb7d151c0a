"""precision="exact", the thermal conductivity and converged() in sorvellian_transport,
against the literal evaluation, the double path and known limits of rigid-sphere gases."""
import math
import os
import warnings
from typing import Iterator

import numpy as np
import pytest

from sorvellian_transport import (Mixture, PrecisionWarning, converged, convergence, system,
                                  transport)
from sorvellian_transport.cli import main

from literal_system import literal_system

HE_AR = Mixture.of_gases("He", "Ar", x1=0.3)


@pytest.fixture(autouse=True)
def no_unit_warnings() -> Iterator[None]:
    # The limiting mixtures below have masses outside the range of real molecules.
    with warnings.catch_warnings():
        warnings.filterwarnings("ignore", message="masses")
        yield


def test_exact_system_is_the_literal_evaluation() -> None:
    A, delta = system(HE_AR, 2, precision="exact")
    literal, delta_N = literal_system(*HE_AR.model_arguments(), 2)
    assert A.tolist() == literal
    assert delta[2] == delta_N


def test_the_two_precisions_agree_where_double_holds() -> None:
    # To N = 6 the double path keeps about 12 digits; pi = 3.14159265359 of the module shifts
    # D12 by 3e-14. The thermal conductivities of the two paths are independent codes.
    exact = convergence(HE_AR, range(7), precision="exact")
    double = convergence(HE_AR, range(7))
    for name in ("D12", "D12_ratio", "alpha_T", "thermal_conductivity"):
        np.testing.assert_allclose(exact.column(name)[1:], double.column(name)[1:],
                                   rtol=1e-11, atol=0.0)
    assert exact[0].D12_ratio == 1.0 and exact[0].D12 == exact[0].D12_first
    assert [r.precision for r in exact] == ["exact"] * 7
    assert math.isnan(exact[3].condition) and exact[3].d.size == 0


def test_double_precision_conductivity_of_the_simple_gas() -> None:
    # N = 1: 75/64 k/sigma^2 sqrt(kT/(pi m)); N = 2: 45/44 of it.
    argon = Mixture.of_gases("Ar", "Ar", x1=0.4)
    m, sigma, k = argon.masses[0], argon.diameters[0, 0], 1.38064852e-23
    first = 75 / 64 * k / sigma**2 * math.sqrt(k * argon.T / (math.pi * m))
    table = convergence(argon, [1, 2])
    assert table[0].thermal_conductivity == pytest.approx(first, rel=1e-12)
    assert table[1].thermal_conductivity == pytest.approx(45 / 44 * first, rel=1e-12)


def test_converged_identical_species() -> None:
    # Self-diffusion -> 1.0189538, conductivity factor -> 1.025218 (the quoted digits).
    argon = Mixture.of_gases("Ar", "Ar", x1=0.4)
    m, sigma, k = argon.masses[0], argon.diameters[0, 0], 1.38064852e-23
    first = 75 / 64 * k / sigma**2 * math.sqrt(k * argon.T / (math.pi * m))
    result = converged(argon)
    assert abs(result.D12_ratio - 1.0189538) <= result.D12_ratio_error + 5e-8
    assert result.alpha_T == 0.0
    factor = result.thermal_conductivity / first
    assert abs(factor - 1.025218) <= result.thermal_conductivity_error / first + 5e-7


def test_converged_lorentz_gas() -> None:
    # m1/m2 = 1e-9, x1 = 1e-10: D12/[D12]_1 -> 32/(9 pi), alpha_T -> -1/2, approached as
    # 1/N^2; the limits must lie within the reported errors.
    lorentz = Mixture([1e-35, 1e-26], [3e-10, 3e-10], [1e-10, 1.0 - 1e-10], 300.0, 1e5)
    result = converged(lorentz)
    assert result.methods == ("algebraic",) * 3
    assert abs(result.D12_ratio - 32 / (9 * math.pi)) <= result.D12_ratio_error
    assert abs(result.alpha_T + 0.5) <= result.alpha_T_error
    assert result.D12_ratio_error < 1e-8 and result.alpha_T_error < 1e-8


@pytest.mark.parametrize("precision", ["double", "exact"])
def test_bad_input_raises_the_package_errors(precision: str) -> None:
    pure = Mixture.of_gases("He", "Ar", x1=0.0)
    with pytest.raises(ValueError, match="both components present"):
        transport(pure, 2, precision=precision)
    with pytest.raises(ValueError, match="N must be an order from 0 to"):
        transport(HE_AR, -1, precision=precision)
    with pytest.raises(TypeError, match="N must be an int"):
        system(HE_AR, 2.0, precision=precision)  # type: ignore[arg-type]


def test_unknown_precision_and_orders_beyond_the_engine() -> None:
    with pytest.raises(ValueError, match="precision must be 'double' or 'exact'"):
        transport(HE_AR, 2, precision="quad")
    with pytest.raises(ValueError, match="N must be an order from 0 to 200, got 201"):
        system(HE_AR, 201, precision="exact")
    with pytest.raises(ValueError, match="N must be an order from 0 to 82, got 83"):
        system(HE_AR, 83)
    with pytest.raises(ValueError, match=r"80 \.\.\. 200"):
        converged(HE_AR, N=79)


def test_precision_warning_names_the_remedy() -> None:
    with pytest.warns(PrecisionWarning, match='precision="exact"'):
        transport(HE_AR, 12)
    with warnings.catch_warnings():
        warnings.simplefilter("error", PrecisionWarning)
        transport(HE_AR, 30, precision="exact")


def test_command_line_exact(capsys: pytest.CaptureFixture[str]) -> None:
    assert main(["transport", "--gases", "He", "Ar", "--orders", "0,1,40", "--exact"]) == 0
    out, err = capsys.readouterr()
    rows = [line.split() for line in out.splitlines() if line.strip().startswith("40 ")]
    expected = transport(Mixture.of_gases("He", "Ar"), 40, precision="exact")
    assert rows and float(rows[0][2]) == pytest.approx(expected.D12_ratio, abs=1e-12)
    assert err == ""


def test_exact_convergence_plot_shades_no_orders(tmp_path: "os.PathLike[str]") -> None:
    # Only double-precision tables mark the orders that double precision no longer resolves.
    from sorvellian_transport.plotting import plot_convergence
    exact = plot_convergence(convergence(HE_AR, range(16), precision="exact"),
                             os.path.join(tmp_path, "exact.png"))
    with pytest.warns(PrecisionWarning):
        table = convergence(HE_AR, range(16))
    double = plot_convergence(table, os.path.join(tmp_path, "double.png"))
    assert all(not axes.patches for axes in exact.axes)
    assert all(axes.patches for axes in double.axes)
