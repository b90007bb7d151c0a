"""The mixture model as Python sees it: construction and its validation, the collision sums,
the assembled linear system and its read-only properties."""

import math
import re

import pytest

import Sorvellian


MASSES = [5.5, 10.1]
DIAMETERS = [[1.5, 2.0], [2.0, 2.5]]
X = [0.3, 0.7]
T = 300.0
P = 100000.0

INT_MAX = 2**31 - 1
INT_MIN = -(2**31)

LENGTH_ERROR = "cannot create std::vector larger than max_size()"

DIAMETER_ROWS_3 = [[1.5, 2.0, 1.8], [2.0, 2.5, 2.2], [1.8, 2.2, 3.0]]


def build(masses=MASSES, diameters=DIAMETERS, x=X, T=T, p=P, N=5):
    return Sorvellian.cpp_Sorvellian(masses, diameters, x, T, p, N)


@pytest.fixture
def ref():
    """The reference mixture; a fresh object per test, since orientation 21 writes into it."""
    return build()


def hexes(pairs):
    return {at: float.fromhex(h) for at, h in pairs}


# Entries (p, q) of the matrix and the middle entry of the right-hand side, computed once by the
# literal term-by-term evaluation in C++ (tests/reference) and written as hexadecimal floats.
# Between them they cover every region of the assembly: the corner, row and column 0 on both
# sides, the like-like blocks of both components and the unlike block.
REFERENCE_SYSTEM = hexes([
    ((0, 0), "0x1.205e1669d5555p-34"), ((0, -2), "0x1.6461738010e88p-40"),
    ((2, 0), "-0x1.97258a5c105a6p-38"), ((2, 1), "-0x1.f08644608d26fp-33"),
    ((3, -2), "0x1.244a0ad817708p-33"), ((-2, -3), "-0x1.084c67e1eea2cp-30"),
    ((5, 5), "0x1.aafb50ec526c9p-28"), ((-5, -5), "0x1.13f8c2695e73p-26"),
    ((5, -5), "-0x1.f65ff0706ff72p-32"), ("delta", "0x1.e72e3b88e2edfp-120"),
])


def check_linear_system(model, N, pinned):
    """Shape, exact symmetry, the pinned entries bit for bit, zeros off the middle of delta."""
    A = model.A_matrix
    assert len(A) == 2 * N + 1
    assert all(len(row) == 2 * N + 1 for row in A)
    assert all(A[i][j] == A[j][i] for i in range(2 * N + 1) for j in range(i))
    for (p_, q_), v in ((k, v) for k, v in pinned.items() if k != "delta"):
        assert A[p_ + N][q_ + N] == v, (p_, q_)
    assert model.delta_vector == [0.0] * N + [pinned["delta"]] + [0.0] * N


# --- Construction -------------------------------------------------------------------------------


def test_reference_model_system_and_mass_fractions(ref):
    check_linear_system(ref, 5, REFERENCE_SYSTEM)
    # A_prime reads M1 = 5.5/15.6 and M2 = 10.1/15.6.
    assert ref.A_prime(1, 1, 1, 1) == 2.2997529116935556
    assert ref.delta_vector[5] == pytest.approx(1.43170e-36, rel=1e-5)


def test_mole_fractions_are_used_as_passed():
    # They need not sum to 1; x2 is not derived from x1.
    model = build(masses=[4.0, 40.0], x=[0.2, 0.5], T=1000.0, p=5e4, N=3)
    check_linear_system(model, 3, hexes([
        ((0, 0), "0x1.674bc07c8f498p-36"), ((0, -1), "0x1.120f66e4825afp-40"),
        ((1, 0), "-0x1.0ed458bf9be37p-35"), ((1, 1), "0x1.a57061c0ccb3ap-31"),
        ((-1, -1), "0x1.33427aaed229fp-31"), ((2, -3), "0x1.647dc314092d5p-40"),
        ((-3, -3), "0x1.9ebfdf97a61b4p-29"), ("delta", "0x1.b959d821f6eb8p-117"),
    ]))


def test_order_zero_is_the_corner_element_alone():
    # An entry does not depend on the order: the system of order 0 is the corner of order 5.
    model = build(N=0)
    assert model.A_matrix == [[REFERENCE_SYSTEM[(0, 0)]]]
    assert model.delta_vector == [REFERENCE_SYSTEM["delta"]]


