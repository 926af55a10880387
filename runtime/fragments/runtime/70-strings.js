import { __pyAsIndexInt, pyBytes, pyTuple } from "./operators.js";
import { pyBool } from "./types.js";
// ---------------------------------------------------------------------------
// Python str methods over JavaScript strings: code-point offsets, Python's
// whitespace and line-boundary sets, Unicode 16.0.0 case rules and character
// classes from the generated tables, and CPython's messages.
// ---------------------------------------------------------------------------

// Decoded tables, filled on first use.
const __ucdCache = new Map();

const __UCD_SETS = {
  cased: () => __UCD_CASED,
  caseIgnorable: () => __UCD_CASE_IGNORABLE,
  lower: () => __UCD_LOWERCASE,
  upper: () => __UCD_UPPERCASE,
  title: () => __UCD_TITLECASE_LETTER,
  letter: () => __UCD_LETTER,
  xidStart: () => __UCD_XID_START,
  xidContinue: () => __UCD_XID_CONTINUE,
  decimal: () => __UCD_DECIMAL,
  digit: () => __UCD_DIGIT,
  numeric: () => __UCD_NUMERIC,
  nonprintable: () => __UCD_NONPRINTABLE,
};

const __UCD_MAPS = {
  toLower: () => __UCD_MAP_LOWER,
  toUpper: () => __UCD_MAP_UPPER,
  toTitle: () => __UCD_MAP_TITLE,
  fold: () => __UCD_MAP_FOLD,
};

function __ucdRanges(name) {
  let t = __ucdCache.get(name);
  if (t === undefined) {
    const parts = __UCD_SETS[name]().split(",");
    t = new Uint32Array(parts.length);
    let pos = 0;
    for (let i = 0; i < parts.length; i++) {
      pos += parseInt(parts[i], 36);
      t[i] = pos;
    }
    __ucdCache.set(name, t);
  }
  return t;
}

// Whether code point cp is in the named property set.
function __ucdIs(name, cp) {
  const t = __ucdRanges(name);
  let lo = 0;
  let hi = t.length;
  while (lo < hi) {
    const mid = (lo + hi) >>> 1;
    if (t[mid] <= cp) lo = mid + 1;
    else hi = mid;
  }
  // lo boundaries are <= cp: an odd count means cp lies inside a range.
  return (lo & 1) === 1;
}

function __ucdMap(name) {
  let m = __ucdCache.get(name);
  if (m === undefined) {
    m = new Map();
    const [singles, multis] = __UCD_MAPS[name]().split("|");
    let cp = 0;
    if (singles) {
      for (const g of singles.split(";")) {
        const [gap, count, step, delta] = g.split(".").map((x) => parseInt(x, 36));
        cp += gap;
        for (let i = 0; i < count; i++) {
          const c = cp + i * step;
          m.set(c, String.fromCodePoint(c + delta));
        }
        cp += (count - 1) * step;
      }
    }
    if (multis) {
      for (const e of multis.split(";")) {
        const [c, to] = e.split(":");
        m.set(parseInt(c, 36), String.fromCodePoint(...to.split(".").map((x) => parseInt(x, 36))));
      }
    }
    __ucdCache.set(name, m);
  }
  return m;
}

function __ucdCase(name, cp) {
  const r = __ucdMap(name).get(cp);
  return r === undefined ? String.fromCodePoint(cp) : r;
}

function __ucdLowerCp(cp) {
  if (cp < 0x80) return String.fromCharCode(cp >= 0x41 && cp <= 0x5a ? cp + 32 : cp);
  return __ucdCase("toLower", cp);
}

function __ucdUpperCp(cp) {
  if (cp < 0x80) return String.fromCharCode(cp >= 0x61 && cp <= 0x7a ? cp - 32 : cp);
  return __ucdCase("toUpper", cp);
}

function __ucdTitleCp(cp) {
  if (cp < 0x80) return __ucdUpperCp(cp);
  return __ucdCase("toTitle", cp);
}

// Lower case of cps[i], with the Greek final-sigma rule.
function __pyLowerAt(cps, i) {
  const cp = cps[i];
  if (cp !== 0x3a3) return __ucdLowerCp(cp);
  let j = i - 1;
  while (j >= 0 && __ucdIs("caseIgnorable", cps[j])) j--;
  let final = j >= 0 && __ucdIs("cased", cps[j]);
  if (final) {
    let k = i + 1;
    while (k < cps.length && __ucdIs("caseIgnorable", cps[k])) k++;
    final = !(k < cps.length && __ucdIs("cased", cps[k]));
  }
  return final ? "\u03c2" : "\u03c3";
}

function __pyCps(s) {
  const out = [];
  for (const ch of s) out.push(ch.codePointAt(0));
  return out;
}

// Python's whitespace (the host's \s also matches U+FEFF, Python does not).
function __pyIsSpaceCp(c) {
  if (c <= 0x20) return c === 0x20 || (c >= 0x09 && c <= 0x0d) || (c >= 0x1c && c <= 0x1f);
  return c === 0x85 || c === 0xa0 || c === 0x1680 || (c >= 0x2000 && c <= 0x200a) || c === 0x2028 ||
    c === 0x2029 || c === 0x202f || c === 0x205f || c === 0x3000;
}

function __pyIsLineBreakCp(c) {
  return (c >= 0x0a && c <= 0x0d) || (c >= 0x1c && c <= 0x1e) || c === 0x85 || c === 0x2028 || c === 0x2029;
}

