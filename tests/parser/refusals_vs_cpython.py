#!/usr/bin/env python3
"""Differential test: programs CPython refuses are refused by our parser with
CPython's message, at CPython's line and column.

Each case is a program CPython's `compile` rejects with a SyntaxError; `nvdump
ast` must fail on it with the same message, starting at the same place. A
program accepted here but refused by CPython used to become JavaScript that
the host rejects (or that means something else).

usage: refusals_vs_cpython.py NVDUMP
"""

import os
import re
import subprocess
import sys
import tempfile

CASES = [
    # assignment targets
    "f() = 1",
    "None = 1",
    "True = 1",
    "1 = x",
    "a + b = 1",
    "-a = 1",
    "a.b() = 1",
    "'s' = 1",
    "(a, f()) = 1",
    "[a, 1] = x",
    "a, b + 1 = x",
    "x = f() = 1",
    "f() = x = 1",
    "a, (b, f()) = 1",
    "lambda: 1 = 1",
    "a if b else c = 1",
    "a < b = 1",
    "{a} = 1",
    "{a: b} = 1",
    "[x for x in y] = 1",
    "... = 1",
    "a and b = 1",
    "__debug__ = 1",
    "*a = x",
    "*a, *b = x",
    "a, *b, *c = 1",
    # augmented and annotated targets
    "f() += 1",
    "None += 1",
    "(a, b) += 1",
    "[a] += 1",
    "1 += 1",
    "a + b += 1",
    "f(): int = 1",
    "(a, b): int = 1",
    "[a]: int",
    "1: int",
    "None: int = 1",
    # loop, with and del targets
    "for f() in x: pass",
    "for 1 in x: pass",
    "for None in x: pass",
    "for a, f() in x: pass",
    "[x for f() in y]",
    "[x for 1 in y]",
    "def g():\n    for f() in x: pass",
    "with a as f(): pass",
    "with a as 1: pass",
    "with a as None: pass",
    "with a as (b, f()): pass",
    "del f()",
    "del 1",
    "del None",
    "del (a, f())",
    "del [a, 1]",
    "del a, f()",
    # where `yield` and `await` may stand
    "yield",
    "yield x",
    "x = yield",
    "(yield)",
    "class C:\n    yield 1",
    "def f():\n    class C:\n        yield 1",
    "def f():\n    [(yield) for x in y]",
    "def f():\n    {(yield): 1 for x in y}",
    "def f():\n    ((yield) for x in y)",
    "def f():\n    [x for x in y if (yield)]",
    "async def f():\n    yield from x",
    "lambda: await x",
    "async def f():\n    x = lambda: await y",
    "def f():\n    await x",
]

# Programs CPython accepts that have no compiled form here: refused with a
# message of our own, at the part that has none.
OURS_ONLY = [
    ("lambda: (yield)", "a lambda cannot contain 'yield': it would be a generator, which a compiled lambda "
     "cannot be \u2014 use a def", 1, 10),
    ("def f():\n    g = lambda: (yield 1)\n    return g", "a lambda cannot contain 'yield': it would be a "
     "generator, which a compiled lambda cannot be \u2014 use a def", 2, 18),
]

# Programs that must still be accepted (the refusals above are not broader
# than CPython's).
ACCEPTED = [
    "def f():\n    x = yield\n    y = [v for v in (yield)]\n    yield from y",
    "async def f():\n    await x\n    return [await v for v in y]",
    "a, *b = c\n[d, (e, f)] = g\nh.i, j[0] = k\nfor l, *m in n: pass\nwith o as (p, q): pass\ndel r, s.t, u[0]",
    "x: int = 1\ny.z: int\nw[0] += 1\n(v) = 2",
]

REPORT = re.compile(r'message: "((?:[^"\\]|\\.)*)", span: Span \{ start: (\d+), end: (\d+) \}')


def cpython(source):
    try:
        compile(source + "\n", "case.py", "exec")
    except SyntaxError as e:
        return e.msg, e.lineno, e.offset
    return None


def ours(nvdump, path, source):
    with open(path, "w", encoding="utf-8") as f:
        f.write(source + "\n")
    run = subprocess.run([nvdump, "ast", path], capture_output=True, text=True)
    if run.returncode == 0:
        return None
    # Every error reported, as (message, line, column); the parser may add
    # follow-on errors of its recovery.
    reports = []
    for found in REPORT.finditer(run.stdout + run.stderr):
        message = found.group(1).replace('\\"', '"').replace("\\\\", "\\")
        start = int(found.group(2))
        line = source.count("\n", 0, start) + 1
        column = start - (source.rfind("\n", 0, start) + 1) + 1
        reports.append((message, line, column))
    return reports


def main():
    nvdump = sys.argv[1]
    failures = 0
    with tempfile.TemporaryDirectory() as tmp:
        path = os.path.join(tmp, "case.nv")
        for source in CASES:
            theirs = cpython(source)
            if theirs is None:
                print(f"FAIL: {source!r}: CPython accepts it (the table is wrong)")
                failures += 1
                continue
            got = ours(nvdump, path, source)
            if got is None or theirs not in got:
                print(f"FAIL: {source!r}\n  ours:    {got}\n  CPython: {theirs}")
                failures += 1
        for source, message, line, column in OURS_ONLY:
            got = ours(nvdump, path, source)
            if cpython(source) is not None or got is None or (message, line, column) not in got:
                print(f"FAIL: {source!r}\n  ours:     {got}\n  expected: {(message, line, column)}")
                failures += 1
        for source in ACCEPTED:
            got = ours(nvdump, path, source)
            if cpython(source) is not None or got is not None:
                print(f"FAIL: {source!r} must be accepted\n  ours:    {got}\n  CPython: {cpython(source)}")
                failures += 1
    total = len(CASES) + len(OURS_ONLY) + len(ACCEPTED)
    print(f"{total - failures} of {total} cases agree with CPython")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
