"""Property-based fuzzing of every Python entry point of the module.

Hypothesis generates batches of calls (Fac, Fac.eval, Product in its three overloads and their
eval, ipow, cpp_tests, the cpp_Sorvellian constructor, every method and property of a model)
with ints across and beyond the 32-bit range, bools, __index__ objects, floats with NaN, the
infinities, signed zeros and subnormals, None, strings, lists nested too deep or too shallow,
ragged or empty rows, one-component inputs and huge orders. The calls run in a child process
(fuzz_worker.py); a crash or a hang of the child fails the test with the call that caused it.

Each call must end with a value or with TypeError, ValueError, OverflowError or MemoryError;
where the outcome follows from the documented behaviour it is checked exactly (arithmetic values
bit for bit, the argument a ValueError names, the system's shape). Calls on a model must leave
its mass fractions as they were, also after an exception.

The default profile keeps the run short; `--hypothesis-profile=fuzz-long` (see conftest.py)
runs many more examples.
"""
import ctypes
import ctypes.util
import math
import os
import pickle
import re
import select
import struct
import subprocess
import sys
import tempfile

import numpy as np
import pytest
from hypothesis import HealthCheck, given, settings
from hypothesis import strategies as st

from fuzz_worker import Call, FacArg, FloatArg, IndexArg

INT_MIN = -(2**31)
INT_MAX = 2**31 - 1
MAX_ORDER = 82
LENGTH_ERROR = "cannot create std::vector larger than max_size()"
PRODUCT_FULL = "Product holds at most 1000 integer factors"
ALLOWED = {"TypeError", "ValueError", "OverflowError", "MemoryError"}

# A call that has not ended after this long is taken as hung. The slowest generated calls
# (constructions at N = 6, collision sums at p, q = 12) take milliseconds.
CALL_TIMEOUT = 60.0

WORKER = os.path.join(os.path.dirname(os.path.abspath(__file__)), "fuzz_worker.py")


# --- The child process -------------------------------------------------------------------------


class WorkerFailure(Exception):
    pass


class Worker:
    def __init__(self):
        self.process = None
        self.start()

    def start(self):
        # Standard error goes to a file: a pipe that nobody drains could block the child.
        self.stderr = tempfile.TemporaryFile()
        self.process = subprocess.Popen(
            [sys.executable, WORKER], stdin=subprocess.PIPE, stdout=subprocess.PIPE,
            stderr=self.stderr,
        )
        assert self.receive(CALL_TIMEOUT) == "ready"

    def send(self, message):
        data = pickle.dumps(message)
        self.process.stdin.write(struct.pack("<I", len(data)) + data)
        self.process.stdin.flush()

    def read_exactly(self, size, deadline_seconds):
        out = self.process.stdout
        chunks = b""
        while len(chunks) < size:
            ready, _, _ = select.select([out], [], [], deadline_seconds)
            if not ready:
                raise TimeoutError
            chunk = os.read(out.fileno(), size - len(chunks))
            if not chunk:
                raise EOFError
            chunks += chunk
        return chunks

    def receive(self, timeout):
        (size,) = struct.unpack("<I", self.read_exactly(4, timeout))
        return pickle.loads(self.read_exactly(size, timeout))

    def stop(self):
        if self.process is not None:
            self.process.kill()
            self.process.wait()
            self.process.stdin.close()
            self.process.stdout.close()
            self.stderr.close()
            self.process = None

    def run(self, batch):
        """Answers for every call of the batch; a crash or hang restarts the child and raises
        WorkerFailure naming the call."""
        self.send(batch)
        answers = []
        for call in batch:
            try:
                answers.append(self.receive(CALL_TIMEOUT))
            except (EOFError, TimeoutError) as e:
                hung = isinstance(e, TimeoutError)
                if hung:
                    self.process.kill()
                try:
                    code = self.process.wait(timeout=CALL_TIMEOUT)
                except subprocess.TimeoutExpired:
                    self.process.kill()
                    code = self.process.wait()
                self.stderr.seek(0)
                stderr = self.stderr.read().decode(errors="replace")[-4000:]
                self.stop()
                self.start()
                what = ("did not end within %g s" % CALL_TIMEOUT if hung
                        else "crashed the interpreter (exit status %d)" % code)
                raise WorkerFailure("%r %s\n--- child stderr ---\n%s" % (call, what, stderr))
        return answers

    def health(self):
        self.send("health")
        return self.receive(CALL_TIMEOUT)


