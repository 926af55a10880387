# try/except: handlers chosen by class (a module class derived from a
# built-in one included), tuple and bare handlers, nested tries, break out
# of a try inside a loop, and errors pending from a call, a subscript or a
# store anywhere in the try body. This module raises, so an index out of
# range raises IndexError itself instead of trapping.
import math
from typing import List


class AppError(ValueError):
    pass


class DeepError(AppError):
    pass


def check(n: int) -> int:
    if n < 0:
        raise ValueError("negative")
    if n > 100:
        raise AppError("too big")
    return n * 2


def two_handlers(n: int) -> int:
    try:
        if n == 1:
            raise KeyError("k")
        if n == 2:
            raise ValueError("v")
        r = 0
    except KeyError:
        r = 1
    except ValueError:
        r = 2
    return r + 10


def tuple_handler(n: int) -> int:
    try:
        if n > 0:
            raise IndexError("i")
        if n < 0:
            raise KeyError("k")
        return 0
    except (KeyError, IndexError):
        return 5


def bare_handler(n: int) -> int:
    try:
        if n > 0:
            raise DeepError("d")
        return 0
    except:
        return 9


def exception_as_runtime(n: int) -> int:
    try:
        if n > 0:
            raise Exception("e")
        return 0
    except RuntimeError:
        return 1


def nested(n: int) -> int:
    try:
        try:
            if n > 0:
                raise ValueError("v")
        except KeyError:
            return 1
        return 3
    except ValueError:
        return 2


def unhandled(n: int) -> int:
    try:
        if n > 0:
            raise ValueError("v")
        return 0
    except KeyError:
        return 1


def break_in_try(n: int) -> int:
    i = 0
    while True:
        try:
            if i == n:
                break
            i += 1
        except ValueError:
            return -1
    return i


def derived_caught(n: int) -> int:
    try:
        if n > 0:
            raise DeepError("d")
        return 0
    except ValueError:
        return 1


def through_call(n: int) -> int:
    try:
        v = check(n)
    except AppError:
        return -2
    except ValueError:
        return -1
    return v


def call_propagates(n: int) -> int:
    v = check(n)
    return v + 1


def loop_ends_by_raise(n: int) -> int:
    i = 0
    try:
        while True:
            i += 1
            if i > n:
                raise ValueError("done")
    except ValueError:
        return i


def in_expression(n: int) -> int:
    try:
        return 1 + check(n)
    except ValueError:
        return -1


def at(xs: List[int], i: int) -> int:
    return xs[i]


def read_guarded(xs: List[int], i: int) -> int:
    try:
        v = xs[i]
    except IndexError:
        v = -1
    return v


def store_guarded(xs: List[int], i: int, k: int) -> int:
    try:
        xs[i] = check(k)
    except IndexError:
        return -1
    return 0


def loop_stores(xs: List[int], n: int) -> int:
    try:
        for i in range(n):
            xs[i] = i * 10
    except IndexError:
        return -1
    return 0


def handler_raises(n: int) -> int:
    try:
        raise KeyError("k")
    except KeyError:
        if n > 0:
            raise ValueError("from handler")
    return 0


def assert_caught(n: int) -> int:
    try:
        assert n > 0
    except AssertionError:
        return -1
    return n


# A math domain error traps in the module (the twin raises it as CPython
# does), also where a handler for it stands around the call.
def guarded_root(x: float) -> float:
    try:
        return math.sqrt(x)
    except ValueError:
        return -1.0


def root_or_raise(x: float) -> float:
    if x > 100.0:
        raise ValueError("too big")
    return math.sqrt(x) + math.log(x)
