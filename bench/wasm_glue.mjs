// What the WebAssembly glue costs and gains, in two parts.
//
// 1. The per-call cost of a glue wrapper against calling the exact twin
//    directly, on the bridge's test fixtures: two ints (add), a list of
//    1,000 floats scaled in place (scale), a 100x100 float64 array summed
//    (grid_sum).
// 2. Scalar kernels (bench/wasm_kernels.nv) through the glue that
//    `nvdump glue` writes, against the module `norva compile --target js`
//    writes, and against CPython.
//
// usage: node bench/wasm_glue.mjs [BUILD_DIR]   (default: build; run ctest
//        -L codegen_wasm first, which lays out the fixtures)
import { execFileSync } from "node:child_process";
import { mkdtempSync, rmSync, symlinkSync } from "node:fs";
import os from "node:os";
import path from "node:path";
import { fileURLToPath, pathToFileURL } from "node:url";

const here = path.dirname(fileURLToPath(import.meta.url));
const build = path.resolve(process.argv[2] ?? path.join(here, "../build"));
const fixtures = path.join(build, "tests/codegen_wasm/fixture_files");
const load = (dir, file) => import(pathToFileURL(path.join(dir, file)).href);

function perCall(fn, minMs = 300) {
  let n = 1;
  for (;;) {
    const t0 = process.hrtime.bigint();
    for (let i = 0; i < n; i++) fn();
    const ns = Number(process.hrtime.bigint() - t0);
    if (ns >= minMs * 1e6) return ns / n;
    n *= 2;
  }
}

function best(fn, rounds = 3) {
  let b = Infinity;
  for (let r = 0; r < rounds; r++) b = Math.min(b, perCall(fn));
  return b;
}

const fmtNs = (ns) => (ns >= 1e6 ? `${(ns / 1e6).toFixed(2)} ms` : ns >= 1e3 ? `${(ns / 1e3).toFixed(2)} us` : `${ns.toFixed(0)} ns`);

// ---- 1. wrapper against twin
const glue = await load(fixtures, "kernels.glue.js");
const twins = await load(fixtures, "kernels.twins.js");
const rt = await load(fixtures, "node_modules/norva-runtime/src/index.js");
const floats = Array.from({ length: 1000 }, (_, i) => i + 0.5);
const grid = Array.from({ length: 100 }, (_, r) => Float64Array.from({ length: 100 }, (_, c) => r * 100 + c + 0.25));
const one = rt.__pyF(1);
console.log("per call: glue wrapper | twin called directly");
for (const [name, g, t] of [
  ["add(2 ints)", () => glue.add(12345, 67890), () => twins.add(12345, 67890)],
  ["scale(1000 floats)", () => glue.scale(floats, one), () => twins.scale(floats, one)],
  ["grid_sum(100x100)", () => glue.grid_sum(grid), () => twins.grid_sum(grid)],
]) {
  const tg = best(g);
  let tt;
  try {
    t();
    tt = best(t);
  } catch (e) {
    // The twin of an array kernel reads `.shape`, which a JavaScript array
    // of typed rows lacks: it cannot run on the glue's argument form.
    console.log(`  ${name.padEnd(20)} ${fmtNs(tg).padStart(10)} | the twin refuses this argument (${e.constructor.name})`);
    continue;
  }
  console.log(`  ${name.padEnd(20)} ${fmtNs(tg).padStart(10)} | ${fmtNs(tt).padStart(10)}   twin/glue ${(tt / tg).toFixed(2)}x`);
}

// ---- 2. kernels: glue, JavaScript module, CPython
const source = path.join(here, "wasm_kernels.nv");
const work = mkdtempSync(path.join(os.tmpdir(), "norva-wasm-bench-"));
try {
  symlinkSync(path.join(build, "runtime/node_modules"), path.join(work, "node_modules"));
  execFileSync(path.join(build, "nvdump"), ["glue", source, work], { stdio: ["ignore", "ignore", "inherit"] });
  execFileSync(path.join(build, "norva"), ["compile", "--target", "js", source, "-o", path.join(work, "wasm_kernels.js")], { stdio: "ignore" });
  const viaGlue = await load(work, "wasm_kernels.glue.js");
  const viaJs = await load(work, "wasm_kernels.js");
  const calls = [
    ["collatz_steps", "collatz_steps(837799)"],
    ["sum_squares", "sum_squares(10000)"],
    ["leibniz_pi", "leibniz_pi(10000)"],
    ["is_prime", "is_prime(1000003)"],
    ["gcd", "gcd(832040, 514229)"],
  ];
  const py = JSON.parse(execFileSync("python3", ["-c", `
import json, sys, time
ns = {}
exec("from __future__ import annotations\\n" + open(sys.argv[1]).read(), ns)
out = {}
for expr in json.loads(sys.argv[2]):
    best = None
    for _ in range(3):
        n, t = 1, 0.0
        while True:
            t0 = time.perf_counter()
            for _ in range(n): eval(expr, ns)
            t = time.perf_counter() - t0
            if t > 0.3: break
            n *= 2
        best = t / n if best is None else min(best, t / n)
    out[expr] = best * 1e9
print(json.dumps(out))
`, source, JSON.stringify(calls.map((c) => c[1]))], { encoding: "utf8" }));
  console.log("per call: glue | norva compile --target js | CPython");
  for (const [fn, expr] of calls) {
    const args = JSON.parse(`[${expr.slice(fn.length + 1, -1)}]`);
    const onPath = viaGlue[fn] !== undefined;
    const fast = onPath ? viaGlue[fn] : viaJs[fn];
    const tg = best(() => fast(...args));
    const tj = best(() => viaJs[fn](...args));
    const tp = py[expr];
    console.log(`  ${expr.padEnd(26)} ${fmtNs(tg).padStart(10)} | ${fmtNs(tj).padStart(10)} | ${fmtNs(tp).padStart(10)}   js/glue ${(tj / tg).toFixed(1)}x  python/glue ${(tp / tg).toFixed(1)}x${onPath ? "" : "  (stays JavaScript)"}`);
  }
} finally {
  rmSync(work, { recursive: true, force: true });
}
