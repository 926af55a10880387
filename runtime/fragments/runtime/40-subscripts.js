import { __TupleArray, __pyAsIndexInt, __tupItems, __tupOwn, pyBytearrayOf, pyBytesOf, pyEq, pyMul, pyRepr } from "./operators.js";
// ---------------------------------------------------------------------------
// Subscripts, slices, len() and `in`.
//
// Strings are indexed, sliced and measured in code points. A string without
// a high surrogate is worked on by UTF-16 index directly; otherwise through
// the array of its code points.
// ---------------------------------------------------------------------------

const __HIGH_SURROGATE = /[\uD800-\uDBFF]/;

// A loop that indexes, slices or measures a long text asks about the same
// string on every step, and the scan for surrogates is as long as the text:
// the answers for the last few long strings are kept (strings are
// immutable, and the array of code points is never written by its users).
// A few, not one: a loop reading two texts in turn (a[i] == b[i]) would
// otherwise scan each of them again at every step. Short strings are
// scanned again, which costs less than comparing them.
//
// The kept texts are the keys of an object. The engine holds one copy of a
// key's text, and a string equal to a key becomes a reference to that copy
// once it is looked up there; after that `===` between the two is a
// pointer test. Compared as they came, two distinct equal texts read in
// turn (a = "x" * 10**6; b = "x" * 10**6) were compared in full at every
// read.
const __cpKept = Object.create(null);
const __cpTexts = ["", "", "", ""];
let __cpNext = 0;
// The last text asked about, the answer for it, and the reads left before
// it is looked up again (fields of one object: cheaper to read in a loop
// than module variables, which are checked for their first assignment).
const __cpLast = { text: "", points: null, reads: 31 };

function __pyCodePoints(s) {
  if (s.length < 64) return __HIGH_SURROGATE.test(s) ? Array.from(s) : null;
  const last = __cpLast;
  if (s === last.text) {
    // A text equal to the last one but not yet the engine's copy of it is
    // compared in full here: every 31st read it is looked up, which makes
    // it the copy (31: no plain rotation of a few texts divides it, so
    // each text of the rotation is looked up in turn).
    if (--last.reads === 0) __pyCodePointsLookUp(s);
    return last.points;
  }
  return __pyCodePointsKept(s);
}

function __pyCodePointsLookUp(s) {
  __cpLast.reads = 31;
  if (__cpKept[s] === undefined) __cpLast.text = "";
}

function __pyCodePointsKept(s) {
  let cps = __cpKept[s];
  if (cps === undefined) {
    cps = __HIGH_SURROGATE.test(s) ? Array.from(s) : null;
    const old = __cpTexts[__cpNext];
    if (old !== "") delete __cpKept[old];
    __cpTexts[__cpNext] = s;
    __cpNext = (__cpNext + 1) & 3;
    __cpKept[s] = cps;
  }
  __cpLast.text = s;
  __cpLast.points = cps;
  return cps;
}

function __pyHasAstral(s) {
  return s.length < 64 ? __HIGH_SURROGATE.test(s) : __pyCodePoints(s) !== null;
}

function __pyStrCpLen(s) {
  let n = s.length;
  for (let i = 0; i < s.length - 1; i++) {
    const c = s.charCodeAt(i);
    if (c >= 0xd800 && c <= 0xdbff) {
      const d = s.charCodeAt(i + 1);
      if (d >= 0xdc00 && d <= 0xdfff) {
        n--;
        i++;
      }
    }
  }
  return n;
}

export class PySlice {
  constructor(start, stop, step) {
    this.start = start === undefined ? null : start;
    this.stop = stop === undefined ? null : stop;
    this.step = step === undefined ? null : step;
  }
  get __pyslice__() {
    return true;
  }
  get [Symbol.for("norva.slice")]() {
    return true;
  }
  indices(len) {
    const n = Number(len);
    const step = this.step === null ? 1 : Number(this.step);
    if (step === 0) throw new ValueError("slice step cannot be zero");
    const neg = step < 0;
    const fix = (v, dflt) => {
      if (v === null) return dflt;
      let x = Number(v);
      if (x < 0) x += n;
      if (x < 0) return neg ? -1 : 0;
      if (x >= n) return neg ? n - 1 : n;
      return x;
    };
    return __pyMarkTuple([fix(this.start, neg ? n - 1 : 0), fix(this.stop, neg ? -1 : n), step]);
  }
  __repr__() {
    const r = (v) => (v === null ? "None" : pyRepr(v));
    return "slice(" + r(this.start) + ", " + r(this.stop) + ", " + r(this.step) + ")";
  }
  __eq__(o) {
    return o instanceof PySlice && (this.start === o.start || pyEq(this.start, o.start)) &&
      (this.stop === o.stop || pyEq(this.stop, o.stop)) && (this.step === o.step || pyEq(this.step, o.step));
  }
}

export function __pySliceObj(start, stop, step) {
  return new PySlice(start, stop, step);
}

export function pySliceOf(...args) {
  if (args.length === 0) throw new TypeError_("slice expected at least 1 argument, got 0");
  if (args.length > 3) throw new TypeError_("slice expected at most 3 arguments, got " + args.length);
  if (args.length === 1) return new PySlice(null, args[0], null);
  return new PySlice(args[0], args[1], args.length > 2 ? args[2] : null);
}
pySliceOf.__name__ = "slice";
pySliceOf.__module__ = "builtins";
pySliceOf.__pytype__ = true;
// type() of a slice is `slice`.
Object.defineProperty(PySlice, Symbol.for("norva.typeObject"), { value: pySliceOf });

