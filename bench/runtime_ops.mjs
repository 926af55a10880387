// Micro-benchmark of the run-time's hottest operator helpers against the
// plain JavaScript operators, on small ints and on floats.
//   node bench/runtime_ops.mjs [path/to/norva-runtime]   (default: build/)
import path from "node:path";
import { pathToFileURL } from "node:url";

const pkg = path.resolve(process.argv[2] ?? "build/runtime/node_modules/norva-runtime");
const rt = await import(pathToFileURL(path.join(pkg, "src/index.js")).href);
const N = 2_000_000;
const ints = Array.from({ length: 1024 }, (_, i) => (i * 7919) % 1000 + 1);
const floats = ints.map((x) => x + 0.25);

function time(fn) {
  let best = Infinity;
  for (let r = 0; r < 5; r++) {
    const t0 = process.hrtime.bigint();
    fn();
    best = Math.min(best, Number(process.hrtime.bigint() - t0));
  }
  return best / N;
}

function bench(name, xs, helper, native) {
  let sink = 0;
  const th = time(() => {
    let acc = 0;
    for (let i = 0; i < N; i++) {
      const r = helper(xs[i & 1023], xs[(i + 1) & 1023]);
      acc += typeof r === "boolean" ? +r : +r;
    }
    sink += acc;
  });
  const tn = time(() => {
    let acc = 0;
    for (let i = 0; i < N; i++) acc += +native(xs[i & 1023], xs[(i + 1) & 1023]);
    sink += acc;
  });
  console.log(`${name.padEnd(18)} helper ${th.toFixed(2).padStart(6)} ns  native ${tn.toFixed(2).padStart(6)} ns  ratio ${(th / tn).toFixed(1)}x`);
  return sink;
}

bench("pyAdd int", ints, rt.pyAdd, (a, b) => a + b);
bench("pyMul int", ints, rt.pyMul, (a, b) => a * b);
bench("pyFloorDiv int", ints, rt.pyFloorDiv, (a, b) => Math.floor(a / b));
bench("pyEq int", ints, rt.pyEq, (a, b) => a === b);
bench("pyAdd float", floats, rt.pyAdd, (a, b) => a + b);
bench("pyMul float", floats, rt.pyMul, (a, b) => a * b);
bench("pyFloorDiv float", floats, rt.pyFloorDiv, (a, b) => Math.floor(a / b));
bench("pyEq float", floats, rt.pyEq, (a, b) => a === b);
// Float powers are correctly rounded (the host's `**` is not always): an
// integer exponent squares in double-double, a fractional one goes through
// a double-double logarithm and exponential.
const five = 5;
const half3 = 1.5;
bench("pyPow float**5", floats, (a) => rt.pyPow(a, five), (a) => a ** five);
bench("pyPow float**1.5", floats, (a) => rt.pyPow(a, half3), (a) => a ** half3);