// A non-string receiver: its own method of the Python name, or the error
// Python gives for a missing attribute.
// A str method asked of another value: its own method of that name, never
// one only the host's array prototype has (a list's `find` is the host's
// search, not a Python attribute).
function __pyStrOther(s, name, args) {
  // An instance of a str or int subclass: the builtin's method, unless its
  // class has one. The type is found through the registry: the subclass
  // holds it, while naming it here would bring every str method into each
  // program calling one of them.
  if (s !== null && typeof s === "object" && s[__PY_BASE] === true &&
      (s[name] === undefined || s[name] === String.prototype[name] || s[name] === Number.prototype[name])) {
    const table = __pyBuiltinTypes[s instanceof String ? "str" : "int"].__pymethods__;
    if (Object.prototype.hasOwnProperty.call(table, name)) return table[name](s.valueOf(), ...args);
  }
  if (s !== null && s !== undefined && typeof s[name] === "function" && s[name] !== Array.prototype[name]) {
    return __pyOwnMethod(s, name, args);
  }
  throw __pyNoAttr(s, name);
}

function __pyStrOnly(s, name) {
  if (typeof s !== "string") throw __pyNoAttr(s, name);
}

function __pyArgTypeName(v) {
  return v === null || v === undefined ? "None" : __pyTypeName(v);
}

function __pyIntArg(v) {
  const r = __pyAsIndexInt(v);
  return typeof r === "bigint" ? Number(r) : r;
}

// A keyword object of a str method: a trailing plain object holding one of
// the method's keyword names.
function __pyIsKwObj(v, names) {
  if (v === null || typeof v !== "object" || Array.isArray(v) || v[__PY_FLOAT] === true ||
      typeof v.__index__ === "function") {
    return false;
  }
  for (const n of names) if (n in v) return true;
  return false;
}

// --- code-point offsets ----------------------------------------------------

function __pyCpToUnit(s, cp) {
  let u = 0;
  for (let i = 0; i < cp && u < s.length; i++) {
    const c = s.charCodeAt(u);
    u += c >= 0xd800 && c <= 0xdbff && u + 1 < s.length && (s.charCodeAt(u + 1) & 0xfc00) === 0xdc00 ? 2 : 1;
  }
  return u;
}

function __pyUnitToCp(s, unit) {
  return unit === 0 ? 0 : __pyStrCpLen(s.slice(0, unit));
}

// indexOf that never matches half of a surrogate pair.
function __pyIndexOf(s, sub, from) {
  const edgeLow = sub.length > 0 && (sub.charCodeAt(0) & 0xfc00) === 0xdc00;
  const edgeHigh = sub.length > 0 && (sub.charCodeAt(sub.length - 1) & 0xfc00) === 0xd800;
  for (let i = s.indexOf(sub, from); i >= 0; i = s.indexOf(sub, i + 1)) {
    if (edgeLow && i > 0 && (s.charCodeAt(i - 1) & 0xfc00) === 0xd800) continue;
    if (edgeHigh && (s.charCodeAt(i + sub.length) & 0xfc00) === 0xdc00) continue;
    return i;
  }
  return -1;
}

function __pyLastIndexOf(s, sub, from) {
  const edgeLow = sub.length > 0 && (sub.charCodeAt(0) & 0xfc00) === 0xdc00;
  const edgeHigh = sub.length > 0 && (sub.charCodeAt(sub.length - 1) & 0xfc00) === 0xd800;
  for (let i = s.lastIndexOf(sub, from); i >= 0; i = i === 0 ? -1 : s.lastIndexOf(sub, i - 1)) {
    if (edgeLow && i > 0 && (s.charCodeAt(i - 1) & 0xfc00) === 0xd800) continue;
    if (edgeHigh && (s.charCodeAt(i + sub.length) & 0xfc00) === 0xdc00) continue;
    return i;
  }
  return -1;
}

// The [lo, hi) code-point window of start/end arguments; lo may exceed hi.
function __pyWindow(len, start, end) {
  let lo = __pyBoundNum(start);
  let hi = __pyBoundNum(end);
  lo = lo === null ? 0 : lo < 0 ? Math.max(0, lo + len) : lo;
  hi = hi === null ? len : hi < 0 ? Math.max(0, hi + len) : Math.min(hi, len);
  return [lo, hi];
}

// An argument a str method takes as text: an instance of a str subclass is
// its text; any other value stays as it is, for the caller to refuse.
function __pyStrArg(v) {
  return v instanceof String && v[__PY_BASE] === true ? v.valueOf() : v;
}

// find / rfind / index / rindex on a string.
function __pyStrSearch(method, s, sub, start, end) {
  if (typeof sub !== "string" && typeof (sub = __pyStrArg(sub)) !== "string") {
    throw new TypeError_("must be str, not " + __pyTypeName(sub));
  }
  const astral = __pyHasAstral(s);
  const len = astral ? __pyStrCpLen(s) : s.length;
  const [lo, hi] = __pyWindow(len, start, end);
  const last = method === "rfind" || method === "rindex";
  let r = -1;
  if (sub.length === 0) {
    if (lo <= hi) r = last ? hi : lo;
  } else if (lo < hi) {
    const loU = astral ? __pyCpToUnit(s, lo) : lo;
    const hiU = astral ? __pyCpToUnit(s, hi) : hi;
    const w = s.slice(0, hiU);
    const u = last ? __pyLastIndexOf(w, sub, hiU - sub.length) : __pyIndexOf(w, sub, loU);
    if (u >= loU) r = astral ? __pyUnitToCp(s, u) : u;
  }
  if (r < 0 && (method === "index" || method === "rindex")) throw new ValueError("substring not found");
  return r;
}

export function pyFind(s, sub, start, end) {
  if (typeof s !== "string") return __pyStrOther(s, "find", [sub, start, end]);
  return __pyStrSearch("find", s, sub, start, end);
}

export function pyStrRfind(s, sub, start, end) {
  if (typeof s !== "string") return __pyStrOther(s, "rfind", [sub, start, end]);
  return __pyStrSearch("rfind", s, sub, start, end);
}

export function pyStrRindex(s, sub, start, end) {
  if (typeof s !== "string") return __pyStrOther(s, "rindex", [sub, start, end]);
  return __pyStrSearch("rindex", s, sub, start, end);
}

