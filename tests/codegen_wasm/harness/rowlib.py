"""The vocabulary of the harness's row tables.

A row names a kernel function, its arguments (Python values) and the mode
the WebAssembly fast path must show for it:

  row("f", 1, 2)                    fast: the module answers with CPython's result
  row("f", 2**62, 4, mode=FALLBACK) fallback: the module traps or raises __ovf, the twin answers
  row("f", 1, mode=js(REASON))      js: the function stays on JavaScript with REASON
  row("f", 3, raw=3.0)              a deliberate deviation: the module answers 3.0 (listed in
                                    README.md); the twin still answers as CPython
  row("f", x, twin_fault="...")     the JavaScript twin is known to disagree with CPython
                                    here (a fault of the JS back end or run-time, listed in
                                    README.md); everything else is checked, and the row fails
                                    once the twin agrees, so the mark is taken out
  row("f", array([[1.0, 2.0]], "float64"))
                                    an array argument: NumPy's array of that dtype on the
                                    CPython side, the caller's array form elsewhere
  row("f", x, ulps=1)               floats may differ from CPython's in the last place (only
                                    where both sides compute through the host's Math.pow,
                                    which is not correctly rounded; README.md)

Every row also checks that the JavaScript twin gives CPython's result.
"""
import math
import random
import struct

FAST = "fast"
FALLBACK = "fallback"

# The reason of a function whose code the emitter cannot lower.
INVALID_CODE = ("WASM codegen produced invalid WASM for this function (type-lowering gap); it stays "
                "on the correct JS path (#364 compile-time fallback)")


def js(reason):
    return ("js", reason)


class Row:
    def __init__(self, fn, args, mode, raw, ulps, twin_fault):
        self.fn = fn
        self.args = args
        self.mode = mode
        self.raw = raw
        self.ulps = ulps
        self.twin_fault = twin_fault

    def has_arrays(self):
        return any(isinstance(a, Array) for a in self.args)

    def describe(self):
        shown = ", ".join(repr(a) for a in self.args)
        return f"{self.fn}({shown})"


class Array:
    """An array argument: its dtype and its elements as nested lists (one
    level per dimension)."""

    DTYPES = ("int32", "int64", "float32", "float64", "uint8")

    def __init__(self, values, dtype):
        if dtype not in self.DTYPES:
            raise ValueError(f"no dtype {dtype!r}")
        self.values = values
        self.dtype = dtype

    def __repr__(self):
        return f"array({self.values!r}, {self.dtype})"


def array(values, dtype):
    return Array(values, dtype)


_NO_DEVIATION = object()


def row(fn, *args, mode=FAST, raw=_NO_DEVIATION, ulps=0, twin_fault=None):
    if isinstance(raw, tuple):
        deviation = raw
    else:
        deviation = None if raw is _NO_DEVIATION else ("value", raw)
    return Row(fn, list(args), mode, deviation, ulps, twin_fault)


def raises(name):
    """The expected raw outcome of a deviation that raises `name`."""
    return ("raises", name)


def lists_after(*lists):
    """The expected raw outcome of a deviation in what a function that
    returns None leaves in its list arguments."""
    return ("after", [list(xs) for xs in lists])


# Operands that find the edges: i64 boundaries, powers of two around the
# 32- and 53-bit limits, and special floats.
I64_MIN = -2**63
I64_MAX = 2**63 - 1
I64_EDGES = [0, 1, -1, 2, -2, 3, 7, -7, 63, 64, 2**31 - 1, -2**31, 2**32, 2**53, 2**53 + 1,
             -2**53 - 1, 3037000499, 3037000500, 2**62, I64_MAX, I64_MIN, I64_MAX - 1, I64_MIN + 1]
FLOAT_EDGES = [0.0, -0.0, 1.0, -1.0, 0.5, -1.5, 0.1, 2.5, 1e20, -1e20, 1e308, -1e308, 5e-324,
               2.0**53, 2.0**63, math.inf, -math.inf, math.nan]


def seeded(seed):
    return random.Random(seed)


def random_ints(rng, count):
    """Edge operands and random ones of every magnitude."""
    out = list(I64_EDGES)
    for _ in range(count):
        bits = rng.randrange(1, 64)
        out.append(rng.randrange(-2**bits, 2**bits))
    return out


def random_floats(rng, count):
    out = list(FLOAT_EDGES)
    for _ in range(count):
        out.append(rng.choice([rng.uniform(-10, 10), rng.uniform(-1e6, 1e6), rng.gauss(0, 1) * 10.0 ** rng.randrange(-30, 30)]))
    return out


def fits_i64(v):
    return isinstance(v, int) and I64_MIN <= v <= I64_MAX


def exactly_float(v):
    """An int the fast path converts to float without rounding."""
    return abs(v) <= 2**53


def float_bits(x):
    return struct.unpack("<Q", struct.pack("<d", x))[0]


# The twin's known faults (README.md lists each with its example).
TWIN_BOOL_EQ_INT = "a bool compared with == to an int is never equal"

# The JavaScript path indexes the caller's array form (a typed array, or a
# plain array of typed rows) as a plain JavaScript object: no `.shape`, no
# (row, column) key, no negative index, and an integral float element reads
# back as an int. The glue's twins see arrays through views that mend this,
# so on the glue and the compiled module these rows must give CPython's
# answer all the same.
TWIN_ARRAY_FORM = "the JavaScript path does not index the caller's array form as NumPy does"
# The twin faults that the glue's own twins do not share.
GLUE_MENDS = (TWIN_ARRAY_FORM,)