def test_three_diameter_rows_sum_three_masses():
    masses = [5.5, 10.1, 4.4]
    model = build(masses=masses, diameters=DIAMETER_ROWS_3, N=2)
    # The matrix and the right-hand side follow M1 and M2 of the three-mass total, M1 + M2 < 1.
    check_linear_system(model, 2, hexes([
        ((0, 0), "0x1.8d4cba4c91f13p-35"), ((0, -1), "0x1.337e36540c921p-37"),
        ((2, 0), "-0x1.826cac7c8fc4bp-39"), ((1, -1), "-0x1.f3b1a5127861cp-34"),
        ((-2, -2), "0x1.80cad97b306d4p-29"), ("delta", "0x1.ae44291a9517ap-120"),
    ]))
    assert model.A_prime(1, 1, 1, 1) != build(N=0).A_prime(1, 1, 1, 1)


@pytest.mark.parametrize(
    "kwargs",
    [
        # Only row 0, column 1 gives sigma12.
        dict(diameters=[[1.5, 2.0], [3.0, 2.5]]),
        # Masses beyond the rows of diameters are not summed.
        dict(masses=[5.5, 10.1, 7.0]),
        # Mole fractions beyond the second are ignored.
        dict(x=[0.3, 0.7, 0.9]),
        # An int temperature is converted to float.
        dict(T=300),
    ],
    ids=["asymmetric-diameters", "extra-mass", "extra-mole-fraction", "int-T"],
)
def test_inputs_that_must_not_change_the_system(kwargs):
    model = build(N=3, **kwargs)
    reference = build(N=3)
    assert model.A_matrix == reference.A_matrix
    assert model.delta_vector == reference.delta_vector
    for args in [(1, 1, 12), (1, 1, 21), (2, 1, 12)]:
        assert model.H_i(*args) == reference.H_i(*args)
        assert model.H_ij(*args) == reference.H_ij(*args)
    assert model.H_simple(2, 2, 1) == reference.H_simple(2, 2, 1)
    assert model.H_simple(2, 2, 2) == reference.H_simple(2, 2, 2)


@pytest.mark.parametrize(
    "kwargs, pattern",
    [
        (dict(N=-1), re.escape(LENGTH_ERROR)),
        (dict(N=INT_MIN), re.escape(LENGTH_ERROR)),
        (dict(N=2**30), re.escape(LENGTH_ERROR)),
        (dict(N=INT_MAX), re.escape(LENGTH_ERROR)),
        (dict(N=83), r"\bN\b"),
        # Rejected before the (2^31 - 1)^2 matrix would be allocated.
        (dict(N=2**30 - 1), r"\bN\b"),
        (dict(diameters=[]), "diameters"),
        (dict(diameters=[[1.5, 2.0]]), "diameters"),
        (dict(diameters=[[1.5], [2.0, 2.5]]), "diameters"),
        (dict(diameters=[[1.5, 2.0], [2.0]]), "diameters"),
        (dict(diameters=[[1.5, 2.0], [2.0, 2.5], [1.0, 1.0]], masses=[1.0, 2.0, 3.0]), "diameters"),
        (dict(masses=[]), "masses"),
        (dict(masses=[5.5]), "masses"),
        (dict(masses=[5.5, 10.1], diameters=DIAMETER_ROWS_3), "masses"),
        (dict(x=[]), "mole_fractions"),
        (dict(x=[0.3]), "mole_fractions"),
        (dict(masses=[1.0, -1.0]), "masses"),
        (dict(masses=[0.0, 0.0]), "masses"),
        (dict(T=0.0), r"\bT\b"),
        (dict(T=0), r"\bT\b"),
    ],
)
def test_constructor_rejects_bad_input_with_value_error(kwargs, pattern):
    with pytest.raises(ValueError, match=pattern):
        build(**kwargs)


@pytest.mark.parametrize(
    "kwargs",
    [
        dict(N=5.0),
        dict(N=2**31),
        dict(N=None),
        dict(masses="ab"),
        dict(masses=None),
        dict(diameters=[1.5, 2.0]),
        dict(T="300"),
    ],
)
def test_constructor_rejects_arguments_of_the_wrong_type(kwargs):
    with pytest.raises(TypeError):
        build(**kwargs)


