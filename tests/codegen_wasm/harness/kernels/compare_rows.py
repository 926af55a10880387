import math

from rowlib import (FALLBACK, FAST, I64_MAX, I64_MIN, TWIN_BOOL_EQ_INT, exactly_float, random_floats, random_ints,
                    row, seeded)

ROWS = [
    row("mixed_eq", 2**53 + 1, 2.0**53, mode=FALLBACK),
    row("mixed_eq", 2**53, 2.0**53),
    row("mixed_lt", -2**53, -2.0**53),
    row("mixed_lt", I64_MAX, 2.0**63, mode=FALLBACK),
    row("mixed_eq", 3, math.nan),
    row("mixed_lt", 3, math.inf),
    row("bool_int", True, 1, twin_fault=TWIN_BOOL_EQ_INT),
    row("bool_int", False, 2),
    row("bool_float", True, 1.5),
    row("bool_float", False, -0.0),
    row("feq", 0.0, -0.0),
    row("fne", math.nan, math.nan),
    row("feq", math.nan, math.nan),
    row("fge", math.inf, math.inf),
    row("between", 1, 2, 2),
    row("between", 3, 2, 1),
    row("between_sums", 1, 0.5, 2.0),
    row("between_sums", -1, 0.5, 2.0),
    row("between_sums", 1, 0.0, 2.0),
    row("long_chain", 1, 2, 3, 3),
    row("long_chain", 1, 1, 1, 2),
    row("truth", 0.0),
    row("truth", -0.0),
    row("truth", math.nan),
    row("truth_int", 0),
    row("truth_int", I64_MIN),
    row("steps_while", 1),
    row("steps_while", 3),
    row("steps_while", 0),
]

rng = seeded(109)
INTS = random_ints(rng, 20)
FLOATS = random_floats(rng, 20)
for name in ("lt", "le", "eq", "ne", "ge", "gt"):
    for _ in range(40):
        a = rng.choice(INTS)
        b = rng.choice(INTS + [a])
        ROWS.append(row(name, a, b))
for name in ("flt", "feq", "fne", "fge"):
    for _ in range(40):
        a = rng.choice(FLOATS)
        ROWS.append(row(name, a, rng.choice(FLOATS + [a])))
for _ in range(60):
    a = rng.choice(INTS)
    b = rng.choice(FLOATS + [float(a)])
    mode = FAST if exactly_float(a) else FALLBACK
    ROWS.append(row("mixed_eq", a, b, mode=mode))
    ROWS.append(row("mixed_lt", a, b, mode=mode))