export function __pySliceIndex(v) {
  if (v === null || v === undefined) return null;
  if (typeof v === "boolean") return v ? 1 : 0;
  if (typeof v === "bigint") return v;
  if (typeof v === "number" && Number.isInteger(v)) return v;
  if (typeof v === "object" && v[__PY_FLOAT] !== true && typeof v.__index__ === "function" && !__isPlainObj(v)) {
    const r = v.__index__();
    if (typeof r === "boolean") return r ? 1 : 0;
    if (typeof r === "bigint" || (typeof r === "number" && Number.isInteger(r))) return r;
    throw new TypeError_("__index__ returned non-int (type " + __pyTypeName(r) + ")");
  }
  throw new TypeError_("slice indices must be integers or None or have an __index__ method");
}

// A validated slice bound as a Number (BigInt bounds become Numbers).
function __pyBoundNum(v) {
  const r = __pySliceIndex(v);
  return typeof r === "bigint" ? Number(r) : r;
}

export function __pySeqName(obj) {
  if (typeof obj === "string") return "string";
  if (Array.isArray(obj)) return obj[__PY_TUPLE] === true ? "tuple" : "list";
  return "sequence";
}

// Validated (start, stop, step) of a slice read or write, as Numbers.
function __pySliceParts(start, stop, step) {
  let st = __pySliceIndex(step);
  if (st === null) st = 1;
  else if (typeof st === "bigint") st = Number(st);
  if (st === 0) throw new ValueError("slice step cannot be zero");
  return [__pyBoundNum(start), __pyBoundNum(stop), st];
}

// The indices an extended slice selects over a sequence of length len.
function __pySliceWalk(len, start, stop, step) {
  const neg = step < 0;
  const lower = neg ? -1 : 0;
  const upper = neg ? len - 1 : len;
  const clamp = (v, dflt) => {
    if (v === null) return dflt;
    if (v < 0) return Math.max(v + len, lower);
    return Math.min(v, upper);
  };
  const a = clamp(start, neg ? upper : lower);
  const b = clamp(stop, neg ? lower : upper);
  const out = [];
  if (neg) for (let i = a; i > b; i += step) out.push(i);
  else for (let i = a; i < b; i += step) out.push(i);
  return out;
}

// Slice bounds that need no conversion: None or ints held as Numbers, and a
// step that is one of those and not zero.
function __pyPlainSlice(start, stop, step) {
  return (start === null || start === undefined || (typeof start === "number" && Number.isInteger(start))) &&
    (stop === null || stop === undefined || (typeof stop === "number" && Number.isInteger(stop))) &&
    (step === null || step === undefined || (typeof step === "number" && Number.isInteger(step) && step !== 0));
}

// The first index a slice of a sequence of length len selects, and the
// bound it stops before, for plain bounds (see __pySliceWalk).
function __pySliceFrom(len, start, neg) {
  if (start === null || start === undefined) return neg ? len - 1 : 0;
  if (start < 0) return Math.max(start + len, neg ? -1 : 0);
  return Math.min(start, neg ? len - 1 : len);
}

function __pySliceTo(len, stop, neg) {
  if (stop === null || stop === undefined) return neg ? -1 : len;
  if (stop < 0) return Math.max(stop + len, neg ? -1 : 0);
  return Math.min(stop, neg ? len - 1 : len);
}

// A list or tuple sliced with plain bounds, without the index list.
function __pySliceArray(obj, start, stop, step) {
  const st = step === null || step === undefined ? 1 : step;
  const len = obj.length;
  const neg = st < 0;
  const a = __pySliceFrom(len, start, neg);
  const b = __pySliceTo(len, stop, neg);
  let out;
  if (st === 1) {
    // `slice` of a tuple (or any array off Array's own prototype) takes the
    // engine's generic path, which leaves a holey array: a tuple's slice is
    // copied item by item into the one shape of tuples instead.
    if (b <= a) out = [];
    else if (obj.constructor === Array) out = obj.slice(a, b);
    else {
      out = obj[__PY_TUPLE] === true ? __tupItems() : [];
      for (let i = a; i < b; i++) out.push(obj[i]);
    }
  } else {
    out = obj[__PY_TUPLE] === true ? __tupItems() : [];
    if (neg) for (let i = a; i > b; i += st) out.push(obj[i]);
    else for (let i = a; i < b; i += st) out.push(obj[i]);
  }
  return obj[__PY_TUPLE] === true ? __tupOwn(out) : out;
}