// The text of s between code-point bounds, or null when start > end.
function __pyWindowText(s, start, end, given) {
  if (!given) return s;
  const astral = __pyHasAstral(s);
  const len = astral ? __pyStrCpLen(s) : s.length;
  const [lo, hi] = __pyWindow(len, start, end);
  if (lo > len || lo > hi) return null;
  return astral ? s.slice(__pyCpToUnit(s, lo), __pyCpToUnit(s, hi)) : s.slice(lo, hi);
}

function __pyStrCount(s, sub, start, end, nargs) {
  if (typeof sub !== "string" && typeof (sub = __pyStrArg(sub)) !== "string") {
    throw new TypeError_("must be str, not " + __pyTypeName(sub));
  }
  const w = __pyWindowText(s, start, end, nargs > 2);
  if (w === null) return 0;
  if (sub.length === 0) return __pyStrCpLen(w) + 1;
  let n = 0;
  for (let i = __pyIndexOf(w, sub, 0); i >= 0; i = __pyIndexOf(w, sub, i + sub.length)) n++;
  return n;
}

function __pyAffix(method, s, affix, start, end, atEnd) {
  const lo = __pyBoundNum(start);
  const hi = __pyBoundNum(end);
  const isTuple = Array.isArray(affix) && affix[__PY_TUPLE] === true;
  if (typeof affix !== "string" && !isTuple && typeof (affix = __pyStrArg(affix)) !== "string") {
    throw new TypeError_(method + " first arg must be str or a tuple of str, not " + __pyTypeName(affix));
  }
  const w = __pyWindowText(s, lo, hi, true);
  if (w === null) return false;
  const list = isTuple ? affix : [affix];
  for (let a of list) {
    if (typeof a !== "string" && typeof (a = __pyStrArg(a)) !== "string") {
      throw new TypeError_("tuple for " + method + " must only contain str, not " + __pyTypeName(a));
    }
    if (atEnd ? w.endsWith(a) : w.startsWith(a)) return true;
  }
  return false;
}

export function pyStrStartswith(s, prefix, start, end) {
  if (typeof s !== "string") return __pyStrOther(s, "startswith", [prefix, start, end]);
  return __pyAffix("startswith", s, prefix, start, end, false);
}

export function pyStrEndswith(s, suffix, start, end) {
  if (typeof s !== "string") return __pyStrOther(s, "endswith", [suffix, start, end]);
  return __pyAffix("endswith", s, suffix, start, end, true);
}

// --- join, split, partition -----------------------------------------------

export function pyStrJoin(sep, iterable) {
  if (typeof sep !== "string") return sep instanceof Uint8Array ? __bytesJoin(sep, iterable) : __pyStrOther(sep, "join", [iterable]);
  // Python names no type here: anything it cannot walk is refused alike.
  if (typeof iterable !== "string" && (iterable === null || typeof iterable !== "object" || iterable[__PY_FLOAT] === true ||
      (typeof iterable[Symbol.iterator] !== "function" && __pyNotIterableInstance(iterable)))) {
    throw new TypeError_("can only join an iterable");
  }
  let items = iterable;
  if (!Array.isArray(iterable) || iterable.__iter__ !== undefined) {
    // As in CPython, a TypeError while getting the iterator (not while
    // walking it) is reported as join's own.
    let walk;
    try {
      walk = pyForIter(iterable)[Symbol.iterator]();
    } catch (e) {
      if (e instanceof TypeError_) throw new TypeError_("can only join an iterable");
      throw e;
    }
    items = Array.from({ [Symbol.iterator]: () => walk });
  }
  for (let i = 0; i < items.length; i++) {
    if (typeof items[i] !== "string") {
      // An instance of a str subclass joins as its text.
      if (items[i] instanceof String && items[i][__PY_BASE] === true) {
        if (items === iterable) items = items.slice();
        items[i] = items[i].valueOf();
        continue;
      }
      throw new TypeError_("sequence item " + i + ": expected str instance, " + __pyTypeName(items[i]) + " found");
    }
  }
  return __pyJoinStrs(items, sep);
}

// The engine's join slows down several times over once an array holds more
// than some ten thousand items; joining runs of 8192 and then the runs keeps
// a long join linear.

function __pyJoinStrs(items, sep) {
  const n = items.length;
  if (n <= 8192) return items.join(sep);
  const runs = [];
  for (let i = 0; i < n; i += 8192) runs.push(items.slice(i, i + 8192).join(sep));
  return runs.join(sep);
}

function __pySplitArgs(sep, maxsplit) {
  if (__pyIsKwObj(sep, ["sep", "maxsplit"])) {
    const kw = sep;
    sep = kw.sep;
    if ("maxsplit" in kw) maxsplit = kw.maxsplit;
  } else if (__pyIsKwObj(maxsplit, ["sep", "maxsplit"])) {
    const kw = maxsplit;
    if ("sep" in kw) sep = kw.sep;
    maxsplit = kw.maxsplit;
  }
  let limit = maxsplit === null || maxsplit === undefined ? -1 : __pyIntArg(maxsplit);
  if (limit < 0) limit = Infinity;
  if (sep !== null && sep !== undefined) {
    if (typeof sep !== "string" && typeof (sep = __pyStrArg(sep)) !== "string") {
      throw new TypeError_("must be str or None, not " + __pyTypeName(sep));
    }
    if (sep.length === 0) throw new ValueError("empty separator");
  } else {
    sep = null;
  }
  return [sep, limit];
}

function __pyIsSpaceAt(s, i) {
  return __pyIsSpaceCp(s.charCodeAt(i));
}

// An ASCII white-space test the engine inlines; other code units ask the
// full table.

function __pyIsSpaceUnit(c) {
  return c < 0x80 ? c === 0x20 || (c >= 0x09 && c <= 0x0d) || (c >= 0x1c && c <= 0x1f) : __pyIsSpaceCp(c);
}