# --- Collision sums -----------------------------------------------------------------------------


@pytest.mark.parametrize(
    "name, args, expected",
    [
        ("H_simple", (1, 1, 1), 8.755244724983e-10),
        ("H_simple", (1, 1, 2), 1.79467761956e-9),
        ("H_simple", (2, 2, 1), 2.46241257890e-9),
        ("H_simple", (2, 2, 2), 5.04753080500e-9),
        ("H_simple", (2, 3, 12), -1.10067634405e-9),
        ("H_ij", (0, 0, 12), -6.53506348445e-10),
        ("H_ij", (1, 1, 12), -1.00690489061e-9),
        ("H_ij", (1, 1, 21), -1.00690489061e-9),
        ("H_ij", (2, 1, 12), 4.52712757976e-10),
        ("H_i", (0, 0, 12), 8.85582759269e-10),
        ("H_i", (1, 1, 12), 2.84061696152e-9),
        ("H_i", (1, 1, 21), 2.15122633593e-9),
        ("H_i", (2, 0, 12), -4.64015744540e-11),
    ],
)
def test_collision_sums_of_the_reference_model(ref, name, args, expected):
    assert getattr(ref, name)(*args) == pytest.approx(expected, rel=1e-11, abs=0.0)


def test_collision_sum_selectors_and_empty_sums(ref):
    # Species other than 1 and 2 select the unlike pair (masses[2] does not exist here).
    assert ref.H_simple(2, 3, 0) == ref.H_simple(2, 3, 12)
    assert ref.H_simple(2, 3, 3) == ref.H_simple(2, 3, 12)
    assert ref.H_simple(2, 3, 1) != ref.H_simple(2, 3, 12)
    # Only orientation 21 exchanges the mass fractions.
    assert ref.H_i(2, 1, 13) == ref.H_i(2, 1, 12)
    assert ref.H_ij(2, 1, 0) == ref.H_ij(2, 1, 12)
    assert ref.H_ij(2, 1, 21) != ref.H_ij(2, 1, 12)
    for name, args in [
        ("H_simple", (0, 3, 1)),
        ("H_simple", (3, 0, 2)),
        ("H_i", (-1, 2, 12)),
        ("H_i", (-1, 2, 21)),
        ("H_ij", (-1, 2, 12)),
        ("H_ij", (-1, 2, 21)),
    ]:
        assert getattr(ref, name)(*args) == 0.0, (name, args)


def test_orientation_21_restores_the_mass_fractions_on_every_way_out(ref):
    def observables():
        return [ref.A_prime(1, 1, 1, 1), ref.A_prime(2, 5, 6, 1), ref.H_i(1, 1, 12),
                ref.H_ij(2, 1, 12)]

    before = observables()
    assert before[0] == 2.2997529116935556
    ref.H_i(2, 1, 21)
    assert observables() == before
    ref.H_ij(2, 1, 21)
    assert observables() == before
    assert ref.H_ij(-1, 2, 21) == 0.0
    assert observables() == before
    with pytest.raises(ValueError):
        ref.H_i(500, 500, 21)
    assert observables() == before
    with pytest.raises(ValueError):
        ref.H_ij(500, 500, 21)
    assert observables() == before


# --- Integrals from Python ----------------------------------------------------------------------


def test_integrals_of_the_reference_model(ref):
    assert ref.A(1, 1, 1, 1) == -13.75
    assert ref.A_trippleprime(2, 3, 2, 2) == 3.69140625
    # A and A_trippleprime read no field.
    other = build(masses=[1.0, 30.0], T=50.0, N=0)
    for args in [(1, 1, 1, 1), (3, 3, 4, 1), (2, 2, 2, 0)]:
        assert other.A(*args) == ref.A(*args)
    for args in [(2, 3, 2, 2), (5, 5, 4, 2)]:
        assert other.A_trippleprime(*args) == ref.A_trippleprime(*args)
    # A_prime reads only the mass fractions: masses in the same ratio (doubling is exact).
    same_ratio = build(masses=[11.0, 20.2], diameters=[[1.0, 3.0], [3.0, 1.0]], T=70.0, N=0)
    for args in [(1, 1, 1, 1), (2, 5, 6, 1), (3, 4, 4, 2)]:
        assert same_ratio.A_prime(*args) == ref.A_prime(*args)


