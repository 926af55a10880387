# Comparisons of every kind, chains, and truth tests.


def lt(a: int, b: int) -> bool:
    return a < b


def le(a: int, b: int) -> bool:
    return a <= b


def eq(a: int, b: int) -> bool:
    return a == b


def ne(a: int, b: int) -> bool:
    return a != b


def ge(a: int, b: int) -> bool:
    return a >= b


def gt(a: int, b: int) -> bool:
    return a > b


def flt(a: float, b: float) -> bool:
    return a < b


def feq(a: float, b: float) -> bool:
    return a == b


def fne(a: float, b: float) -> bool:
    return a != b


def fge(a: float, b: float) -> bool:
    return a >= b


def mixed_eq(a: int, b: float) -> bool:
    return a == b


def mixed_lt(a: int, b: float) -> bool:
    return a < b


def bool_int(p: bool, n: int) -> bool:
    return p == n


def bool_float(p: bool, x: float) -> bool:
    return p < x


def between(a: int, b: int, c: int) -> bool:
    return a < b <= c


def between_sums(a: int, b: float, c: float) -> bool:
    return 0 < a + b < c != a


def long_chain(a: int, b: int, c: int, d: int) -> bool:
    return a <= b < c <= d


def truth(x: float) -> bool:
    return not x


def truth_int(n: int) -> bool:
    if n:
        return True
    return False


def steps_while(n: int) -> int:
    count = 0
    while 0 < n < 100:
        n = n * 2 + 1
        count += 1
    return count
