// The Python `json` module. Encoding walks the value itself, so ints of any
// size, floats (8.0 stays 8.0) and dict keys of every kind come out as
// Python writes them; decoding reads ints exactly (BigInt beyond 2**53),
// floats as floats, and reports malformed text as JSONDecodeError, a
// ValueError, with Python's message and position. Non-ASCII characters are
// written as they are unless ensure_ascii=True is asked for.
import { ValueError, TypeError as TypeError_, PyDict, __pyCallee, __pyOwnKeys, __pyTypeName, __PY_FLOAT } from "../runtime.js";
import { __pyF, pyFormatFloat, pyLt } from "../operators.js";

function isNone(v) {
  return v === null || v === undefined;
}

function isPlainObject(v) {
  if (v === null || typeof v !== "object") return false;
  const proto = Object.getPrototypeOf(v);
  return proto === Object.prototype || proto === null;
}

function floatText(x) {
  if (Number.isNaN(x)) return "NaN";
  if (x === Infinity) return "Infinity";
  if (x === -Infinity) return "-Infinity";
  return pyFormatFloat(x);
}

// The text of a number value, or null when `v` is not a number: ints as
// their digits, floats (a non-integer Number or a float box) as Python's repr.
function numberText(v) {
  if (typeof v === "bigint") return v.toString();
  if (typeof v === "number") return Number.isInteger(v) ? BigInt(v).toString() : floatText(v);
  if (v !== null && typeof v === "object" && v[__PY_FLOAT] === true) return floatText(v.valueOf());
  return null;
}

const ESCAPES = { '"': '\\"', "\\": "\\\\", "\n": "\\n", "\r": "\\r", "\t": "\\t", "\b": "\\b", "\f": "\\f" };

function hex4(code) {
  return "\\u" + code.toString(16).padStart(4, "0");
}

function quote(s, ascii) {
  const re = ascii ? /[\\"\u0000-\u001f\u007f-\uffff]/g : /[\\"\u0000-\u001f]/g;
  return '"' + s.replace(re, (c) => ESCAPES[c] ?? hex4(c.charCodeAt(0))) + '"';
}

// A dict key as JSON text wants it: a str, or the text of a bool, None or
// number; any other key cannot be written.
function keyText(k) {
  if (typeof k === "string") return k;
  if (typeof k === "boolean") return k ? "true" : "false";
  if (isNone(k)) return "null";
  const n = numberText(k);
  if (n !== null) return n;
  throw new TypeError_("keys must be str, int, float, bool or None, not " + __pyTypeName(k));
}

function sortedByKey(entries) {
  return entries.sort((a, b) => (pyLt(a[0], b[0]) ? -1 : pyLt(b[0], a[0]) ? 1 : 0));
}

function dictEntries(v, sortKeys) {
  let entries;
  if (v instanceof Map) entries = Array.from(v.keys(), (k) => [k, v.get(k)]);
  else entries = __pyOwnKeys(v).filter((k) => typeof k === "string").map((k) => [k, v[k]]);
  return sortKeys ? sortedByKey(entries) : entries;
}

// One encoding run: `cfg` holds the separators, the indent text (null for a
// single line), key sorting, ASCII escaping and the fallback for other
// objects; `active` the containers being written, to refuse cycles.
function encodeValue(v, cfg, level, active) {
  if (isNone(v)) return "null";
  if (v === true) return "true";
  if (v === false) return "false";
  if (typeof v === "string") return quote(v, cfg.ascii);
  const n = numberText(v);
  if (n !== null) return n;
  if (typeof v !== "object" && typeof v !== "function") return fallback(v, cfg, level, active);
  if (active.has(v)) throw new ValueError("Circular reference detected");
  const isList = Array.isArray(v);
  if (!isList && !(v instanceof Map) && !isPlainObject(v)) return fallback(v, cfg, level, active);
  active.add(v);
  try {
    const items = isList
      ? v.map((x) => encodeValue(x, cfg, level + 1, active))
      : dictEntries(v, cfg.sortKeys).map(([k, x]) =>
        quote(keyText(k), cfg.ascii) + cfg.keySep + encodeValue(x, cfg, level + 1, active));
    const [open, close] = isList ? ["[", "]"] : ["{", "}"];
    if (items.length === 0) return open + close;
    if (cfg.indent === null) return open + items.join(cfg.itemSep) + close;
    const inner = "\n" + cfg.indent.repeat(level + 1);
    return open + inner + items.join(cfg.itemSep + inner) + "\n" + cfg.indent.repeat(level) + close;
  } finally {
    active.delete(v);
  }
}

// A value JSON has no form for goes through the encoder's default(), whose
// result is written in its place; without one it cannot be written.
function fallback(v, cfg, level, active) {
  if (cfg.default === null) throw notSerializable(v);
  if (active.has(v)) throw new ValueError("Circular reference detected");
  active.add(v);
  try {
    return encodeValue(cfg.default(v), cfg, level, active);
  } finally {
    active.delete(v);
  }
}