ANY_VALUE = "a float"


@pytest.mark.parametrize(
    "name, args, outcome",
    [
        # Lists of a term would exceed their capacity.
        ("A_prime", (83, 83, 167, 1), ValueError),
        ("A_prime", (500, 0, 0, 1), ValueError),
        ("H_ij", (INT_MAX, INT_MAX, 12), ValueError),
        ("H_i", (INT_MAX, INT_MAX, 21), ValueError),
        ("H_simple", (INT_MAX, 1, 1), ValueError),
        ("H_simple", (INT_MAX, INT_MAX, 12), ValueError),
        ("A", (INT_MAX, INT_MAX, INT_MAX, INT_MAX), ValueError),
        # Short lists, but F(w) = 2^31 does not fit in 32 bits.
        ("A", (INT_MIN, INT_MIN, INT_MIN, INT_MIN), OverflowError),
        ("A_trippleprime", (INT_MIN, INT_MIN, INT_MIN, INT_MIN), OverflowError),
        # Empty ranges and early exits.
        ("A_prime", (INT_MIN, 5, 3, 1), 0.0),
        ("A", (INT_MIN, INT_MIN, INT_MIN, 1), 0.0),
        ("A_trippleprime", (INT_MAX, INT_MAX, INT_MAX, INT_MAX), 0.0),
        ("A_trippleprime", (0, INT_MAX, 2, 2), 0.0),
        ("H_i", (INT_MIN, INT_MIN, 21), 0.0),
        ("H_simple", (INT_MIN, INT_MIN, 1), 0.0),
        ("H_simple", (INT_MAX, 0, 2), 0.0),
        # 0.0 times an infinite prefactor M^(p + 1/2).
        ("H_ij", (INT_MIN, INT_MIN, 21), math.nan),
        # Either failure may come first.
        ("A", (INT_MAX, INT_MAX, 0, INT_MIN), ANY_VALUE),
        ("A", (0, 0, 1, INT_MIN), ANY_VALUE),
        ("A_prime", (0, 0, 1, INT_MIN), ANY_VALUE),
        ("A_prime", (INT_MIN, INT_MIN, INT_MIN, INT_MIN), ANY_VALUE),
        ("A_prime", (INT_MAX, INT_MAX, 0, INT_MIN), ANY_VALUE),
        ("A_trippleprime", (2, 2, 2, INT_MIN), ANY_VALUE),
    ],
)
def test_integrals_and_sums_with_extreme_arguments(name, args, outcome):
    method = getattr(build(N=0), name)
    if outcome is ANY_VALUE:
        try:
            result = method(*args)
        except (ValueError, OverflowError):
            return
        assert isinstance(result, float)
    elif isinstance(outcome, type):
        with pytest.raises(outcome):
            method(*args)
    elif math.isnan(outcome):
        assert math.isnan(method(*args))
    else:
        result = method(*args)
        assert result == outcome and math.copysign(1.0, result) == 1.0


def test_integral_arguments_outside_32_bits_are_type_errors(ref):
    with pytest.raises(TypeError):
        ref.A(2**31, 1, 1, 1)
    with pytest.raises(TypeError):
        ref.H_i(1, 1, 2**31)
    with pytest.raises(TypeError):
        ref.A_prime(1.0, 1, 1, 1)


# --- Read-only properties -----------------------------------------------------------------------


@pytest.mark.parametrize("name", ["A_matrix", "delta_vector"])
def test_properties_are_read_only_copies(ref, name):
    first = getattr(ref, name)
    second = getattr(ref, name)
    assert isinstance(first, list)
    assert first == second
    assert first is not second
    with pytest.raises(AttributeError):
        setattr(ref, name, second)
    with pytest.raises(TypeError):
        getattr(ref, name)()
    # Changing a returned list does not reach the object.
    first[5] = "changed"
    assert getattr(ref, name) == second


def test_matrix_rows_are_distinct_lists_of_floats(ref):
    first, second = ref.A_matrix, ref.A_matrix
    assert all(isinstance(v, float) for row in first for v in row)
    assert all(a is not b for a, b in zip(first, second))
    first[0][0] = 1.0
    assert ref.A_matrix[0][0] == second[0][0]
