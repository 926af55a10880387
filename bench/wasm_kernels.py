#!/usr/bin/env python3
"""The kernel shapes of bench/wasm_kernels/kernels.py four ways: the raw
WebAssembly module (`nvdump wasm`) and its JavaScript twin (`norva compile
--target js`), both timed inside one Node process; CPython, timed in
process; and the same kernels in C (kernels.c) compiled with gcc -O2. Each
kernel runs `--repeats` times per side and the best time counts; every
side must give the same result.

    python3 bench/wasm_kernels.py [--build build] [--repeats 3]
"""
import argparse
import json
import os
import pathlib
import subprocess
import sys
import tempfile
import time

HERE = pathlib.Path(__file__).resolve().parent / "wasm_kernels"

# (kernel, arguments): sized so that CPython takes about a second or less.
RUNS = [
    ("mandelbrot", [200, 200]),
    ("collatz_max", [1, 300000]),
    ("gcd_sum", [20000]),
    ("midpoint", [5000000]),
    ("spectral_norm", [300]),
    ("nbody", [200, 50]),
]

NODE_SIDE = r"""
import fs from "node:fs";
import { pathToFileURL } from "node:url";
const [wasmPath, twinPath, runsJson, repeats] = process.argv.slice(2);
const runs = JSON.parse(runsJson);
const math = {};
for (const f of ["sqrt", "sin", "cos", "tan", "asin", "acos", "atan", "log", "log2", "log10", "exp", "ceil", "floor"]) math[f] = Math[f];
math.fabs = Math.abs; math.atan2 = Math.atan2; math.pow = Math.pow;
const { instance } = await WebAssembly.instantiate(fs.readFileSync(wasmPath), { math });
const e = instance.exports;
const twin = await import(pathToFileURL(twinPath).href);
const sigs = JSON.parse(fs.readFileSync(wasmPath + ".sigs", "utf8"));
const out = {};
const best = (f) => {
  let t = Infinity, r;
  for (let k = 0; k < Number(repeats); ++k) {
    const t0 = performance.now();
    r = f();
    t = Math.min(t, (performance.now() - t0) / 1000);
  }
  return [t, r];
};
for (const [name, args] of runs) {
  const params = sigs[name];
  const heap = e.__heap_ptr ? e.__heap_ptr.value : null;
  const raw = best(() => {
    if (heap !== null) e.__heap_ptr.value = heap;
    return e[name](...args.map((a, i) => (params[i] === "I64" ? BigInt(a) : a)));
  });
  const js = best(() => twin[name](...args));
  out[name] = { wasm: [raw[0], String(Number(raw[1]))], twin: [js[0], String(Number(js[1]))], ovf: e.__ovf.value };
}
process.stdout.write(JSON.stringify(out));
"""


def run(args, **kw):
    r = subprocess.run(args, capture_output=True, text=True, **kw)
    if r.returncode != 0:
        sys.exit(f"{args[0]} failed:\n{r.stderr}")
    return r.stdout


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--build", default="build")
    ap.add_argument("--repeats", type=int, default=3)
    opts = ap.parse_args()
    build = pathlib.Path(opts.build).resolve()
    source = HERE / "kernels.py"
    with tempfile.TemporaryDirectory(prefix="wasm-emit-bench-") as tmp:
        work = pathlib.Path(tmp)
        wasm = work / "kernels.wasm"
        report = run([str(build / "nvdump"), "wasm", str(source), "-o", str(wasm)])
        sigs = {}
        for line in report.splitlines():
            if not line.startswith("wasm "):
                sys.exit(f"a kernel stays on JavaScript: {line}")
            name, _, rest = line[5:].partition("(")
            params_text = rest.rpartition(") -> ")[0]
            sigs[name] = [p.split(": ", 1)[1] for p in params_text.split(", ")] if params_text else []
        (work / "kernels.wasm.sigs").write_text(json.dumps(sigs))
        (work / "node_modules").mkdir()
        os.symlink(build / "runtime" / "node_modules" / "norva-runtime", work / "node_modules" / "norva-runtime")
        run([str(build / "norva"), "compile", "--quiet", "--target", "js", "--no-dts", str(source), "-o",
             str(work / "kernels.mjs")])
        (work / "side.mjs").write_text(NODE_SIDE)
        node = json.loads(run(["node", str(work / "side.mjs"), str(wasm), str(work / "kernels.mjs"),
                               json.dumps(RUNS), str(opts.repeats)]))
        run(["gcc", "-O2", "-o", str(work / "kernels_c"), str(HERE / "kernels.c"), "-lm"])
        c_side = {}
        for line in run([str(work / "kernels_c"), str(opts.repeats)]).splitlines():
            name, seconds, result = line.split(" ")
            c_side[name] = (float(seconds), result)

    namespace = {"__name__": "kernels"}
    exec(compile(source.read_text(), str(source), "exec"), namespace)
    print(f"{'kernel':<14} {'gcc -O2':>9} {'wasm':>9} {'twin':>9} {'CPython':>9}   "
          f"{'wasm/gcc':>8} {'twin/wasm':>9} {'py/wasm':>8}")
    for name, args in RUNS:
        best, result = float("inf"), None
        for _ in range(max(1, opts.repeats // 3)):
            t0 = time.perf_counter()
            result = namespace[name](*args)
            best = min(best, time.perf_counter() - t0)
        w, t = node[name]["wasm"], node[name]["twin"]
        c_t, c_r = c_side[name]
        agree = {repr(float(x)) for x in (w[1], t[1], c_r, result)}
        flag = "" if len(agree) == 1 and not node[name]["ovf"] else f"   results differ: {w[1]} {t[1]} {c_r} {result}"
        print(f"{name:<14} {c_t:9.4f} {w[0]:9.4f} {t[0]:9.4f} {best:9.4f}   "
              f"{w[0] / c_t:8.2f} {t[0] / w[0]:9.2f} {best / w[0]:8.1f}{flag}")


if __name__ == "__main__":
    main()