// `own` (the builtin's own method, `list.__getitem__(self, s)`) slices a
// subclass instance as a list even where its class defines __getitem__.
export function pySlice(obj, start, stop, step, own) {
  // A str cut between two int positions in order and in range, the usual
  // text[start:i] of a scanner: the host's slice, once the text is known to
  // hold no surrogate pair. Anything else is cut below.
  if (typeof obj === "string" && (step === null || step === undefined) && typeof start === "number" &&
      typeof stop === "number" && (start | 0) === start && (stop | 0) === stop && start >= 0 && start <= stop &&
      stop <= obj.length && !__pyHasAstral(obj)) {
    return obj.slice(start, stop);
  }
  if (Array.isArray(obj) && (obj.__getitem__ === undefined || own === true) && __pyPlainSlice(start, stop, step)) {
    return __pySliceArray(obj, start, stop, step);
  }
  if (own !== true && typeof obj !== "string" && obj !== null && obj !== undefined &&
      !(obj instanceof Uint8Array) && typeof obj.__getitem__ === "function" && !__isPlainObj(obj)) {
    return obj.__getitem__(new PySlice(start, stop, step));
  }
  const [a, b, st] = __pySliceParts(start, stop, step);
  if (typeof obj === "string") {
    const cps = __pyCodePoints(obj);
    const len = cps === null ? obj.length : cps.length;
    if (st === 1) {
      const lo = a === null ? 0 : a < 0 ? Math.max(0, a + len) : Math.min(a, len);
      const hi = b === null ? len : b < 0 ? Math.max(0, b + len) : Math.min(b, len);
      if (hi <= lo) return "";
      return cps === null ? obj.slice(lo, hi) : cps.slice(lo, hi).join("");
    }
    const idx = __pySliceWalk(len, a, b, st);
    let out = "";
    for (const i of idx) out += cps === null ? obj[i] : cps[i];
    return out;
  }
  if (obj === null || obj === undefined) throw new TypeError_("'NoneType' object is not subscriptable");
  if (Array.isArray(obj) || obj instanceof Uint8Array) {
    const len = obj.length;
    let picked;
    if (st === 1) {
      const lo = a === null ? 0 : a < 0 ? Math.max(0, a + len) : Math.min(a, len);
      const hi = b === null ? len : b < 0 ? Math.max(0, b + len) : Math.min(b, len);
      picked = hi <= lo ? [] : Array.prototype.slice.call(obj, lo, hi);
    } else {
      picked = __pySliceWalk(len, a, b, st).map((i) => obj[i]);
    }
    if (obj instanceof Uint8Array) {
      return __pyBytesKind(obj) === "bytearray" ? pyBytearrayOf(picked) : pyBytesOf(picked);
    }
    return obj[__PY_TUPLE] === true ? __tupOwn(picked) : picked;
  }
  throw new TypeError_("'" + __pyTypeName(obj) + "' object is not subscriptable");
}

// `xs[:k + 1] = xs[k::-1]` on a plain list with 0 <= k < len(xs): both
// sides hold k + 1 items, so the prefix is reversed in place. False leaves
// the store to its general form (other k, tuples, subclasses, bool index).
export function __pyReversePrefix(a, k) {
  if (!Array.isArray(a) || a.constructor !== Array || a[__PY_TUPLE] === true ||
      typeof k !== "number" || !Number.isInteger(k) || k < 0 || k >= a.length) {
    return false;
  }
  for (let i = 0, j = k; i < j; i++, j--) {
    const t = a[i];
    a[i] = a[j];
    a[j] = t;
  }
  return true;
}

export function pySetSlice(arr, start, stop, step, values, own) {
  if (own !== true && typeof arr !== "string" && arr !== null && arr !== undefined &&
      typeof arr.__setitem__ === "function" && !__isPlainObj(arr)) {
    arr.__setitem__(new PySlice(start, stop, step), values);
    return;
  }
  if (arr instanceof Uint8Array) {
    throw new TypeError_("'" + __pyBytesName(arr) + "' object does not support item assignment");
  }
  if (!Array.isArray(arr) || arr[__PY_TUPLE] === true) {
    throw new TypeError_("'" + __pyTypeName(arr) + "' object does not support item assignment");
  }
  // A list or tuple of values that is not the target itself is read as it
  // is: it stays unchanged until every value has been read below.
  if (Array.isArray(values) && values !== arr && __pyPlainSlice(start, stop, step)) {
    __pySetSliceArray(arr, start, stop, step, values);
    return;
  }
  const [a, b, st] = __pySliceParts(start, stop, step);
  __pySetSliceArray(arr, a, b, st, Array.from(pyForIter(values)));
}

// `xs[a:b:c] = [v] * k`: the list the repetition builds when k is not a
// safe int (built, or its error raised, before the target is read, as in
// Python); null when the fill can store v itself.
export function __pyFillList(v, k) {
  if (typeof k === "number" && Number.isSafeInteger(k)) {
    if (k > 0) __pyReserveItems(k);
    return null;
  }
  return pyMul([v], k);
}

// The store of `xs[a:b:c] = [v] * k` after __pyFillList: a plain list with
// plain bounds gets v in every place of the slice without the repeated list
// being built, when the slice has k places (an extended slice of another
// size raises as the store of the list would); anything else stores the
// list through the general slice store.
export function __pySetSliceFill(built, arr, start, stop, step, v, k) {
  if (built === null && Array.isArray(arr) && arr[__PY_TUPLE] !== true && arr.__setitem__ === undefined &&
      __pyPlainSlice(start, stop, step)) {
    const n = k > 0 ? k : 0;
    const len = arr.length;
    const st = step === null || step === undefined ? 1 : step;
    if (st === 1) {
      const lo = __pySliceFrom(len, start, false);
      const hi = Math.max(lo, __pySliceTo(len, stop, false));
      if (hi - lo === n) {
        for (let i = lo; i < hi; i++) arr[i] = v;
        return;
      }
    } else {
      const neg = st < 0;
      const a = __pySliceFrom(len, start, neg);
      const b = __pySliceTo(len, stop, neg);
      const size = neg ? (a > b ? Math.floor((a - b - 1) / -st) + 1 : 0) : (b > a ? Math.floor((b - a - 1) / st) + 1 : 0);
      if (size !== n) {
        throw new ValueError("attempt to assign sequence of size " + n + " to extended slice of size " + size);
      }
      for (let i = 0, j = a; i < size; i++, j += st) arr[j] = v;
      return;
    }
  }
  pySetSlice(arr, start, stop, step, built === null ? pyMul([v], k) : built);
}

