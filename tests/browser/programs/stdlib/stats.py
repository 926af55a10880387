import math
from collections import Counter


def mean(values: list[float]) -> float:
    return sum(values) / len(values)


def stdev(values: list[float]) -> float:
    m = mean(values)
    return math.sqrt(sum((v - m) ** 2 for v in values) / len(values))


def modes(values: list[int]) -> list[tuple[int, int]]:
    return Counter(values).most_common(2)