@pytest.fixture(scope="module")
def worker():
    w = Worker()
    yield w
    w.stop()


# --- Argument strategies -----------------------------------------------------------------------
#
# Arguments are mostly of the right type, so that calls reach the module's code; then one
# argument of a call (or the number of arguments) is made wrong now and then.

small_ints = st.integers(-5, 12)
extreme_ints = st.sampled_from(
    [INT_MIN, INT_MIN + 1, -(2**30), -1001, 1001, 2**30 - 1, 2**30, INT_MAX - 1, INT_MAX]
) | st.integers(INT_MIN, -1001) | st.integers(1001, INT_MAX)
beyond_ints = st.sampled_from(
    [2**31, INT_MIN - 1, 2**32, 2**63, -(2**63) - 1, 2**64, 10**30, -(10**30), 2**1100]
) | st.integers(min_value=2**31) | st.integers(max_value=INT_MIN - 1)
any_floats = st.floats() | st.sampled_from(
    [math.nan, -math.nan, math.inf, -math.inf, 0.0, -0.0, 5e-324, -5e-324, 2.2250738585072e-308,
     1.7976931348623157e308])
junk = st.none() | st.text(max_size=3) | st.binary(max_size=2) | st.just([]) | st.just({})


def weighted(*pairs):
    """A choice between strategies with integer weights, from pairs (weight, strategy).
    (one_of would merge repeated branches and so lose the weights.)"""
    strategies = [s for _, s in pairs]
    indices = [i for i, (weight, _) in enumerate(pairs) for _ in range(weight)]
    return st.sampled_from(indices).flatmap(lambda i: strategies[i])


def good_ints(core):
    """Values an int parameter accepts: mostly `core`, then the 32-bit extremes, bools and
    __index__ objects."""
    return weighted((6, core), (3, extreme_ints), (1, st.booleans()),
                    (1, st.builds(IndexArg, core | extreme_ints)))


# Values an int parameter rejects.
bad_ints = st.one_of(beyond_ints, st.builds(IndexArg, beyond_ints), any_floats,
                     st.builds(FloatArg, any_floats), st.builds(FacArg, small_ints), junk)

good_floats = weighted((6, any_floats), (1, small_ints | extreme_ints | st.booleans()),
                       (1, st.builds(IndexArg, small_ints)), (1, st.builds(FloatArg, any_floats)))
# Values a float parameter rejects (an int past the double range among them).
bad_floats = st.one_of(st.just(2**1100), st.builds(IndexArg, st.just(-(2**1100))),
                       st.builds(FacArg, small_ints), junk, st.lists(any_floats, max_size=2))


def spoil(args, bad):
    """Mostly the arguments as they are; sometimes one replaced by a value of the wrong type,
    one dropped, one too many, or the last one passed by keyword."""
    n = len(args)
    replaced = st.tuples(st.integers(0, n - 1), bad[0] if len(bad) == 1 else st.nothing())
    if len(bad) > 1:
        replaced = st.integers(0, n - 1).flatmap(lambda i: st.tuples(st.just(i), bad[i]))
    return weighted(
        (12, st.just((args, {}))),
        (3, replaced.map(lambda ib: (args[:ib[0]] + (ib[1],) + args[ib[0] + 1:], {}))),
        (1, st.just((args[:-1], {}))),
        (1, st.just((args + (0,), {}))),
        (1, st.just((args[:-1], {"arg%d" % (n - 1): args[-1]}))),
    )


def calls_with(*parameters):
    """(args, kwargs) from (good, bad) strategies, one pair per parameter."""
    return st.tuples(*[good for good, _ in parameters]).flatmap(
        lambda args: spoil(args, [bad for _, bad in parameters]))