// Stores the values of an array into a slice of a list with plain bounds.
function __pySetSliceArray(arr, start, stop, step, vals) {
  const st = step === null || step === undefined ? 1 : step;
  const len = arr.length;
  if (st === 1) {
    const lo = __pySliceFrom(len, start, false);
    const hi = Math.max(lo, __pySliceTo(len, stop, false));
    const n = vals.length;
    if (hi - lo === n) {
      for (let i = 0; i < n; i++) arr[lo + i] = vals[i];
      return;
    }
    // Moved by hand rather than spread into splice, whose argument count
    // is bounded by the stack.
    const tail = arr.slice(hi);
    arr.length = lo;
    for (let i = 0; i < n; i++) arr.push(vals[i]);
    for (let i = 0; i < tail.length; i++) arr.push(tail[i]);
    return;
  }
  const neg = st < 0;
  const a = __pySliceFrom(len, start, neg);
  const b = __pySliceTo(len, stop, neg);
  const size = neg ? (a > b ? Math.floor((a - b - 1) / -st) + 1 : 0) : (b > a ? Math.floor((b - a - 1) / st) + 1 : 0);
  if (size !== vals.length) {
    throw new ValueError("attempt to assign sequence of size " + vals.length +
      " to extended slice of size " + size);
  }
  for (let i = 0, j = a; i < size; i++, j += st) arr[j] = vals[i];
}

export function pyDelSlice(arr, start, stop, step, own) {
  if (own !== true && arr !== null && arr !== undefined && typeof arr.__delitem__ === "function" && !__isPlainObj(arr)) {
    arr.__delitem__(new PySlice(start, stop, step));
    return;
  }
  if (!Array.isArray(arr)) {
    throw new TypeError_("'" + __pyTypeName(arr) + "' object does not support item deletion");
  }
  if (arr[__PY_TUPLE] === true) throw new TypeError_("'tuple' object does not support item deletion");
  const [a, b, st] = __pySliceParts(start, stop, step);
  const len = arr.length;
  if (st === 1) {
    const lo = a === null ? 0 : a < 0 ? Math.max(0, a + len) : Math.min(a, len);
    const hi = b === null ? len : b < 0 ? Math.max(0, b + len) : Math.min(b, len);
    if (hi > lo) arr.splice(lo, hi - lo);
    return;
  }
  const idx = __pySliceWalk(len, a, b, st).sort((x, y) => y - x);
  for (const i of idx) arr.splice(i, 1);
}

// A bytes or bytearray read at an index: the byte as an int.
function __pyBytesItem(obj, key) {
  const kind = __pyBytesName(obj);
  if (typeof key === "bigint") key = key >= -9007199254740991n && key <= 9007199254740991n ? Number(key) : Infinity;
  if (typeof key !== "number" || (!Number.isInteger(key) && Number.isFinite(key))) {
    const name = kind === "bytes" ? "byte" : "bytearray";
    throw new TypeError_(name + " indices must be integers or slices, not " + __pyTypeName(key));
  }
  const i = key < 0 ? key + obj.length : key;
  if (!(i >= 0 && i < obj.length)) {
    throw new IndexError(kind === "bytes" ? "index out of range" : "bytearray index out of range");
  }
  return obj[i];
}

// A list or dict subclass's own __getitem__ (and __setitem__, __delitem__)
// takes its item access; `own` is the builtin's method called on such an
// instance (`list.__getitem__(self, i)`), which keeps the builtin's meaning.
// The common reads stay small enough for the engine to inline at each call
// site: a list or tuple at an in-range int, a str at an int, a dict at a
// present str or number key. Everything else, errors included, is
// __pyGetItemSlow.
export function pyGetItem(obj, key, own) {
  if (typeof key === "number") {
    if (Array.isArray(obj)) {
      if ((obj.__getitem__ === undefined || own === true) && Number.isInteger(key)) {
        const i = key < 0 ? key + obj.length : key;
        if (i >= 0 && i < obj.length) return obj[i];
      }
    } else if (typeof obj === "string" && Number.isInteger(key)) {
      const cps = __pyCodePoints(obj);
      const len = cps === null ? obj.length : cps.length;
      const i = key < 0 ? key + len : key;
      if (i >= 0 && i < len) return cps === null ? obj[i] : cps[i];
    }
  }
  // Every dict stores str keys as themselves, and number keys too unless
  // it is marked (keys compared by __eq__, or coded tuple keys, which are
  // numbers); a dict subclass's own __getitem__ is asked first, and an
  // absent key may have __missing__.
  if ((typeof key === "string" || typeof key === "number") && obj instanceof Map && obj.__getitem__ === undefined) {
    const v = __mapGet.call(obj, key);
    if (v !== undefined && (typeof key === "string" || obj[__PY_EQ_KEYED] !== true)) return v;
  }
  return __pyGetItemSlow(obj, key, own);
}

