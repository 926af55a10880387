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
import json
import os
import shutil
import statistics
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))

HARNESS = r"""
import { writeFileSync } from "node:fs";
import { resolve } from "node:path";
import { pathToFileURL } from "node:url";
const url = pathToFileURL(resolve(process.argv[2])).href;
process.argv.splice(1, 1);
const c0 = process.cpuUsage();
await import(url);
const c1 = process.cpuUsage(c0);
writeFileSync(process.env.NORVA_AB_TIMES, JSON.stringify({ cpu: (c1.user + c1.system) / 1e3 }));
"""


def write_module(norva, program, dest, scratch):
    """The module `norva run` writes for `program`, copied into `dest`."""
    wrapper = os.path.join(scratch, "copy-node")
    with open(wrapper, "w") as f:
        f.write('#!/bin/sh\ncp -r "$(dirname "$1")/." "$NORVA_AB_DEST" && echo "$(basename "$1")" > "$NORVA_AB_DEST/.main"\n')
    os.chmod(wrapper, 0o755)
    os.makedirs(dest, exist_ok=True)
    env = dict(os.environ, NORVA_NODE=wrapper, NORVA_AB_DEST=dest)
    done = subprocess.run([norva, "run", program], env=env, capture_output=True)
    if done.returncode != 0:
        sys.exit(f"{norva} run {program} failed:\n{done.stderr.decode(errors='replace')[-2000:]}")
    with open(os.path.join(dest, ".main")) as f:
        return os.path.join(dest, f.read().strip())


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
        harness = os.path.join(scratch, "harness.mjs")
        with open(harness, "w") as f:
            f.write(HARNESS)
        times = os.path.join(scratch, "times.json")
        print(f"{'program':<24}{'A bytes':>9}{'B bytes':>9}{'A best':>9}{'A med':>9}{'B best':>9}{'B med':>9}{'B/A':>7}")
        status = 0
        for name in names:
            program = os.path.join(folder, name + ".nv")
            modules = [write_module(os.path.abspath(b), program, os.path.join(scratch, name, side), scratch)
                       for side, b in (("a", args.a), ("b", args.b))]
            cpu = [[], []]
            outs = [None, None]
            for _ in range(args.rounds):
                for side in (0, 1):
                    done = subprocess.run([args.node, *args.node_flag, harness, modules[side]],
                                          env=dict(os.environ, NORVA_AB_TIMES=times), capture_output=True,
                                          stdin=subprocess.DEVNULL)
                    if done.returncode != 0:
                        sys.exit(f"{name} ({'AB'[side]}) failed:\n{done.stderr.decode(errors='replace')[-2000:]}")
                    outs[side] = done.stdout
                    with open(times) as f:
                        cpu[side].append(json.load(f)["cpu"])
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
