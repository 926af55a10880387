import { __isPlainObj, OverflowError, TypeError as TypeError_, __pyHostOf, __pyOwnKeys, __pyTypeName, pyForIter, pySeq, __PY_FLOAT, __PY_TUPLE, __PY_BASE, __PY_FROZEN } from "./runtime.js";

// Text forms of values: str(), repr(), print and the float repr.
const __reprActive = new Set();
const __addrs = new WeakMap();
const __addrNext = { value: 0x7f6c00000000 };

// Code points a str repr escapes (Cc Cf Cs Co Zl Zp Zs but the space).
const __NONPRINT = [
  0x0, 0x1f, 0x7f, 0xa0, 0xad, 0xad, 0x600, 0x605, 0x61c, 0x61c, 0x6dd, 0x6dd, 0x70f, 0x70f,
  0x890, 0x891, 0x8e2, 0x8e2, 0x1680, 0x1680, 0x180e, 0x180e, 0x2000, 0x200f, 0x2028, 0x202f,
  0x205f, 0x2064, 0x2066, 0x206f, 0x3000, 0x3000, 0xd800, 0xf8ff, 0xfeff, 0xfeff, 0xfff9, 0xfffb,
  0x110bd, 0x110bd, 0x110cd, 0x110cd, 0x13430, 0x1343f, 0x1bca0, 0x1bca3, 0x1d173, 0x1d17a,
  0xe0001, 0xe0001, 0xe0020, 0xe007f, 0xf0000, 0xffffd, 0x100000, 0x10fffd,
];

function __isNonPrintable(cp) {
  let lo = 0;
  let hi = __NONPRINT.length / 2 - 1;
  while (lo <= hi) {
    const mid = (lo + hi) >> 1;
    if (cp < __NONPRINT[2 * mid]) hi = mid - 1;
    else if (cp > __NONPRINT[2 * mid + 1]) lo = mid + 1;
    else return true;
  }
  return false;
}

