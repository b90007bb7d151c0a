"""The child process of the fuzz tests (test_fuzz.py): it runs calls into the module that the
parent sends, one batch at a time, and answers each call as soon as it has ended, so that a
crash or a hang is pinned to the call that caused it while the test runner lives on.

Protocol: length-prefixed pickles. The parent writes a batch (a list of Call); the child writes
one Answer per call, in order. Standard output is the answer channel; anything the module
prints on file descriptor 1 is redirected to standard error first.
"""
import os
import pickle
import struct
import sys


class IndexArg:
    """Not an int, but usable as one through __index__ (and, in 3.8, converted by float())."""

    def __init__(self, value):
        self.value = value

    def __index__(self):
        return self.value

    def __repr__(self):
        return "IndexArg(%r)" % (self.value,)


class FloatArg:
    """Not a float, but convertible to one through __float__."""

    def __init__(self, value):
        self.value = value

    def __float__(self):
        return self.value

    def __repr__(self):
        return "FloatArg(%r)" % (self.value,)


class FacArg:
    """Stands for the Sorvellian.Fac object Fac(n), built in the child."""

    def __init__(self, n):
        self.n = n

    def __repr__(self):
        return "Fac(%r)" % (self.n,)


class Call:
    """One call of an entry point.

    target: "Fac", "Product", "ipow", "cpp_tests", "cpp_Sorvellian", or "model.NAME" for a
    method or property NAME of the child's shared reference model. `then_eval` (Fac, Product,
    ipow) is the argument tuple of a following .eval() on the result. `then_method`
    (cpp_Sorvellian) is an optional (name, args) called on the new object.
    """

    def __init__(self, target, args=(), kwargs=None, then_eval=None, then_method=None):
        self.target = target
        self.args = tuple(args)
        self.kwargs = dict(kwargs or {})
        self.then_eval = then_eval
        self.then_method = then_method

    def __repr__(self):
        parts = [repr(a) for a in self.args] + ["%s=%r" % kv for kv in self.kwargs.items()]
        text = "%s(%s)" % (self.target, ", ".join(parts))
        if self.then_eval is not None:
            text += ".eval(%s)" % ", ".join(repr(a) for a in self.then_eval)
        if self.then_method is not None:
            name, args = self.then_method
            text += ".%s(%s)" % (name, ", ".join(repr(a) for a in args))
        return text


# The reference mixture; the shared model is built from it at order 2.
MASSES = [5.5, 10.1]
DIAMETERS = [[1.5, 2.0], [2.0, 2.5]]
MOLE_FRACTIONS = [0.3, 0.7]
T = 300.0
P = 1e5
SHARED_ORDER = 2


def observables(model):
    """Values that follow the model's mass fractions M1 and M2 (A_prime reads both)."""
    return [model.A_prime(1, 1, 1, 1), model.A_prime(2, 5, 6, 1), model.H_i(1, 1, 12)]


def outcome(thunk):
    """("value", result) or ("raise", exception type name, message)."""
    try:
        return ("value", thunk())
    except Exception as e:  # every exception is reported; the parent judges it
        return ("raise", type(e).__name__, str(e))


def materialize(value, Sorvellian):
    if isinstance(value, FacArg):
        return Sorvellian.Fac(value.n)
    if isinstance(value, list):
        return [materialize(v, Sorvellian) for v in value]
    if isinstance(value, tuple):
        return tuple(materialize(v, Sorvellian) for v in value)
    return value