INT = (good_ints(small_ints), bad_ints)
# Single integrals are cheap enough for somewhat larger orders than collision sums.
INTEGRAL_INT = (good_ints(st.integers(-5, 30)), bad_ints)
# Orientations (12, 21) and species (1, 2) that select something, and others.
SELECTOR = (weighted((4, st.sampled_from([12, 21])), (2, st.sampled_from([1, 2])),
                     (2, good_ints(small_ints))), bad_ints)
FLOAT = (good_floats, bad_floats)

INTEGRALS = ["A", "A_prime", "A_trippleprime"]
SUMS = ["H_ij", "H_i", "H_simple"]


def method_call(name):
    if name in INTEGRALS:
        return calls_with(INTEGRAL_INT, INTEGRAL_INT, INTEGRAL_INT, INTEGRAL_INT)
    return calls_with(INT, INT, SELECTOR)


method_calls = st.sampled_from(INTEGRALS + SUMS).flatmap(
    lambda name: method_call(name).map(lambda ak: (name, ak)))

eval_arguments = weighted((6, st.just(())), (1, st.tuples(small_ints | junk)))
fac_arguments = (good_ints(st.integers(-3, 1005)), bad_ints)

arithmetic_calls = st.one_of(
    st.tuples(calls_with(INT), eval_arguments).map(
        lambda t: Call("Fac", t[0][0], t[0][1], then_eval=t[1])),
    # Product's three overloads: int, float, Fac.
    st.tuples(
        st.one_of(calls_with(INT), calls_with(FLOAT),
                  calls_with((st.builds(FacArg, fac_arguments[0]), bad_ints)),
                  calls_with((st.builds(FacArg, bad_ints), bad_ints))),
        eval_arguments,
    ).map(lambda t: Call("Product", t[0][0], t[0][1], then_eval=t[1])),
    st.tuples(calls_with(INT, (good_ints(st.integers(-1100, 1100)), bad_ints)),
              eval_arguments).map(lambda t: Call("ipow", t[0][0], t[0][1], then_eval=t[1])),
    st.sampled_from([(), (), (), (1,), (None,)]).map(lambda a: Call("cpp_tests", a)),
)

model_calls = weighted(
    (10, method_calls.map(lambda m: Call("model." + m[0], m[1][0], m[1][1]))),
    (1, st.sampled_from(["A_matrix", "delta_vector"]).map(lambda n: Call("model." + n))),
)

# Constructor arguments: two components (sometimes three), or sequences that are too short,
# ragged, empty, nested too deep or too shallow, or not sequences at all.
two_floats = st.lists(good_floats, min_size=2, max_size=2)
masses = weighted((6, two_floats), (1, st.lists(good_floats, max_size=4)),
                  (1, two_floats.map(tuple)))
bad_sequences = st.one_of(junk, any_floats, st.lists(bad_floats, min_size=1, max_size=2),
                          st.lists(st.lists(any_floats, max_size=2), min_size=1, max_size=2))
diameters = weighted(
    (6, st.lists(two_floats, min_size=2, max_size=2)),
    (1, st.lists(st.lists(good_floats, min_size=3, max_size=3), min_size=3, max_size=3)),
    (1, st.lists(st.lists(good_floats, max_size=4), max_size=4)),   # ragged or empty rows
    (1, st.lists(good_floats, min_size=1, max_size=1).map(lambda r: [r])),  # one component
)
bad_diameters = st.one_of(
    junk, two_floats,                                             # one level too shallow
    st.lists(st.lists(two_floats, max_size=2), min_size=1, max_size=2),  # one level too deep
    st.lists(st.one_of(junk, bad_floats), min_size=1, max_size=2),
)
good_orders = weighted(
    (8, st.integers(0, 6)), (1, st.integers(-10, -1)), (1, st.integers(MAX_ORDER + 1, 300)),
    (1, st.integers(2**30 - 3, 2**30 + 3)), (1, extreme_ints), (1, st.booleans()),
    (1, st.builds(IndexArg, st.integers(0, 4))),
)
constructor_calls = st.tuples(
    calls_with((masses, bad_sequences), (diameters, bad_diameters), (masses, bad_sequences),
               FLOAT, FLOAT, (good_orders, bad_ints)),
    st.none() | method_calls.map(lambda m: (m[0], m[1][0])),
).map(lambda t: Call("cpp_Sorvellian", t[0][0], t[0][1], then_method=t[1]))


