// The Python `re` module over the platform's RegExp engine. Python pattern
// syntax is close enough to the platform's that only named groups and named
// back-references are rewritten; positions are UTF-16 code-unit offsets.
import { IndexError, TypeError, pyCallable, __pyCallee, __pyTypeName } from "../runtime.js";
import { pyRepr, pyStr, pyTuple } from "../operators.js";

// Flags keep CPython's values, so that `re.I | re.M` and `flags=re.I + re.S`
// work as in Python. GLOBAL is the platform's "g": it has no effect on the
// results here (every function already walks all matches it needs).
export const IGNORECASE = 2;
export const MULTILINE = 8;
export const DOTALL = 16;
export const GLOBAL = 1024;
export const I = IGNORECASE;
export const M = MULTILINE;
export const S = DOTALL;

const UNICODE_FLAG = 32;
const FLAG_LETTERS = [[IGNORECASE, "i"], [MULTILINE, "m"], [DOTALL, "s"], [GLOBAL, "g"]];
const FLAG_NAMES = [[IGNORECASE, "re.IGNORECASE"], [MULTILINE, "re.MULTILINE"], [DOTALL, "re.DOTALL"]];

// Flags as RegExp letters: an int of the constants above, or a str of
// RegExp flag letters as JavaScript code passes them.
function flagLetters(flags) {
  if (typeof flags === "string") return [...new Set(flags.replace(/[^imsg]/g, ""))].join("");
  if (typeof flags === "boolean" || flags === null || flags === undefined) return "";
  const n = Number(flags);
  if (!Number.isInteger(n)) throw new TypeError("flags must be an int, not '" + __pyTypeName(flags) + "'");
  return FLAG_LETTERS.filter(([bit]) => (n & bit) !== 0).map(([, l]) => l).join("");
}

function flagBits(letters) {
  let n = UNICODE_FLAG;
  for (const [bit, l] of FLAG_LETTERS) if (letters.includes(l)) n |= bit;
  return n;
}

// The trailing plain object of a call holds its keyword arguments. Trailing
// undefined values are absent arguments (a str-method helper that lands on
// this object's method of the same name passes its unused ones).
function splitKeywords(args) {
  let end = args.length;
  while (end > 0 && args[end - 1] === undefined) end--;
  if (end < args.length) args = args.slice(0, end);
  const last = args[args.length - 1];
  if (last !== null && typeof last === "object" && Object.getPrototypeOf(last) === Object.prototype) {
    return [args.slice(0, -1), last];
  }
  return [args, {}];
}

function arg(pos, i, kw, name, fallback) {
  if (Object.prototype.hasOwnProperty.call(kw, name)) return kw[name];
  return pos.length > i && pos[i] !== undefined ? pos[i] : fallback;
}

function intArg(v, name) {
  if (v === null || v === undefined) return 0;
  if (typeof v === "boolean") return v ? 1 : 0;
  const n = Number(v);
  if (!Number.isInteger(n)) throw new TypeError("'" + name + "' must be an int");
  return n;
}

// Python's "(?P<name>", "(?P=name)", \A and \Z in the platform's spelling
// (the platform would read \A and \Z as the letters); other escapes and
// character classes are copied as they are.
function translate(src) {
  let out = "";
  let inClass = false;
  for (let i = 0; i < src.length; i++) {
    const c = src[i];
    if (c === "\\") {
      const next = src[i + 1];
      if (!inClass && next === "A") out += "(?<![\\s\\S])";
      else if (!inClass && next === "Z") out += "(?![\\s\\S])";
      else out += src.slice(i, i + 2);
      i++;
    } else if (inClass) {
      if (c === "]") inClass = false;
      out += c;
    } else if (c === "[") {
      inClass = true;
      out += c;
      if (src[i + 1] === "^") out += src[++i];
      if (src[i + 1] === "]") out += src[++i];
    } else if (src.startsWith("(?P<", i)) {
      out += "(?<";
      i += 3;
    } else if (src.startsWith("(?P=", i)) {
      const close = src.indexOf(")", i);
      if (close < 0) {
        out += c;
        continue;
      }
      out += "\\k<" + src.slice(i + 4, close) + ">";
      i = close;
    } else out += c;
  }
  return out;
}

