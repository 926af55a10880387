// The JavaScript-side sides of the differential harness: the JS twin (the
// module `norva compile --target js` wrote, called with the run-time's own
// form of each argument, as a compiled caller passes it); the raw
// WebAssembly module (instantiated with the math functions the glue
// supplies; ints as BigInt, bools as 0/1), read with its flags and error
// globals; and the two bridges a caller really imports, called like the
// twin: the glue `nvdump glue` wrote, which falls back to its twins, and
// the WASI loader, which has none and throws instead; and the module the
// real `norva compile` wrote, which imports that glue. Reads a JSON job from
// stdin, prints JSON outcomes.
import fs from "node:fs";
import { pathToFileURL } from "node:url";

const job = JSON.parse(fs.readFileSync(0, "utf8"));
const { PyFloat } = await import(pathToFileURL(job.runtime + "/src/index.js").href);

const MATH = {};
for (const f of ["sqrt", "sin", "cos", "tan", "asin", "acos", "atan", "log", "log2", "log10", "exp", "ceil", "floor"]) {
  MATH[f] = Math[f];
}
MATH.fabs = Math.abs;
MATH.atan2 = Math.atan2;
MATH.pow = Math.pow;

const BUILTIN_CODES = { 1: "ValueError", 2: "TypeError", 3: "IndexError", 4: "KeyError", 5: "ZeroDivisionError", 6: "AssertionError", 7: "RuntimeError" };

function floatFromBits(hex) {
  const b = new DataView(new ArrayBuffer(8));
  b.setBigUint64(0, BigInt("0x" + hex));
  return b.getFloat64(0);
}
function bitsOfFloat(x) {
  const b = new DataView(new ArrayBuffer(8));
  b.setFloat64(0, x);
  return b.getBigUint64(0).toString(16).padStart(16, "0");
}

// The array dtypes: the caller's container and the module's tag (as the
// glue's __ARR_DTYPES has them).
const DTYPES = {
  int32: { ctor: Int32Array, tag: 0 },
  int64: { ctor: BigInt64Array, tag: 1 },
  float32: { ctor: Float32Array, tag: 2 },
  float64: { ctor: Float64Array, tag: 3 },
  uint8: { ctor: Uint8Array, tag: 4 },
};

// Decoded argument: { kind: "int" | "float" | "bool", value },
// { kind: "list", items } for a list, or { kind: "array", dtype, ndim,
// rows } for an array (rows: the rows of a 2-D array, the one row of a
// 1-D array, each a list of decoded elements).
function decode(v) {
  if ("a" in v) {
    const items = v.v.l.map(decode);
    const ndim = items.length > 0 && items[0].kind === "list" ? 2 : 1;
    return { kind: "array", dtype: v.a, ndim, rows: ndim === 2 ? items.map((r) => r.items) : [items] };
  }
  if ("l" in v) return { kind: "list", items: v.l.map(decode) };
  if ("i" in v) return { kind: "int", value: BigInt(v.i) };
  if ("f" in v) return { kind: "float", value: floatFromBits(v.f) };
  if ("b" in v) return { kind: "bool", value: v.b };
  throw new Error("cannot pass " + JSON.stringify(v));
}

// A typed row of `dtype` holding the decoded elements.
function typedRow(items, dtype) {
  const values = items.map((it) => (it.kind === "bool" ? Number(it.value) : it.value));
  return dtype === "int64" ? BigInt64Array.from(values, (x) => BigInt(x)) : DTYPES[dtype].ctor.from(values, Number);
}

// The caller's array form: a typed array, or a plain array of typed rows.
function arrayArg(a) {
  const rows = a.rows.map((r) => typedRow(r, a.dtype));
  return a.ndim === 1 ? rows[0] : rows;
}

// An array's elements afterwards, as CPython's tolist() encodes them.
function encodeElement(x, dtype) {
  if (dtype === "float32" || dtype === "float64") return { f: bitsOfFloat(Number(x)) };
  return { i: BigInt(x).toString() };
}
function encodeArray(arr, a) {
  if (a.ndim === 1) return Array.from(arr, (x) => encodeElement(x, a.dtype));
  return arr.map((row) => ({ l: Array.from(row, (x) => encodeElement(x, a.dtype)) }));
}

function twinArg(a) {
  if (a.kind === "array") return arrayArg(a);
  if (a.kind === "list") return a.items.map(twinArg);
  if (a.kind === "int") return a.value >= -9007199254740991n && a.value <= 9007199254740991n ? Number(a.value) : a.value;
  if (a.kind === "float") return Number.isInteger(a.value) ? new PyFloat(a.value) : a.value;
  return a.value;
}