# --- What the documented behaviour says about a call -------------------------------------------

TYPE_ERROR = object()


def as_int32(value, convert=True):
    """The 32-bit int an int parameter receives, or TYPE_ERROR."""
    if isinstance(value, IndexArg):
        value = value.value
    elif not isinstance(value, int):  # bool is an int
        return TYPE_ERROR
    return int(value) if INT_MIN <= value <= INT_MAX else TYPE_ERROR


def as_double(value):
    """The double a float parameter receives, or TYPE_ERROR."""
    if isinstance(value, (bool, int, float, IndexArg, FloatArg)):
        try:
            return float(value)
        except OverflowError:
            return TYPE_ERROR
    return TYPE_ERROR


def as_doubles(value):
    if not isinstance(value, (list, tuple)):
        return TYPE_ERROR
    items = [as_double(v) for v in value]
    return TYPE_ERROR if any(v is TYPE_ERROR for v in items) else items


def as_rows(value):
    if not isinstance(value, (list, tuple)):
        return TYPE_ERROR
    rows = [as_doubles(v) for v in value]
    return TYPE_ERROR if any(r is TYPE_ERROR for r in rows) else rows


def same_float(a, b):
    """Bit-for-bit equality of two doubles, except that any NaN equals any NaN (the sign and
    payload of a NaN depend on the order of the operands that made it)."""
    if math.isnan(a) or math.isnan(b):
        return math.isnan(a) and math.isnan(b)
    return struct.pack("<d", a) == struct.pack("<d", b)


def product_of(factors):
    """1.0 times the factors in order, in double precision, as Product.eval multiplies."""
    r = 1.0
    for f in factors:
        r *= float(f)
    return r


def next_float(x, direction):
    """The double next to the finite double x towards +inf (direction 1) or -inf (-1)."""
    if x == 0.0:
        return math.copysign(5e-324, direction)
    bits = struct.unpack("<q", struct.pack("<d", x))[0]
    bits += direction if x > 0.0 else -direction
    return struct.unpack("<d", struct.pack("<q", bits))[0]


def negative_power_is_close(base, power, value):
    """Whether `value` is base**power (power < 0) to within one unit in the last place.

    The reference is the exact rational 1 / base**-power, rounded once by Python's correctly
    rounded int division, so it shares nothing with the C library's pow that ipow calls."""
    if base == 0:
        return value == math.inf
    sign = -1.0 if base < 0 and power % 2 else 1.0
    if abs(base) == 1:
        return value == sign
    if -power * math.log2(abs(base)) > 1080:  # below half the smallest subnormal
        return value == 0.0 and math.copysign(1.0, value) == sign
    exact = sign * (1 / abs(base) ** -power)
    return value in (exact, next_float(exact, 1), next_float(exact, -1))


def fail(call, text):
    pytest.fail("%r: %s" % (call, text), pytrace=False)


def expect_raise(call, stage, kind, message=None, starts=None):
    if stage[0] != "raise" or stage[1] != kind:
        fail(call, "expected %s, got %r" % (kind, stage))
    if message is not None and stage[2] != message:
        fail(call, "expected the message %r, got %r" % (message, stage[2]))
    if starts is not None and not stage[2].startswith(starts):
        fail(call, "expected a message starting %r, got %r" % (starts, stage[2]))


def expect_value(call, stage, check):
    if stage[0] != "value":
        fail(call, "expected a value, got %r" % (stage,))
    if not check(stage[1]):
        fail(call, "unexpected value %r" % (stage[1],))


def allowed(call, stage):
    if stage[0] == "raise" and stage[1] not in ALLOWED:
        fail(call, "raised %s: %s" % (stage[1], stage[2]))


def check_eval(call, stages, expected):
    """The Product or Fac was made; its eval with call.then_eval gives `expected` (a float to
    compare bit for bit, or ("raise", kind, message))."""
    assert len(stages) == 2, stages
    if call.then_eval != ():
        expect_raise(call, stages[1], "TypeError")
    elif isinstance(expected, tuple):
        expect_raise(call, stages[1], expected[0], message=expected[1])
    else:
        expect_value(call, stages[1], lambda v: type(v) is type(expected)
                     and (v == expected if isinstance(v, int) else same_float(v, expected)))


