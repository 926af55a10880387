#!/usr/bin/env python3
"""End-to-end speed and memory of `norva compile --target js --stdout`
(or of `norva check`).

Generates modules of typical code at several sizes, runs the built binary
on each a few times, and prints the best wall and CPU time, MB/s, lines/s
and the peak resident memory of the compiler process (as a multiple of the
source size); for `compile`, also the bytes of JavaScript written per byte
of source (what a web user downloads for what was written) and the
compiler's own read, parse and codegen times (`--timings`). The time per
line should stay flat as the size grows.

    python3 bench/compile.py [path/to/norva] [--command compile|check]
        [--sizes 25000,50000,100000,200000,400000] [--runs 3]
"""

import argparse
import os
import resource
import subprocess
import sys
import tempfile
import time

BLOCK = """\
def f{i}(a: int, b: int = 2, *rest, **opts) -> int:
    \"\"\"Adds things.\"\"\"
    c = a + b * 3
    if c > 10 and not rest:
        c -= 1
    elif b in opts:
        c = opts[b]
    for k, v in enumerate(range(a)):
        c += k * v
    return c

class Shape{i}:
    def __init__(self, w, h):
        self.w = w
        self.h = h

    def area(self) -> float:
        return self.w * self.h / 2

xs{i} = [f{i}(n) for n in range(10) if n % 2 == 0]
d{i} = {{"k": xs{i}[0], "n": len(xs{i})}}
s{i} = f"{{d{i}['k']}}-{{Shape{i}(1, 2).area():.2f}}"
try:
    t{i} = xs{i}[1:3]
except (IndexError, KeyError) as e:
    t{i} = None
print(s{i}, t{i})
"""


def generate(lines: int) -> str:
    parts = ["import math\nfrom typing import List\n"]
    count = 2
    i = 0
    block_lines = BLOCK.count("\n")
    while count < lines:
        parts.append(BLOCK.format(i=i))
        count += block_lines
        i += 1
    return "".join(parts)


COMMANDS = {
    "compile": ["compile", "{path}", "--quiet", "--target", "js", "--stdout"],
    "check": ["check", "{path}"],
}


def command_line(norva: str, command: str, path: str, *extra: str):
    return [norva] + [part.format(path=path) for part in COMMANDS[command]] + list(extra)


def run_once(norva: str, command: str, path: str):
    """Wall time, CPU time (user + system) and output size of one run."""
    before = resource.getrusage(resource.RUSAGE_CHILDREN)
    start = time.perf_counter()
    proc = subprocess.run(command_line(norva, command, path), stdout=subprocess.PIPE, stderr=subprocess.PIPE)
    elapsed = time.perf_counter() - start
    after = resource.getrusage(resource.RUSAGE_CHILDREN)
    if proc.returncode != 0:
        sys.exit(f"norva failed on {path}:\n{proc.stderr.decode(errors='replace')[:2000]}")
    cpu = (after.ru_utime - before.ru_utime) + (after.ru_stime - before.ru_stime)
    return elapsed, cpu, len(proc.stdout)


def phase_ms(norva: str, path: str):
    """The compiler's own phase times (--timings) of one compile run."""
    proc = subprocess.run(command_line(norva, "compile", path, "--timings"),
                          stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, check=True)
    phases = {}
    for line in proc.stderr.decode(errors="replace").splitlines():
        name, _, rest = line.strip().partition(":")
        if rest.strip().endswith("ms") and name in ("Read", "Parse", "Codegen"):
            phases[name] = float(rest.strip()[:-2])
    return phases


def peak_rss_kib(norva: str, command: str, path: str) -> int:
    # A fresh child per measurement: ru_maxrss of RUSAGE_CHILDREN is the
    # largest of all children waited for, so measure in a helper process.
    code = (
        "import resource, subprocess, sys\n"
        "subprocess.run(sys.argv[1:], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=True)\n"
        "print(resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss)\n"
    )
    out = subprocess.run([sys.executable, "-c", code] + command_line(norva, command, path),
                         stdout=subprocess.PIPE, check=True)
    return int(out.stdout)


def main() -> None:
    parser = argparse.ArgumentParser()
    parser.add_argument("norva", nargs="?", default="build/norva")
    parser.add_argument("--sizes", default="25000,50000,100000,200000,400000")
    parser.add_argument("--runs", type=int, default=3)
    parser.add_argument("--command", choices=sorted(COMMANDS), default="compile")
    args = parser.parse_args()
    sizes = [int(s) for s in args.sizes.split(",")]

    # Wall time is the best of the runs; on a loaded machine the CPU time
    # (best of the runs too) is the steadier figure.
    print(f"{'lines':>8} {'source':>9} {'output':>9} {'best s':>8} {'cpu s':>7} {'MB/s':>7} {'lines/s':>10} "
          f"{'us/line':>8} {'peak RSS':>9} {'x src':>6}" +
          (f" {'out/src':>7}   read/parse/codegen ms" if args.command == "compile" else ""))
    with tempfile.TemporaryDirectory(prefix="norva-bench-") as tmp:
        for lines in sizes:
            source = generate(lines)
            path = os.path.join(tmp, f"gen{lines}.nv")
            with open(path, "w", encoding="utf-8") as f:
                f.write(source)
            real_lines = source.count("\n")
            best = None
            best_cpu = None
            out_size = 0
            for _ in range(args.runs):
                elapsed, cpu, out_size = run_once(args.norva, args.command, path)
                best = elapsed if best is None else min(best, elapsed)
                best_cpu = cpu if best_cpu is None else min(best_cpu, cpu)
            rss = peak_rss_kib(args.norva, args.command, path) * 1024
            mb = len(source) / 1e6
            phases = ""
            if args.command == "compile":
                p = phase_ms(args.norva, path)
                phases = (f" {out_size / len(source):>7.2f}"
                          f"   {p.get('Read', 0):.0f}/{p.get('Parse', 0):.0f}/{p.get('Codegen', 0):.0f}")
            print(f"{real_lines:>8} {len(source) / 1e6:>8.2f}M {out_size / 1e6:>8.2f}M {best:>8.3f} {best_cpu:>7.3f} "
                  f"{mb / best:>7.1f} {real_lines / best:>10.0f} {best / real_lines * 1e6:>8.2f} "
                  f"{rss / 1e6:>8.1f}M {rss / len(source):>6.1f}{phases}")


if __name__ == "__main__":
    main()