// The words of `s.split()` one at a time: a loop reads the word at
// [__pyWordStart(s, i), __pyWordEnd(s, start + 1)) and goes on from its end
// + 1, without building the list.
export function __pyWordStart(s, i) {
  const n = s.length;
  while (i < n && __pyIsSpaceUnit(s.charCodeAt(i))) i++;
  return i;
}

export function __pyWordEnd(s, j) {
  const n = s.length;
  while (j < n && !__pyIsSpaceUnit(s.charCodeAt(j))) j++;
  return j;
}

// split() without arguments, no limit: the common word split.

function __pySplitWhite(s) {
  const out = [];
  const n = s.length;
  let i = 0;
  while (i < n) {
    while (i < n && __pyIsSpaceUnit(s.charCodeAt(i))) i++;
    if (i === n) break;
    let j = i + 1;
    while (j < n && !__pyIsSpaceUnit(s.charCodeAt(j))) j++;
    out.push(s.slice(i, j));
    i = j + 1;
  }
  return out;
}

export function pyStrSplit(s, sep, maxsplit) {
  if (typeof s === "string" && maxsplit === undefined) {
    if (sep === undefined || sep === null) return __pySplitWhite(s);
    // The host's split matches Python's for a separator that cannot match
    // half of a surrogate pair (one that neither starts with a low nor ends
    // with a high surrogate).
    if (typeof sep === "string" && sep.length > 0 && (sep.charCodeAt(0) & 0xfc00) !== 0xdc00 &&
        (sep.charCodeAt(sep.length - 1) & 0xfc00) !== 0xd800) {
      return s.split(sep);
    }
  }
  if (typeof s !== "string") return __pyStrOther(s, "split", [sep, maxsplit].filter((a) => a !== undefined));
  const [sp, limit] = __pySplitArgs(sep, maxsplit);
  const out = [];
  if (sp === null) {
    let i = 0;
    const n = s.length;
    while (i < n && __pyIsSpaceAt(s, i)) i++;
    while (i < n) {
      if (out.length >= limit) {
        out.push(s.slice(i));
        return out;
      }
      let j = i;
      while (j < n && !__pyIsSpaceAt(s, j)) j++;
      out.push(s.slice(i, j));
      i = j;
      while (i < n && __pyIsSpaceAt(s, i)) i++;
    }
    return out;
  }
  let pos = 0;
  while (out.length < limit) {
    const j = __pyIndexOf(s, sp, pos);
    if (j < 0) break;
    out.push(s.slice(pos, j));
    pos = j + sp.length;
  }
  out.push(s.slice(pos));
  return out;
}

export function pyStrRsplit(s, sep, maxsplit) {
  if (typeof s !== "string") return __pyStrOther(s, "rsplit", [sep, maxsplit].filter((a) => a !== undefined));
  const [sp, limit] = __pySplitArgs(sep, maxsplit);
  const out = [];
  if (sp === null) {
    let j = s.length;
    while (j > 0 && __pyIsSpaceAt(s, j - 1)) j--;
    while (j > 0) {
      if (out.length >= limit) {
        out.push(s.slice(0, j));
        break;
      }
      let i = j;
      while (i > 0 && !__pyIsSpaceAt(s, i - 1)) i--;
      out.push(s.slice(i, j));
      j = i;
      while (j > 0 && __pyIsSpaceAt(s, j - 1)) j--;
    }
    return out.reverse();
  }
  let end = s.length;
  while (out.length < limit) {
    const j = end - sp.length < 0 ? -1 : __pyLastIndexOf(s, sp, end - sp.length);
    if (j < 0) break;
    out.push(s.slice(j + sp.length, end));
    end = j;
  }
  out.push(s.slice(0, end));
  return out.reverse();
}

export function pyStrSplitlines(s, keepends) {
  if (s instanceof String) return __pyStrOther(s, "splitlines", Array.prototype.slice.call(arguments, 1));
  __pyStrOnly(s, "splitlines");
  if (__pyIsKwObj(keepends, ["keepends"])) keepends = keepends.keepends;
  const keep = pyBool(keepends);
  const out = [];
  let start = 0;
  let i = 0;
  const n = s.length;
  while (i < n) {
    const c = s.charCodeAt(i);
    if (__pyIsLineBreakCp(c)) {
      let e = i + 1;
      if (c === 0x0d && e < n && s.charCodeAt(e) === 0x0a) e++;
      out.push(s.slice(start, keep ? e : i));
      start = i = e;
    } else {
      i++;
    }
  }
  if (start < n) out.push(s.slice(start));
  return out;
}

function __pyPartitionSep(s, sep, name) {
  __pyStrOnly(s, name);
  if (typeof sep !== "string") throw new TypeError_("must be str, not " + __pyArgTypeName(sep));
  if (sep.length === 0) throw new ValueError("empty separator");
}

export function pyStrPartition(s, sep) {
  if (s instanceof String) return __pyStrOther(s, "partition", Array.prototype.slice.call(arguments, 1));
  if (sep === undefined || sep === "") throw new ValueError("empty separator");
  sep = __pyStrArg(sep);
  __pyPartitionSep(s, sep, "partition");
  const i = __pyIndexOf(s, sep, 0);
  if (i < 0) return pyTuple(s, "", "");
  return pyTuple(s.slice(0, i), sep, s.slice(i + sep.length));
}

export function pyStrRpartition(s, sep) {
  if (s instanceof String) return __pyStrOther(s, "rpartition", Array.prototype.slice.call(arguments, 1));
  if (sep === undefined || sep === "") throw new ValueError("empty separator");
  sep = __pyStrArg(sep);
  __pyPartitionSep(s, sep, "rpartition");
  const i = s.length - sep.length < 0 ? -1 : __pyLastIndexOf(s, sep, s.length - sep.length);
  if (i < 0) return pyTuple("", "", s);
  return pyTuple(s.slice(0, i), sep, s.slice(i + sep.length));
}

// --- strip ----------------------------------------------------------------