def check_fac(call, stages):
    n = as_int32(call.args[0]) if len(call.args) == 1 and not call.kwargs else TYPE_ERROR
    if n is TYPE_ERROR:
        expect_raise(call, stages[0], "TypeError")
        return
    expect_value(call, stages[0], lambda v: v == "Fac")
    if n > 20:
        check_eval(call, stages, ("OverflowError",
                                  "n! does not fit in a signed 64-bit integer for n > 20"))
    else:
        check_eval(call, stages, math.factorial(max(n, 1)))


def check_product(call, stages):
    if len(call.args) != 1 or call.kwargs:
        expect_raise(call, stages[0], "TypeError")
        return
    (x,) = call.args
    # Overloads int, float, Fac, tried in that order without and then with conversion.
    if not isinstance(x, FloatArg) and as_int32(x) is not TYPE_ERROR:
        expected = float(as_int32(x))
    elif isinstance(x, float):
        expected = x
    elif isinstance(x, FacArg):
        n = as_int32(x.n)
        if n is TYPE_ERROR:  # Fac(n) itself cannot be made; the child reports that TypeError
            expect_raise(call, stages[0], "TypeError")
            return
        if n > 1001:
            expect_raise(call, stages[0], "ValueError", message=PRODUCT_FULL)
            return
        expected = product_of(range(2, n + 1))
    elif as_double(x) is not TYPE_ERROR:
        expected = as_double(x)
    else:
        expect_raise(call, stages[0], "TypeError")
        return
    expect_value(call, stages[0], lambda v: v == "Product")
    check_eval(call, stages, expected)


def check_ipow(call, stages):
    args = [as_int32(a) for a in call.args]
    if len(args) != 2 or call.kwargs or TYPE_ERROR in args:
        expect_raise(call, stages[0], "TypeError")
        return
    base, power = args
    if power < 0:
        expect_value(call, stages[0], lambda v: v == "Product")
        if call.then_eval != ():
            expect_raise(call, stages[1], "TypeError")
        else:
            expect_value(call, stages[1], lambda v: type(v) is float
                         and negative_power_is_close(base, power, v))
        return
    if power == 0:
        expected = 1.0
    elif base == -1:
        expected = 1.0 if power % 2 == 0 else -1.0
    elif power > 1000:
        expect_raise(call, stages[0], "ValueError", message=PRODUCT_FULL)
        return
    else:
        expected = product_of([base] * power)
    expect_value(call, stages[0], lambda v: v == "Product")
    check_eval(call, stages, expected)


def check_cpp_tests(call, stages):
    if call.args or call.kwargs:
        expect_raise(call, stages[0], "TypeError")
    else:
        expect_value(call, stages[0], lambda v: type(v) is int and v == 0)


def check_method(call, name, args, kwargs, stage):
    """A method of a model with the arguments as passed."""
    arity = 4 if name in INTEGRALS else 3
    ints = [as_int32(a) for a in args]
    if len(ints) != arity or kwargs or TYPE_ERROR in ints:
        expect_raise(call, stage, "TypeError")
        return
    prefix = "%s(%s): " % (name, ", ".join(str(i) for i in ints))
    if stage[0] == "raise":
        if stage[1] == "ValueError":
            # The call, its arguments and the exhausted factor list.
            expect_raise(call, stage, "ValueError", starts=prefix)
            if "factor list" not in stage[2]:
                fail(call, "ValueError does not name the factor list: %r" % stage[2])
        else:
            expect_raise(call, stage, "OverflowError", starts=prefix)
        return
    expect_value(call, stage, lambda v: type(v) is float)
    p, q, third = ints[0], ints[1], ints[2]
    zero = (
        (name == "A_trippleprime" and (p == 0 or q == 0 or ints[3] % 2 != 0))
        or (name == "H_i" and min(p, q) < 0)
        or (name == "H_simple" and min(p, q) < 1)
    )
    if zero and stage[1] != 0.0:
        fail(call, "expected 0.0 from an empty sum, got %r" % stage[1])


