# Kernels over NumPy-style arrays: 1-D and 2-D, read and written in place,
# of every dtype the fast path takes.
import math


def grid_total(m: Array[float64, 2]) -> float:
    s = 0.0
    for i in range(m.shape[0]):
        for j in range(m.shape[1]):
            s += m[i, j]
    return s


def both_forms(m: Array[int64, 2]) -> int:
    n = 0
    for i in range(m.shape[0]):
        for j in range(m.shape[1]):
            if m[i, j] == m[i][j]:
                n += 1
    return n


def root_sum(m: Array[float64, 2]) -> float:
    s = 0.0
    for i in range(m.shape[0]):
        for j in range(m.shape[1]):
            s += math.sqrt(m[i, j])
    return s


def cell(m: Array[int32, 2], i: int, j: int) -> int:
    return m[i, j]


def cell_of_row(m: Array[float32, 2], i: int, j: int) -> float:
    return m[i][j]


def dims(m: Array[uint8, 2]) -> int:
    return m.shape[0] * 10 + m.shape[1]


def scale_grid(m: Array[float64, 2], k: float) -> None:
    for i in range(m.shape[0]):
        for j in range(m.shape[1]):
            m[i, j] = m[i, j] * k


def halve_roots(m: Array[float64, 2]) -> None:
    for i in range(m.shape[0]):
        for j in range(m.shape[1]):
            m[i][j] = math.sqrt(m[i][j]) / 2.0


def total(v: Array[int32, 1]) -> int:
    s = 0
    for i in range(len(v)):
        s += v[i]
    return s


def ftotal(v: Array[float64, 1]) -> float:
    s = 0.0
    for i in range(len(v)):
        s += v[i]
    return s


def at(v: Array[int64, 1], i: int) -> int:
    return v[i]


def times(v: Array[int64, 1], k: int) -> None:
    for i in range(len(v)):
        v[i] = v[i] * k


def put_byte(v: Array[uint8, 1], i: int, x: int) -> None:
    v[i] = x


def roots(v: Array[float32, 1]) -> None:
    for i in range(len(v)):
        v[i] = math.sqrt(v[i])


def first_after(v: Array[float64, 1], k: int) -> float:
    big = k * k
    return v[0]