// c[k] in a `try` whose one clause takes the read's miss: `misses` 1 for a
// clause taking KeyError, 2 IndexError, 3 both. A str key missing from a
// dict (a plain one, or one written as a plain object), or an int index
// outside a list, tuple or str, gives __pyNoItem, and the clause runs
// without an exception made or thrown. Every other case (a subclass, keys
// with their own __eq__, any other container or key) is pyGetItem's,
// exceptions included.
export function __pyGetItemOr(obj, key, misses) {
  if (typeof key === "string") {
    if ((misses & 1) !== 0 && obj !== null && typeof obj === "object") {
      // The run-time's own dict told by its class read as a property (a
      // load, where the prototype read is a call into the engine); a dict
      // written as a plain object may hold a key "constructor", so it is
      // told by its prototype.
      const plainDict = obj.constructor === PyDict;
      if (!plainDict && Object.getPrototypeOf(obj) === Object.prototype) {
        return Object.prototype.hasOwnProperty.call(obj, key) ? obj[key] : __pyNoItem;
      }
      if (plainDict && obj[__PY_EQ_KEYED] !== true) {
        const v = __mapGet.call(obj, key);
        if (v !== undefined) return v;
        if (!__mapHas.call(obj, key)) return __pyNoItem;
      }
    }
  } else if (typeof key === "number" && (misses & 2) !== 0 && Number.isInteger(key)) {
    if (Array.isArray(obj)) {
      const c = obj.constructor;
      if ((c === Array || c === __TupleArray) && obj.__getitem__ === undefined) {
        const i = key < 0 ? key + obj.length : key;
        return i >= 0 && i < obj.length ? obj[i] : __pyNoItem;
      }
    } else if (typeof obj === "string") {
      const cps = __pyCodePoints(obj);
      const len = cps === null ? obj.length : cps.length;
      const i = key < 0 ? key + len : key;
      if (i < 0 || i >= len) return __pyNoItem;
      return cps === null ? obj[i] : cps[i];
    }
  }
  return pyGetItem(obj, key);
}

// The exception c[k] raises where __pyGetItemOr gave __pyNoItem, for a
// clause run in its place that raises in turn and names it as its context.
export function __pyMissedItem(obj, key) {
  if (typeof key === "string") return new KeyError(key);
  return new IndexError(__pySeqName(obj) + " index out of range");
}

function __pyGetItemSlow(obj, key, own) {
  // A dict keyed by coded tuples, read at a tuple that has a code: one
  // probe. Its class (a defaultdict, a Counter, a program's dict class
  // without __getitem__) keeps the dict's storage; a miss takes the
  // general road to __missing__ or KeyError.
  if (Array.isArray(key) && obj instanceof PyDict && (obj.__getitem__ === undefined || own === true)) {
    const idx = obj[__TUPIDX];
    if (idx !== undefined && idx.coded !== 0) {
      const code = __tupCodeOf(idx, key);
      if (code === code) {
        const v = __mapGet.call(obj, code);
        if (v !== undefined) return v;
      }
    }
  }
  // A dict written as a plain object, read at a str key: its item, or a
  // KeyError at once (a miss caught as control flow is common).
  if (typeof key === "string" && obj !== null && typeof obj === "object" &&
      Object.getPrototypeOf(obj) === Object.prototype) {
    if (Object.prototype.hasOwnProperty.call(obj, key)) return obj[key];
    throw __pyKeyMissing(key);
  }
  return __pyGetItemRest(obj, key, own);
}

