#!/usr/bin/env python3
"""What the WebAssembly road adds to `norva compile`.

Generates a module of N small kernels (ints, floats, lists, loops, a
raise) and one ordinary function, and compiles it with the built binary:

- `--target js`: the JavaScript module alone;
- `--target js+wasm` without wasm-opt: analysis, emission and validation
  (the "WASM Codegen" line), the twins and the glue on top;
- `--target js+wasm` with wasm-opt: the optimiser's pass too.

It prints the best wall time of each, the WASM Codegen and WASM Write
lines, and the module's size before and after wasm-opt.

    python3 bench/compile_wasm.py [path/to/norva] [--kernels 50] [--runs 5]
"""

import argparse
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time

KERNEL = """\
def scale{i}(xs: List[float], f: float) -> float:
    total = 0.0
    for x in xs:
        total += x * f + {i}.5
    return total


def steps{i}(n: int) -> int:
    count = 0
    while n > 1:
        if n % 2 == 0:
            n = n // 2
        else:
            n = 3 * n + {i}
        count += 1
        if count > 1000:
            raise ValueError("too long")
    return count


"""


def module(kernels):
    text = "".join(KERNEL.format(i=i) for i in range(kernels // 2))
    return text + "def label(n: int) -> str:\n    return 'n=' + str(n)\n"


def run(norva, cwd, args, env):
    started = time.perf_counter()
    done = subprocess.run([norva] + args, cwd=cwd, env=env, capture_output=True, text=True)
    elapsed = time.perf_counter() - started
    if done.returncode != 0:
        sys.exit(f"norva {' '.join(args)} failed:\n{done.stderr}")
    return elapsed, done.stderr


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("norva", nargs="?", default="build/norva")
    parser.add_argument("--kernels", type=int, default=50)
    parser.add_argument("--runs", type=int, default=5)
    args = parser.parse_args()
    norva = os.path.abspath(args.norva)
    base_env = dict(os.environ, NO_COLOR="1", NORVA_NO_CACHE="1")
    no_opt = dict(base_env, NORVA_WASM_OPT="/nonexistent/wasm-opt")
    wasm_opt = shutil.which("wasm-opt")
    with tempfile.TemporaryDirectory(prefix="norva-bench-") as tmp:
        with open(os.path.join(tmp, "k.nv"), "w") as f:
            f.write(module(args.kernels))
        roads = [("js", ["--verbose", "compile", "k.nv", "--target", "js", "--force"], base_env),
                 ("js+wasm, no wasm-opt", ["--verbose", "compile", "k.nv", "--force"], no_opt)]
        if wasm_opt:
            roads.append(("js+wasm, wasm-opt", ["--verbose", "compile", "k.nv", "--force"],
                          dict(base_env, NORVA_WASM_OPT=wasm_opt)))
        print(f"{args.kernels} kernels, best of {args.runs}")
        for name, argv, env in roads:
            best = None
            for _ in range(args.runs):
                elapsed, err = run(norva, tmp, argv, env)
                if best is None or elapsed < best[0]:
                    best = (elapsed, err)
            elapsed, err = best
            codegen = re.search(r"  WASM Codegen: ([\d.]+)ms", err)
            write = re.search(r"  WASM Write:   ([\d.]+)ms", err)
            js = re.search(r"  Codegen: ([\d.]+)ms", err)
            line = f"  {name:22} {elapsed * 1000:8.1f} ms wall"
            if js:
                line += f"; JS codegen {js.group(1)} ms"
            if codegen:
                line += f"; WASM codegen {codegen.group(1)} ms, WASM write {write.group(1)} ms"
            opt = re.search(r"  wasm-opt -Os: (\d+) \u2192 (\d+) bytes \((-?\d+)% reduction\)", err)
            if opt:
                line += f"; module {opt.group(1)} -> {opt.group(2)} bytes ({opt.group(3)}%)"
            elif os.path.exists(os.path.join(tmp, "k.wasm")) and name != "js":
                line += f"; module {os.path.getsize(os.path.join(tmp, 'k.wasm'))} bytes"
            print(line)
            if name == "js+wasm, no wasm-opt":
                print(f"  {'':22} glue {os.path.getsize(os.path.join(tmp, 'k.glue.js'))} bytes")


if __name__ == "__main__":
    main()