export class Pattern {
  constructor(pattern, flags) {
    let source;
    let letters;
    if (pattern instanceof RegExp) {
      this._regex = pattern;
      this.pattern = pattern.source;
      source = pattern.source;
      letters = pattern.flags.replace(/[dgy]/g, "") + (pattern.global ? "g" : "");
    } else {
      if (typeof pattern !== "string") {
        throw new TypeError("first argument must be string or compiled pattern");
      }
      letters = flagLetters(flags);
      // Leading inline flags such as "(?i)" become RegExp flags.
      const inline = /^\(\?([ims]+)\)/.exec(pattern);
      source = translate(inline ? pattern.slice(inline[0].length) : pattern);
      if (inline) letters = [...new Set(letters + inline[1])].join("");
      this._regex = new RegExp(source, letters + "d");
      this.pattern = pattern;
    }
    this.flags = flagBits(letters);
    const base = letters.replace("g", "");
    // Derived engines: a scanner that starts at a given position, one that
    // must match at it, and one that must also reach the end of the string.
    this._scan = new RegExp(source, base + "gd");
    this._at = new RegExp(source, base + "yd");
    this._whole = new RegExp("(?:" + source + ")(?![\\s\\S])", base + "yd");
    this._groups = new RegExp(source + "|", base).exec("").length - 1;
  }

  get groups() {
    return this._groups;
  }

  _exec(engine, string, from) {
    engine.lastIndex = from;
    const m = engine.exec(string);
    return m === null ? null : new Match(m, string, this);
  }

  search(...args) {
    return this._execIn(this._scan, args);
  }

  match(...args) {
    return this._execIn(this._at, args);
  }

  fullmatch(...args) {
    return this._execIn(this._whole, args);
  }

  // `pos` and `endpos` as the pattern methods take them: the match starts
  // at pos, and the string reads as if it ended at endpos (a tokenizer's
  // `pattern.match(text, i)` loop).
  _execIn(engine, args) {
    const [pos, kw] = splitKeywords(args);
    const string = text(arg(pos, 0, kw, "string", null));
    const n = string.length;
    const clamp = (v) => (v < 0 ? 0 : v > n ? n : v);
    const from = clamp(intArg(arg(pos, 1, kw, "pos", 0), "pos"));
    const endpos = arg(pos, 2, kw, "endpos", null);
    const to = endpos === null ? n : clamp(intArg(endpos, "endpos"));
    if (from > to) return null;
    return this._exec(engine, to < n ? string.slice(0, to) : string, from);
  }

  // Every non-overlapping match from the left; after an empty match the
  // scan moves on by one code unit.
  *_all(string) {
    let from = 0;
    while (from <= string.length) {
      const m = this._exec(this._scan, string, from);
      if (m === null) return;
      yield m;
      const end = m.end();
      from = end === m.start() ? end + 1 : end;
    }
  }

  findall(string) {
    const out = [];
    for (const m of this._all(text(string))) {
      const g = m._match;
      if (g.length === 1) out.push(g[0]);
      else if (g.length === 2) out.push(g[1] ?? "");
      else out.push(pyTuple(...g.slice(1).map((x) => x ?? "")));
    }
    return out;
  }

  *finditer(string) {
    yield* this._all(text(string));
  }

  sub(...args) {
    return this._subn(args)[0];
  }

  subn(...args) {
    const [s, n] = this._subn(args);
    return pyTuple(s, n);
  }

  _subn(args) {
    const [pos, kw] = splitKeywords(args);
    const repl = arg(pos, 0, kw, "repl", null);
    const string = text(arg(pos, 1, kw, "string", null));
    const count = intArg(arg(pos, 2, kw, "count", 0), "count");
    const call = typeof repl === "string" || !pyCallable(repl) ? null : __pyCallee(repl);
    const expand = call !== null ? (m) => pyStr(call(m)) : template(repl, this);
    let out = "";
    let last = 0;
    let n = 0;
    for (const m of this._all(string)) {
      if (count > 0 && n >= count) break;
      out += string.slice(last, m.start()) + expand(m);
      last = m.end();
      n++;
    }
    return [out + string.slice(last), n];
  }

  split(...args) {
    const [pos, kw] = splitKeywords(args);
    const string = text(arg(pos, 0, kw, "string", null));
    const maxsplit = intArg(arg(pos, 1, kw, "maxsplit", 0), "maxsplit");
    const out = [];
    let last = 0;
    let n = 0;
    if (maxsplit >= 0) {
      for (const m of this._all(string)) {
        if (maxsplit > 0 && n >= maxsplit) break;
        out.push(string.slice(last, m.start()), ...m._match.slice(1).map((g) => g ?? null));
        last = m.end();
        n++;
      }
    }
    out.push(string.slice(last));
    return out;
  }

