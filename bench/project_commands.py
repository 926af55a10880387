#!/usr/bin/env python3
"""Speed of the project commands `norva lint` and `norva test`.

lint: a generated tree of small modules (1,000 files by default), each
with a few findings, linted in one run; prints files/s and MB/s (best of
--runs).

test: 50 small passing test modules run by `norva test`, against starting
bare `node` on an empty module as many times; prints the per-file cost of
each and the overhead per file (lowering, run-time package, node start
beyond the bare start).

    python3 bench/project_commands.py [path/to/norva] [--files 1000] [--tests 50] [--runs 3]
"""

import argparse
import os
import shutil
import subprocess
import sys
import tempfile
import time

MODULE = """\
import os
from math import sqrt


def area{i}(w, h, cache=[]):
    unused = w * 2
    if w > h:
        return w * h
        print("never")
    for k in range(h):
        if k == 3:
            pass
            continue
    return sqrt(w * h)


class Shape{i}:
    sides = 4

    def __init__(self, w, h):
        self.w = w
        self.h = h

    def perimeter(self):
        return 2 * (self.w + self.h)


print(area{i}(3, 4), Shape{i}(1, 2).perimeter())
"""

TEST = """\
def add(a, b):
    return a + b


values = [add(i, i) for i in range(20)]
assert sum(values) == 380, "sum is " + str(sum(values))
"""


def best_of(runs, argv, cwd, ok_codes=(0,)):
    best = None
    for _ in range(runs):
        start = time.perf_counter()
        done = subprocess.run(argv, cwd=cwd, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        elapsed = time.perf_counter() - start
        if done.returncode not in ok_codes:
            sys.exit(f"{argv} exited with {done.returncode}")
        best = elapsed if best is None else min(best, elapsed)
    return best


def bench_lint(norva, root, files, runs):
    tree = os.path.join(root, "lint")
    size = 0
    for i in range(files):
        folder = os.path.join(tree, f"pkg{i // 50}")
        os.makedirs(folder, exist_ok=True)
        text = MODULE.format(i=i)
        size += len(text.encode())
        with open(os.path.join(folder, f"mod{i}.nv"), "w") as out:
            out.write(text)
    # Findings make the command fail with 1 by design.
    t = best_of(runs, [norva, "lint"], tree, ok_codes=(1,))
    print(f"lint: {files} files, {size / 1e6:.2f} MB in {t * 1000:.0f} ms: "
          f"{files / t:.0f} files/s, {size / 1e6 / t:.2f} MB/s")


def bench_test(norva, root, tests, runs):
    tree = os.path.join(root, "tests")
    os.makedirs(tree)
    for i in range(tests):
        with open(os.path.join(tree, f"test_{i}.nv"), "w") as out:
            out.write(TEST)
    node = os.environ.get("NORVA_NODE") or shutil.which("node")
    empty = os.path.join(root, "empty.mjs")
    open(empty, "w").close()
    t_test = best_of(runs, [norva, "test"], tree)
    t_node = None
    for _ in range(runs):
        start = time.perf_counter()
        for _ in range(tests):
            subprocess.run([node, empty], check=True)
        elapsed = time.perf_counter() - start
        t_node = elapsed if t_node is None else min(t_node, elapsed)
    per_test = t_test / tests * 1000
    per_node = t_node / tests * 1000
    print(f"test: {tests} files in {t_test * 1000:.0f} ms: {per_test:.1f} ms per file; "
          f"bare node on an empty module {per_node:.1f} ms; overhead {per_test - per_node:.1f} ms per file")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("norva", nargs="?", default=os.path.join(os.path.dirname(__file__), "..", "build", "norva"))
    parser.add_argument("--files", type=int, default=1000)
    parser.add_argument("--tests", type=int, default=50)
    parser.add_argument("--runs", type=int, default=3)
    args = parser.parse_args()
    norva = os.path.abspath(args.norva)
    with tempfile.TemporaryDirectory(prefix="norva-bench-") as root:
        bench_lint(norva, root, args.files, args.runs)
        bench_test(norva, root, args.tests, args.runs)


if __name__ == "__main__":
    main()