function notSerializable(o) {
  return new TypeError_("Object of type " + __pyTypeName(o) + " is not JSON serializable");
}

function indentText(indent) {
  if (isNone(indent)) return null;
  if (typeof indent === "string") return indent;
  return " ".repeat(Math.max(0, Number(indent)));
}

function makeConfig(indent, separators, sortKeys, ascii, fallbackFn) {
  const ind = indentText(indent);
  let itemSep = ind === null ? ", " : ",";
  let keySep = ": ";
  if (!isNone(separators)) {
    const parts = Array.from(separators);
    if (parts.length !== 2) throw new ValueError("separators must be an (item_separator, key_separator) pair");
    [itemSep, keySep] = parts.map(String);
  }
  return { indent: ind, itemSep, keySep, sortKeys: sortKeys === true, ascii: ascii === true, default: fallbackFn };
}

const ENCODER_KEYWORDS = ["default", "indent", "sort_keys", "separators", "ensure_ascii"];

function checkKeywords(fname, kw, names) {
  if (isNone(kw)) return {};
  for (const k of Object.keys(kw)) {
    if (!names.includes(k)) throw new TypeError_(fname + "() got an unexpected keyword argument '" + k + "'");
  }
  return kw;
}

export class JSONEncoder {
  static __name__ = "JSONEncoder";
  constructor(options) {
    const kw = checkKeywords("JSONEncoder", isPlainObject(options) ? options : {}, ENCODER_KEYWORDS);
    this.indent = kw.indent ?? null;
    this.sort_keys = kw.sort_keys === true;
    this.separators = kw.separators ?? null;
    this.ensure_ascii = kw.ensure_ascii === true;
    // A given default() replaces the method, as Python's encoder does.
    if (!isNone(kw.default)) this.default = kw.default;
  }
  default(o) {
    throw notSerializable(o);
  }
  encode(o) {
    const cfg = makeConfig(this.indent, this.separators, this.sort_keys, this.ensure_ascii, (v) => this.default(v));
    return encodeValue(o, cfg, 0, new Set());
  }
}

export function dumps(obj, options) {
  const kw = checkKeywords("dumps", options, ["cls", ...ENCODER_KEYWORDS]);
  const fallbackFn = isNone(kw.default) ? null : __pyCallee(kw.default);
  if (!isNone(kw.cls)) {
    const settings = {};
    for (const k of ENCODER_KEYWORDS) if (Object.prototype.hasOwnProperty.call(kw, k)) settings[k] = kw[k];
    const enc = new kw.cls(settings);
    const cfg = makeConfig(kw.indent, kw.separators, kw.sort_keys, kw.ensure_ascii, (v) => enc.default(v));
    return encodeValue(obj, cfg, 0, new Set());
  }
  return encodeValue(obj, makeConfig(kw.indent, kw.separators, kw.sort_keys, kw.ensure_ascii, fallbackFn), 0, new Set());
}
dumps.__pyparams__ = ["obj"];
dumps.__pykw__ = true;

class JSONDecodeError extends ValueError {
  static __name__ = "JSONDecodeError";
  constructor(msg, doc, pos) {
    const lineno = doc.slice(0, pos).split("\n").length;
    const colno = pos - doc.lastIndexOf("\n", pos - 1);
    super(msg + ": line " + lineno + " column " + colno + " (char " + pos + ")");
    // A program whose run-time is inlined has ValueError classes of its
    // own and matches this module's errors by name: `except ValueError`
    // must catch this one too.
    this.name = "ValueError";
    this.msg = msg;
    this.doc = doc;
    this.pos = pos;
    this.lineno = lineno;
    this.colno = colno;
  }
}

