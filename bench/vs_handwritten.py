#!/usr/bin/env python3
"""In-process CPU time of the module `norva run` writes for a program of
bench/programs/ against the same program written by hand in JavaScript
(bench/handwritten/NAME.mjs), both imported by one harness between two
readings of the process CPU clock, interleaved.

Prints per program the best and median CPU milliseconds of each side and
norva ÷ hand-written (1.0: as fast as the hand-written code), then the
geometric mean of the ratios of the best runs. Both outputs must equal
CPython's, or the program is reported instead of timed.

usage: bench/vs_handwritten.py --norva build/norva [--repeat 7] [names...]
"""

import argparse
import math
import os
import shutil
import statistics
import subprocess
import sys
import tempfile

from inprocess import Harness

HERE = os.path.dirname(os.path.abspath(__file__))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--norva", required=True)
    parser.add_argument("--python", default="python3")
    parser.add_argument("--node", default=shutil.which("node") or "node")
    parser.add_argument("--repeat", type=int, default=7)
    parser.add_argument("names", nargs="*")
    args = parser.parse_args()
    hand = os.path.join(HERE, "handwritten")
    names = args.names or sorted(n[:-4] for n in os.listdir(hand) if n.endswith(".mjs"))
    scratch = tempfile.mkdtemp(prefix="norva-hand-")
    try:
        harness = Harness(scratch, args.node)
        print(f"{'program':<16}{'norva ms':>18}{'hand ms':>18}{'ratio':>8}")
        ratios = []
        status = 0
        for name in names:
            program = os.path.join(HERE, "programs", name + ".nv")
            module = harness.keep_module(args.norva, program, os.path.join(scratch, name))
            expected = subprocess.run([args.python, program], capture_output=True).stdout
            nv, hw = [], []
            for _ in range(args.repeat):
                out, t, _ = harness.run(module)
                t *= 1000
                if out != expected:
                    print(f"{name}: norva's output differs from CPython's")
                    status = 1
                    break
                nv.append(t)
                out, t, _ = harness.run(os.path.join(hand, name + ".mjs"))
                t *= 1000
                if out != expected:
                    print(f"{name}: the hand-written output differs from CPython's")
                    status = 1
                    break
                hw.append(t)
            if len(nv) < args.repeat or len(hw) < args.repeat:
                continue
            r = min(nv) / min(hw)
            ratios.append(r)
            print(f"{name:<16}{min(nv):>9.1f}/{statistics.median(nv):>8.1f}"
                  f"{min(hw):>9.1f}/{statistics.median(hw):>8.1f}{r:>7.2f}x", flush=True)
        if ratios:
            g = math.exp(sum(math.log(r) for r in ratios) / len(ratios))
            print(f"{'geometric mean':<52}{g:>7.2f}x")
        return status
    finally:
        shutil.rmtree(scratch, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