// The rest of the general read, a function of its own: the two common
// cases above stay small enough for the engine to compile (and inline)
// quickly where they are hot, as a loop of `d[p] += 1` makes them.
function __pyGetItemRest(obj, key, own) {
  // A list or tuple read at an integer.
  if (typeof key === "number" && Array.isArray(obj) && Number.isInteger(key) &&
      (obj.__getitem__ === undefined || own === true)) {
    const i = key < 0 ? key + obj.length : key;
    if (i >= 0 && i < obj.length) return obj[i];
    throw new IndexError(__pySeqName(obj) + " index out of range");
  }
  // A str read at an int (a whole float is a box, never a number).
  if (typeof obj === "string" && typeof key === "number" && Number.isInteger(key)) {
    const cps = __pyCodePoints(obj);
    const len = cps === null ? obj.length : cps.length;
    const i = key < 0 ? key + len : key;
    if (i >= 0 && i < len) return cps === null ? obj[i] : cps[i];
    throw new IndexError("string index out of range");
  }
  if (obj === null || obj === undefined) throw new TypeError_("'NoneType' object is not subscriptable");
  if (typeof obj === "function") return __pyCallableItem(obj, key);
  if (own !== true && typeof obj.__getitem__ === "function" && (Array.isArray(obj) || obj instanceof Map)) {
    return obj.__getitem__(key);
  }
  // Hot path: a dict read at a present key (one lookup; a boolean key on a
  // host Map still takes the long way, where it becomes 1 or 0).
  if (obj instanceof Map && typeof key !== "boolean" && !(key instanceof PySlice)) {
    const m = __pyHostOf(obj);
    const v = m.get.call(obj, key);
    if (v !== undefined || m.has.call(obj, key)) return v;
  }
  if (key instanceof PySlice) {
    if (typeof obj === "string" || Array.isArray(obj) || obj instanceof Uint8Array) {
      return pySlice(obj, key.start, key.stop, key.step, own);
    }
    if (typeof obj.__getitem__ === "function" && !__isPlainObj(obj)) return obj.__getitem__(key);
    throw new TypeError_("unhashable type: 'slice'");
  }
  const t = typeof obj;
  if (t === "number" || t === "bigint" || t === "boolean" || obj[__PY_FLOAT] === true) {
    throw new TypeError_("'" + __pyTypeName(obj) + "' object is not subscriptable");
  }
  if (obj instanceof Set) throw new TypeError_("'" + __pyTypeName(obj) + "' object is not subscriptable");
  if (typeof key === "boolean") key = key ? 1 : 0;
  // An int subclass's instance indexes as its int.
  else if (key !== null && typeof key === "object" && key[__PY_BASE] === true) key = key.valueOf();
  // Any other object indexes a sequence by what its __index__ gives.
  else if (__pyHasIndex(key) && (t === "string" || Array.isArray(obj) || obj instanceof Uint8Array)) {
    key = __pyAsIndexInt(key);
  }
  if (t === "string" || Array.isArray(obj)) {
    if (typeof key === "bigint") {
      if (key > 9007199254740991n || key < -9007199254740991n) {
        throw new IndexError(__pySeqName(obj) + " index out of range");
      }
      key = Number(key);
    }
    if (typeof key !== "number" || !Number.isInteger(key)) {
      const kn = __pyTypeName(key);
      if (t === "string") throw new TypeError_("string indices must be integers, not '" + kn + "'");
      throw new TypeError_(__pySeqName(obj) + " indices must be integers or slices, not " + kn);
    }
    if (t === "string") {
      const cps = __pyCodePoints(obj);
      const len = cps === null ? obj.length : cps.length;
      const i = key < 0 ? key + len : key;
      if (i < 0 || i >= len) throw new IndexError("string index out of range");
      return cps === null ? obj[i] : cps[i];
    }
    const i = key < 0 ? key + obj.length : key;
    if (i < 0 || i >= obj.length) throw new IndexError(__pySeqName(obj) + " index out of range");
    return obj[i];
  }
  if (obj instanceof Uint8Array && typeof obj.__getitem__ !== "function") return __pyBytesItem(obj, key);
  if (obj instanceof Map) {
    const m = __pyHostOf(obj);
    if (m.has.call(obj, key)) return m.get.call(obj, key);
    if (typeof obj.__missing__ === "function") return obj.__missing__(key);
    throw __pyKeyMissing(key);
  }
  // A dict written as a plain object holds its items as own properties: an
  // item named like a method is never the method.
  if (typeof obj.__getitem__ === "function" && !__isPlainObj(obj)) return obj.__getitem__(key);
  const proto = Object.getPrototypeOf(obj);
  if (proto !== Object.prototype && proto !== null) {
    // An instance's attributes are no items, nor are those of the run-time's
    // own objects (a map or zip iterator); a host object's are. A str
    // subclass's instance reads its text.
    if (__pyIsPyInstance(obj) || (typeof obj.constructor === "function" && obj.constructor.__module__ === "builtins")) {
      if (obj instanceof String && obj[__PY_BASE] === true) return pyGetItem(obj.valueOf(), key);
      throw new TypeError_("'" + __pyTypeName(obj) + "' object is not subscriptable");
    }
    if (obj[Symbol.toStringTag] === "Generator") throw new TypeError_("'generator' object is not subscriptable");
    return obj[key];
  }
  const pk = __pyItemKey(key);
  if (!__pyHasOwn(obj, pk)) throw new KeyError(key);
  return obj[pk];
}

// `C[x]` of a class: its __class_getitem__ (a class method whether declared
// or not), a builtin container type's generic alias (`list[int]`), else
// TypeError as for a function.
function __pyCallableItem(obj, key) {
  const proto = obj.prototype;
  const own = proto !== undefined && proto !== null ? proto.__class_getitem__ : undefined;
  if (typeof own === "function") return own.__pyclassmethod__ === true ? obj.__class_getitem__(key) : own.call(proto, obj, key);
  // A builtin container type carries its own alias maker, so a program
  // that only subscripts values carries none of typing's forms; a class
  // deriving from one inherits it (`class Stack(list)`, `Stack[int]`).
  const generic = obj[Symbol.for("norva.genericAlias")];
  if (typeof generic === "function") return generic(obj, key);
  if (__pyIsPyClassObj(obj)) {
    const name = Object.prototype.hasOwnProperty.call(obj, "__name__") ? obj.__name__ : obj.name;
    throw new TypeError_("type '" + name + "' is not subscriptable");
  }
  throw new TypeError_("'" + __pyTypeName(obj) + "' object is not subscriptable");
}

// An int subclass's instance indexes as its int, any other object with
// __index__ as what that gives.
function __pyIntKey(key) {
  if (typeof key === "boolean") return key ? 1 : 0;
  if (typeof key === "bigint") return Number(key);
  if (key !== null && typeof key === "object" && key[__PY_BASE] === true) return __pyIntKey(key.valueOf());
  if (__pyHasIndex(key)) return __pyIntKey(__pyAsIndexInt(key));
  return key;
}

function __pyHasIndex(key) {
  return key !== null && typeof key === "object" && key[__PY_FLOAT] !== true && typeof key.__index__ === "function" &&
    !__isPlainObj(key);
}

