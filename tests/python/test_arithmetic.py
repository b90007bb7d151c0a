"""Fac, Product and ipow as Python sees them: values, overload resolution and errors."""
import math

import pytest

import Sorvellian
from Sorvellian import Fac, Product, ipow

INT_MIN = -(1 << 31)
INT_MAX = (1 << 31) - 1


class Index:
    """Not an int, but usable as one through __index__."""

    def __init__(self, value):
        self.value = value

    def __index__(self):
        return self.value


@pytest.mark.parametrize(
    "n, value",
    [
        (5, 120),
        (0, 1),
        (-1, 1),
        (-2, 1),
        (INT_MIN, 1),
        (20, 2432902008176640000),
        (True, 1),
        (Index(4), 24),
    ],
)
def test_fac_eval_is_a_python_int(n, value):
    result = Fac(n).eval()
    assert type(result) is int
    assert result == value


def test_fac_eval_past_twenty_raises_overflow_error():
    with pytest.raises(OverflowError):
        Fac(21).eval()
    with pytest.raises(OverflowError):
        Fac(INT_MAX).eval()


@pytest.mark.parametrize(
    "make, value",
    [
        # int overload
        pytest.param(lambda: Product(3), 3.0, id="Product(3)"),
        pytest.param(lambda: Product(True), 1.0, id="Product(True)"),
        pytest.param(lambda: Product(INT_MIN), -2147483648.0, id="Product(INT_MIN)"),
        # float overload: a float never takes the int overload, so nothing is truncated
        pytest.param(lambda: Product(3.0), 3.0, id="Product(3.0)"),
        pytest.param(lambda: Product(2.5), 2.5, id="Product(2.5)"),
        pytest.param(lambda: Product(3.7), 3.7, id="Product(3.7)"),
        pytest.param(lambda: Product(-0.25), -0.25, id="Product(-0.25)"),
        # Fac overload
        pytest.param(lambda: Product(Fac(4)), 24.0, id="Product(Fac(4))"),
        pytest.param(lambda: Product(Fac(5)), 120.0, id="Product(Fac(5))"),
        pytest.param(lambda: Product(Fac(1)), 1.0, id="Product(Fac(1))"),
        pytest.param(lambda: Product(Fac(-3)), 1.0, id="Product(Fac(-3))"),
        # Out of the 32-bit range: only the float overload converts it.
        pytest.param(lambda: Product(1 << 40), 1099511627776.0, id="Product(1 << 40)"),
        pytest.param(lambda: Product(1 << 31), 2147483648.0, id="Product(1 << 31)"),
        pytest.param(lambda: Product(-(1 << 31) - 1), -2147483649.0, id="Product(-(1 << 31) - 1)"),
    ],
)
def test_product_constructors(make, value):
    result = make().eval()
    assert type(result) is float
    assert result == value


@pytest.mark.parametrize(
    "base, power, value",
    [
        (2, 3, 8.0),
        (2, -1, 0.5),
        (2, -2, 0.25),
        (-1, 3, -1.0),
        (-1, 4, 1.0),
        (-1, -3, -1.0),
        (5, 0, 1.0),
        (0, 0, 1.0),
        (0, 2, 0.0),
        (0, -1, math.inf),
        (-3, 3, -27.0),
        (2, 1000, 2.0**1000),
        (-1, INT_MAX, -1.0),
        (INT_MIN, 1, -2147483648.0),
        (True, 5, 1.0),
    ],
)
def test_ipow_values(base, power, value):
    product = ipow(base, power)
    assert type(product) is Product
    assert product.eval() == value


# Negative powers go through the C library's pow. The expected values are 1 / base**-power
# rounded to nearest (exact rational arithmetic); 3**-5 and 5**-5 are among the pairs where
# NumPy's vectorised power differs from them in the last bit on some CPUs.
@pytest.mark.parametrize(
    "base, power, value",
    [
        (3, -5, float.fromhex("0x1.0db20a88f4696p-8")),
        (5, -5, float.fromhex("0x1.4f8b588e368f1p-12")),
        (7, -3, float.fromhex("0x1.7e225515a4f1dp-9")),
        (-3, -7, float.fromhex("-0x1.df75680feb65fp-12")),
        (10, -22, float.fromhex("0x1.e392010175ee6p-74")),
        (40, -40, float.fromhex("0x1.16c262777579cp-213")),
        (3, -600, float.fromhex("0x1.0406143142763p-951")),
        (2, -1074, float.fromhex("0x0.0000000000001p-1022")),
        (-2, -1075, -0.0),
    ],
)
def test_ipow_negative_powers(base, power, value):
    result = ipow(base, power).eval()
    assert result == value and math.copysign(1.0, result) == math.copysign(1.0, value)


