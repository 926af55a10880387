# The kernel shapes of loops and branches: while loops, if/elif/else chains,
# early returns, break, continue and while/else.


def gcd(a: int, b: int) -> int:
    while b:
        a, b = b, a % b
    return abs(a)


def gcd_steps(a: int, b: int) -> int:
    while b != 0:
        t = a % b
        a = b
        b = t
    return a


def collatz_steps(n: int) -> int:
    steps = 0
    while n != 1:
        if n % 2 == 0:
            n = n // 2
        else:
            n = 3 * n + 1
        steps += 1
    return steps


def isqrt_newton(n: int) -> int:
    if n < 2:
        return n
    x = n
    y = (x + 1) // 2
    while y < x:
        x = y
        y = (x + n // x) // 2
    return x


def classify(x: float) -> int:
    if x < 0.0:
        return -1
    elif x == 0.0:
        return 0
    elif x < 1.0:
        return 1
    else:
        return 2


def first_multiple(n: int, k: int) -> int:
    i = 1
    while i <= n:
        if i % k == 0:
            break
        i += 1
    else:
        return -1
    return i


def odd_sum(n: int) -> int:
    total = 0
    i = 0
    while i < n:
        i += 1
        if i % 2 == 0:
            continue
        total += i
    return total


def harmonic(n: int) -> float:
    s = 0.0
    k = 1
    while k <= n:
        s += 1.0 / k
        k += 1
    return s


def midpoint(a: float, b: float, n: int) -> float:
    h = (b - a) / n
    total = 0.0
    i = 0
    while i < n:
        x = a + (i + 0.5) * h
        total += x * x
        i += 1
    return total * h


def maybe_bound(n: int) -> int:
    if n > 0:
        y = n * 2
    return y


def running_max(n: int, step: int) -> int:
    best = -1
    i = 0
    while True:
        v = (i * step) % 17
        if v > best:
            best = v
        i += 1
        if i >= n:
            break
    return best


def pick(c: bool, a: int, b: float) -> float:
    return a if c else b


def either(a: int, b: float) -> float:
    return a or b


def both(a: int, b: float) -> float:
    return a and b


def bool_join(c: bool, p: bool, q: bool) -> int:
    return p if c else q


def int_as_float(n: int) -> float:
    return n


def aug_unbound(n: int) -> int:
    total += n
    return n