export function pySetItem(obj, key, value, own) {
  if (obj === null || obj === undefined) {
    throw new TypeError_("'NoneType' object does not support item assignment");
  }
  if (Array.isArray(obj) && (obj.__setitem__ === undefined || own === true)) {
    if (obj[__PY_TUPLE] === true) throw new TypeError_("'tuple' object does not support item assignment");
    const k = __pyIntKey(key);
    if (typeof k !== "number" || !Number.isInteger(k)) {
      throw new TypeError_(__pySeqName(obj) + " indices must be integers or slices, not " + __pyTypeName(key));
    }
    const i = k < 0 ? k + obj.length : k;
    if (i < 0 || i >= obj.length) throw new IndexError("list assignment index out of range");
    obj[i] = value;
    return;
  }
  if (obj instanceof Map && (obj.__setitem__ === undefined || own === true)) {
    // A plain dict's str or number key is its own key.
    if ((typeof key === "string" || typeof key === "number") && obj.constructor === PyDict &&
        obj[__PY_EQ_KEYED] !== true) {
      __mapSet.call(obj, key, value);
    } else {
      obj.set(key, value);
    }
    return;
  }
  if (obj instanceof Uint8Array && __pyBytesKind(obj) === "bytes") {
    throw new TypeError_("'bytes' object does not support item assignment");
  }
  if (typeof key === "boolean") key = key ? 1 : 0;
  // An int subclass's instance indexes as its int.
  else if (key !== null && typeof key === "object" && key[__PY_BASE] === true) key = key.valueOf();
  if (typeof obj.__setitem__ === "function" && !__isPlainObj(obj)) {
    obj.__setitem__(key, value);
    return;
  }
  // Only a dict written as a plain object (or a host object) takes items as
  // its properties: a set, a function or class, a generator or an instance
  // of a class without __setitem__ refuses them, as it refuses a read.
  if ((typeof obj !== "object" && typeof obj !== "function") || typeof obj === "function" || obj instanceof Set ||
      obj[Symbol.toStringTag] === "Generator" || __pyIsPyInstance(obj)) {
    throw new TypeError_("'" + __pyTypeName(obj) + "' object does not support item assignment");
  }
  __pyDictWrite(obj, key, value);
}

export function pyDelItem(obj, key, own) {
  if (obj === null || obj === undefined) {
    throw new TypeError_("'NoneType' object does not support item deletion");
  }
  if (Array.isArray(obj) && (obj.__delitem__ === undefined || own === true)) {
    if (obj[__PY_TUPLE] === true) throw new TypeError_("'tuple' object doesn't support item deletion");
    const k = __pyIntKey(key);
    if (typeof k !== "number" || !Number.isInteger(k)) {
      throw new TypeError_("list indices must be integers or slices, not " + __pyTypeName(key));
    }
    const i = k < 0 ? k + obj.length : k;
    if (i < 0 || i >= obj.length) throw new IndexError("list assignment index out of range");
    obj.splice(i, 1);
    return;
  }
  if (obj instanceof Map && (obj.__delitem__ === undefined || own === true)) {
    if (!obj.delete(key)) throw new KeyError(key);
    return;
  }
  if (typeof obj.__delitem__ === "function" && !__isPlainObj(obj)) {
    obj.__delitem__(key);
    return;
  }
  const t = typeof obj;
  if (t === "number" || t === "bigint" || t === "boolean" || t === "string" ||
      obj instanceof Set || obj instanceof Uint8Array || obj[__PY_FLOAT] === true) {
    throw new TypeError_("'" + __pyTypeName(obj) + "' object doesn't support item deletion");
  }
  const pk = __pyItemKey(key);
  if (!__pyHasOwn(obj, pk)) throw new KeyError(key);
  delete obj[pk];
}

export function pyLen(obj) {
  if (typeof obj === "string") {
    if (obj.length < 64) return __HIGH_SURROGATE.test(obj) ? __pyStrCpLen(obj) : obj.length;
    const cps = __pyCodePoints(obj);
    return cps === null ? obj.length : cps.length;
  }
  // A list, set or dict of a class with its own __len__ answers by it.
  if (Array.isArray(obj) && obj.__len__ === undefined) return obj.length;
  if (obj === null || obj === undefined) throw new TypeError_("object of type 'NoneType' has no len()");
  const t = typeof obj;
  if (t === "number" || t === "bigint" || t === "boolean" || obj[__PY_FLOAT] === true) {
    throw new TypeError_("object of type '" + __pyTypeName(obj) + "' has no len()");
  }
  if ((obj instanceof Set || obj instanceof Map) && obj.__len__ === undefined) return obj.size;
  if (typeof obj.__len__ === "function" && !__isPlainObj(obj)) return obj.__len__();
  // A class or a function has no items (its host length counts parameters).
  if (t === "function") throw new TypeError_("object of type '" + __pyTypeName(obj) + "' has no len()");
  // A dict written as a plain object counts its items, whatever their names.
  if (__isPlainObj(obj)) return __pyOwnKeys(obj).length;
  if (typeof obj.next === "function" && typeof obj[Symbol.iterator] === "function") {
    throw new TypeError_("object of type '" + __pyTypeName(obj) + "' has no len()");
  }
  // An instance's attributes (even one named length) are no items.
  if (__pyIsPyInstance(obj)) throw new TypeError_("object of type '" + __pyTypeName(obj) + "' has no len()");
  if (typeof obj.length === "number") return obj.length;
  if (typeof obj.size === "number") return obj.size;
  return __pyOwnKeys(obj).length;
}
pyLen.__name__ = "len";
pyLen.__module__ = "builtins";

function __pyIsNameError(e, name) {
  return e !== null && typeof e === "object" && e.name === name;
}