function __pyStrip(name, s, chars, left, right) {
  if (typeof s !== "string") return __pyStrOther(s, name, chars === undefined ? [] : [chars]);
  let inSet;
  if (chars === null || chars === undefined) {
    inSet = __pyIsSpaceCp;
  } else if (typeof chars !== "string" && typeof (chars = __pyStrArg(chars)) !== "string") {
    throw new TypeError_(name + " arg must be None or str");
  } else {
    const set = new Set(__pyCps(chars));
    inSet = (c) => set.has(c);
  }
  const cps = __HIGH_SURROGATE.test(s) ? __pyCps(s) : null;
  const len = cps === null ? s.length : cps.length;
  const at = cps === null ? (i) => s.charCodeAt(i) : (i) => cps[i];
  let i = 0;
  let j = len;
  if (left) while (i < j && inSet(at(i))) i++;
  if (right) while (j > i && inSet(at(j - 1))) j--;
  if (cps === null) return s.slice(i, j);
  // Code point positions back to UTF-16 offsets (a spread of the code
  // points into fromCodePoint would overflow the stack on a long text).
  let from = 0;
  for (let k = 0; k < i; k++) from += cps[k] > 0xffff ? 2 : 1;
  let to = s.length;
  for (let k = len - 1; k >= j; k--) to -= cps[k] > 0xffff ? 2 : 1;
  return s.slice(from, to);
}

export function pyStrStrip(s, chars) {
  // Nothing to strip from a text that starts and ends with printable ASCII
  // (white space never does): the usual case of a word split on white space.
  if (typeof s === "string" && (chars === null || chars === undefined) && s.length > 0) {
    const a = s.charCodeAt(0);
    const b = s.charCodeAt(s.length - 1);
    if (a > 0x20 && a < 0x7f && b > 0x20 && b < 0x7f) return s;
  }
  return __pyStrip("strip", s, chars, true, true);
}

export function pyStrLstrip(s, chars) {
  return __pyStrip("lstrip", s, chars, true, false);
}

export function pyStrRstrip(s, chars) {
  return __pyStrip("rstrip", s, chars, false, true);
}

// --- case -----------------------------------------------------------------

export function pyStrTitle(s) {
  if (typeof s !== "string") return __pyStrOther(s, "title", []);
  const cps = __pyCps(s);
  let out = "";
  let prevCased = false;
  for (let i = 0; i < cps.length; i++) {
    const c = cps[i];
    out += prevCased ? __pyLowerAt(cps, i) : __ucdTitleCp(c);
    prevCased = __ucdIs("cased", c);
  }
  return out;
}

export function pyStrCapitalize(s) {
  if (typeof s !== "string") return __pyStrOther(s, "capitalize", []);
  if (s.length === 0) return s;
  const cps = __pyCps(s);
  let out = __ucdTitleCp(cps[0]);
  for (let i = 1; i < cps.length; i++) out += __pyLowerAt(cps, i);
  return out;
}

export function pyStrSwapcase(s) {
  if (typeof s !== "string") return __pyStrOther(s, "swapcase", []);
  const cps = __pyCps(s);
  let out = "";
  for (let i = 0; i < cps.length; i++) {
    const c = cps[i];
    if (__ucdIs("upper", c)) out += __pyLowerAt(cps, i);
    else if (__ucdIs("lower", c)) out += __ucdUpperCp(c);
    else out += String.fromCodePoint(c);
  }
  return out;
}

export function pyStrCasefold(s) {
  if (typeof s !== "string") return __pyStrOther(s, "casefold", []);
  let out = "";
  for (const ch of s) {
    const c = ch.codePointAt(0);
    out += c < 0x80 ? __ucdLowerCp(c) : __ucdCase("fold", c);
  }
  return out;
}

// --- padding ----------------------------------------------------------------

function __pyFillChar(fill) {
  if (fill === undefined) return " ";
  fill = __pyStrArg(fill);
  if (typeof fill !== "string" || __pyStrCpLen(fill) !== 1) {
    throw new TypeError_("The fill character must be exactly one character long");
  }
  return fill;
}

// A width of ljust, rjust, center or zfill: an index-sized int.
function __pyWidthArg(v) {
  const r = __pyAsIndexInt(v);
  if (r >= 2 ** 63 || r < -(2 ** 63)) throw new OverflowError("Python int too large to convert to C ssize_t");
  return Number(r);
}

function __pyPad(name, s, width, fillchar, mode) {
  __pyStrOnly(s, name);
  const w = __pyWidthArg(width);
  const fill = __pyFillChar(fillchar);
  const len = __pyStrCpLen(s);
  if (w <= len) return s;
  const marg = w - len;
  let left;
  if (mode === "l") left = 0;
  else if (mode === "r") left = marg;
  else left = Math.floor(marg / 2) + (marg & w & 1);
  try {
    return fill.repeat(left) + s + fill.repeat(marg - left);
  } catch (e) {
    throw __pyHostSize(e);
  }
}

export function pyStrCenter(s, width, fillchar) {
  if (s instanceof String) return __pyStrOther(s, "center", Array.prototype.slice.call(arguments, 1));
  return __pyPad("center", s, width, fillchar, "c");
}

export function pyStrLjust(s, width, fillchar) {
  if (s instanceof String) return __pyStrOther(s, "ljust", Array.prototype.slice.call(arguments, 1));
  return __pyPad("ljust", s, width, fillchar, "l");
}

export function pyStrRjust(s, width, fillchar) {
  if (s instanceof String) return __pyStrOther(s, "rjust", Array.prototype.slice.call(arguments, 1));
  return __pyPad("rjust", s, width, fillchar, "r");
}

export function pyStrZfill(s, width) {
  if (typeof s !== "string") return __pyStrOther(s, "zfill", [width]);
  const w = __pyWidthArg(width);
  const len = __pyStrCpLen(s);
  if (w <= len) return s;
  const pad = __pyStrRepeat("0", w - len);
  if (s.length > 0 && (s[0] === "+" || s[0] === "-")) return s[0] + pad + s.slice(1);
  return pad + s;
}