const NUMBER = /-?(?:0|[1-9]\d*)(\.\d+)?([eE][-+]?\d+)?/y;
const WHITESPACE = /[ \t\n\r]*/y;
const STRING_CHUNK = /[^"\\\u0000-\u001f]*/y;
const SHORT_ESCAPES = { '"': '"', "\\": "\\", "/": "/", b: "\b", f: "\f", n: "\n", r: "\r", t: "\t" };
// A key JavaScript would move to the front of a plain object's key order.
const INDEX_KEY = /^(?:0|[1-9]\d{0,9})$/;

// A recursive-descent reader over the text, following Python's decoder:
// the same literals (NaN, Infinity, -Infinity too), the same messages, and
// positions counted from the start of the text.
class Reader {
  constructor(doc) {
    this.doc = doc;
    this.pos = 0;
  }
  fail(msg, pos = this.pos) {
    throw new JSONDecodeError(msg, this.doc, pos);
  }
  skip() {
    WHITESPACE.lastIndex = this.pos;
    WHITESPACE.exec(this.doc);
    this.pos = WHITESPACE.lastIndex;
  }
  literal(word, value) {
    if (!this.doc.startsWith(word, this.pos)) return undefined;
    this.pos += word.length;
    return { value };
  }
  value() {
    const c = this.doc[this.pos];
    if (c === "{") return this.object();
    if (c === "[") return this.array();
    if (c === '"') return this.string();
    const lit = c === "n" ? this.literal("null", null) : c === "t" ? this.literal("true", true)
      : c === "f" ? this.literal("false", false) : c === "N" ? this.literal("NaN", __pyF(NaN))
        : c === "I" ? this.literal("Infinity", __pyF(Infinity)) : c === "-" ? this.literal("-Infinity", __pyF(-Infinity))
          : undefined;
    if (lit !== undefined) return lit.value;
    NUMBER.lastIndex = this.pos;
    const m = NUMBER.exec(this.doc);
    if (m === null) this.fail("Expecting value");
    this.pos = NUMBER.lastIndex;
    if (m[1] !== undefined || m[2] !== undefined) return __pyF(Number(m[0]));
    const n = Number(m[0]);
    return Number.isSafeInteger(n) ? n + 0 : BigInt(m[0]);
  }
  string() {
    const start = this.pos;
    let out = "";
    this.pos++;
    for (;;) {
      STRING_CHUNK.lastIndex = this.pos;
      STRING_CHUNK.exec(this.doc);
      out += this.doc.slice(this.pos, STRING_CHUNK.lastIndex);
      this.pos = STRING_CHUNK.lastIndex;
      const c = this.doc[this.pos];
      if (c === undefined) this.fail("Unterminated string starting at", start);
      if (c === '"') {
        this.pos++;
        return out;
      }
      if (c !== "\\") this.fail("Invalid control character at");
      const e = this.doc[this.pos + 1];
      if (e === undefined) this.fail("Unterminated string starting at", start);
      if (e !== "u") {
        if (!(e in SHORT_ESCAPES)) this.fail("Invalid \\escape", this.pos);
        out += SHORT_ESCAPES[e];
        this.pos += 2;
        continue;
      }
      let code = this.hexAt(this.pos + 2);
      this.pos += 6;
      // A high surrogate followed by an escaped low one is one character.
      if (code >= 0xd800 && code <= 0xdbff && this.doc.startsWith("\\u", this.pos)) {
        const low = this.hexAt(this.pos + 2);
        if (low >= 0xdc00 && low <= 0xdfff) {
          code = 0x10000 + ((code - 0xd800) << 10) + (low - 0xdc00);
          this.pos += 6;
        }
      }
      out += String.fromCodePoint(code);
    }
  }
  hexAt(at) {
    const h = this.doc.slice(at, at + 4);
    if (!/^[0-9a-fA-F]{4}$/.test(h)) this.fail("Invalid \\uXXXX escape", at - 1);
    return parseInt(h, 16);
  }
  array() {
    const out = [];
    this.pos++;
    this.skip();
    if (this.doc[this.pos] === "]") {
      this.pos++;
      return out;
    }
    for (;;) {
      this.skip();
      out.push(this.value());
      this.skip();
      const c = this.doc[this.pos];
      if (c === "]") {
        this.pos++;
        return out;
      }
      if (c !== ",") this.fail("Expecting ',' delimiter");
      this.pos++;
    }
  }
  object() {
    const entries = [];
    let indexKey = false;
    this.pos++;
    this.skip();
    if (this.doc[this.pos] === "}") {
      this.pos++;
      return {};
    }
    for (;;) {
      if (this.doc[this.pos] !== '"') this.fail("Expecting property name enclosed in double quotes");
      const key = this.string();
      indexKey = indexKey || INDEX_KEY.test(key);
      this.skip();
      if (this.doc[this.pos] !== ":") this.fail("Expecting ':' delimiter");
      this.pos++;
      this.skip();
      entries.push([key, this.value()]);
      this.skip();
      const c = this.doc[this.pos];
      if (c === "}") {
        this.pos++;
        break;
      }
      if (c !== ",") this.fail("Expecting ',' delimiter");
      this.pos++;
      this.skip();
    }
    // A plain object would list index-like keys first; a PyDict keeps the
    // order of the text, as Python's dict does.
    if (indexKey) return new PyDict(entries);
    const out = {};
    for (const [k, v] of entries) {
      if (k === "__proto__") Object.defineProperty(out, k, { value: v, writable: true, enumerable: true, configurable: true });
      else out[k] = v;
    }
    return out;
  }
}

export function loads(s, options) {
  checkKeywords("loads", options, []);
  let doc = s;
  if (doc instanceof Uint8Array) doc = new TextDecoder().decode(doc.subarray(0));
  if (typeof doc !== "string") {
    throw new TypeError_("the JSON object must be str, bytes or bytearray, not " + __pyTypeName(s));
  }
  const r = new Reader(doc);
  r.skip();
  const value = r.value();
  r.skip();
  if (r.pos !== doc.length) r.fail("Extra data");
  return value;
}

export function dump() {
  throw new Error("json.dump() requires file I/O \u2014 use json.dumps() in browser");
}

export function load() {
  throw new Error("json.load() requires file I/O \u2014 use json.loads() in browser");
}

// Importable by name (json.JSONDecodeError, from json import
// JSONDecodeError); a star import binds the functions and JSONEncoder only.
export { JSONDecodeError };

//# sourceMappingURL=json.js.map