  __repr__() {
    const names = FLAG_NAMES.filter(([bit]) => (this.flags & bit) !== 0).map(([, name]) => name);
    return "re.compile(" + pyRepr(this.pattern) + (names.length ? ", " + names.join("|") : "") + ")";
  }

  toString() {
    return this.__repr__();
  }
}
Pattern.__module__ = "re";

function text(s) {
  if (typeof s !== "string") throw new TypeError("expected string or bytes-like object, got '" + __pyTypeName(s) + "'");
  return s;
}

export class Match {
  constructor(match, string, re) {
    this._match = match;
    this.string = string;
    this.pos = 0;
    this.endpos = string.length;
    this.re = re;
  }

  // The index of a group given by number or name; IndexError otherwise.
  _index(g) {
    if (typeof g === "string") {
      const names = this._match.groups;
      if (names && Object.prototype.hasOwnProperty.call(names, g)) return namedIndex(this.re, g);
    } else if (typeof g === "number" || typeof g === "bigint" || typeof g === "boolean") {
      const n = Number(g);
      if (Number.isInteger(n) && n >= 0 && n < this._match.length) return n;
    }
    throw new IndexError("no such group");
  }

  _group(g) {
    if (typeof g === "string") {
      this._index(g);
      return this._match.groups[g] ?? null;
    }
    return this._match[this._index(g)] ?? null;
  }

  group(...args) {
    if (args.length === 0) return this._match[0];
    if (args.length === 1) return this._group(args[0]);
    return pyTuple(...args.map((g) => this._group(g)));
  }

  groups(...args) {
    const [pos, kw] = splitKeywords(args);
    const dflt = arg(pos, 0, kw, "default", null);
    return pyTuple(...this._match.slice(1).map((g) => g ?? dflt));
  }

  groupdict(...args) {
    const [pos, kw] = splitKeywords(args);
    const dflt = arg(pos, 0, kw, "default", null);
    const out = {};
    for (const [k, v] of Object.entries(this._match.groups ?? {})) out[k] = v ?? dflt;
    return out;
  }

  _span(g) {
    const i = g === undefined ? 0 : this._index(g);
    if (i === 0) return [this._match.index, this._match.index + this._match[0].length];
    const at = this._match.indices ? this._match.indices[i] : undefined;
    return at ? [at[0], at[1]] : [-1, -1];
  }

  start(g) {
    return this._span(g)[0];
  }

  end(g) {
    return this._span(g)[1];
  }

  span(g) {
    return pyTuple(...this._span(g));
  }

  __repr__() {
    const [s, e] = this._span();
    return "<re.Match object; span=(" + s + ", " + e + "), match=" + pyRepr(this._match[0]) + ">";
  }

  toString() {
    return this.__repr__();
  }
}
Match.__module__ = "re";

// The number of the named group `name`: its position among the pattern's
// opening parentheses that capture.
function namedIndex(re, name) {
  if (!re._names) {
    re._names = new Map();
    const src = re._regex.source;
    let n = 0;
    let inClass = false;
    for (let i = 0; i < src.length; i++) {
      const c = src[i];
      if (c === "\\") i++;
      else if (inClass) inClass = c !== "]";
      else if (c === "[") inClass = true;
      else if (c === "(") {
        if (src[i + 1] !== "?") n++;
        else if (src[i + 2] === "<" && src[i + 3] !== "=" && src[i + 3] !== "!") {
          n++;
          re._names.set(src.slice(i + 3, src.indexOf(">", i)), n);
        }
      }
    }
  }
  return re._names.get(name);
}

function reError(message) {
  const e = new Error(message);
  e.name = "error";
  return e;
}

const SIMPLE_ESCAPES = { n: "\n", t: "\t", r: "\r", f: "\f", v: "\v", a: "\x07", b: "\b", "\\": "\\" };

