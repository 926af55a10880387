#!/usr/bin/env python3
"""A/B of the code two norva binaries write, in-process.

For each program under bench/programs/, each binary's `norva run` writes
its module (the module and the files beside it are copied out through a
stand-in for `node`); then one harness imports each module between two
readings of the process CPU clock, A and B alternating for ROUNDS rounds,
each round a fresh Node. Prints per program the module's bytes and the
best and median CPU milliseconds of each side, and B / A of the medians.
The outputs of both sides must equal each other, so a fast wrong answer is
reported, not timed.

    bench/ab_inprocess.py --a OLD/norva --b build/norva [--rounds 9]
        [--node-flag=--no-opt ...] [names...]

`--node-flag=--no-opt` keeps V8's optimising compiler out, which shows
the cost of code that runs once or a few times (cold code).
"""

import argparse
import os
import shutil
import statistics
import sys
import tempfile

from inprocess import Harness

HERE = os.path.dirname(os.path.abspath(__file__))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--a", required=True, help="the base binary")
    parser.add_argument("--b", required=True, help="the changed binary")
    parser.add_argument("--rounds", type=int, default=9)
    parser.add_argument("--node", default=shutil.which("node") or "node")
    parser.add_argument("--node-flag", action="append", default=[])
    parser.add_argument("names", nargs="*")
    args = parser.parse_args()
    folder = os.path.join(HERE, "programs")
    names = args.names or sorted(n[:-3] for n in os.listdir(folder) if n.endswith(".nv"))
    scratch = tempfile.mkdtemp(prefix="norva-ab-")
    try:
        harness = Harness(scratch, args.node)
        print(f"{'program':<24}{'A bytes':>9}{'B bytes':>9}{'A best':>9}{'A med':>9}{'B best':>9}{'B med':>9}{'B/A':>7}")
        status = 0
        for name in names:
            program = os.path.join(folder, name + ".nv")
            modules = [harness.keep_module(b, program, os.path.join(scratch, name, side))
                       for side, b in (("a", args.a), ("b", args.b))]
            cpu = [[], []]
            outs = [None, None]
            for _ in range(args.rounds):
                for side in (0, 1):
                    outs[side], seconds, _ = harness.run(modules[side], args.node_flag)
                    cpu[side].append(seconds * 1000)
            if outs[0] != outs[1]:
                print(f"{name}: outputs differ")
                status = 1
                continue
            sizes = [os.path.getsize(m) for m in modules]
            med = [statistics.median(c) for c in cpu]
            print(f"{name:<24}{sizes[0]:>9}{sizes[1]:>9}{min(cpu[0]):>9.1f}{med[0]:>9.1f}"
                  f"{min(cpu[1]):>9.1f}{med[1]:>9.1f}{med[1] / med[0]:>7.3f}", flush=True)
        return status
    finally:
        shutil.rmtree(scratch, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