def constructor_violations(args):
    """The named problems of constructor arguments that convert, as (keyword pattern, ...)."""
    masses, rows, x, T, _p, N = args
    problems = []
    if N < 0 or N >= 2**30:
        problems.append(re.escape(LENGTH_ERROR))
    elif N > MAX_ORDER:
        problems.append(r"\bN = %d\b.*\b%d\b" % (N, MAX_ORDER))
    if len(rows) < 2 or len(rows[0]) < 2 or any(len(rows[i]) < i + 1 for i in range(1, len(rows))):
        problems.append(r"\bdiameters\b")
    if len(masses) < len(rows) or len(masses) < 2:
        problems.append(r"\bmasses\b")
    if len(x) < 2:
        problems.append(r"\bmole_fractions\b")
    if T == 0.0:
        problems.append(r"\bT\b")
    if not problems:
        total = 0.0
        for m in masses[: len(rows)]:
            total += m
        if total == 0.0:
            problems.append(r"\bmasses\b")
    return problems


K_B = 1.38064852e-23
TWO_K_B = 2.76129704e-23


# The C library's square root, as the module calls it (NumPy's vectorised math may differ).
LIBM = ctypes.CDLL(ctypes.util.find_library("m"))
LIBM.sqrt.restype = ctypes.c_double
LIBM.sqrt.argtypes = [ctypes.c_double]


def expected_delta(masses, rows, T, p):
    """The middle entry of delta_vector. NumPy's scalars give the IEEE quotients of zeros and
    infinities where Python's floats would raise."""
    with np.errstate(all="ignore"):
        total = np.float64(0.0)
        for m in masses[: len(rows)]:
            total = total + np.float64(m)
        n = np.float64(p) / (np.float64(T) * np.float64(K_B))
        root = LIBM.sqrt(float((np.float64(TWO_K_B) * T) / total))
        return float((np.float64(3.0) / (n + n)) * np.float64(root))


def check_constructor(call, stages, observables):
    args = call.args
    converted = TYPE_ERROR
    if len(args) == 6 and not call.kwargs:
        converted = [as_doubles(args[0]), as_rows(args[1]), as_doubles(args[2]),
                     as_double(args[3]), as_double(args[4]), as_int32(args[5])]
        if any(c is TYPE_ERROR for c in converted):
            converted = TYPE_ERROR
    if converted is TYPE_ERROR:
        expect_raise(call, stages[0], "TypeError")
        return
    problems = constructor_violations(converted)
    if problems:
        expect_raise(call, stages[0], "ValueError")
        if not any(re.search(pattern, stages[0][2]) for pattern in problems):
            fail(call, "ValueError %r names none of %r" % (stages[0][2], problems))
        return
    masses, rows, _x, T, p, N = converted
    if stages[0][0] == "raise" and stages[0][1] == "MemoryError":
        return
    expect_value(call, stages[0], lambda v: True)
    matrix, delta = stages[0][1]
    size = 2 * N + 1
    if len(matrix) != size or any(len(row) != size for row in matrix):
        fail(call, "matrix is not %d x %d" % (size, size))
    if not all(same_float(matrix[i][j], matrix[j][i]) for i in range(size) for j in range(i)):
        fail(call, "matrix is not symmetric")
    expected = [0.0] * N + [expected_delta(masses, rows, T, p)] + [0.0] * N
    if len(delta) != size or not all(same_float(a, b) for a, b in zip(delta, expected)):
        fail(call, "delta_vector %r, expected %r" % (delta, expected))
    if call.then_method is not None:
        name, margs = call.then_method
        check_method(call, name, margs, {}, stages[1])
        check_observables(call, observables)


def check_observables(call, observables):
    before, after = observables
    if not all(same_float(a, b) for a, b in zip(before, after)):
        fail(call, "the model's mass fractions changed: %r became %r" % (before, after))