// A str replacement as a list of literal texts and group references.
function parseTemplate(repl) {
  const parts = [];
  let lit = "";
  const isOct = (c) => c !== undefined && c >= "0" && c <= "7";
  const isDigit = (c) => c !== undefined && c >= "0" && c <= "9";
  for (let i = 0; i < repl.length; i++) {
    const c = repl[i];
    if (c !== "\\") {
      lit += c;
      continue;
    }
    const at = i;
    const d = repl[i + 1];
    if (d === undefined) {
      throw reError("bad escape (end of pattern) at position " + at);
    } else if (d === "g") {
      if (repl[i + 2] !== "<") throw reError("missing < in replacement template");
      const close = repl.indexOf(">", i + 3);
      if (close < 0) throw reError("missing >, unterminated name in replacement template");
      const name = repl.slice(i + 3, close);
      if (name === "") throw reError("missing group name in replacement template");
      parts.push(lit, /^[0-9]+$/.test(name) ? Number(name) : name);
      lit = "";
      i = close;
    } else if (d === "0") {
      let j = i + 2;
      while (j < i + 4 && isOct(repl[j])) j++;
      lit += String.fromCharCode(parseInt(repl.slice(i + 1, j), 8));
      i = j - 1;
    } else if (isDigit(d)) {
      if (d <= "7" && isOct(repl[i + 2]) && isOct(repl[i + 3])) {
        lit += String.fromCharCode(parseInt(repl.slice(i + 1, i + 4), 8) % 256);
        i += 3;
      } else {
        const two = isDigit(repl[i + 2]);
        parts.push(lit, Number(repl.slice(i + 1, i + (two ? 3 : 2))));
        lit = "";
        i += two ? 2 : 1;
      }
    } else if (Object.prototype.hasOwnProperty.call(SIMPLE_ESCAPES, d)) {
      lit += SIMPLE_ESCAPES[d];
      i++;
    } else if (/[A-Za-z]/.test(d)) {
      throw reError("bad escape \\" + d + " at position " + at);
    } else {
      lit += c + d;
      i++;
    }
  }
  parts.push(lit);
  return parts;
}

function template(repl, re) {
  const parts = parseTemplate(text(repl));
  return (m) => {
    let out = "";
    for (let k = 0; k < parts.length; k++) {
      const p = parts[k];
      if (k % 2 === 0) {
        out += p;
      } else if (typeof p === "number") {
        if (p >= m._match.length) throw reError("invalid group reference " + p);
        out += m._match[p] ?? "";
      } else {
        if (namedIndex(re, p) === undefined) throw reError("unknown group name '" + p + "'");
        out += m._match.groups[p] ?? "";
      }
    }
    return out;
  };
}

export function search(pattern, string, ...rest) {
  return compileWith(pattern, rest, 0).search(string);
}

export function match(pattern, string, ...rest) {
  return compileWith(pattern, rest, 0).match(string);
}

export function fullmatch(pattern, string, ...rest) {
  return compileWith(pattern, rest, 0).fullmatch(string);
}

export function findall(pattern, string, ...rest) {
  return compileWith(pattern, rest, 0).findall(string);
}

export function* finditer(pattern, string, ...rest) {
  yield* compileWith(pattern, rest, 0).finditer(string);
}

export function sub(pattern, repl, string, ...rest) {
  return compileWith(pattern, rest, 1).sub(repl, string, ...countArg(rest, "count"));
}

export function subn(pattern, repl, string, ...rest) {
  return compileWith(pattern, rest, 1).subn(repl, string, ...countArg(rest, "count"));
}

export function split(pattern, string, ...rest) {
  return compileWith(pattern, rest, 1).split(string, ...countArg(rest, "maxsplit"));
}

// `rest` holds the optional arguments after the strings: `flags` at
// `flagsAt`, a count before it when `flagsAt` is 1, and keywords.
function compileWith(pattern, rest, flagsAt) {
  const [pos, kw] = splitKeywords(rest);
  return compile(pattern, arg(pos, flagsAt, kw, "flags", 0));
}

function countArg(rest, name) {
  const [pos, kw] = splitKeywords(rest);
  return [arg(pos, 0, kw, name, 0)];
}

// Compiled patterns of str arguments, as CPython keeps them: a loop that
// calls re.search with the same text compiles it once.
const cache = new Map();
const CACHE_LIMIT = 512;

export function compile(pattern, ...rest) {
  if (pattern instanceof Pattern) return pattern;
  const [pos, kw] = splitKeywords(rest);
  const flags = arg(pos, 0, kw, "flags", 0);
  if (typeof pattern !== "string") return new Pattern(pattern, flags);
  const key = flagLetters(flags) + "/" + pattern;
  let p = cache.get(key);
  if (p === undefined) {
    p = new Pattern(pattern, flags);
    if (cache.size >= CACHE_LIMIT) cache.delete(cache.keys().next().value);
    cache.set(key, p);
  }
  return p;
}

const SPECIAL = new Set("()[]{}?*+-|^$\\.&~# \t\n\r\v\f");

export function escape(string) {
  let out = "";
  for (const c of text(string)) out += SPECIAL.has(c) ? "\\" + c : c;
  return out;
}

//# sourceMappingURL=re.js.map
