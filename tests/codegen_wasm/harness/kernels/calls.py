# Calls among the module's kernels (recursion included), the builtins len,
# abs, int and float, and the math functions through math.f and through a
# name imported from math; a math result CPython refuses falls back.
import math
from math import sqrt


def fact(n: int) -> int:
    if n <= 1:
        return 1
    return n * fact(n - 1)


def fib(n: int) -> int:
    if n < 2:
        return n
    return fib(n - 1) + fib(n - 2)


def gcd(a: int, b: int) -> int:
    while b != 0:
        t = a % b
        a = b
        b = t
    return a


def gcd_sum(n: int) -> int:
    s = 0
    for i in range(1, n + 1):
        s += gcd(i, n)
    return s


def collatz_len(n: int) -> int:
    steps = 0
    while n != 1:
        if n % 2 == 0:
            n = n // 2
        else:
            n = 3 * n + 1
        steps += 1
    return steps


def longest_collatz(lo: int, hi: int) -> int:
    best = 0
    for n in range(lo, hi):
        c = collatz_len(n)
        if c > best:
            best = c
    return best


def hypot(x: float, y: float) -> float:
    return math.sqrt(x * x + y * y)


def root(x: float) -> float:
    return sqrt(x)


def ln(x: float) -> float:
    return math.log(x)


def expo(x: float) -> float:
    return math.exp(x)


def arcsin(x: float) -> float:
    return math.asin(x)


def sine(x: float) -> float:
    return math.sin(x)


def power(x: float, y: float) -> float:
    return math.pow(x, y)


def angle(y: float, x: float) -> float:
    return math.atan2(y, x)


def floor_of(x: float) -> float:
    return math.floor(x)


def nested_math(x: float) -> float:
    return math.sqrt(math.sqrt(x) + math.log10(x + 1.0))


def to_int(x: float) -> int:
    return int(x)


def to_float(n: int) -> float:
    return float(n)


def absolute(n: int) -> int:
    return abs(n)


def absolute_f(x: float) -> float:
    return abs(x)


def mandelbrot(cr: float, ci: float, limit: int) -> int:
    zr = 0.0
    zi = 0.0
    for k in range(limit):
        if zr * zr + zi * zi > 4.0:
            return k
        t = zr * zr - zi * zi + cr
        zi = 2.0 * zr * zi + ci
        zr = t
    return limit


def midpoint_sine(a: float, b: float, n: int) -> float:
    h = (b - a) / n
    s = 0.0
    for i in range(n):
        s += math.sin(a + (i + 0.5) * h)
    return s * h


def shadow_param(abs: int) -> int:
    return abs + 1


# A local's type is fixed by its first value, typed without knowing locals:
# a call of `math.f` (an attribute) types it as an int, so the float stored
# there sends the function back; through a name imported from math the
# local is a float.
def shifted_root(x: float) -> float:
    y = math.sqrt(x)
    return y + 1.0


def shifted_root_imported(x: float) -> float:
    y = sqrt(x)
    return y + 1.0