def check_call(call, answer):
    stages = answer["stages"]
    for stage in stages:
        allowed(call, stage)
    target = call.target
    if target == "Fac":
        check_fac(call, stages)
    elif target == "Product":
        check_product(call, stages)
    elif target == "ipow":
        check_ipow(call, stages)
    elif target == "cpp_tests":
        check_cpp_tests(call, stages)
    elif target == "cpp_Sorvellian":
        check_constructor(call, stages, answer["observables"])
    else:
        name = target[len("model."):]
        if name in ("A_matrix", "delta_vector"):
            expect_value(call, stages[0], lambda v: isinstance(v, list))
        else:
            check_method(call, name, call.args, call.kwargs, stages[0])
        if answer["observables"] is not None:
            check_observables(call, answer["observables"])


def run_batch(worker, batch):
    try:
        answers = worker.run(batch)
    except WorkerFailure as e:
        pytest.fail(str(e), pytrace=False)
    for call, answer in zip(batch, answers):
        check_call(call, answer)


FUZZ = settings(suppress_health_check=[HealthCheck.too_slow, HealthCheck.data_too_large])


# --- The tests ---------------------------------------------------------------------------------


@FUZZ
@given(batch=st.lists(arithmetic_calls, min_size=1, max_size=10))
def test_fuzz_arithmetic_entry_points(worker, batch):
    run_batch(worker, batch)


@FUZZ
@given(batch=st.lists(model_calls, min_size=1, max_size=10))
def test_fuzz_methods_and_properties_of_a_model(worker, batch):
    run_batch(worker, batch)


@FUZZ
@given(batch=st.lists(constructor_calls, min_size=1, max_size=5))
def test_fuzz_constructor_and_methods_of_the_new_model(worker, batch):
    run_batch(worker, batch)


# Calls that fail, each kind many times over: TypeError, ValueError and OverflowError from every
# entry point that can raise them, and failed constructions.
FAILING_CALLS = [
    Call("Fac", ("3",), then_eval=()),
    Call("Fac", (21,), then_eval=()),
    Call("Product", (FacArg(1002),), then_eval=()),
    Call("Product", (None,), then_eval=()),
    Call("ipow", (2, 1001), then_eval=()),
    Call("ipow", (2, 2**31), then_eval=()),
    Call("cpp_tests", (1,)),
    Call("model.A", (INT_MIN,) * 4),
    Call("model.A_prime", (500, 0, 0, 1)),
    Call("model.A_trippleprime", (INT_MAX, 1, 2, 2)),
    Call("model.H_ij", (INT_MAX, INT_MAX, 21)),
    Call("model.H_i", (INT_MAX, 3, 21)),
    Call("model.H_simple", (INT_MAX, 1, 1)),
    Call("model.H_i", (1.0, 1, 21)),
    Call("cpp_Sorvellian", ([5.5, 10.1], [[1.5, 2.0], [2.0, 2.5]], [0.3, 0.7], 300.0, 1e5, -1)),
    Call("cpp_Sorvellian", ([5.5, 10.1], [[1.5, 2.0], [2.0, 2.5]], [0.3, 0.7], 300.0, 1e5, 83)),
    Call("cpp_Sorvellian", ([5.5], [[1.5]], [1.0], 300.0, 1e5, 1)),
    Call("cpp_Sorvellian", ([5.5, 10.1], [[1.5, 2.0], [2.0, 2.5]], [0.3, 0.7], 0.0, 1e5, 1)),
    Call("cpp_Sorvellian", ([5.5, 10.1], [[1.5, 2.0], [2.0]], [0.3, 0.7], 300.0, 1e5, 1)),
    Call("cpp_Sorvellian", ("ab", [[1.5, 2.0], [2.0, 2.5]], [0.3, 0.7], 300.0, 1e5, 1)),
]


def test_module_is_intact_after_thousands_of_failed_calls(worker):
    # In the child that also served the fuzz tests above, when they ran first.
    batch = FAILING_CALLS * 150
    answers = worker.run(batch)
    for call, answer in zip(batch, answers):
        assert answer["stages"][-1][0] == "raise", call
        check_call(call, answer)
    health = worker.health()
    assert health["calls"] >= len(batch)
    assert health["cpp_tests"] == 0
    assert health["reference_matrix_unchanged"]
    assert health["shared_unchanged"]
    # No model object survived a failed constructor or a dropped result.
    before, after = health["class_references"]
    assert after == before
