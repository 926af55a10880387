#!/usr/bin/env python3
"""CPU time of `norva run` against CPython on the programs under
bench/programs/ (each valid Python and Norvaforge, CPython the oracle of
its output).

Two figures per program, each python3 time divided by the norva time
(above 1: norva is faster):

- whole: the whole process, start-up included (`python3 prog.nv` against
  `norva run prog.nv`: compile, package write, Node start, run);
- in-process: loading and running the module alone, timed inside the
  process (CPython: compile + exec of the file; Node: the dynamic import of
  the module `norva run` wrote, run through a stand-in for `node` given to
  norva in NORVA_NODE).

Each figure is the best of REPEAT runs, python and norva interleaved so
that a change in the machine's load hits both. CPU time is user + system
and counts Node's helper threads (background compilation, parallel GC),
so it overstates what a user waits for, but load on a shared machine
distorts it less than wall time. The outputs must equal CPython's, so a
fast wrong answer is reported, not timed. The last line is the geometric
mean of each column.

usage: bench/run_vs_python.py --norva build/norva [--repeat 5] [--whole-only] [names...]
"""

import argparse
import json
import math
import os
import resource
import shutil
import subprocess
import sys
import tempfile
import time

from inprocess import HARNESS

HERE = os.path.dirname(os.path.abspath(__file__))

PY_HARNESS = r"""
import json, os, sys, time
path = sys.argv[1]
sys.argv = sys.argv[1:]
c0 = time.process_time()
w0 = time.perf_counter()
with open(path, encoding="utf-8") as f:
    code = compile(f.read(), path, "exec")
exec(code, {"__name__": "__main__", "__file__": path, "__builtins__": __builtins__})
sys.stdout.flush()
c1 = time.process_time()
w1 = time.perf_counter()
with open(os.environ["NORVA_BENCH_TIMES"], "w") as f:
    json.dump({"cpu": c1 - c0, "wall": w1 - w0}, f)
"""


def real_python(python):
    """The interpreter itself, not a version manager's shim in front of it."""
    done = subprocess.run([python, "-c", "import sys; print(sys.executable)"], capture_output=True, text=True)
    exe = done.stdout.strip()
    return exe if done.returncode == 0 and exe else python


def cpu_run(cmd, env=None):
    before = resource.getrusage(resource.RUSAGE_CHILDREN)
    done = subprocess.run(cmd, capture_output=True, stdin=subprocess.DEVNULL, env=env)
    after = resource.getrusage(resource.RUSAGE_CHILDREN)
    cpu = (after.ru_utime - before.ru_utime) + (after.ru_stime - before.ru_stime)
    return done, cpu


class Side:
    """One interpreter's best times on one program."""

    def __init__(self, label):
        self.label = label
        self.whole = math.inf
        self.inner = math.inf
        self.out = None
        self.failed = None

    def record(self, done, cpu, inner=None):
        if done.returncode != 0:
            self.failed = done.stderr.decode(errors="replace")[-2000:]
            return
        if self.out is not None and self.out != done.stdout:
            self.failed = "output changed between runs"
        self.out = done.stdout
        if inner is None:
            self.whole = min(self.whole, cpu)
        else:
            self.inner = min(self.inner, inner)


def ratio(a, b):
    return a / b if b > 0 and math.isfinite(a) and math.isfinite(b) else math.nan


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--norva", required=True)
    parser.add_argument("--python", default="python3")
    parser.add_argument("--node", default=shutil.which("node") or "node")
    parser.add_argument("--repeat", type=int, default=5)
    parser.add_argument("--whole-only", action="store_true", help="skip the in-process runs")
    parser.add_argument("names", nargs="*")
    args = parser.parse_args()
    folder = os.path.join(HERE, "programs")
    names = args.names or sorted(n[:-3] for n in os.listdir(folder) if n.endswith(".nv"))
    norva = os.path.abspath(args.norva)
    python = real_python(args.python)

    scratch = tempfile.mkdtemp(prefix="norva-bench-")
    try:
        node_harness = os.path.join(scratch, "harness.mjs")
        py_harness = os.path.join(scratch, "harness.py")
        node_wrapper = os.path.join(scratch, "node")
        times_file = os.path.join(scratch, "times.json")
        with open(node_harness, "w") as f:
            f.write(HARNESS)  # the shared in-process harness (bench/inprocess.py)
        with open(py_harness, "w") as f:
            f.write(PY_HARNESS)
        with open(node_wrapper, "w") as f:
            f.write(f'#!/bin/sh\nexec "{args.node}" "{node_harness}" "$@"\n')
        os.chmod(node_wrapper, 0o755)
        inner_env = dict(os.environ, NORVA_NODE=node_wrapper, NORVA_BENCH_TIMES=times_file)

        def inner_run(side, cmd):
            if os.path.exists(times_file):
                os.remove(times_file)
            done, cpu = cpu_run(cmd, inner_env)
            if done.returncode == 0:
                with open(times_file) as f:
                    side.record(done, cpu, json.load(f)["cpu"])
            else:
                side.record(done, cpu)

        def measure(path):
            py, nv = Side("python3"), Side("norva")
            for _ in range(args.repeat):
                py.record(*cpu_run([python, path]))
                nv.record(*cpu_run([norva, "run", path]))
                if not args.whole_only:
                    inner_run(py, [python, py_harness, path])
                    inner_run(nv, [norva, "run", path])
                if py.failed or nv.failed:
                    break
            return py, nv

        py0, nv0 = measure(os.path.join(HERE, "startup.nv"))
        print(f"python: {python}")
        print(f"{'program':<24}{'python3 s':>10}{'norva s':>9}{'whole':>8}"
              f"{'py in s':>9}{'nv in s':>9}{'in-proc':>9}")
        print(f"{'(start-up: print(1))':<24}{py0.whole:>10.3f}{nv0.whole:>9.3f}{'':>8}"
              f"{py0.inner:>9.3f}{nv0.inner:>9.3f}")
        status = 0
        whole_ratios = []
        inner_ratios = []
        for name in names:
            py, nv = measure(os.path.join(folder, name + ".nv"))
            for side in (py, nv):
                if side.failed:
                    print(f"{name}: {side.label} failed:\n{side.failed}")
            if py.failed or nv.failed:
                status = 1
                continue
            if py.out != nv.out:
                print(f"{name}: outputs differ (python3 {py.out[-300:]!r} vs norva {nv.out[-300:]!r})")
                status = 1
                continue
            whole = ratio(py.whole, nv.whole)
            inner = ratio(py.inner, nv.inner)
            whole_ratios.append(whole)
            inner_text = f"{inner:>8.2f}x" if not math.isnan(inner) else f"{'-':>9}"
            if not math.isnan(inner):
                inner_ratios.append(inner)
            py_in = f"{py.inner:>9.3f}" if math.isfinite(py.inner) else f"{'-':>9}"
            nv_in = f"{nv.inner:>9.3f}" if math.isfinite(nv.inner) else f"{'-':>9}"
            print(f"{name:<24}{py.whole:>10.3f}{nv.whole:>9.3f}{whole:>7.2f}x{py_in}{nv_in}{inner_text}",
                  flush=True)

        def geomean(values):
            return math.exp(sum(math.log(v) for v in values) / len(values)) if values else math.nan

        inner_mean = f"{geomean(inner_ratios):>8.2f}x" if inner_ratios else f"{'-':>9}"
        print(f"{'geometric mean':<24}{'':>10}{'':>9}{geomean(whole_ratios):>7.2f}x{'':>9}{'':>9}{inner_mean}")
        return status
    finally:
        shutil.rmtree(scratch, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
