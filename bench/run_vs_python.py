#!/usr/bin/env python3
"""CPU time of `norva run` against `python3` on a few CPU-bound programs
(bench/programs/*.nv, each valid Python and Norvaforge).

Each program runs under both, REPEAT times; the best CPU time (user +
system of the child and its children: norva, then Node.js) is kept, and
the best wall-clock time beside it. CPU time counts Node's helper threads
(background compilation, parallel GC), which run beside the program, so it
overstates what a user waits for; wall time is distorted by the machine's
load instead. Both are printed; the speed-up is the CPU ratio. A one-line
program (bench/startup.nv) is timed first: "net" is the CPU ratio once each
side's start-up is taken off, the speed of the programs' own work. The
outputs must be equal, so a fast wrong answer is reported, not timed.

usage: bench/run_vs_python.py --norva build/norva [--repeat 3] [names...]
"""

import argparse
import os
import resource
import subprocess
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))


def cpu_run(cmd):
    before = resource.getrusage(resource.RUSAGE_CHILDREN)
    start = time.perf_counter()
    done = subprocess.run(cmd, capture_output=True, stdin=subprocess.DEVNULL)
    wall = time.perf_counter() - start
    after = resource.getrusage(resource.RUSAGE_CHILDREN)
    cpu = (after.ru_utime - before.ru_utime) + (after.ru_stime - before.ru_stime)
    return done, cpu, wall


def measure(cmd, repeat):
    """(stdout, best CPU s, best wall s), or None with the failure printed."""
    times = []
    walls = []
    out = None
    for _ in range(repeat):
        done, cpu, wall = cpu_run(cmd)
        if done.returncode != 0:
            print(f"{' '.join(cmd)} failed:\n{done.stderr.decode(errors='replace')[-2000:]}")
            return None
        out = done.stdout
        times.append(cpu)
        walls.append(wall)
    return out, min(times), min(walls)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--norva", required=True)
    parser.add_argument("--python", default="python3")
    parser.add_argument("--repeat", type=int, default=3)
    parser.add_argument("names", nargs="*")
    args = parser.parse_args()
    folder = os.path.join(HERE, "programs")
    names = args.names or sorted(n for n in os.listdir(folder) if n.endswith(".nv"))
    norva = os.path.abspath(args.norva)

    def both(path):
        return measure([args.python, path], args.repeat), measure([norva, "run", path], args.repeat)

    # The fixed cost of starting each side (interpreter start, or compile +
    # package write + Node start) on a one-line program. The "net" speed-up
    # compares what is left after it, the programs' own running time.
    py0, nv0 = both(os.path.join(HERE, "startup.nv"))
    if py0 is None or nv0 is None:
        return 1
    print(f"{'program':<20}{'python3 s':>11}{'norva run s':>13}{'speed-up':>10}{'net':>8}"
          f"{'py wall s':>11}{'norva wall s':>14}")
    print(f"{'(start-up)':<20}{py0[1]:>11.2f}{nv0[1]:>13.2f}{'':>10}{'':>8}{py0[2]:>11.2f}{nv0[2]:>14.2f}")
    status = 0
    for name in names:
        py, nv = both(os.path.join(folder, name))
        if py is None or nv is None:
            status = 1
            continue
        if py[0] != nv[0]:
            print(f"{name}: outputs differ (python3 {py[0]!r} vs norva {nv[0]!r})")
            status = 1
            continue
        ratio = py[1] / nv[1] if nv[1] > 0 else float("inf")
        net_py = py[1] - py0[1]
        net_nv = nv[1] - nv0[1]
        net = f"{net_py / net_nv:>7.2f}x" if net_nv > 0 and net_py > 0 else f"{'-':>8}"
        print(f"{name:<20}{py[1]:>11.2f}{nv[1]:>13.2f}{ratio:>9.2f}x{net}"
              f"{py[2]:>11.2f}{nv[2]:>14.2f}")
    return status


if __name__ == "__main__":
    sys.exit(main())
