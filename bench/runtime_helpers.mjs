// Benchmark of dict-heavy and string-heavy run-time helpers against the
// plain JavaScript they stand in for. Prints ns per operation of each pair
// and the ratio helper / plain.
//
//   node bench/runtime_helpers.mjs [packed package dir]
//
// The package dir defaults to build/runtime/node_modules/norva-runtime (made
// by any build). Each case runs warm-up rounds, then takes the best of
// several timed rounds, so one noisy round does not decide the figure.
import path from "node:path";
import { fileURLToPath, pathToFileURL } from "node:url";

const here = path.dirname(fileURLToPath(import.meta.url));
const pkg = path.resolve(process.argv[2] ?? path.join(here, "../build/runtime/node_modules/norva-runtime"));
const rt = await import(pathToFileURL(path.join(pkg, "src/index.js")).href);

const N = 200_000;
const ROUNDS = 7;
let sink = 0;

function bestNsPerOp(fn) {
  for (let i = 0; i < 3; i++) fn();
  let best = Infinity;
  for (let r = 0; r < ROUNDS; r++) {
    const t0 = process.hrtime.bigint();
    fn();
    const ns = Number(process.hrtime.bigint() - t0) / N;
    if (ns < best) best = ns;
  }
  return best;
}

// Keys cycle through 1024 distinct values, so dicts stay small and the
// figures measure the helpers rather than the garbage collector.
const intKeys = Array.from({ length: N }, (_, i) => (i * 7919) % 1024);
const strKeys = intKeys.map((k) => "key" + k);
const list = Array.from({ length: 1024 }, (_, i) => i);
const words = Array.from({ length: 16 }, (_, i) => "word" + i);
const floats = Array.from({ length: N }, (_, i) => i * 1.37 + 0.001);
const fixedSpec = { precision: 2, type: "f" };

const cases = [
  ["dict insert, int keys (fresh dict per 1024)", () => {
    let d;
    for (let i = 0; i < N; i++) {
      if ((i & 1023) === 0) d = new rt.PyDict();
      d.set(intKeys[i], i);
    }
    sink += d.size;
  }, () => {
    let d;
    for (let i = 0; i < N; i++) {
      if ((i & 1023) === 0) d = new Map();
      d.set(intKeys[i], i);
    }
    sink += d.size;
  }],
  ["dict lookup, int keys", (() => {
    const d = new rt.PyDict(intKeys.map((k) => [k, k]));
    return () => { for (let i = 0; i < N; i++) sink += d.get(intKeys[i]); };
  })(), (() => {
    const d = new Map(intKeys.map((k) => [k, k]));
    return () => { for (let i = 0; i < N; i++) sink += d.get(intKeys[i]); };
  })()],
  ["dict insert, str keys (fresh dict per 1024)", () => {
    let d;
    for (let i = 0; i < N; i++) {
      if ((i & 1023) === 0) d = new rt.PyDict();
      d.set(strKeys[i], i);
    }
    sink += d.size;
  }, () => {
    let d;
    for (let i = 0; i < N; i++) {
      if ((i & 1023) === 0) d = new Map();
      d.set(strKeys[i], i);
    }
    sink += d.size;
  }],
  ["dict lookup via pyGetItem, str keys", (() => {
    const d = new rt.PyDict(strKeys.map((k, i) => [k, i]));
    return () => { for (let i = 0; i < N; i++) sink += rt.pyGetItem(d, strKeys[i]); };
  })(), (() => {
    const d = new Map(strKeys.map((k, i) => [k, i]));
    return () => { for (let i = 0; i < N; i++) sink += d.get(strKeys[i]); };
  })()],
  ["plain-object dict write via pySetItem, str keys", (() => {
    const d = {};
    return () => { for (let i = 0; i < N; i++) rt.pySetItem(d, strKeys[i], i); sink += d.key1; };
  })(), (() => {
    const d = {};
    return () => { for (let i = 0; i < N; i++) d[strKeys[i]] = i; sink += d.key1; };
  })()],
  ["pyGetItem on a list", () => {
    for (let i = 0; i < N; i++) sink += rt.pyGetItem(list, (i & 1023) - 512);
  }, () => {
    for (let i = 0; i < N; i++) {
      const k = (i & 1023) - 512;
      sink += list[k < 0 ? k + list.length : k];
    }
  }],
  ["str.join of 16 words", () => {
    for (let i = 0; i < N; i++) sink += rt.pyStrJoin(", ", words).length;
  }, () => {
    for (let i = 0; i < N; i++) sink += words.join(", ").length;
  }],
  ["f-string {x:.2f} via pyFormatSpec", () => {
    for (let i = 0; i < N; i++) sink += rt.pyFormatSpec(floats[i], fixedSpec, true).length;
  }, () => {
    for (let i = 0; i < N; i++) sink += floats[i].toFixed(2).length;
  }],
  ["f-string {x:.2f} via pyFixed", () => {
    for (let i = 0; i < N; i++) sink += rt.pyFixed(floats[i], 2).length;
  }, () => {
    for (let i = 0; i < N; i++) sink += floats[i].toFixed(2).length;
  }],
];

console.log(`norva-runtime helpers vs plain JavaScript (${N} ops per round, best of ${ROUNDS})`);
console.log("case".padEnd(48) + "helper ns/op".padStart(14) + "plain ns/op".padStart(14) + "ratio".padStart(9));
for (const [name, helper, plain] of cases) {
  const h = bestNsPerOp(helper);
  const p = bestNsPerOp(plain);
  console.log(name.padEnd(48) + h.toFixed(1).padStart(14) + p.toFixed(1).padStart(14) + (h / p).toFixed(2).padStart(9));
}
if (sink === 0.5) console.log("");
