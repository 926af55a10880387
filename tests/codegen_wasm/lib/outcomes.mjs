// Shared by the Node tests of the bridge: the fixtures that bridge_fixtures
// laid out (BRIDGE_FIXTURES, set by CTest), the run-time package beside
// them, and outcomes in the form CPython's side is reported in.
//
// By hand: build/tests/codegen_wasm/bridge_fixtures tests/codegen_wasm/fixtures /tmp/fx \
//            build/runtime/node_modules/norva-runtime
//          BRIDGE_FIXTURES=/tmp/fx node --test tests/codegen_wasm/
import { spawnSync } from "node:child_process";
import { readFileSync } from "node:fs";
import path from "node:path";
import { fileURLToPath, pathToFileURL } from "node:url";

const here = path.dirname(fileURLToPath(import.meta.url));
export const SOURCE_DIR = process.env.NORVA_SOURCE_DIR ?? path.resolve(here, "../../..");
export const FIXTURES = process.env.BRIDGE_FIXTURES;
if (!FIXTURES) throw new Error("BRIDGE_FIXTURES names no folder (run through ctest, or see lib/outcomes.mjs)");

export function fixturePath(name) {
  return path.join(FIXTURES, name);
}

export function importFixture(name) {
  return import(pathToFileURL(fixturePath(name)).href);
}

// The package the twins import (through the fixtures' node_modules link, so
// it is the very same module instance).
export const rt = await importFixture("node_modules/norva-runtime/src/index.js");

function errorClassName(e) {
  if (e === null || typeof e !== "object") return typeof e;
  const ctor = e.constructor;
  if (ctor && ctor !== Error && typeof ctor.__name__ === "string") return ctor.__name__;
  return e.name ?? "Error";
}

// {ok: repr} or {err: [class name, message]}. An exception raised inside
// WebAssembly reads back as an Error whose message is "Name: text", where
// CPython's str() is "text": the prefix is compared apart, by the name.
export function outcome(fn) {
  let value;
  try {
    value = fn();
  } catch (e) {
    let message = e instanceof Error ? e.message : String(e);
    if (e?.constructor === Error && message.startsWith(`${e.name}: `)) message = message.slice(e.name.length + 2);
    return { err: [errorClassName(e), message] };
  }
  return { ok: rt.pyRepr(value) };
}

export function show(o) {
  return o.ok !== undefined ? o.ok : `raises ${o.err[0]}: ${o.err[1]}`;
}

// Evaluates `expr` (a JavaScript expression) with `scopes` (objects of
// bindings, later ones winning) in scope.
export function evaluate(expr, ...scopes) {
  const bindings = Object.assign({}, ...scopes);
  // A module exports an escaped binding under its own name as well
  // (`delete$` as `delete`): only names that can be parameters are bound.
  const names = Object.keys(bindings).filter((n) => {
    try {
      new Function(n, "");
      return true;
    } catch {
      return false;
    }
  });
  return new Function(...names, `return (${expr});`)(...names.map((n) => bindings[n]));
}

// CPython's outcomes of Python expressions, evaluated after the kernel file
// (as a module with postponed annotations, so dialect-only annotations are
// never evaluated).
export function cpythonOutcomes(kernelFile, exprs) {
  const setup = "from __future__ import annotations\n" + readFileSync(kernelFile, "utf8");
  const r = spawnSync("python3", [path.join(SOURCE_DIR, "tests/runtime/lib/pyeval.py")], {
    input: JSON.stringify({ setup, exprs }),
    encoding: "utf8",
  });
  if (r.status !== 0) throw new Error(`python3 failed: ${r.stderr}`);
  return JSON.parse(r.stdout);
}
