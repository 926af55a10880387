// The record of running `try` statements whose clauses never show what they
// catch: every way out of such a body (its end, `return`, an exception, a
// `break`, a suspended generator closed early) leaves the record as it was
// found, so an exception made afterwards keeps the host's stack record; and
// an exception made quietly is still the exception Python code sees.
//
// Run by CTest with NORVA_BIN (the compiler) and NORVA_RUNTIME_PKG (the
// packed run-time); by hand:
//   NORVA_BIN=build/norva NORVA_RUNTIME_PKG=build/runtime/node_modules/norva-runtime \
//     node --test tests/codegen_js/quiet_tries.test.mjs
import { after, test } from "node:test";
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { mkdtempSync, mkdirSync, rmSync, symlinkSync } from "node:fs";
import os from "node:os";
import path from "node:path";
import { fileURLToPath, pathToFileURL } from "node:url";

const here = path.dirname(fileURLToPath(import.meta.url));
const NORVA = path.resolve(process.env.NORVA_BIN ?? path.join(here, "../../build/norva"));
const PKG = path.resolve(process.env.NORVA_RUNTIME_PKG ?? path.join(here, "../../build/runtime/node_modules/norva-runtime"));

const dir = mkdtempSync(path.join(os.tmpdir(), "norva-quiet-"));
process.env.HOME = dir;
process.env.XDG_CACHE_HOME = path.join(dir, ".cache");
process.env.NORVA_CACHE_DIR = path.join(dir, "norva-cache");
after(() => rmSync(dir, { recursive: true, force: true }));
mkdirSync(path.join(dir, "node_modules"));
symlinkSync(PKG, path.join(dir, "node_modules", "norva-runtime"), "dir");
const out = path.join(dir, "quiet_tries.mjs");
execFileSync(NORVA, ["compile", path.join(here, "quiet_tries.nv"), "-o", out, "--no-dts", "--quiet"], { stdio: "pipe" });
const m = await import(pathToFileURL(out).href);
const rt = await import(pathToFileURL(path.join(PKG, "src/index.js")).href);

const frames = (e) => e.stack.split("\n").filter((l) => l.trimStart().startsWith("at ")).length;
// Nothing quiet is left running: a new ValueError gets its frames.
const recordIsClear = () => assert.ok(frames(new rt.ValueError("after")) > 0);

test("every way out of a quiet try body leaves the record as it was", () => {
  const cases = [
    [() => m.by_end("7"), 7], [() => m.by_end("x"), 0],
    [() => m.by_return("7"), 7], [() => m.by_return("x"), 0],
    [() => m.by_nested_return("2"), 5], [() => m.by_nested_return("0"), -1], [() => m.by_nested_return("x"), -2],
    [() => m.by_break(["1", "x", null, "5"]), 1], [() => m.by_break(["1", "x", "2"]), 3],
  ];
  for (const [run, expected] of cases) {
    assert.equal(run(), expected);
    recordIsClear();
  }
  assert.throws(() => m.by_raise("k"), (e) => e instanceof rt.KeyError && frames(e) > 0);
  recordIsClear();
});

test("a generator suspended inside a quiet try leaves no quiet record while it waits or once closed", () => {
  const gen = m.by_yield(["1", "x", "3", "4"]);
  assert.equal(gen.next().value, 1);
  recordIsClear();
  assert.equal(gen.next().value, 3);
  gen.return();
  recordIsClear();
});

test("an exception made quietly is a whole Python exception", () => {
  const kept = m.made_inside();
  recordIsClear();
  assert.ok(kept instanceof rt.ValueError && kept instanceof Error);
  assert.equal(rt.pyStr(kept), "kept");
  assert.equal(rt.pyRepr(kept), "ValueError('kept')");
  assert.equal(kept.stack, "ValueError: kept");
  kept.stack = "replaced";
  assert.equal(kept.stack, "replaced");
  assert.ok(rt.__pyExcMatch(kept, rt.Exception));
});

test("a clause that only reads attributes of what it binds takes a program's class quietly", () => {
  const seen = [];
  const make = () => {
    const e = new m.Late(5);
    seen.push(e);
    throw e;
  };
  assert.equal(m.attribute_only(make), 5);
  assert.equal(frames(seen[0]), 0);
  recordIsClear();
  // The caught exception as a value, or a method called on it: a whole record.
  assert.equal(m.value_use(make), seen[1]);
  assert.ok(frames(seen[1]) > 0);
  assert.throws(() => m.method_call(make));
  assert.ok(frames(seen[2]) > 0);
  recordIsClear();
});
