# Hand-written rows for the edges of every operator, then seeded random
# operands (i64 boundaries, special floats) for each one.
import math

from rowlib import (FALLBACK, FAST, I64_MAX, I64_MIN, exactly_float, fits_i64, random_floats,
                    random_ints, row, seeded)

ROWS = [
    row("floordiv", -7, 2),
    row("floordiv", 7, -2),
    row("mod", 7, -2),
    row("mod", -7, 2),
    row("mod", -6, 3),
    row("mul", 3037000499, 3037000499),
    row("mul", 3037000500, 3037000500, mode=FALLBACK),
    row("mul", I64_MIN, -1, mode=FALLBACK),
    row("floordiv", I64_MIN, -1, mode=FALLBACK),
    row("mod", I64_MIN, -1),
    row("floordiv", 1, 0, mode=FALLBACK),
    row("mod", 1, 0, mode=FALLBACK),
    row("power", 2, 62),
    row("power", 2, 63, mode=FALLBACK),
    row("power", 2, -1, mode=FALLBACK),
    row("power", 0, 0),
    row("power", 0, -1, mode=FALLBACK),
    row("power", -3, 39),
    row("shl", 1, 63, mode=FALLBACK),
    row("shl", -1, 63),
    row("shl", 5, 64, mode=FALLBACK),
    row("shl", 0, 100),
    row("shr", -8, 100),
    row("shr", 8, 100),
    row("shr", 5, -1, mode=FALLBACK),
    row("shl", 5, -1, mode=FALLBACK),
    row("neg", I64_MIN, mode=FALLBACK),
    row("invert", I64_MIN),
    row("truediv", 7, 2),
    row("truediv", -7, 2),
    row("truediv", 1, 0, mode=FALLBACK),
    row("truediv", 2**53 + 1, 3, mode=FALLBACK),
    row("truediv", 2**62 + 1, 2**62 - 1, mode=FALLBACK),
    row("ffloordiv", -7.5, 2.0),
    row("fmod", -7.5, 2.0),
    row("fmod", 5.0, 0.0, mode=FALLBACK),
    row("fdiv", 1.0, 0.0, mode=FALLBACK),
    row("fdiv", 1.0, -0.0, mode=FALLBACK),
    row("ffloordiv", 1.0, 0.0, mode=FALLBACK),
    row("ffloordiv", 1.0, 0.1),
    row("fmod", 1.0, 0.1),
    row("fmod", 1e20, 3.0),
    row("fmod", 5.0, math.inf),
    row("fmod", -5.0, math.inf),
    row("fmod", 0.0, -1.0),
    row("ffloordiv", 0.0, -1.0),
    row("ffloordiv", -0.5, math.inf),
    row("fmod", 5e-324, 3e-323),
    row("fmod", 1e308, 1e-308),
    row("fpow", 0.0, -1.0, mode=FALLBACK),
    row("fpow", 10.0, 400.0, mode=FALLBACK),
    row("fpow", -8.0, 0.5, mode=FALLBACK),
    row("fpow", -1e308, 1.5, mode=FALLBACK),
    row("fpow", -4.0, -0.5, mode=FALLBACK),
    row("fpow", 2.0, 0.5),
    row("fpow", -2.0, 3.0),
    row("fneg", 0.0),
    row("fmul", -0.0, 5.0),
    row("fsub", 0.0, 0.0),
    row("mixed", 3, -0.0),
    row("mixed_floordiv", 7, 2.5),
    row("mixed_floordiv", -7, 0.0, mode=FALLBACK),
    row("bools", True, False),
    row("bools", True, True),
    row("bool_neg", True),
    # -(-9223372036854775808) leaves the range before `// 2` brings it back.
    row("literal_edges", I64_MAX, mode=FALLBACK),
    row("unit_ops"),
    row("divide_by_zero_literal", 3, mode=FALLBACK),
]

# Seeded random operands: the mode follows from CPython's answer, the
# one rule the fast path keeps: it answers exactly when the result is an
# int inside the i64 range (or a float it can compute exactly), and
# falls back otherwise.
rng = seeded(27)
INTS = random_ints(rng, 40)
FLOATS = random_floats(rng, 30)


def int_mode(fn):
    def mode(a, b):
        try:
            result = fn(a, b)
        except (ZeroDivisionError, ValueError, OverflowError):
            return FALLBACK
        return FAST if fits_i64(result) else FALLBACK
    return mode


INT_OPS = {
    "add": int_mode(lambda a, b: a + b),
    "sub": int_mode(lambda a, b: a - b),
    "mul": int_mode(lambda a, b: a * b),
    "floordiv": int_mode(lambda a, b: a // b),
    "mod": int_mode(lambda a, b: a % b),
    "band": int_mode(lambda a, b: a & b),
    "bor": int_mode(lambda a, b: a | b),
    "bxor": int_mode(lambda a, b: a ^ b),
}
for name, mode in INT_OPS.items():
    for _ in range(60):
        a, b = rng.choice(INTS), rng.choice(INTS)
        ROWS.append(row(name, a, b, mode=mode(a, b)))

for _ in range(60):
    a, b = rng.choice(INTS), rng.randrange(-3, 70)
    ROWS.append(row("shl", a, b, mode=int_mode(lambda x, y: x << y)(a, b) if b < 1000 else FALLBACK))
    ROWS.append(row("shr", a, b, mode=FAST if b >= 0 else FALLBACK))
for _ in range(60):
    a, b = rng.choice(INTS + [2, 3, -2, 10]), rng.randrange(-2, 70)
    ROWS.append(row("power", a, b, mode=int_mode(lambda x, y: x ** y if y >= 0 else 0.5)(a, b)))
# Beyond 2**53 the twin's `int / int` rounds twice (hand-written rows
# above): the random operands stay where it is exact.
for _ in range(40):
    a, b = rng.choice(INTS), rng.choice(INTS)
    if exactly_float(a) and exactly_float(b):
        ROWS.append(row("truediv", a, b, mode=FAST if b != 0 else FALLBACK))
for a in INTS:
    ROWS.append(row("neg", a, mode=FAST if a != I64_MIN else FALLBACK))


def float_mode(op):
    def mode(a, b):
        try:
            result = op(a, b)
        except (ZeroDivisionError, OverflowError, ValueError):
            return FALLBACK
        return FAST
    return mode


def pow_mode(a, b):
    try:
        result = a ** b
    except (ZeroDivisionError, OverflowError):
        return FALLBACK
    return FAST if isinstance(result, float) and math.isfinite(result) else FALLBACK


FLOAT_OPS = {
    "fadd": float_mode(lambda a, b: a + b),
    "fsub": float_mode(lambda a, b: a - b),
    "fmul": float_mode(lambda a, b: a * b),
    "fdiv": float_mode(lambda a, b: a / b),
    "ffloordiv": float_mode(lambda a, b: a // b),
    "fmod": float_mode(lambda a, b: a % b),
    "fpow": pow_mode,
}
for name, mode in FLOAT_OPS.items():
    for _ in range(70):
        a, b = rng.choice(FLOATS), rng.choice(FLOATS)
        if name == "fpow":
            ROWS.append(row(name, a, b, mode=mode(a, b), ulps=1))
        else:
            ROWS.append(row(name, a, b, mode=mode(a, b)))
for _ in range(40):
    a, b = rng.choice(INTS), rng.choice(FLOATS)
    ROWS.append(row("mixed", a, b))
    ROWS.append(row("mixed_floordiv", a, b, mode=FALLBACK if a == 0 or b == 0 else FAST))
