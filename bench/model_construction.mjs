// Construction cost of a validated model class: 10^6 instances of a
// five-field model (five type checks, two validators) against the same
// fields in a plain class of the language and in a hand-written
// JavaScript class. Each class is timed in a process of its own; best of
// fifteen runs, nanoseconds per instance.
//   node bench/model_construction.mjs [path/to/norva] [path/to/norva-runtime]
import { execFileSync } from "node:child_process";
import { mkdtempSync, mkdirSync, rmSync, symlinkSync } from "node:fs";
import os from "node:os";
import path from "node:path";
import { fileURLToPath, pathToFileURL } from "node:url";

const here = path.dirname(fileURLToPath(import.meta.url));
const N = 1_000_000;

class JsOrder {
  constructor(id, customer, quantity, price, paid) {
    this.id = id;
    this.customer = customer;
    this.quantity = quantity;
    this.price = price;
    this.paid = paid;
  }
}

// The instances are kept (a ring of 1024), as a program keeps what it
// builds: an instance nobody reads would let the engine skip building it.
function time(Cls) {
  const names = ["ann", "bo", "cy", "di"];
  const kept = new Array(1024);
  let best = Infinity;
  let sink = 0;
  for (let r = 0; r < 15; r++) {
    const t0 = process.hrtime.bigint();
    for (let i = 1; i <= N; i++) {
      const o = new Cls(i, names[i & 3], i & 7, i * 0.5 + 0.25, (i & 1) === 0);
      kept[i & 1023] = o;
      sink += o.quantity;
    }
    best = Math.min(best, Number(process.hrtime.bigint() - t0));
  }
  if (sink < 0) console.log(sink);
  return best / N;
}

const [, script, norvaArg, pkgArg, child] = process.argv;
const norva = path.resolve(norvaArg ?? "build/norva");
const pkg = path.resolve(pkgArg ?? "build/runtime/node_modules/norva-runtime");

if (child !== undefined) {
  // One class, in this process: the compiled module is in the folder given.
  const classes = child === "JsOrder" ? { JsOrder } : await import(pathToFileURL(path.join(process.env.MODELS_DIR, "models.mjs")).href);
  process.stdout.write(String(time(classes[child])));
} else {
  const dir = mkdtempSync(path.join(os.tmpdir(), "norva-bench-models-"));
  try {
    mkdirSync(path.join(dir, "node_modules"));
    symlinkSync(pkg, path.join(dir, "node_modules", "norva-runtime"), "dir");
    execFileSync(norva, ["compile", path.join(here, "model_construction.nv"), "-o", path.join(dir, "models.mjs"), "--no-dts", "--quiet"]);
    const run = (name) =>
      Number(execFileSync(process.execPath, [script, norva, pkg, name], { env: { ...process.env, MODELS_DIR: dir } }));
    const model = run("Order");
    const plain = run("PlainOrder");
    const js = run("JsOrder");
    console.log(`model class        ${model.toFixed(1).padStart(7)} ns`);
    console.log(`plain class        ${plain.toFixed(1).padStart(7)} ns   model / plain ${(model / plain).toFixed(2)}x`);
    console.log(`JavaScript class   ${js.toFixed(1).padStart(7)} ns   model / JavaScript ${(model / js).toFixed(2)}x`);
  } finally {
    rmSync(dir, { recursive: true, force: true });
  }
}