export function pyStrExpandtabs(s, tabsize) {
  if (s instanceof String) return __pyStrOther(s, "expandtabs", Array.prototype.slice.call(arguments, 1));
  __pyStrOnly(s, "expandtabs");
  if (__pyIsKwObj(tabsize, ["tabsize"])) tabsize = tabsize.tabsize;
  const size = tabsize === undefined ? 8 : __pyIntArg(tabsize);
  let out = "";
  let col = 0;
  for (const ch of s) {
    if (ch === "\t") {
      if (size > 0) {
        const n = size - (col % size);
        out += " ".repeat(n);
        col += n;
      }
    } else if (ch === "\n" || ch === "\r") {
      out += ch;
      col = 0;
    } else {
      out += ch;
      col++;
    }
  }
  return out;
}

// --- replace ----------------------------------------------------------------

export function pyStrReplace(s, old, repl, count) {
  if (typeof s !== "string") return __pyStrOther(s, "replace", count === undefined ? [old, repl] : [old, repl, count]);
  if (typeof old !== "string" && typeof (old = __pyStrArg(old)) !== "string") {
    throw new TypeError_("replace() argument 1 must be str, not " + __pyTypeName(old));
  }
  if (typeof repl !== "string" && typeof (repl = __pyStrArg(repl)) !== "string") {
    throw new TypeError_("replace() argument 2 must be str, not " + __pyTypeName(repl));
  }
  let n = count === undefined || count === null ? -1 : __pyIntArg(count);
  if (n < 0) n = Infinity;
  if (n === 0) return s;
  if (old.length === 0) {
    let out = "";
    let done = 0;
    for (const ch of s) {
      if (done < n) {
        out += repl;
        done++;
      }
      out += ch;
    }
    if (done < n) out += repl;
    return out;
  }
  if (n === Infinity && !__HIGH_SURROGATE.test(old) && !/[\uDC00-\uDFFF]/.test(old)) return s.split(old).join(repl);
  let out = "";
  let pos = 0;
  let done = 0;
  while (done < n) {
    const j = __pyIndexOf(s, old, pos);
    if (j < 0) break;
    out += s.slice(pos, j) + repl;
    pos = j + old.length;
    done++;
  }
  return out + s.slice(pos);
}

export function pyStrReplaceSmart(s, a, b, count) {
  if (a instanceof RegExp || typeof b === "function") return s.replace(a, b);
  return pyStrReplace(s, a, b, count);
}

export function pyStrRemoveprefix(s, p) {
  if (typeof s !== "string") return __pyStrOther(s, "removeprefix", [p]);
  if (typeof p !== "string" && typeof (p = __pyStrArg(p)) !== "string") {
    throw new TypeError_("removeprefix() argument must be str, not " + __pyTypeName(p));
  }
  return p.length > 0 && s.startsWith(p) ? s.slice(p.length) : s;
}

export function pyStrRemovesuffix(s, p) {
  if (typeof s !== "string") return __pyStrOther(s, "removesuffix", [p]);
  if (typeof p !== "string" && typeof (p = __pyStrArg(p)) !== "string") {
    throw new TypeError_("removesuffix() argument must be str, not " + __pyTypeName(p));
  }
  return p.length > 0 && s.endsWith(p) ? s.slice(0, s.length - p.length) : s;
}

// --- predicates -------------------------------------------------------------

export function pyStrIsupper(s) {
  if (typeof s !== "string") return __pyStrOther(s, "isupper", []);
  let cased = false;
  for (const ch of s) {
    const c = ch.codePointAt(0);
    if (__ucdIs("lower", c) || __ucdIs("title", c)) return false;
    if (!cased && __ucdIs("upper", c)) cased = true;
  }
  return cased;
}

export function pyStrIslower(s) {
  if (typeof s !== "string") return __pyStrOther(s, "islower", []);
  let cased = false;
  for (const ch of s) {
    const c = ch.codePointAt(0);
    if (__ucdIs("upper", c) || __ucdIs("title", c)) return false;
    if (!cased && __ucdIs("lower", c)) cased = true;
  }
  return cased;
}

export function pyStrIstitle(s) {
  if (typeof s !== "string") return __pyStrOther(s, "istitle", []);
  let cased = false;
  let prevCased = false;
  for (const ch of s) {
    const c = ch.codePointAt(0);
    if (__ucdIs("upper", c) || __ucdIs("title", c)) {
      if (prevCased) return false;
      prevCased = cased = true;
    } else if (__ucdIs("lower", c)) {
      if (!prevCased) return false;
      prevCased = cased = true;
    } else {
      prevCased = false;
    }
  }
  return cased;
}

// Classes of the ASCII code points, one bit each, read from the same tables
// on first use: the is* methods then test ASCII text a byte per character,
// with no iterator and no string per character.
const __PY_CP_DECIMAL = 1;
const __PY_CP_DIGIT = 2;
const __PY_CP_NUMERIC = 4;
const __PY_CP_LETTER = 8;
const __PY_CP_ALNUM = 16;
const __PY_CP_SPACE = 32;
let __pyAsciiBits = null;

function __pyAsciiClasses() {
  const bits = new Uint8Array(128);
  for (let c = 0; c < 128; c++) {
    bits[c] =
      (__pyCpDecimal(c) ? __PY_CP_DECIMAL : 0) |
      (__pyCpDigit(c) ? __PY_CP_DIGIT : 0) |
      (__pyCpNumeric(c) ? __PY_CP_NUMERIC : 0) |
      (__pyCpLetter(c) ? __PY_CP_LETTER : 0) |
      (__pyCpAlnum(c) ? __PY_CP_ALNUM : 0) |
      (__pyIsSpaceCp(c) ? __PY_CP_SPACE : 0);
  }
  __pyAsciiBits = bits;
  return bits;
}

