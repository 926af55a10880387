#!/usr/bin/env python3
"""Start-up of `norva run` against bare Node.js and CPython.

Five commands, each run REPEAT times interleaved, best of the runs:

- node:         node -e 'console.log(1)'  (Node's own floor)
- python3:      python3 bench/startup.nv
- norva:        norva run bench/startup.nv  (print only)
- norva + math: norva run of a program importing `math`
- norva typical: norva run of a short program written as programs are
  (a class, a dict, str methods, sorted with a key, an f-string): it
  inlines the helpers a real program does, which a print alone does not

Per command: wall time, CPU time (user + system, children included) and
peak resident memory of the process tree's largest process. The last
lines give norva's distance to Node's floor in time and memory, and what
importing `math` adds.

usage: bench/startup.py --norva build/norva [--repeat 20]
"""

import argparse
import os
import shutil
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))

MATH_PROGRAM = "from math import sqrt\n\nprint(sqrt(2.0))\n"

TYPICAL_PROGRAM = """class Tally:
    def __init__(self):
        self.counts = {}

    def add(self, word):
        self.counts[word] = self.counts.get(word, 0) + 1


text = "The quick brown fox jumps over the lazy dog and the fox ran"
tally = Tally()
for word in text.split():
    tally.add(word.lower())
top = sorted(tally.counts.items(), key=lambda kv: (-kv[1], kv[0]))[:3]
print(", ".join(f"{w}={n}" for w, n in top), max(len(w) for w in tally.counts))
"""


def run_once(cmd):
    start = time.perf_counter()
    proc = subprocess.Popen(cmd, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
    _, status, usage = os.wait4(proc.pid, 0)
    wall = time.perf_counter() - start
    err = proc.stderr.read().decode(errors="replace")
    proc.stderr.close()
    proc.returncode = os.waitstatus_to_exitcode(status)
    if proc.returncode != 0:
        sys.exit(f"{' '.join(cmd)} failed ({proc.returncode}):\n{err}")
    return wall, usage.ru_utime + usage.ru_stime, usage.ru_maxrss / 1024.0


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--norva", required=True)
    parser.add_argument("--repeat", type=int, default=20)
    args = parser.parse_args()
    norva = os.path.abspath(args.norva)
    node = shutil.which("node")
    python = shutil.which("python3")
    with tempfile.TemporaryDirectory(prefix="norva-startup-") as tmp:
        math_path = os.path.join(tmp, "uses_math.nv")
        with open(math_path, "w") as f:
            f.write(MATH_PROGRAM)
        typical_path = os.path.join(tmp, "typical.nv")
        with open(typical_path, "w") as f:
            f.write(TYPICAL_PROGRAM)
        commands = {
            "node": [node, "-e", "console.log(1)"],
            "python3": [python, os.path.join(HERE, "startup.nv")],
            "norva": [norva, "run", os.path.join(HERE, "startup.nv")],
            "norva + math": [norva, "run", math_path],
            "norva typical": [norva, "run", typical_path],
        }
        best = {name: [float("inf")] * 3 for name in commands}
        for name, cmd in commands.items():  # warm the caches, the package cache included
            run_once(cmd)
        for _ in range(args.repeat):
            for name, cmd in commands.items():
                figures = run_once(cmd)
                best[name] = [min(a, b) for a, b in zip(best[name], figures)]
    print(f"{'command':<15}{'wall ms':>9}{'cpu ms':>9}{'peak MiB':>10}")
    for name, (wall, cpu, rss) in best.items():
        print(f"{name:<15}{wall * 1e3:>9.1f}{cpu * 1e3:>9.1f}{rss:>10.1f}")
    node_wall, _, node_rss = best["node"]
    for name in ("norva", "norva + math", "norva typical"):
        wall, _, rss = best[name]
        print(f"{name} - node: {(wall - node_wall) * 1e3:+.1f} ms wall, {rss - node_rss:+.1f} MiB peak")
    print(f"math import adds: {(best['norva + math'][0] - best['norva'][0]) * 1e3:+.1f} ms wall")


if __name__ == "__main__":
    main()
