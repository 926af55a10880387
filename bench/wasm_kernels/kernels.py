# The kernel shapes users write, as valid Python 3.11: the WebAssembly
# module, its JavaScript twin, CPython and a C version (kernels.c) each run
# them on the same arguments.
from typing import List


def mandelbrot(size: int, limit: int) -> int:
    inside = 0
    for y in range(size):
        ci = 2.0 * y / size - 1.0
        for x in range(size):
            cr = 2.0 * x / size - 1.5
            zr = 0.0
            zi = 0.0
            k = 0
            while k < limit and zr * zr + zi * zi <= 4.0:
                t = zr * zr - zi * zi + cr
                zi = 2.0 * zr * zi + ci
                zr = t
                k += 1
            if k == limit:
                inside += 1
    return inside


def collatz_len(n: int) -> int:
    steps = 0
    while n != 1:
        if n % 2 == 0:
            n = n // 2
        else:
            n = 3 * n + 1
        steps += 1
    return steps


def collatz_max(lo: int, hi: int) -> int:
    best = 0
    for n in range(lo, hi):
        c = collatz_len(n)
        if c > best:
            best = c
    return best


def gcd(a: int, b: int) -> int:
    while b != 0:
        t = a % b
        a = b
        b = t
    return a


def gcd_sum(n: int) -> int:
    s = 0
    for i in range(1, n + 1):
        for j in range(1, 60):
            s += gcd(i, j)
    return s


def midpoint(n: int) -> float:
    h = 1.0 / n
    s = 0.0
    for i in range(n):
        x = (i + 0.5) * h
        s += 4.0 / (1.0 + x * x)
    return s * h


def spectral_a(i: int, j: int) -> float:
    return 1.0 / ((i + j) * (i + j + 1) // 2 + i + 1)


def mul_av(v: List[float], out: List[float]) -> None:
    n = len(v)
    for i in range(n):
        s = 0.0
        for j in range(n):
            s += spectral_a(i, j) * v[j]
        out[i] = s


def mul_atv(v: List[float], out: List[float]) -> None:
    n = len(v)
    for i in range(n):
        s = 0.0
        for j in range(n):
            s += spectral_a(j, i) * v[j]
        out[i] = s


def spectral_norm(n: int) -> float:
    u = [1.0] * n
    v = [0.0] * n
    t = [0.0] * n
    for k in range(10):
        mul_av(u, t)
        mul_atv(t, v)
        mul_av(v, t)
        mul_atv(t, u)
    vbv = 0.0
    vv = 0.0
    for i in range(n):
        vbv += u[i] * v[i]
        vv += v[i] * v[i]
    return vbv / vv


def nbody(n: int, steps: int) -> float:
    pos = [0.0] * n
    vel = [0.0] * n
    mass = [0.0] * n
    for i in range(n):
        pos[i] = i * 1.5
        vel[i] = 0.0
        mass[i] = 1.0 + i % 3
    dt = 0.001
    for s in range(steps):
        for i in range(n):
            f = 0.0
            for j in range(n):
                if i != j:
                    d = pos[j] - pos[i]
                    f += mass[j] * d / (abs(d) * d * d + 0.01)
            vel[i] += f * dt
        for i in range(n):
            pos[i] += vel[i] * dt
    e = 0.0
    for i in range(n):
        e += 0.5 * mass[i] * vel[i] * vel[i]
    return e