const LIST_TYPE = /^PtrList\((I64|F64|I32)\)$/;

// A list in the module's memory: length, capacity, then the elements
// (8 bytes for I64 and F64, 4 for the rest), as the glue lays it out.
function writeList(e, items, element) {
  const size = element === "I32" ? 4 : 8;
  const addr = e.__alloc(8 + items.length * size);
  const view = new DataView(e.memory.buffer);
  view.setUint32(addr, items.length, true);
  view.setUint32(addr + 4, items.length, true);
  items.forEach((it, k) => {
    const at = addr + 8 + k * size;
    const n = it.kind === "bool" ? (it.value ? 1 : 0) : it.value;
    if (element === "I64") view.setBigInt64(at, BigInt(n), true);
    else if (element === "F64") view.setFloat64(at, Number(n), true);
    else view.setInt32(at, Number(n), true);
  });
  return addr;
}

function readList(e, addr, element) {
  const size = element === "I32" ? 4 : 8;
  const view = new DataView(e.memory.buffer);
  const out = [];
  for (let k = 0; k < view.getUint32(addr, true); ++k) {
    const at = addr + 8 + k * size;
    if (element === "I64") out.push({ i: view.getBigInt64(at, true).toString() });
    else if (element === "F64") out.push({ f: bitsOfFloat(view.getFloat64(at, true)) });
    else out.push({ b: view.getInt32(at, true) !== 0 });
  }
  return out;
}

// An array in the module's memory, as the glue lays it out: 8-aligned, a
// header of dtype tag, ndim, rows and columns (0 for 1-D), then the
// elements row after row.
function writeArray(e, a) {
  const d = DTYPES[a.dtype];
  const rows = a.rows.map((r) => typedRow(r, a.dtype));
  const cols = a.ndim === 2 && rows.length > 0 ? rows[0].length : 0;
  const n = rows.reduce((sum, r) => sum + r.length, 0);
  const size = d.ctor.BYTES_PER_ELEMENT;
  const addr = (e.__alloc(((16 + n * size + 7) & ~7) + 8) + 7) & ~7;
  const view = new DataView(e.memory.buffer);
  view.setInt32(addr, d.tag, true);
  view.setInt32(addr + 4, a.ndim, true);
  view.setInt32(addr + 8, a.ndim === 1 ? n : rows.length, true);
  view.setInt32(addr + 12, cols, true);
  let at = addr + 16;
  for (const r of rows) {
    new d.ctor(e.memory.buffer, at, r.length).set(r);
    at += r.length * size;
  }
  return addr;
}

function readArray(e, addr, a) {
  const d = DTYPES[a.dtype];
  const view = new DataView(e.memory.buffer);
  const nrows = view.getInt32(addr + 8, true);
  const ncols = view.getInt32(addr + 12, true);
  const size = d.ctor.BYTES_PER_ELEMENT;
  if (a.ndim === 1) return encodeArray(new d.ctor(e.memory.buffer, addr + 16, nrows), a);
  const rows = [];
  for (let r = 0; r < nrows; r++) rows.push(new d.ctor(e.memory.buffer, addr + 16 + r * ncols * size, ncols));
  return encodeArray(rows, a);
}

function rawArg(a, type, e) {
  if (a.kind === "array") return writeArray(e, a);
  if (a.kind === "list") return writeList(e, a.items, LIST_TYPE.exec(type)?.[1] ?? "I64");
  const n = a.kind === "bool" ? (a.value ? 1 : 0) : a.value;
  if (type === "I64") return BigInt(n);
  if (type === "F64") return Number(n);
  return Number(n);
}

function encodeTwin(v) {
  if (v === undefined || v === null) return { n: null };
  if (typeof v === "boolean") return { b: v };
  if (typeof v === "bigint") return { i: v.toString() };
  if (typeof v === "number") return Number.isInteger(v) ? { i: BigInt(v).toString() } : { f: bitsOfFloat(v) };
  // The run-time's float, and the glue's own integral float result (a
  // Number object that says `__pyfloat__`).
  if (v instanceof PyFloat || v?.__pyfloat__ === true) return { f: bitsOfFloat(v.valueOf()) };
  // A complex number (a negative float to a fractional power) by its repr,
  // as the CPython side reports it.
  if (v?.[Symbol.for("norva.complex")] === true) return { other: v.__repr__() };
  return { other: String(v) };
}

