# Counted loops over range(...) with literal, negated and variable steps,
# break, continue and else, nested loops reusing a name, loops near the
# ends of the i64 range, and the loop variable after the loop.


def range_sum(n: int) -> int:
    s = 0
    for i in range(n):
        s += i
    return s


def range_last(n: int) -> int:
    i = -1
    for i in range(n):
        pass
    return i


def range_count(start: int, stop: int, step: int) -> int:
    count = 0
    last = 0
    for i in range(start, stop, step):
        count += 1
        last = i
    return count * 1000 + last % 1000


def countdown_digits(n: int) -> int:
    s = 0
    for i in range(n, 0, -1):
        s = s * 10 + i % 10
    return s


def down_by_two(n: int) -> int:
    s = 0
    for i in range(n, -1, -2):
        s += i
    return s


def reassigned_variable(n: int) -> int:
    c = 0
    for i in range(n):
        i = i + 100
        c += 1
    return c * 1000 + i


def nested_same_name(n: int) -> int:
    total = 0
    for i in range(n):
        for i in range(3):
            total += 1
    return total * 100 + i


def first_hit(n: int, stop_at: int) -> int:
    for i in range(n):
        if i == stop_at:
            break
    else:
        return -1
    return i


def even_sum(n: int) -> int:
    s = 0
    for i in range(n):
        if i % 2 == 1:
            continue
        s += i
    return s


def count_to_top(start: int) -> int:
    c = 0
    for i in range(start, 9223372036854775807, 4):
        c += 1
    return c


def count_to_bottom(start: int) -> int:
    c = 0
    for i in range(start, -9223372036854775808, -3):
        c += 1
    return c


def bool_bounds(flag: bool) -> int:
    s = 0
    for i in range(flag, 5):
        s += i
    return s


def triangle(n: int) -> int:
    s = 0
    for i in range(n):
        for j in range(i):
            s += j
    return s
