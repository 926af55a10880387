# Raises of built-in and module classes, messages, assert.


class ParseError(ValueError):
    pass


class DeepError(ParseError):
    pass


class Other(Exception):
    pass


def check(n: int) -> int:
    if n == 1:
        raise ValueError("bad value")
    if n == 2:
        raise TypeError
    if n == 3:
        raise IndexError("index")
    if n == 4:
        raise KeyError("key")
    if n == 5:
        raise ZeroDivisionError("zero")
    if n == 6:
        raise AssertionError
    if n == 7:
        raise RuntimeError("runtime")
    if n == 8:
        raise ParseError("parse")
    if n == 9:
        raise DeepError
    if n == 10:
        raise Other("other")
    return n * 10


def checked_sqrt(x: float) -> float:
    assert x >= 0.0
    r = x
    i = 0
    while i < 30:
        r = 0.5 * (r + x / r) if r != 0.0 else 0.0
        i += 1
    return r


def fail_plain(n: int) -> int:
    if n > 0:
        raise Exception("plain")
    return n


def no_result(n: int) -> None:
    if n < 0:
        raise ValueError("negative")
