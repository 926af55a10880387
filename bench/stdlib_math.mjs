// Micro-benchmark of the math module's functions (with their domain and
// range checks) against the bare Math functions, on doubles in the domain.
//   node bench/stdlib_math.mjs [path/to/norva-runtime]   (default: build/)
import path from "node:path";
import { pathToFileURL } from "node:url";

const pkg = path.resolve(process.argv[2] ?? "build/runtime/node_modules/norva-runtime");
const math = await import(pathToFileURL(path.join(pkg, "src/stdlib/math.js")).href);
const N = 2_000_000;
const xs = Array.from({ length: 1024 }, (_, i) => ((i * 7919) % 1000) / 100 + 0.125);

function time(fn) {
  let best = Infinity;
  for (let r = 0; r < 5; r++) {
    const t0 = process.hrtime.bigint();
    fn();
    best = Math.min(best, Number(process.hrtime.bigint() - t0));
  }
  return best / N;
}

let sink = 0;
function bench(name, helper, native) {
  const th = time(() => {
    let acc = 0;
    for (let i = 0; i < N; i++) acc += +helper(xs[i & 1023], xs[(i + 1) & 1023]);
    sink += acc;
  });
  const tn = time(() => {
    let acc = 0;
    for (let i = 0; i < N; i++) acc += native(xs[i & 1023], xs[(i + 1) & 1023]);
    sink += acc;
  });
  console.log(`${name.padEnd(12)} math ${th.toFixed(2).padStart(6)} ns  Math ${tn.toFixed(2).padStart(6)} ns  ratio ${(th / tn).toFixed(1)}x`);
}

bench("sqrt", (x) => math.sqrt(x), (x) => Math.sqrt(x));
bench("log", (x) => math.log(x), (x) => Math.log(x));
bench("log base", (x, b) => math.log(x, b), (x, b) => Math.log(x) / Math.log(b));
bench("exp", (x) => math.exp(x), (x) => Math.exp(x));
bench("sin", (x) => math.sin(x), (x) => Math.sin(x));
bench("pow", (x, y) => math.pow(x, y), (x, y) => Math.pow(x, y));
bench("fmod", (x, y) => math.fmod(x, y), (x, y) => x % y);
if (sink === 42) console.log("");