function __pyCpDecimal(c) {
  return __ucdIs("decimal", c);
}

function __pyCpDigit(c) {
  return __ucdIs("digit", c);
}

function __pyCpNumeric(c) {
  return __ucdIs("numeric", c);
}

function __pyCpLetter(c) {
  return __ucdIs("letter", c);
}

function __pyCpAlnum(c) {
  return __ucdIs("letter", c) || __ucdIs("numeric", c);
}

// Whether s is not empty and every code point of it is in the class: `bit`
// answers for ASCII, `pred` for the rest (a surrogate pair is one point, a
// lone surrogate a point of its own).
function __pyAllCps(s, bit, pred) {
  const n = s.length;
  if (n === 0) return false;
  const ascii = __pyAsciiBits === null ? __pyAsciiClasses() : __pyAsciiBits;
  for (let i = 0; i < n; i++) {
    let c = s.charCodeAt(i);
    if (c < 128) {
      if ((ascii[c] & bit) === 0) return false;
      continue;
    }
    if (c >= 0xd800 && c <= 0xdbff && i + 1 < n) {
      const d = s.charCodeAt(i + 1);
      if (d >= 0xdc00 && d <= 0xdfff) {
        c = 0x10000 + ((c - 0xd800) << 10) + (d - 0xdc00);
        i++;
      }
    }
    if (!pred(c)) return false;
  }
  return true;
}

// One ASCII character, what a scanner asks of text[i]: one table read.
function __pyAsciiIs(c, bit) {
  return ((__pyAsciiBits === null ? __pyAsciiClasses() : __pyAsciiBits)[c] & bit) !== 0;
}

export function pyStrIsdecimal(s) {
  if (typeof s !== "string") return __pyStrOther(s, "isdecimal", []);
  if (s.length === 1 && s.charCodeAt(0) < 128) return __pyAsciiIs(s.charCodeAt(0), __PY_CP_DECIMAL);
  return __pyAllCps(s, __PY_CP_DECIMAL, __pyCpDecimal);
}

export function pyStrIsdigit(s) {
  if (typeof s !== "string") return __pyStrOther(s, "isdigit", []);
  if (s.length === 1 && s.charCodeAt(0) < 128) return __pyAsciiIs(s.charCodeAt(0), __PY_CP_DIGIT);
  return __pyAllCps(s, __PY_CP_DIGIT, __pyCpDigit);
}

export function pyStrIsnumeric(s) {
  if (typeof s !== "string") return __pyStrOther(s, "isnumeric", []);
  if (s.length === 1 && s.charCodeAt(0) < 128) return __pyAsciiIs(s.charCodeAt(0), __PY_CP_NUMERIC);
  return __pyAllCps(s, __PY_CP_NUMERIC, __pyCpNumeric);
}

export function pyStrIsalpha(s) {
  if (typeof s !== "string") return __pyStrOther(s, "isalpha", []);
  if (s.length === 1 && s.charCodeAt(0) < 128) return __pyAsciiIs(s.charCodeAt(0), __PY_CP_LETTER);
  return __pyAllCps(s, __PY_CP_LETTER, __pyCpLetter);
}

export function pyStrIsalnum(s) {
  if (typeof s !== "string") return __pyStrOther(s, "isalnum", []);
  if (s.length === 1 && s.charCodeAt(0) < 128) return __pyAsciiIs(s.charCodeAt(0), __PY_CP_ALNUM);
  return __pyAllCps(s, __PY_CP_ALNUM, __pyCpAlnum);
}

export function pyStrIsascii(s) {
  if (typeof s !== "string") return __pyStrOther(s, "isascii", []);
  for (let i = 0; i < s.length; i++) if (s.charCodeAt(i) >= 128) return false;
  return true;
}

export function pyStrIsspace(s) {
  if (typeof s !== "string") return __pyStrOther(s, "isspace", []);
  if (s.length === 1 && s.charCodeAt(0) < 128) return __pyAsciiIs(s.charCodeAt(0), __PY_CP_SPACE);
  return __pyAllCps(s, __PY_CP_SPACE, __pyIsSpaceCp);
}

export function pyStrIsidentifier(s) {
  if (s instanceof String) return __pyStrOther(s, "isidentifier", Array.prototype.slice.call(arguments, 1));
  __pyStrOnly(s, "isidentifier");
  let first = true;
  for (const ch of s) {
    const c = ch.codePointAt(0);
    if (first ? !(c === 0x5f || __ucdIs("xidStart", c)) : !__ucdIs("xidContinue", c)) return false;
    first = false;
  }
  return !first;
}

export function pyStrIsprintable(s) {
  if (s instanceof String) return __pyStrOther(s, "isprintable", Array.prototype.slice.call(arguments, 1));
  __pyStrOnly(s, "isprintable");
  for (const ch of s) {
    const c = ch.codePointAt(0);
    if (c !== 0x20 && __ucdIs("nonprintable", c)) return false;
  }
  return true;
}

// --- translate / maketrans ----------------------------------------------------

function __pyTranslateLookup(table, c) {
  if (table instanceof Map) {
    if (table.has(c)) return table.get(c);
    const b = BigInt(c);
    return table.has(b) ? table.get(b) : undefined;
  }
  if (typeof table === "string") {
    const cps = __HIGH_SURROGATE.test(table) ? Array.from(table) : null;
    const len = cps === null ? table.length : cps.length;
    if (c >= len) return undefined;
    return cps === null ? table[c] : cps[c];
  }
  if (Array.isArray(table)) return c < table.length ? table[c] : undefined;
  if (table !== null && typeof table === "object") {
    if (typeof table.__getitem__ === "function" && !__isPlainObj(table)) {
      try {
        return table.__getitem__(c);
      } catch (e) {
        if (e instanceof LookupError || __pyIsNameError(e, "LookupError") || __pyIsNameError(e, "KeyError") ||
            __pyIsNameError(e, "IndexError")) {
          return undefined;
        }
        throw e;
      }
    }
    return table[c];
  }
  throw new TypeError_("'" + __pyTypeName(table) + "' object is not subscriptable");
}

