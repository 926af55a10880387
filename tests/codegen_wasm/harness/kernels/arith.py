# Every operator on ints, floats and bools, one small kernel each.


def add(a: int, b: int) -> int:
    return a + b


def sub(a: int, b: int) -> int:
    return a - b


def mul(a: int, b: int) -> int:
    return a * b


def floordiv(a: int, b: int) -> int:
    return a // b


def mod(a: int, b: int) -> int:
    return a % b


def power(a: int, b: int) -> int:
    return a ** b


def band(a: int, b: int) -> int:
    return a & b


def bor(a: int, b: int) -> int:
    return a | b


def bxor(a: int, b: int) -> int:
    return a ^ b


def shl(a: int, b: int) -> int:
    return a << b


def shr(a: int, b: int) -> int:
    return a >> b


def neg(a: int) -> int:
    return -a


def invert(a: int) -> int:
    return ~a


def truediv(a: int, b: int) -> float:
    return a / b


def fadd(a: float, b: float) -> float:
    return a + b


def fsub(a: float, b: float) -> float:
    return a - b


def fmul(a: float, b: float) -> float:
    return a * b


def fdiv(a: float, b: float) -> float:
    return a / b


def ffloordiv(a: float, b: float) -> float:
    return a // b


def fmod(a: float, b: float) -> float:
    return a % b


def fpow(a: float, b: float) -> float:
    return a ** b


def fneg(a: float) -> float:
    return -a


def mixed(a: int, b: float) -> float:
    return a * b + a - b


def mixed_floordiv(a: int, b: float) -> float:
    return a // b + b % a


def bools(p: bool, q: bool) -> int:
    return p + q * 2 - (p ^ q) + (p & q) + (not p)


def bool_neg(p: bool) -> int:
    return -p + ~p


def literal_edges(n: int) -> int:
    return n - 9223372036854775807 + -(-9223372036854775808) // 2


def unit_ops() -> float:
    return 1.0 // 0.1 + 1.0 % 0.1


def divide_by_zero_literal(n: int) -> float:
    return n / 0
