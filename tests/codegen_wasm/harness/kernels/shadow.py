# A module-level function named like a builtin takes its place in calls,
# and a parameter named like one keeps its function on JavaScript.


def len(n: int) -> int:
    return n + 1


def use_len(n: int) -> int:
    return len(n) * 2


def abs_param(abs: int) -> int:
    return abs(abs)


def report(n: int) -> None:
    if n < 0:
        raise ValueError("negative")


def statement_call(n: int) -> int:
    report(n)
    use_len(n)
    return n