export function pyStrTranslate(s, table) {
  if (typeof s !== "string") return __pyStrOther(s, "translate", [table]);
  let out = "";
  for (const ch of s) {
    let r = __pyTranslateLookup(table, ch.codePointAt(0));
    if (r === undefined) {
      out += ch;
      continue;
    }
    if (r === null) continue;
    if (typeof r === "string") {
      out += r;
      continue;
    }
    if (typeof r === "boolean") r = r ? 1 : 0;
    if (typeof r === "bigint" || (typeof r === "number" && Number.isInteger(r))) {
      if (r < 0 || r >= 0x110000) throw new ValueError("character mapping must be in range(0x110000)");
      out += String.fromCodePoint(Number(r));
      continue;
    }
    throw new TypeError_("character mapping must return integer, None or str");
  }
  return out;
}

export function pyStrMaketrans(recv, x, y, z) {
  const out = new Map();
  if (y === undefined && z === undefined) {
    const isMapping = x instanceof Map ||
      (x !== null && typeof x === "object" && !Array.isArray(x) && x[__PY_FLOAT] !== true);
    if (!isMapping) throw new TypeError_("if you give only one argument to maketrans it must be a dict");
    const entries = x instanceof Map ? Array.from(x.entries()) : __pyOwnKeys(x).map((k) => [k, x[k]]);
    for (let [k, v] of entries) {
      if (typeof v === "bigint") v = Number(v);
      if (typeof k === "string") {
        if (__pyStrCpLen(k) !== 1) throw new ValueError("string keys in translate table must be of length 1");
        out.set(k.codePointAt(0), v);
      } else if (typeof k === "number" || typeof k === "bigint") {
        out.set(Number(k), v);
      } else {
        throw new TypeError_("keys in translate table must be strings or integers");
      }
    }
    return out;
  }
  if (typeof x !== "string" || typeof y !== "string") throw new TypeError_("maketrans arguments must be strings");
  const xs = __pyCps(x);
  const ys = __pyCps(y);
  if (xs.length !== ys.length) throw new ValueError("the first two maketrans arguments must have equal length");
  for (let i = 0; i < xs.length; i++) out.set(xs[i], ys[i]);
  if (z !== undefined) {
    if (typeof z !== "string") throw new TypeError_("maketrans arguments must be strings");
    for (const c of __pyCps(z)) out.set(c, null);
  }
  return out;
}

// --- encode -------------------------------------------------------------------

function __pyEscapeCp(c) {
  const h = c.toString(16);
  if (c < 0x100) return "\\x" + h.padStart(2, "0");
  if (c < 0x10000) return "\\u" + h.padStart(4, "0");
  return "\\U" + h.padStart(8, "0");
}

export function pyStrEncode(s, encoding, errors) {
  if (typeof s !== "string") return __pyStrOther(s, "encode", [encoding, errors]);
  if (__pyIsKwObj(encoding, ["encoding", "errors"])) {
    const kw = encoding;
    encoding = kw.encoding;
    if ("errors" in kw) errors = kw.errors;
  } else if (__pyIsKwObj(errors, ["encoding", "errors"])) {
    const kw = errors;
    if ("encoding" in kw) encoding = kw.encoding;
    errors = kw.errors;
  }
  if (encoding === undefined) encoding = "utf-8";
  if (errors === undefined) errors = "strict";
  if (typeof encoding !== "string") {
    throw new TypeError_("encode() argument 'encoding' must be str, not " + __pyArgTypeName(encoding));
  }
  if (typeof errors !== "string") {
    throw new TypeError_("encode() argument 'errors' must be str, not " + __pyArgTypeName(errors));
  }
  const norm = encoding.toLowerCase().replace(/[\s_]/g, "-");
  let codec, limit, reason;
  if (["utf-8", "utf8", "u8", "utf"].includes(norm)) {
    codec = "utf-8";
    limit = 0x110000;
    reason = "surrogates not allowed";
  } else if (["ascii", "us-ascii", "646"].includes(norm)) {
    codec = "ascii";
    limit = 0x80;
    reason = "ordinal not in range(128)";
  } else if (["latin-1", "latin1", "latin", "l1", "iso-8859-1", "iso8859-1", "8859", "cp819"].includes(norm)) {
    codec = "latin-1";
    limit = 0x100;
    reason = "ordinal not in range(256)";
  } else {
    throw new LookupError("unknown encoding: " + encoding);
  }
  const cps = __pyCps(s);
  const fails = (c) => c >= limit || (c >= 0xd800 && c <= 0xdfff);
  const bytes = [];
  for (let i = 0; i < cps.length; i++) {
    const c = cps[i];
    if (fails(c)) {
      if (errors === "ignore") continue;
      if (errors === "replace") {
        bytes.push(0x3f);
        continue;
      }
      if (errors !== "strict") throw new LookupError("unknown error handler name '" + errors + "'");
      let j = i;
      while (j + 1 < cps.length && fails(cps[j + 1])) j++;
      const where = j === i
        ? "character '" + __pyEscapeCp(c) + "' in position " + i
        : "characters in position " + i + "-" + j;
      throw new UnicodeEncodeError("'" + codec + "' codec can't encode " + where + ": " + reason);
    }
    if (codec !== "utf-8" || c < 0x80) bytes.push(c);
    else if (c < 0x800) bytes.push(0xc0 | (c >> 6), 0x80 | (c & 63));
    else if (c < 0x10000) bytes.push(0xe0 | (c >> 12), 0x80 | ((c >> 6) & 63), 0x80 | (c & 63));
    else bytes.push(0xf0 | (c >> 18), 0x80 | ((c >> 12) & 63), 0x80 | ((c >> 6) & 63), 0x80 | (c & 63));
  }
  return pyBytes(bytes);
}