// `in` over a str, a list or tuple, and a set or dict asked for a str or a
// number (stored as themselves) stays small enough for the engine to inline
// at each call site; a container's own __contains__ and everything else is
// __pyContainsSlow.
// `item in container` with its operands in the order Python evaluates them.
export function pyIn(item, container) {
  return pyContains(container, item);
}

export function pyContains(container, item) {
  if (typeof container === "string") {
    if (typeof item === "string") return container.includes(item);
  } else if (container !== null && typeof container === "object" && container.__contains__ === undefined) {
    if (Array.isArray(container)) return __pySeqHas(container, item);
    const t = typeof item;
    if (t === "object") {
      // A tuple asked of a plain dict or set keeping coded tuple keys: one
      // probe by its code.
      if (Array.isArray(item)) {
        const code = __tupCodedFind(container, item);
        if (code === code) return container instanceof Map ? __mapHas.call(container, code) : __setHas.call(container, code);
      }
    } else if (t === "string" || t === "number") {
      // A str or number is its own key, unless the container is marked
      // (keys compared by __eq__, or coded tuple keys, which are numbers).
      if (container instanceof PySet) {
        if (container[__PY_EQ_KEYED] !== true) return __setHas.call(container, item);
      } else if (container instanceof Map) {
        if (container[__PY_EQ_KEYED] !== true) return __mapHas.call(container, item);
      }
    }
  }
  return __pyContainsSlow(container, item);
}

function __pySeqHas(xs, item) {
  // A list or tuple holds item when one of its items is item itself or
  // equal to it. Kept out of pyContains: the walk's bytecode there counted
  // against the engine's inlining budget at every site asking a set or dict.
  for (let i = 0; i < xs.length; i++) if (xs[i] === item || pyEq(xs[i], item)) return true;
  // A NaN is not equal to itself but is found where it is held (see __pySame).
  return item !== item && __pyHoldsNaN(xs);
}

// The identity a container's search looks at before ==. A float is a host
// number, which has no identity of its own: a NaN is taken for the one
// held (SameValueZero, as the host's Map and Set do), so `x in [x]` is True
// for a NaN as in Python, and so is `float("nan") in [float("nan")]`, where
// Python holds two NaN objects and says False.
function __pySame(a, b) {
  return a === b || (a !== a && b !== b);
}

function __pyHoldsNaN(xs) {
  for (let i = 0; i < xs.length; i++) if (xs[i] !== xs[i]) return true;
  return false;
}

function __pyContainsSlow(container, item) {
  if (container === null || container === undefined) {
    throw new TypeError_("argument of type 'NoneType' is not iterable");
  }
  if (typeof container === "object" && container[__PY_FLOAT] === true) {
    throw new TypeError_("argument of type 'float' is not iterable");
  }
  if (typeof container.__contains__ === "function" && !__isPlainObj(container)) return container.__contains__(item);
  if (typeof container === "string") {
    if (item instanceof String && item[__PY_BASE] === true) item = item.valueOf();
    if (typeof item !== "string") {
      throw new TypeError_("'in <string>' requires string as left operand, not " + __pyTypeName(item));
    }
    return container.includes(item);
  }
  if (Array.isArray(container)) return __pySeqHas(container, item);
  if (container instanceof Set) {
    // A PySet keys every member canonically, so its own lookup is exact; a
    // host Set may hold a number in another form (a float box, a BigInt).
    if (container instanceof PySet) return container.has(item);
    if (container.has(item)) return true;
    const t = typeof item;
    if (t === "boolean" || t === "number" || t === "bigint" || (t === "object" && item !== null && item[__PY_FLOAT] === true)) {
      for (const x of container) if (__pySame(x, item) || pyEq(x, item)) return true;
    }
    return false;
  }
  if (container instanceof Map) return container.has(item);
  const t = typeof container;
  if (t !== "function" && typeof container[Symbol.iterator] === "function") {
    for (const x of container) {
      if (__pySame(x, item)) return true;
      if (x !== null && x !== undefined && typeof x.__eq__ === "function" && !__isPlainObj(x) && x.__eq__(item) === true) return true;
      if (item !== null && item !== undefined && typeof item.__eq__ === "function" && !__isPlainObj(item) && item.__eq__(x) === true) return true;
    }
    return false;
  }
  if (t === "function") {
    throw new TypeError_("argument of type '" + __pyTypeName(container) + "' is not iterable");
  }
  if (__isPlainObj(container)) {
    const pk = __pyItemKey(item);
    void container[pk];
    return __pyHasOwn(container, pk);
  }
  if (typeof container.__iter__ === "function") {
    const it = container.__iter__();
    if (typeof it.next === "function") {
      for (let r = it.next(); !r.done; r = it.next()) if (__pySame(r.value, item) || pyEq(r.value, item)) return true;
      return false;
    }
    for (;;) {
      let x;
      try {
        x = it.__next__();
      } catch (e) {
        if (e instanceof StopIteration || __pyIsNameError(e, "StopIteration")) return false;
        throw e;
      }
      if (__pySame(x, item) || pyEq(x, item)) return true;
    }
  }
  if (typeof container.__getitem__ === "function") {
    for (let i = 0; ; i++) {
      let x;
      try {
        x = container.__getitem__(i);
      } catch (e) {
        if (e instanceof IndexError || __pyIsNameError(e, "IndexError")) return false;
        throw e;
      }
      if (__pySame(x, item) || pyEq(x, item)) return true;
    }
  }
  throw new TypeError_("argument of type '" + __pyTypeName(container) + "' is not iterable");
}
