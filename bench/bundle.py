#!/usr/bin/env python3
"""Speed, peak memory and output size of `norva bundle`.

Generates projects of N modules (10, 100 and 500 by default): the entry
imports every module, and each module imports the one before it and uses
a few run-time helpers, so discovery, ordering and rewriting all see a
real graph. Prints per module count the best wall time, the time per
module, the peak resident memory of the bundler and the bundle's size
(also per module: every wrapper carries its own copy of the run-time
helpers its module uses). The time per module should stay flat as the
count grows. Then, for the largest project, the same bundle with
--minify (size after, and the minifier's speed over the unminified
size, from the difference in time) and with --sourcemap (the map's size
and the extra time, which includes recording the mappings).

    python3 bench/bundle.py [path/to/norva] [--modules 10,100,500] [--runs 3]
"""

import argparse
import os
import subprocess
import sys
import tempfile
import time

MODULE = """\
from m{prev} import total as previous


class Item{i}:
    def __init__(self, name: str, n: int) -> None:
        self.name = name
        self.n = n


def total(xs: list[int]) -> int:
    s = previous(xs)
    for x in xs:
        if x % 2 == 0:
            s += x * {i}
    return s


LABEL = f"module {{len('m{i}')}}"
"""

FIRST = """\
def total(xs: list[int]) -> int:
    return sum(xs)
"""


def write_project(root, count):
    with open(os.path.join(root, "m0.nv"), "w") as f:
        f.write(FIRST)
    for i in range(1, count):
        with open(os.path.join(root, f"m{i}.nv"), "w") as f:
            f.write(MODULE.format(i=i, prev=i - 1))
    with open(os.path.join(root, "app.nv"), "w") as f:
        for i in range(count):
            f.write(f"import m{i}\n")
        f.write(f"print(m{count - 1}.total([1, 2, 3, 4]))\n")


def run_once(norva, root, flags=()):
    with tempfile.TemporaryFile() as err:
        start = time.perf_counter()
        child = subprocess.Popen([norva, "--quiet", "bundle", "app.nv", "-o", "out.js", *flags], cwd=root,
                                 stdout=subprocess.DEVNULL, stderr=err)
        # wait4 gives this child's own peak resident memory.
        _, status, usage = os.wait4(child.pid, 0)
        elapsed = time.perf_counter() - start
        child.returncode = os.waitstatus_to_exitcode(status)
        if child.returncode != 0:
            err.seek(0)
            sys.exit(f"norva bundle failed:\n{err.read().decode()}")
    return elapsed, usage.ru_maxrss


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    p = argparse.ArgumentParser()
    p.add_argument("norva", nargs="?", default=os.path.join(here, "..", "build", "norva"))
    p.add_argument("--modules", default="10,100,500")
    p.add_argument("--runs", type=int, default=3)
    a = p.parse_args()
    a.norva = os.path.abspath(a.norva)
    print(f"{'modules':>8} {'best s':>8} {'ms/module':>10} {'peak MB':>8} {'bundle MB':>10} {'KB/module':>10}")
    for count in (int(n) for n in a.modules.split(",")):
        with tempfile.TemporaryDirectory(prefix="norva-bench-bundle-") as root:
            write_project(root, count)
            best, peak = None, 0
            for _ in range(a.runs):
                t, m = run_once(a.norva, root)
                best = t if best is None else min(best, t)
                peak = max(peak, m)
            size = os.path.getsize(os.path.join(root, "out.js"))
            print(f"{count:>8} {best:>8.3f} {best / count * 1000:>10.2f} {peak / 1024:>8.1f} "
                  f"{size / 1e6:>10.2f} {size / count / 1024:>10.1f}")
            if count == max(int(n) for n in a.modules.split(",")):
                minify = min(run_once(a.norva, root, ["--minify"])[0] for _ in range(a.runs))
                small = os.path.getsize(os.path.join(root, "out.js"))
                mapped = min(run_once(a.norva, root, ["--sourcemap"])[0] for _ in range(a.runs))
                map_size = os.path.getsize(os.path.join(root, "out.js.map"))
                extra = max(minify - best, 1e-9)
                print(f"--minify, {count} modules: {minify:.3f} s, {size / 1e6:.2f} MB -> {small / 1e6:.2f} MB "
                      f"({small / size:.0%}); minifier about {size / 1e6 / extra:.0f} MB/s "
                      f"({extra * 1000:.0f} ms over the plain bundle)")
                print(f"--sourcemap, {count} modules: {mapped:.3f} s ({(mapped - best) * 1000:+.0f} ms), "
                      f"map {map_size / 1e6:.2f} MB")


if __name__ == "__main__":
    main()