// Printable ASCII holding no single quote and no backslash is its own repr
// body, in single quotes.
const __PLAIN_REPR = /^[ -&(-[\]-~]*$/;

function __strRepr(s) {
  if (__PLAIN_REPR.test(s)) return "'" + s + "'";
  let body = "";
  for (const ch of s) {
    const cp = ch.codePointAt(0);
    if (ch === "\\") body += "\\\\";
    else if (ch === "\t") body += "\\t";
    else if (ch === "\n") body += "\\n";
    else if (ch === "\r") body += "\\r";
    else if (__isNonPrintable(cp)) {
      if (cp < 0x100) body += "\\x" + cp.toString(16).padStart(2, "0");
      else if (cp < 0x10000) body += "\\u" + cp.toString(16).padStart(4, "0");
      else body += "\\U" + cp.toString(16).padStart(8, "0");
    } else body += ch;
  }
  if (!body.includes("'")) return "'" + body + "'";
  if (!body.includes('"')) return '"' + body + '"';
  return "'" + body.replaceAll("'", "\\'") + "'";
}

// A class's own names: a subclass inherits its base's static members, so an
// inherited `__qualname__` or `__module__` is not the subclass's.
function __qualName(cls) {
  return Object.prototype.hasOwnProperty.call(cls, "__qualname__") ? cls.__qualname__ : cls.__name__ || cls.name;
}

// A program's class shows its module ("__main__.C"); the run-time's own
// types carry none and show their bare name, as builtins do.
function __className(cls) {
  const own = Object.prototype.hasOwnProperty.call(cls, "__module__") ? cls.__module__ : "builtins";
  return (own === "builtins" || typeof own !== "string" ? "" : own + ".") + __qualName(cls);
}

function __isClassFn(f) {
  return /^class[\s{(]/.test(Function.prototype.toString.call(f));
}

function __reprItems(obj, items, open, close) {
  __reprActive.add(obj);
  try {
    return open + items.map(pyRepr).join(", ") + close;
  } finally {
    __reprActive.delete(obj);
  }
}

function __reprDict(obj, keys, get) {
  __reprActive.add(obj);
  try {
    return "{" + keys.map((k) => pyRepr(k) + ": " + pyRepr(get(k))).join(", ") + "}";
  } finally {
    __reprActive.delete(obj);
  }
}

export function pyRepr(obj) {
  if (obj === null || obj === undefined) return "None";
  const t = typeof obj;
  if (t === "boolean") return obj ? "True" : "False";
  if (t === "number") {
    if (Number.isInteger(obj)) return Math.abs(obj) <= 9007199254740991 ? String(obj) : BigInt(obj).toString();
    return pyFormatFloat(obj);
  }
  if (t === "string") return __strRepr(obj);
  if (t === "function") {
    // The name TypeError of a program is the host's class (see pyType).
    if (obj === TypeError) return "<class 'TypeError'>";
    if (obj.__pytype__ === true || __isClassFn(obj)) return "<class '" + __className(obj) + "'>";
    if (obj.__module__ === "builtins") return "<built-in function " + obj.__name__ + ">";
    return "<function " + (obj.__qualname__ || obj.__name__ || obj.name || "<lambda>") + " at 0x000000000000>";
  }
  if (t !== "object") return String(obj);
  // A float box of a subclass may have its own __repr__; a box made outside
  // the run-time (the WebAssembly glue's) carries only the __pyfloat__ mark.
  if (obj[__PY_FLOAT] === true && (obj.constructor === PyFloat || typeof obj.__repr__ !== "function")) {
    return pyFormatFloat(obj.valueOf());
  }
  if (typeof obj.__repr__ === "function" && !__isPlainObj(obj)) return obj.__repr__();
  return __pyValueRepr(obj);
}

// The repr of a value as its builtin type writes it, not asking its class
// for a __repr__ (`list.__repr__(self)` inside a list subclass's own).
export function __pyValueRepr(obj) {
  if (obj === null || typeof obj !== "object") return pyRepr(obj);
  if (obj[__PY_BASE] === true) return pyRepr(obj.valueOf());
  const isArr = Array.isArray(obj);
  const isTup = isArr && obj[__PY_TUPLE] === true;
  if (__reprActive.has(obj)) return isTup ? "(...)" : isArr ? "[...]" : "{...}";
  if (isTup) return __reprItems(obj, obj, "(", obj.length === 1 ? ",)" : ")");
  if (isArr) return __reprItems(obj, obj, "[", "]");
  if (obj instanceof Set) {
    // A set subclass shows its class: S({1}), S(). Its class inherits the
    // builtin type object's flag without owning it.
    const c = obj.constructor;
    if (typeof c === "function" && c.__pytype__ === true && !Object.prototype.hasOwnProperty.call(c, "__pytype__")) {
      const name = c.__name__;
      return obj.size === 0 ? name + "()" : __reprItems(obj, [...obj], name + "({", "})");
    }
    if (obj[__PY_FROZEN] === true) return obj.size === 0 ? "frozenset()" : __reprItems(obj, [...obj], "frozenset({", "})");
    return obj.size === 0 ? "set()" : __reprItems(obj, [...obj], "{", "}");
  }
  if (obj instanceof Map) {
    const m = __pyHostOf(obj);
    return __reprDict(obj, [...m.keys.call(obj)], (k) => m.get.call(obj, k));
  }
  if (obj instanceof Error) {
    let name = (obj.constructor && obj.constructor.__name__) || obj.name;
    if (obj instanceof ReferenceError) name = "NameError";
    if (Array.isArray(obj.args)) return __reprItems(obj, obj.args, name + "(", ")");
    const text = __errText(obj);
    return name + "(" + (text ? __strRepr(text) : "") + ")";
  }
  const proto = Object.getPrototypeOf(obj);
  if (proto !== Object.prototype && proto !== null) return __pyObjectRepr(obj);
  return __reprDict(obj, __pyOwnKeys(obj), (k) => obj[k]);
}

// `<module.Class object at 0x...>`: the repr of an instance whose class
// defines none, and what `object.__repr__` gives for any value.
export function __pyObjectRepr(obj) {
  let addr = __addrs.get(obj);
  if (addr === undefined) {
    addr = __addrNext.value;
    __addrNext.value += 0x40;
    if (obj !== null && (typeof obj === "object" || typeof obj === "function")) __addrs.set(obj, addr);
  }
  const ctor = obj !== null && typeof obj === "object" && !__isPlainObj(obj) ? obj.constructor : undefined;
  const mod = ctor ? ctor.__module__ || "__main__" : "builtins";
  const name = ctor ? __qualName(ctor) || "object" : __pyTypeName(obj);
  return "<" + (mod === "builtins" ? "" : mod + ".") + name + " object at 0x" + addr.toString(16).padStart(12, "0") + ">";
}
pyRepr.__name__ = "repr";
pyRepr.__module__ = "builtins";

// An exception's message; the host words a missing name, or a module name
// read before its first assignment, its own way, which becomes the
// NameError text.
function __errText(e) {
  if (e.message === undefined || e.message === null) return "";
  const m = String(e.message);
  if (e instanceof ReferenceError) {
    const missing = /^(\S+) is not defined$/.exec(m);
    if (missing !== null) return "name '" + missing[1] + "' is not defined";
    const unbound = /^Cannot access '([^']*)' before initialization$/.exec(m);
    if (unbound !== null) return "name '" + unbound[1] + "' is not defined";
  }
  return m;
}

// str() of a str or a safe int (its repr's digits) in a body small enough
// for the engine to inline where it is called; everything else below.
export function pyStr(obj) {
  if (typeof obj === "string") return obj;
  if (typeof obj === "number" && Number.isSafeInteger(obj)) return "" + obj;
  return arguments.length === 0 ? "" : __pyStrGeneral(obj);
}

function __pyStrGeneral(obj) {
  if (obj !== null && typeof obj === "object") {
    if (obj[__PY_FLOAT] === true && (obj.constructor === PyFloat || typeof obj.__str__ !== "function")) {
      return pyFormatFloat(obj.valueOf());
    }
    // A float subclass that defines __repr__ but not __str__ shows its
    // __repr__, as CPython's float takes str from repr.
    if (obj[__PY_FLOAT] === true && obj.__str__ === PyFloat.prototype.__str__ && typeof obj.__repr__ === "function" &&
        obj.__repr__ !== PyFloat.prototype.__repr__) {
      return obj.__repr__();
    }
    if (typeof obj.__str__ === "function" && !__isPlainObj(obj)) return obj.__str__();
    // A str subclass's text is its str; an int subclass shows its repr.
    if (obj[__PY_BASE] === true) return obj instanceof String ? obj.valueOf() : pyRepr(obj);
    if (obj instanceof Error) return __errText(obj);
    if (!Array.isArray(obj) && typeof obj.toString === "function" && obj.toString !== Object.prototype.toString && !__isPlainObj(obj)) {
      return obj.toString();
    }
  }
  return pyRepr(obj);
}

export function pyFormatFloat(n) {
  let x;
  // A float expression's value may be complex: a negative float to a
  // fractional power.
  if (n !== null && typeof n === "object" && n.__pycomplex__ === true) return n.__str__();
  if (typeof n === "bigint") {
    x = Number(n);
    if (!Number.isFinite(x)) throw new OverflowError("int too large to convert to float");
  } else x = typeof n === "number" ? n : Number(n.valueOf());
  if (Number.isNaN(x)) return "nan";
  if (x === Infinity) return "inf";
  if (x === -Infinity) return "-inf";
  if (x === 0) return Object.is(x, -0) ? "-0.0" : "0.0";
  const sign = x < 0 ? "-" : "";
  const ex = Math.abs(x).toExponential();
  const at = ex.indexOf("e");
  const digits = ex.slice(0, at).replace(".", "");
  const e = Number(ex.slice(at + 1));
  const k = digits.length;
  const decpt = e + 1;
  let body;
  if (decpt <= -4 || decpt > 16) {
    const mant = k === 1 ? digits : digits[0] + "." + digits.slice(1);
    const ae = Math.abs(e);
    body = mant + "e" + (e < 0 ? "-" : "+") + (ae < 10 ? "0" + ae : String(ae));
  } else if (decpt <= 0) body = "0." + "0".repeat(-decpt) + digits;
  else if (decpt >= k) body = digits + "0".repeat(decpt - k) + ".0";
  else body = digits.slice(0, decpt) + "." + digits.slice(decpt);
  return sign + body;
}

export function pyPrint(...args) {
  console.log(args.map((a) => pyStr(a)).join(" "));
}
pyPrint.__name__ = "print";
pyPrint.__module__ = "builtins";

// A tuple is an array whose prototype carries the `__pytuple__` brand, so
// the brand stays out of key enumeration, JSON and spreading. Array methods
// that build a new array give a plain one. The species is a data property
// set after the class: with a static getter in the class body, switching to
// its prototype took half as long again.
//
// A short tuple the run-time copies or builds (tuple(list), slices, sums,
// zip rows) is made by `new` of the class with non-number items (nulls,
// overwritten by index at once): packed, with storage for any value, one map
// whatever its items are, and allocated inline by optimised code, where
// switching a fresh array's prototype is a call into the engine's runtime
// (about 800 instructions a tuple). A display (pyTuple) stays a rest array
// switched to the prototype, a second map: inlined into a loop body inside
// `try`, `new` of the class was left a generic construct (about 2,800
// instructions a tuple). Made by `new` with its items, a tuple would take its
// storage kind from them (small ints, doubles, objects: three maps, doubles
// boxed again at every read); made with a count, it would be holey.
export class __TupleArray extends Array {}
Object.defineProperty(__TupleArray, Symbol.species, { value: Array });
Object.defineProperty(__TupleArray.prototype, "__pytuple__", { value: true, enumerable: false });
Object.defineProperty(__TupleArray.prototype, Symbol.for("norva.tuple"), { value: true, enumerable: false });

// A fresh tuple of n items, each null until its maker stores them by index.
// Past eight items it grows as they are stored (still packed, of the same
// map); only the items below n are nulls to be overwritten.
export function __tupNew(n) {
  switch (n) {
    case 1: return new __TupleArray(null);
    case 2: return new __TupleArray(null, null);
    case 3: return new __TupleArray(null, null, null);
    case 4: return new __TupleArray(null, null, null, null);
    case 5: return new __TupleArray(null, null, null, null, null);
    case 6: return new __TupleArray(null, null, null, null, null, null);
    case 7: return new __TupleArray(null, null, null, null, null, null, null);
    case 8: return new __TupleArray(null, null, null, null, null, null, null, null);
  }
  // The empty tuple, and a long one's start, of the one map: `new` with no
  // item would give the small-int kind.
  const t = new __TupleArray(null);
  if (n === 0) t.length = 0;
  return t;
}

// Brands an array as a tuple in place (it may be filled later); one with a
// prototype of its own (a subclass instance) gets the brand as its own
// property instead. A maker that hands on a fresh array takes __tupOwn.
export function __tupMark(arr) {
  if (Object.getPrototypeOf(arr) === Array.prototype) Object.setPrototypeOf(arr, __TupleArray.prototype);
  else if (arr[__PY_TUPLE] !== true) {
    Object.defineProperty(arr, "__pytuple__", { value: true, enumerable: false });
    Object.defineProperty(arr, __PY_TUPLE, { value: true, enumerable: false });
  }
  return arr;
}

// The tuple of a fresh plain array nothing else holds: a short one copied
// into the one map of tuples (cheaper than a prototype switch), a long one
// branded in place.
export function __tupOwn(arr) {
  return arr.length <= 16 && Object.getPrototypeOf(arr) === Array.prototype ? __tupCopy(arr) : __tupMark(arr);
}

// An empty array with storage for any value (a rest array is made so), for
// a tuple filled item by item.
export function __tupItems(...none) {
  return none;
}

// A tuple of an array's items (a list subclass gives a plain tuple). A
// short one is filled by index into a fresh tuple; a long plain array is cut
// by `slice` (the engine's generic path, from any other prototype, would
// leave it holey) and switched, the switch's cost spread over its items, and
// past the reach of an argument list a subclass's items are copied one by
// one.
function __tupCopy(arr) {
  const n = arr.length;
  if (n <= 16) {
    const t = __tupNew(n);
    for (let i = 0; i < n; i++) t[i] = arr[i];
    return t;
  }
  let out;
  if (n <= 64) out = __tupItems.apply(null, arr);
  else if (Object.getPrototypeOf(arr) === Array.prototype) out = arr.slice();
  else {
    out = __tupItems();
    for (let i = 0; i < n; i++) out.push(arr[i]);
  }
  return Object.setPrototypeOf(out, __TupleArray.prototype);
}

// The tuple a + b: `concat` on a tuple takes the engine's generic path (a
// holey result), and spreading into pyTuple is bounded by the stack.
function __tupConcat(a, b) {
  const na = a.length;
  const n = na + b.length;
  if (n <= 16) {
    const t = __tupNew(n);
    for (let i = 0; i < na; i++) t[i] = a[i];
    for (let i = na; i < n; i++) t[i] = b[i - na];
    return t;
  }
  const out = __tupItems();
  for (let i = 0; i < a.length; i++) out.push(a[i]);
  for (let i = 0; i < b.length; i++) out.push(b[i]);
  return Object.setPrototypeOf(out, __TupleArray.prototype);
}

export function pyTuple(...items) {
  return Object.setPrototypeOf(items, __TupleArray.prototype);
}

// A tuple display of `n` items, two to eight. `new` of the tuple
// class is cheap where the engine inlines the class's constructor outside a
// `try` block, but inlined into one (every loop that closes its iterator
// is one) it takes the generic construct, dearer than pyTuple's prototype
// switch. This maker is called, never inlined: its cases keep its bytecode
// past the engine's inlining limit (460 bytes in Node 20), so each display
// pays a call and gets the in-place allocation wherever it is written. The
// tuples share the one map of __tupNew's. The items are stored after the
// tuple is made: made from mixed items, its storage would change kind item
// by item.
export function __tupOf(n, a, b, c, d, e, f, g, h) {
  switch (n) {
    case 2: {
      const t = new __TupleArray(null, null);
      t[0] = a;
      t[1] = b;
      return t;
    }
    case 3: {
      const t = new __TupleArray(null, null, null);
      t[0] = a;
      t[1] = b;
      t[2] = c;
      return t;
    }
    case 4: {
      const t = new __TupleArray(null, null, null, null);
      t[0] = a;
      t[1] = b;
      t[2] = c;
      t[3] = d;
      return t;
    }
    case 5: {
      const t = new __TupleArray(null, null, null, null, null);
      t[0] = a;
      t[1] = b;
      t[2] = c;
      t[3] = d;
      t[4] = e;
      return t;
    }
    case 6: {
      const t = new __TupleArray(null, null, null, null, null, null);
      t[0] = a;
      t[1] = b;
      t[2] = c;
      t[3] = d;
      t[4] = e;
      t[5] = f;
      return t;
    }
    case 7: {
      const t = new __TupleArray(null, null, null, null, null, null, null);
      t[0] = a;
      t[1] = b;
      t[2] = c;
      t[3] = d;
      t[4] = e;
      t[5] = f;
      t[6] = g;
      return t;
    }
    default: {
      const t = new __TupleArray(null, null, null, null, null, null, null, null);
      t[0] = a;
      t[1] = b;
      t[2] = c;
      t[3] = d;
      t[4] = e;
      t[5] = f;
      t[6] = g;
      t[7] = h;
      return t;
    }
  }
}

export function pyTupleOf(iterable) {
  if (arguments.length === 0) return __tupNew(0);
  if (Array.isArray(iterable) && iterable.__iter__ === undefined) {
    // tuple(t) of a tuple is t itself, as a tuple is never changed.
    return iterable.constructor === __TupleArray ? iterable : __tupCopy(iterable);
  }
  if (iterable === null || iterable === undefined || (typeof iterable !== "string" && typeof iterable !== "object" && typeof iterable !== "function")) {
    throw new TypeError_("'" + __pyTypeName(iterable) + "' object is not iterable");
  }
  if (iterable instanceof Map && iterable.__iter__ === undefined) return __tupOwn([...__pyHostOf(iterable).keys.call(iterable)]);
  if (typeof iterable[Symbol.iterator] !== "function") {
    if (Object.getPrototypeOf(iterable) === Object.prototype) return __tupOwn(__pyOwnKeys(iterable));
    throw new TypeError_("'" + __pyTypeName(iterable) + "' object is not iterable");
  }
  const out = __tupItems();
  // A dict or set of a class with its own __iter__ is walked through it.
  const walk = iterable.__iter__ !== undefined && (iterable instanceof Map || iterable instanceof Set);
  const it = (walk ? pyForIter(iterable) : iterable)[Symbol.iterator]();
  for (let r = it.next(); !r.done; r = it.next()) out.push(r.value);
  return __tupOwn(out);
}

export function pyListOf(iterable) {
  if (arguments.length === 0) return [];
  const seq = pySeq(iterable);
  return seq === iterable || !Array.isArray(seq) || seq[__PY_TUPLE] === true ? Array.from(seq) : seq;
}