class Runner:
    def __init__(self):
        import Sorvellian

        self.S = Sorvellian
        self.shared = self.build_shared()
        self.shared_matrix = self.shared.A_matrix
        self.shared_delta = self.shared.delta_vector
        self.shared_observables = observables(self.shared)
        self.reference = Sorvellian.cpp_Sorvellian(MASSES, DIAMETERS, MOLE_FRACTIONS, T, P, 3)
        self.reference_matrix = self.reference.A_matrix
        del self.reference
        # Every live model object holds a reference to its class: a model that a failed
        # constructor left behind would show here.
        self.class_references = sys.getrefcount(Sorvellian.cpp_Sorvellian)
        self.calls = 0

    def build_shared(self):
        return self.S.cpp_Sorvellian(MASSES, DIAMETERS, MOLE_FRACTIONS, T, P, SHARED_ORDER)

    def run(self, call):
        """A list of stage outcomes, and for calls on a model its observables afterwards."""
        self.calls += 1
        made = outcome(lambda: (materialize(call.args, self.S),
                                {k: materialize(v, self.S) for k, v in call.kwargs.items()}))
        if made[0] != "value":  # an argument Fac(n) could not be made
            return {"stages": [made], "observables": None}
        args, kwargs = made[1]
        del made
        return self.run_with(call, args, kwargs)

    def run_with(self, call, args, kwargs):
        S = self.S
        stages = []
        after = None
        if call.target in ("Fac", "Product", "ipow"):
            function = getattr(S, call.target)
            made = outcome(lambda: function(*args, **kwargs))
            if made[0] == "value":
                stages.append(("value", type(made[1]).__name__))
                if call.then_eval is not None:
                    stages.append(outcome(lambda: made[1].eval(*materialize(call.then_eval, S))))
            else:
                stages.append(made)
        elif call.target == "cpp_tests":
            stages.append(outcome(lambda: S.cpp_tests(*args, **kwargs)))
        elif call.target == "cpp_Sorvellian":
            made = outcome(lambda: S.cpp_Sorvellian(*args, **kwargs))
            if made[0] == "value":
                model = made[1]
                stages.append(("value", (model.A_matrix, model.delta_vector)))
                if call.then_method is not None:
                    name, method_args = call.then_method
                    before = observables(model)
                    stages.append(outcome(
                        lambda: getattr(model, name)(*materialize(method_args, S))))
                    after = (before, observables(model))
            else:
                stages.append(made)
        elif call.target.startswith("model."):
            name = call.target[len("model."):]
            before = observables(self.shared)
            if name in ("A_matrix", "delta_vector"):
                stages.append(outcome(lambda: getattr(self.shared, name)))
            else:
                method = getattr(self.shared, name)
                stages.append(outcome(lambda: method(*args, **kwargs)))
            after = (before, observables(self.shared))
            if after[1] != before:
                # Reported as this call's failure; later calls get an intact model again.
                self.shared = self.build_shared()
        else:
            raise ValueError("unknown target %r" % (call.target,))
        return {"stages": stages, "observables": after}

    def health(self):
        """After the fuzzed calls: the self-test, a rebuilt reference model, the shared model's
        state, and the count of live model objects."""
        S = self.S
        rebuilt = S.cpp_Sorvellian(MASSES, DIAMETERS, MOLE_FRACTIONS, T, P, 3).A_matrix
        return {
            "calls": self.calls,
            "cpp_tests": S.cpp_tests(),
            "reference_matrix_unchanged": rebuilt == self.reference_matrix,
            "shared_unchanged": (self.shared.A_matrix == self.shared_matrix
                                 and self.shared.delta_vector == self.shared_delta
                                 and observables(self.shared) == self.shared_observables),
            "class_references": (self.class_references,
                                 sys.getrefcount(S.cpp_Sorvellian)),
        }


def read_message(stream):
    header = stream.read(4)
    if len(header) < 4:
        return None
    (size,) = struct.unpack("<I", header)
    return pickle.loads(stream.read(size))


def write_message(stream, message):
    data = pickle.dumps(message)
    stream.write(struct.pack("<I", len(data)) + data)
    stream.flush()


def serve():
    answers = os.fdopen(os.dup(1), "wb")
    os.dup2(2, 1)
    sys.stdout = sys.stderr
    requests = sys.stdin.buffer
    runner = Runner()
    write_message(answers, "ready")
    while True:
        batch = read_message(requests)
        if batch is None:
            return
        if batch == "health":
            write_message(answers, runner.health())
            continue
        for call in batch:
            write_message(answers, runner.run(call))


if __name__ == "__main__":
    sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
    import fuzz_worker

    fuzz_worker.serve()