function caught(err) {
  return { e: err?.name ?? String(err), m: err?.message ?? "" };
}

// What a bridge's export gives for a row: its value or its exception.
function callBridge(bridge, row, args) {
  if (!bridge) return undefined;
  if (typeof bridge[row.fn] !== "function") return { missing: true };
  try {
    return encodeTwin(bridge[row.fn](...args.map(twinArg)));
  } catch (err) {
    return caught(err);
  }
}

// The functions a bridge module exports (the ABI check and helpers are not
// exported, so this is exactly its wrappers).
const exportedFunctions = (bridge) => Object.keys(bridge).filter((k) => typeof bridge[k] === "function").sort();

function encodeRaw(v, ret) {
  if (ret === "None") return { n: null };
  if (ret === "I64") return { i: v.toString() };
  if (ret === "F64") return { f: bitsOfFloat(v) };
  if (ret === "I32") return { b: v !== 0 };
  return { other: String(v) };
}

function readString(e, addr) {
  const view = new DataView(e.memory.buffer);
  const n = view.getUint32(addr, true);
  return new TextDecoder().decode(new Uint8Array(e.memory.buffer, addr + 4, n));
}

const results = [];
const exports = [];
for (const file of job.files) {
  const twin = await import(pathToFileURL(file.twin).href);
  const glue = file.glue ? await import(pathToFileURL(file.glue).href) : null;
  const wasi = file.wasi ? await import(pathToFileURL(file.wasi).href) : null;
  const compiled = file.compiled ? await import(pathToFileURL(file.compiled).href) : null;
  exports.push({ glue: glue ? exportedFunctions(glue) : null, wasi: wasi ? exportedFunctions(wasi) : null });
  let raw = null;
  if (file.wasm) {
    const { instance } = await WebAssembly.instantiate(fs.readFileSync(file.wasm), { math: MATH });
    raw = instance.exports;
  }
  const codes = { ...BUILTIN_CODES, ...file.errors };
  for (const row of file.rows) {
    const args = row.args.map(decode);
    const out = {};
    const inPlace = (a) => a.kind === "list" || a.kind === "array";
    const hasLists = args.some(inPlace);
    const twinArgs = args.map(twinArg);
    try {
      out.twin = encodeTwin(twin[row.fn](...twinArgs));
      // Lists and arrays are written in place: their contents afterwards
      // count too.
      if (hasLists) {
        out.twin.after = twinArgs
          .map((xs, i) => (args[i].kind === "array" ? encodeArray(xs, args[i]) : args[i].kind === "list" ? xs.map(encodeTwin) : null))
          .filter((x) => x !== null);
      }
    } catch (err) {
      out.twin = caught(err);
    }
    out.glue = callBridge(glue, row, args);
    out.wasi = callBridge(wasi, row, args);
    if (compiled) out.compiled = callBridge(compiled, row, args);
    const sig = file.sigs[row.fn];
    if (raw && sig) {
      const e = raw;
      const heap = e.__heap_ptr ? e.__heap_ptr.value : null;
      let value;
      let trapped = null;
      let rawArgs = [];
      try {
        rawArgs = args.map((a, i) => rawArg(a, sig.params[i], e));
        value = e[row.fn](...rawArgs);
      } catch (err) {
        trapped = err instanceof WebAssembly.RuntimeError ? err.message : "host: " + String(err);
      }
      const ovf = e.__ovf.value !== 0;
      const code = e.__err_code ? e.__err_code.value : 0;
      const msgAddr = e.__err_msg ? e.__err_msg.value : 0;
      if (trapped !== null) out.raw = { trap: trapped };
      else if (ovf) out.raw = { ovf: true };
      else if (code !== 0) out.raw = { e: codes[code] ?? "Exception", m: msgAddr ? readString(e, msgAddr) : "" };
      else {
        out.raw = encodeRaw(value, sig.ret);
        if (hasLists) {
          out.raw.after = rawArgs
            .map((addr, i) => {
              if (args[i].kind === "array") return readArray(e, addr, args[i]);
              return args[i].kind === "list" ? readList(e, addr, LIST_TYPE.exec(sig.params[i])?.[1] ?? "I64") : null;
            })
            .filter((x) => x !== null);
        }
      }
      e.__ovf.value = 0;
      if (e.__err_code) e.__err_code.value = 0;
      if (e.__err_msg) e.__err_msg.value = 0;
      if (heap !== null) e.__heap_ptr.value = heap;
    }
    results.push(out);
  }
}
process.stdout.write(JSON.stringify({ rows: results, exports }));
