// Shared helpers of the node tests of norva-runtime.
//
// The package under test is the packed copy in the build folder
// (NORVA_RUNTIME_PKG, set by CTest); run by hand as
//   NORVA_RUNTIME_PKG=build/runtime/node_modules/norva-runtime node --test tests/runtime/
import { spawnSync } from "node:child_process";
import { readFileSync } from "node:fs";
import path from "node:path";
import { fileURLToPath, pathToFileURL } from "node:url";
import test from "node:test";
import assert from "node:assert/strict";
import { declarationName } from "./declaration_name.mjs";

const here = path.dirname(fileURLToPath(import.meta.url));
export const SOURCE_DIR = process.env.NORVA_SOURCE_DIR ?? path.resolve(here, "../../..");
export const PKG_DIR = path.resolve(
  process.env.NORVA_RUNTIME_PKG ?? path.join(SOURCE_DIR, "build/runtime/node_modules/norva-runtime"),
);

export function pkgPath(rel) {
  return path.join(PKG_DIR, rel);
}

export function pkgText(rel) {
  return readFileSync(pkgPath(rel), "utf8");
}

export function importPkg(rel) {
  return import(pathToFileURL(pkgPath(rel)).href);
}

// The run-time under test: the package root entry, as generated code imports
// it; or, when NORVA_RUNTIME_INLINE names a file holding the inlined run-time
// text (what `norva run` writes into a module), that text loaded as a module
// of its own that exports every name it declares. TypeError keeps its package
// meaning: the run-time's Python TypeError class.
export const INLINE_TEXT = process.env.NORVA_RUNTIME_INLINE;
export const rt = INLINE_TEXT ? await importInline(readFileSync(INLINE_TEXT, "utf8")) : await importPkg("src/index.js");

// A stand-in for an instance of a program's class: the given members on an
// object whose prototype is a class's. A plain object is a dict, whose own
// properties are items, never methods.
class StandIn {}
export function instanceWith(members) {
  return Object.setPrototypeOf(members, StandIn.prototype);
}

// Under an inline build, a case about package API outside the helper
// contract (which inline mode never writes) is skipped, and node --test lists
// it as skipped with this reason.
export function packageOnly(what) {
  return INLINE_TEXT ? `${what}: package API outside the helper contract` : false;
}

async function importInline(text) {
  const names = new Set(text.split("\n").map(declarationName).filter(Boolean));
  const exports = [...names].map((n) => (n === "TypeError_" ? "TypeError_ as TypeError" : n));
  const src = `${text}\nexport { ${exports.join(", ")} };\n`;
  return import("data:text/javascript;base64," + Buffer.from(src).toString("base64"));
}

// Runs a script in a fresh node process (cwd: the folder holding
// node_modules/norva-runtime, so bare "norva-runtime" specifiers resolve).
export function runNode(args, input) {
  const r = spawnSync(process.execPath, args, {
    cwd: path.dirname(path.dirname(PKG_DIR)),
    input,
    encoding: "utf8",
  });
  return { status: r.status, stdout: r.stdout, stderr: r.stderr };
}

// ---- outcome of a JS expression, in the form CPython's side is reported ----

function errorClassName(e) {
  if (e === null || typeof e !== "object") return typeof e;
  const ctor = e.constructor;
  if (ctor && ctor !== Error && typeof ctor.__name__ === "string") return ctor.__name__;
  return e.name ?? "Error";
}

export function jsOutcome(fn) {
  let value;
  try {
    value = fn();
  } catch (e) {
    return { err: [errorClassName(e), e instanceof Error ? e.message : String(e)] };
  }
  try {
    return { ok: rt.pyRepr(value) };
  } catch (e) {
    return { err: ["<repr failed>", `${errorClassName(e)}: ${e.message}`] };
  }
}

// Evaluates Python expressions with CPython in one process.
export function pyOutcomes(setup, exprs) {
  const r = spawnSync("python3", [path.join(here, "pyeval.py")], {
    input: JSON.stringify({ setup, exprs }),
    encoding: "utf8",
    maxBuffer: 64 << 20,
  });
  if (r.status !== 0) throw new Error(`python3 failed: ${r.stderr}`);
  return JSON.parse(r.stdout);
}

function show(o) {
  return o.ok !== undefined ? o.ok : `raises ${o.err[0]}: ${o.err[1]}`;
}

// A differential table: each row pairs a JavaScript expression over the
// run-time's exports with a Python expression; the repr texts, or the
// exception class and message, must agree. A row may mark a deliberate
// deviation: { js, py, deviation: "why", expect: <repr text> | [class, message] }
// then the JS side must give `expect` and CPython must give something else.
// A row { js, py, packageOnly: "name" } uses package API outside the helper
// contract and is skipped under an inline build.
//
// jsSetup: source of a function body returning an object of extra bindings
// (it sees the run-time's exports); pySetup: Python statements run once.
export function differential(title, { rows, jsSetup = "", pySetup = "" }) {
  test(title, async (t) => {
    const names = Object.keys(rt);
    const extra = jsSetup ? new Function(...names, jsSetup)(...names.map((n) => rt[n])) : {};
    const scopeNames = [...names.filter((n) => !(n in extra)), ...Object.keys(extra)];
    const scopeValues = scopeNames.map((n) => (n in extra ? extra[n] : rt[n]));
    const norm = rows.map((r) => (Array.isArray(r) ? { js: r[0], py: r[1] } : r));
    const py = pyOutcomes(pySetup, norm.map((r) => r.py));
    for (let i = 0; i < norm.length; i++) {
      const row = norm[i];
      await t.test(`${row.js}  <=>  ${row.py}`, { skip: row.packageOnly ? packageOnly(row.packageOnly) : false }, () => {
        const js = jsOutcome(() => new Function(...scopeNames, `return (${row.js});`)(...scopeValues));
        if (row.deviation) {
          const expect = Array.isArray(row.expect) ? { err: row.expect } : { ok: row.expect };
          assert.equal(show(js), show(expect), `deviation (${row.deviation})`);
          assert.notEqual(show(py[i]), show(expect), `marked as a deviation but CPython agrees: ${row.deviation}`);
        } else {
          assert.equal(show(js), show(py[i]));
        }
      });
    }
  });
}