def test_products_are_independent_objects():
    first = ipow(3, 2)
    second = ipow(3, 2)
    assert first is not second
    assert first.eval() == second.eval() == 9.0


def test_product_at_capacity_evaluates_to_infinity():
    # 1001! has 1000 integer factors, the most a product holds; its value overflows the double
    # range without a report.
    assert Product(Fac(1001)).eval() == math.inf


@pytest.mark.parametrize(
    "call",
    [
        lambda: Product(Fac(1002)),
        lambda: Product(Fac(INT_MAX)),
        lambda: ipow(2, 1001),
        lambda: ipow(7, INT_MAX),
    ],
    ids=["Product(Fac(1002))", "Product(Fac(INT_MAX))", "ipow(2, 1001)", "ipow(7, INT_MAX)"],
)
def test_lists_past_capacity_raise_value_error(call):
    with pytest.raises(ValueError) as info:
        call()
    assert str(info.value) == "Product holds at most 1000 integer factors"


FAC_SIGNATURES = ["(arg0: int)"]
PRODUCT_SIGNATURES = ["(arg0: int)", "(arg0: float)", "(arg0: Sorvellian.Fac)"]
IPOW_SIGNATURES = ["(arg0: int, arg1: int) -> Sorvellian.Product"]


@pytest.mark.parametrize(
    "call, signatures",
    [
        pytest.param(lambda: Fac(3.0), FAC_SIGNATURES, id="Fac(3.0)"),
        pytest.param(lambda: Fac(1 << 31), FAC_SIGNATURES, id="Fac(1 << 31)"),
        pytest.param(lambda: Fac(INT_MIN - 1), FAC_SIGNATURES, id="Fac(INT_MIN - 1)"),
        pytest.param(lambda: Fac("3"), FAC_SIGNATURES, id='Fac("3")'),
        pytest.param(lambda: Fac(None), FAC_SIGNATURES, id="Fac(None)"),
        pytest.param(lambda: Fac(), FAC_SIGNATURES, id="Fac()"),
        pytest.param(lambda: Fac(1, 2), FAC_SIGNATURES, id="Fac(1, 2)"),
        pytest.param(lambda: ipow(2, 3.0), IPOW_SIGNATURES, id="ipow(2, 3.0)"),
        pytest.param(lambda: ipow(2.0, 3), IPOW_SIGNATURES, id="ipow(2.0, 3)"),
        pytest.param(lambda: ipow(1 << 31, 1), IPOW_SIGNATURES, id="ipow(1 << 31, 1)"),
        pytest.param(lambda: ipow(2, 1 << 31), IPOW_SIGNATURES, id="ipow(2, 1 << 31)"),
        pytest.param(lambda: ipow(None, 1), IPOW_SIGNATURES, id="ipow(None, 1)"),
        pytest.param(lambda: ipow(2), IPOW_SIGNATURES, id="ipow(2)"),
        pytest.param(lambda: Product("3"), PRODUCT_SIGNATURES, id='Product("3")'),
        pytest.param(lambda: Product(None), PRODUCT_SIGNATURES, id="Product(None)"),
        pytest.param(lambda: Product(), PRODUCT_SIGNATURES, id="Product()"),
        pytest.param(lambda: Product([3]), PRODUCT_SIGNATURES, id="Product([3])"),
        pytest.param(lambda: Product(Product(3)), PRODUCT_SIGNATURES, id="Product(Product(3))"),
        pytest.param(lambda: Product(3, 4), PRODUCT_SIGNATURES, id="Product(3, 4)"),
        pytest.param(lambda: Product(Fac(3), 1), PRODUCT_SIGNATURES, id="Product(Fac(3), 1)"),
    ],
)
def test_arguments_matching_no_signature_raise_type_error(call, signatures):
    with pytest.raises(TypeError) as info:
        call()
    message = str(info.value)
    for signature in signatures:
        assert signature in message


def test_fac_and_product_expose_nothing_but_eval():
    for cls in (Fac, Product):
        public = {name for name in vars(cls) if not name.startswith("_")}
        assert public == {"eval"}
    with pytest.raises(TypeError):
        Product(2) * Product(3)
    with pytest.raises(TypeError):
        Product(2) / Product(3)
    with pytest.raises(TypeError):
        Fac(2) * Fac(3)
    assert not hasattr(Sorvellian, "Frac")
