#!/usr/bin/env python3
"""CPU time of `norva run` against `python3` on a few CPU-bound programs
(bench/programs/*.nv, each valid Python and Norvaforge).

Each program runs under both, REPEAT times; the best CPU time (user +
system of the child and its children: norva, then Node.js) is kept. The
outputs must be equal, so a fast wrong answer is reported, not timed.

usage: bench/run_vs_python.py --norva build/norva [--repeat 3] [names...]
"""

import argparse
import os
import resource
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))


def cpu_run(cmd):
    before = resource.getrusage(resource.RUSAGE_CHILDREN)
    done = subprocess.run(cmd, capture_output=True, stdin=subprocess.DEVNULL)
    after = resource.getrusage(resource.RUSAGE_CHILDREN)
    cpu = (after.ru_utime - before.ru_utime) + (after.ru_stime - before.ru_stime)
    return done, cpu


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--norva", required=True)
    parser.add_argument("--python", default="python3")
    parser.add_argument("--repeat", type=int, default=3)
    parser.add_argument("names", nargs="*")
    args = parser.parse_args()
    folder = os.path.join(HERE, "programs")
    names = args.names or sorted(n for n in os.listdir(folder) if n.endswith(".nv"))
    print(f"{'program':<20}{'python3 s':>11}{'norva run s':>13}{'speed-up':>10}")
    status = 0
    for name in names:
        path = os.path.join(folder, name)
        best = {}
        outputs = {}
        for label, cmd in (("py", [args.python, path]), ("nv", [os.path.abspath(args.norva), "run", path])):
            times = []
            for _ in range(args.repeat):
                done, cpu = cpu_run(cmd)
                if done.returncode != 0:
                    print(f"{name}: {' '.join(cmd)} failed:\n{done.stderr.decode(errors='replace')[-2000:]}")
                    status = 1
                    break
                outputs[label] = done.stdout
                times.append(cpu)
            best[label] = min(times) if times else None
        if best["py"] is None or best["nv"] is None:
            continue
        if outputs["py"] != outputs["nv"]:
            print(f"{name}: outputs differ (python3 {outputs['py']!r} vs norva {outputs['nv']!r})")
            status = 1
            continue
        ratio = best["py"] / best["nv"] if best["nv"] > 0 else float("inf")
        print(f"{name:<20}{best['py']:>11.2f}{best['nv']:>13.2f}{ratio:>9.2f}x")
    return status


if __name__ == "__main__":
    sys.exit(main())
