# List parameters read and written in place, negative indexes, indexes
# beyond either end (the module has no error globals: it traps), two-level
# indexes, repetition, loops over lists, and the kernel shapes written over
# lists of floats.
from typing import List


def total(xs: List[int]) -> int:
    s = 0
    for x in xs:
        s += x
    return s


def ftotal(xs: List[float]) -> float:
    s = 0.0
    for x in xs:
        s += x
    return s


def count_true(bs: List[bool]) -> int:
    c = 0
    for b in bs:
        if b:
            c += 1
    return c


def at(xs: List[int], i: int) -> int:
    return xs[i]


def fat(xs: List[float], i: int) -> float:
    return xs[i]


def put(xs: List[int], i: int, v: int) -> None:
    xs[i] = v


def put_float(xs: List[float], i: int, v: int) -> None:
    xs[i] = v


def put_product(xs: List[int], a: int, b: int) -> None:
    xs[0] = a * b


def flip(bs: List[bool]) -> None:
    for i in range(len(bs)):
        bs[i] = not bs[i]


def scale(xs: List[float], k: float) -> None:
    for i in range(len(xs)):
        xs[i] *= k


def indirect(xs: List[int], ys: List[int], i: int) -> int:
    return xs[ys[i]]


def zeros(n: int) -> int:
    z = [0] * n
    return len(z)


def repeated_sum(n: int) -> int:
    z = [1, 2] * n
    s = 0
    for x in z:
        s += x
    return s


def shorter_first() -> bool:
    return [1, 2] < [1, 2, 3]


def last_seen(xs: List[int]) -> int:
    x = -7
    for x in xs:
        pass
    return x


def pairs(xs: List[int], ys: List[int]) -> int:
    s = 0
    for x in xs:
        for y in ys:
            s += x * y
    return s


def first_negative(xs: List[int]) -> int:
    for x in xs:
        if x < 0:
            break
    else:
        return 0
    return x


def prefix_sums(xs: List[int]) -> None:
    for i in range(1, len(xs)):
        xs[i] += xs[i - 1]


def bump(counter: List[int], v: int) -> int:
    counter[0] += 1
    return v


def chain_once(counter: List[int], v: int) -> bool:
    return 0 < bump(counter, v) < 10


def advance(pos: List[float], vel: List[float], acc: List[float], dt: float) -> None:
    for i in range(len(pos)):
        vel[i] += acc[i] * dt
        pos[i] += vel[i] * dt


def energy(pos: List[float], vel: List[float], mass: List[float]) -> float:
    e = 0.0
    n = len(pos)
    for i in range(n):
        e += 0.5 * mass[i] * vel[i] * vel[i]
        for j in range(i + 1, n):
            d = pos[i] - pos[j]
            e -= mass[i] * mass[j] / abs(d)
    return e


def spectral_a(i: int, j: int) -> float:
    return 1.0 / ((i + j) * (i + j + 1) // 2 + i + 1)


def mul_av(v: List[float], out: List[float]) -> None:
    n = len(v)
    for i in range(n):
        s = 0.0
        for j in range(n):
            s += spectral_a(i, j) * v[j]
        out[i] = s
