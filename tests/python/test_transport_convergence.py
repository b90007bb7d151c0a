"""The convergence table over the orders, and the warning where double precision stops
resolving them."""

import warnings

import numpy as np
import pytest

from sorvellian_transport import Mixture, PrecisionWarning, convergence, transport

HE_AR = Mixture.of_gases("He", "Ar")


def test_rows_are_the_results_of_their_orders() -> None:
    table = convergence(HE_AR, [0, 2, 5])
    assert table.orders.tolist() == [0, 2, 5]
    assert list(table) == [transport(HE_AR, N) for N in (0, 2, 5)]
    assert table[1:].orders.tolist() == [2, 5]


def test_relative_change_between_successive_orders() -> None:
    table = convergence(HE_AR, range(4))
    D12 = [result.D12 for result in table]
    expected = [abs(D12[i] - D12[i - 1]) / abs(D12[i]) for i in (1, 2, 3)]
    change = table.relative_change("D12")
    assert np.isnan(change[0]) and change[1:].tolist() == expected
    # alpha_T is NaN at N = 0, so its first change is at N = 2.
    assert np.isnan(table.relative_change("alpha_T")[:2]).all()
    with pytest.raises(ValueError, match="unknown column 'D21'"):
        table.relative_change("D21")


def test_structured_array() -> None:
    table = convergence(HE_AR, range(3))
    array = table.to_array()
    assert array.dtype.names == ("N", "D12", "D12_first", "D12_ratio", "k_T", "alpha_T",
                                 "thermal_conductivity", "condition", "change_D12",
                                 "change_alpha_T")
    assert array["N"].tolist() == [0, 1, 2]
    assert array["D12"].tolist() == [result.D12 for result in table]
    assert np.array_equal(array["change_alpha_T"], table.relative_change("alpha_T"),
                          equal_nan=True)


def test_text_table_is_aligned() -> None:
    lines = str(convergence(HE_AR, range(11))).splitlines()
    assert len(lines) == 2 + 11
    assert len({len(line) for line in lines}) == 1
    assert lines[0].split()[:3] == ["N", "D12", "[m^2/s]"]
    assert lines[2].split()[0] == "0" and lines[-1].split()[0] == "10"
    assert lines[2].split()[4] == "-"  # alpha_T at N = 0


def test_precision_warning_from_order_12_on() -> None:
    with warnings.catch_warnings():
        warnings.simplefilter("error")
        convergence(HE_AR, range(12))
        transport(HE_AR, 11)
    with pytest.warns(PrecisionWarning, match="no longer resolves") as caught:
        convergence(HE_AR, range(14))
    assert len(caught) == 1 and "N = 12, 13" in str(caught[0].message)
    with pytest.warns(PrecisionWarning, match="order N = 12"):
        transport(HE_AR, 12)
    assert issubclass(PrecisionWarning, UserWarning)


def test_pure_gas_has_no_interdiffusion_system() -> None:
    with pytest.raises(ValueError, match=r"both components present \(0 < x1 < 1\)"):
        transport(Mixture.of_gases("He", "Ar", x1=1.0), 2)
