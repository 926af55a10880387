"""In-process timing of the module `norva run` writes, shared by the
benchmark scripts that time generated code without Node's start-up.

`norva run` is given a stand-in for `node` (NORVA_NODE) that copies out the
folder it wrote; the harness then imports that module between two readings
of the process CPU clock (and of the wall clock) and writes them, in
seconds, as JSON to the file named by NORVA_BENCH_TIMES. The program's own
output goes to stdout as usual, so callers can compare it.
"""

import json
import os
import subprocess
import sys

HARNESS = r"""
import { writeFileSync } from "node:fs";
import { resolve } from "node:path";
import { pathToFileURL } from "node:url";
const url = pathToFileURL(resolve(process.argv[2])).href;
process.argv.splice(1, 1);
const c0 = process.cpuUsage();
const w0 = performance.now();
await import(url);
const c1 = process.cpuUsage(c0);
const w1 = performance.now();
writeFileSync(process.env.NORVA_BENCH_TIMES, JSON.stringify({ cpu: (c1.user + c1.system) / 1e6, wall: (w1 - w0) / 1e3 }));
"""

# Stands in for `node` under `norva run`: copies the folder norva wrote to
# NORVA_KEEP and names the entry module in NORVA_KEEP/.entry.
KEEPER = """#!/bin/sh
for a in "$@"; do case "$a" in *.mjs) f="$a";; esac; done
mkdir -p "$NORVA_KEEP" && cp -r "$(dirname "$f")"/. "$NORVA_KEEP"/ && basename "$f" > "$NORVA_KEEP/.entry"
"""


class Harness:
    """The harness and the keeper written once into a scratch folder."""

    def __init__(self, scratch, node):
        self.node = node
        self.path = os.path.join(scratch, "harness.mjs")
        self.keeper = os.path.join(scratch, "keep-node")
        self.times = os.path.join(scratch, "times.json")
        with open(self.path, "w") as f:
            f.write(HARNESS)
        with open(self.keeper, "w") as f:
            f.write(KEEPER)
        os.chmod(self.keeper, 0o755)

    def keep_module(self, norva, program, dest):
        """The entry module `norva run` writes for `program`, copied into `dest`."""
        done = subprocess.run([os.path.abspath(norva), "run", program], capture_output=True,
                              stdin=subprocess.DEVNULL, env=dict(os.environ, NORVA_NODE=self.keeper, NORVA_KEEP=dest))
        if done.returncode != 0:
            sys.exit(f"{norva} run {program} failed:\n{done.stderr.decode(errors='replace')[-2000:]}")
        with open(os.path.join(dest, ".entry")) as f:
            return os.path.join(dest, f.read().strip())

    def run(self, module, node_flags=()):
        """Imports `module` in a fresh Node: (stdout bytes, CPU seconds, wall seconds).
        Exits with the module's error output if it fails."""
        if os.path.exists(self.times):
            os.remove(self.times)
        done = subprocess.run([self.node, *node_flags, self.path, module], capture_output=True,
                              stdin=subprocess.DEVNULL, env=dict(os.environ, NORVA_BENCH_TIMES=self.times))
        if done.returncode != 0:
            sys.exit(f"{module} failed:\n{done.stderr.decode(errors='replace')[-2000:]}")
        with open(self.times) as f:
            t = json.load(f)
        return done.stdout, t["cpu"], t["wall"]
