import { __TupleArray, __norm, pyRepr, __tupItems, __tupNew, pyTuple, __pyAsIndexInt, __pyBaseOperand, __pyBaseValue, __pyBuiltinKw, __pyF, __pyStrCmp, pyEq, pyGt, pyLt } from "./operators.js";
import { pyBool } from "./types.js";
// ---------------------------------------------------------------------------
// Iteration and the sequence builtins: range, enumerate, zip, map, filter,
// sorted, reversed, iter, next, min, max, round, chr, ord, bin, hex, oct,
// generator methods and the bridges behind `for`, `async for` and comprehensions.
// ---------------------------------------------------------------------------

const __MAX_SAFE_BIG = 9007199254740991n;

// Python iteration of a value as a host iterator (used by zip and the eager
// generator-expression bridge).
// What a class's own __iter__ gives, which must be an iterator.
function __pyClassIter(x) {
  const it = x.__iter__();
  if (it !== null && typeof it === "object" && typeof it.next === "function") return it;
  throw new TypeError_("iter() returned non-iterator of type '" + __pyTypeName(it) + "'");
}

// A dict or set of a class that defines __iter__: the walk it gives, as an
// iterable; null for every other value.
function __pyClassWalk(x) {
  if (x.__iter__ === undefined || !(x instanceof Map || x instanceof Set)) return null;
  const it = __pyClassIter(x);
  return { [Symbol.iterator]: () => it };
}

function __pyIterOf(x) {
  if (x === null || x === undefined) throw __pyNoneIter();
  if (x instanceof Map) return x.__iter__ === undefined ? __pyHostOf(x).keys.call(x) : __pyClassIter(x);
  if (x instanceof Set && x.__iter__ !== undefined) return __pyClassIter(x);
  if (typeof x[Symbol.iterator] === "function") return x[Symbol.iterator]();
  if (typeof x === "object" && x[__PY_FLOAT] === true) throw new TypeError_("'float' object is not iterable");
  // A function is no container: only an object walks its own keys.
  if (typeof x === "object" && !__pyNotIterableInstance(x)) return __pyOwnKeys(x)[Symbol.iterator]();
  throw __pyNotIterable(x);
}

function __pyRangeNorm(a, b, c) {
  // An int subclass's instance counts as its int.
  if (__pyBaseOperand(a, b) || __pyBaseOperand(c, null)) [a, b, c] = [__pyBaseValue(a), __pyBaseValue(b), __pyBaseValue(c)];
  if (typeof a === "boolean") a = a ? 1 : 0;
  if (typeof b === "boolean") b = b ? 1 : 0;
  if (typeof c === "boolean") c = c ? 1 : 0;
  let start, stop, step;
  if (b === undefined && c === undefined) {
    start = 0;
    stop = a;
    step = 1;
  } else {
    start = a;
    stop = b;
    step = c === undefined ? 1 : c;
    if (step === 0 || step === 0n) throw new ValueError("range() arg 3 must not be zero");
  }
  const parts = [start, stop, step];
  for (const v of parts) {
    if (v !== null && typeof v === "object" && v[__PY_FLOAT] === true) {
      throw new TypeError_("'float' object cannot be interpreted as an integer");
    }
  }
  for (const v of parts) {
    if (typeof v !== "number" && typeof v !== "bigint") {
      throw new TypeError_("'" + __pyTypeName(v) + "' object cannot be interpreted as an integer");
    }
  }
  for (const v of parts) {
    if (typeof v === "number" && !Number.isInteger(v)) {
      throw new TypeError_("'float' object cannot be interpreted as an integer");
    }
  }
  return [start, stop, step];
}

function __pyRangeLen(start, stop, step) {
  const a = BigInt(start), b = BigInt(stop), s = BigInt(step);
  if (s > 0n) return b > a ? (b - a + s - 1n) / s : 0n;
  return a > b ? (a - b - s - 1n) / -s : 0n;
}

function __pyRangeUseBig(start, stop, step, len) {
  if (typeof start === "bigint" || typeof stop === "bigint" || typeof step === "bigint") return true;
  if (len === 0n) return false;
  const a = BigInt(start);
  const last = a + (len - 1n) * BigInt(step);
  const abs = (v) => (v < 0n ? -v : v);
  return abs(a) > __MAX_SAFE_BIG || abs(last) > __MAX_SAFE_BIG || abs(last - a) > __MAX_SAFE_BIG;
}

// len(range(a, b, c)), counted without making the items: a length past
// the machine word is CPython's OverflowError, as len() gives it.
export function __pyRangeCount(a, b, c) {
  const [start, stop, step] = __pyRangeNorm(a, b, c);
  const len = __pyRangeLen(start, stop, step);
  if (len > 9223372036854775807n) throw new OverflowError("Python int too large to convert to C ssize_t");
  return len <= __MAX_SAFE_BIG ? Number(len) : len;
}

export function* __pyRangeIter(a, b, c) {
  const [start, stop, step] = __pyRangeNorm(a, b, c);
  const len = __pyRangeLen(start, stop, step);
  if (__pyRangeUseBig(start, stop, step, len)) {
    const s = BigInt(step);
    let v = BigInt(start);
    for (let i = 0n; i < len; i++, v += s) yield v;
    return;
  }
  if (step > 0) for (let v = start; v < stop; v += step) yield v;
  else for (let v = start; v > stop; v += step) yield v;
}

// The bounds of a counted loop over range(a, b, c) that are not all safe
// ints: checked as range() checks them, then given as Numbers, or as BigInts
// when the values leave the safe range (the loop counts over either kind).
export function __pyRangeBounds(a, b, c) {
  const [start, stop, step] = __pyRangeNorm(a, b, c);
  if (!__pyRangeUseBig(start, stop, step, __pyRangeLen(start, stop, step))) return [start, stop, step];
  return [BigInt(start), BigInt(stop), BigInt(step)];
}

// An int bound of a range whose items and length are exact in doubles.
function __pyRangeSmall(v) {
  return typeof v === "number" && Number.isInteger(v) && v < 1073741824 && v > -1073741824;
}

// range(...) is CPython's lazy sequence: its bounds and its length, each
// item made when it is read, so range(10**12) costs what range(3) does.
// `for` loops and comprehension clauses over a range written in place
// count without one (see __pyRangeBounds).
export function pyRange(a, b, c) {
  // Bounds and step that are ints below 2**30 (nearly every range): the
  // length at once, without the exact arithmetic in BigInt.
  if (b === undefined ? c === undefined && __pyRangeSmall(a) : __pyRangeSmall(a) && __pyRangeSmall(b) &&
      (c === undefined || (__pyRangeSmall(c) && c !== 0))) {
    const start = b === undefined ? 0 : a;
    const stop = b === undefined ? a : b;
    const step = c === undefined ? 1 : c;
    const n = step > 0 ? (stop > start ? Math.floor((stop - start + step - 1) / step) : 0)
      : (start > stop ? Math.floor((start - stop - step - 1) / -step) : 0);
    return new __PyRange(start, stop, step, n, false);
  }
  const [start, stop, step] = __pyRangeNorm(a, b, c);
  return __pyRangeMake(BigInt(start), BigInt(stop), BigInt(step));
}
pyRange.__name__ = "range";
pyRange.__module__ = "builtins";
pyRange.__pytype__ = true;

// The range of exact bounds: Numbers where every item, the length and the
// distance walked are safe ints, BigInts otherwise (the attributes show
// Python's ints either way).
function __pyRangeMake(start, stop, step) {
  const len = __pyRangeLen(start, stop, step);
  const last = len === 0n ? start : start + (len - 1n) * step;
  const unsafe = (v) => v > __MAX_SAFE_BIG || v < -__MAX_SAFE_BIG;
  const big = unsafe(start) || unsafe(stop) || unsafe(step) || unsafe(last) || unsafe(stop - start) || len > __MAX_SAFE_BIG;
  return new __PyRange(__norm(start), __norm(stop), __norm(step), __norm(len), big);
}

// The range's int operand as a BigInt; null for a value that is no int
// (CPython's range compares such a value with each item instead).
function __pyRangeIntArg(v) {
  if (typeof v === "number") return Number.isInteger(v) ? BigInt(v) : null;
  if (typeof v === "bigint") return v;
  if (typeof v === "boolean") return v ? 1n : 0n;
  if (v !== null && typeof v === "object" && v[__PY_BASE] === true && typeof v.valueOf() !== "string") return BigInt(v.valueOf());
  return null;
}

class __PyRange {
  static __name__ = "range";
  static __module__ = "builtins";
  // `__n`: the length, a BigInt past 2**53; `__big`: the items are counted
  // in BigInt (some item, the length or the walk is past a safe int).
  constructor(start, stop, step, n, big) {
    this.start = start;
    this.stop = stop;
    this.step = step;
    this.__n = n;
    this.__big = big;
  }
  [Symbol.iterator]() {
    return new __PyRangeIterator(this.start, this.step, this.__n, this.__big);
  }
  __reversed__() {
    const n = this.__n;
    if (!this.__big) return new __PyRangeIterator(this.start + (n - 1) * this.step, -this.step, n, false);
    const s = BigInt(this.step);
    return new __PyRangeIterator(BigInt(this.start) + (BigInt(n) - 1n) * s, -s, n, true);
  }
  __len__() {
    const n = this.__n;
    if (typeof n === "bigint" && n > 9223372036854775807n) throw new OverflowError("Python int too large to convert to C ssize_t");
    return n;
  }
  __bool__() {
    return this.__n !== 0;
  }
  // The items as a list (list(), tuple(), sorted(), unpacking).
  [__PY_LISTED]() {
    const n = this.__n;
    __pyReserveItems(n);
    const out = new Array(n);
    if (!this.__big) {
      const start = this.start;
      const step = this.step;
      for (let i = 0; i < n; i++) out[i] = start + i * step;
      return out;
    }
    const s = BigInt(this.step);
    let v = BigInt(this.start);
    for (let i = 0; i < n; i++, v += s) out[i] = __norm(v);
    return out;
  }
  // The position of the int `v` (a BigInt), or -1n where it is not an item.
  __find(v) {
    const start = BigInt(this.start);
    const step = BigInt(this.step);
    const stop = BigInt(this.stop);
    if (step > 0n ? v < start || v >= stop : v > start || v <= stop) return -1n;
    const d = v - start;
    return d % step === 0n ? d / step : -1n;
  }
  __contains__(x) {
    if (typeof x === "number" && !this.__big && Number.isInteger(x)) {
      const start = this.start;
      const step = this.step;
      if (step > 0 ? x < start || x >= this.stop : x > start || x <= this.stop) return false;
      return (x - start) % step === 0;
    }
    const v = __pyRangeIntArg(x);
    if (v !== null) return this.__find(v) >= 0n;
    // A float that is not whole equals no int; anything else is compared
    // with each item, as CPython does.
    if (typeof x === "number") return false;
    for (const item of this) if (pyEq(item, x)) return true;
    return false;
  }
  index(x) {
    if (arguments.length !== 1) throw new TypeError_("index() takes exactly one argument (" + arguments.length + " given)");
    const v = __pyRangeIntArg(x);
    if (v !== null) {
      const i = this.__find(v);
      if (i < 0n) throw new ValueError(pyRepr(x) + " is not in range");
      return __norm(i);
    }
    let i = 0;
    for (const item of this) {
      if (pyEq(item, x)) return i;
      i++;
    }
    throw new ValueError("sequence.index(x): x not in sequence");
  }
  count(x) {
    if (arguments.length !== 1) throw new TypeError_("count() takes exactly one argument (" + arguments.length + " given)");
    const v = __pyRangeIntArg(x);
    if (v !== null) return this.__find(v) >= 0n ? 1 : 0;
    let n = 0;
    for (const item of this) if (pyEq(item, x)) n++;
    return n;
  }
  __getitem__(key) {
    if (typeof key === "number" && Number.isInteger(key) && !this.__big) {
      const i = key < 0 ? key + this.__n : key;
      if (i >= 0 && i < this.__n) return this.start + i * this.step;
      throw new IndexError("range object index out of range");
    }
    if (key instanceof PySlice) return this.__slice(key);
    let i;
    if (typeof key === "number" && !Number.isInteger(key)) i = null;
    else i = __pyRangeIntArg(key) ?? (__pyHasIndex(key) ? BigInt(__pyAsIndexInt(key)) : null);
    if (i === null) throw new TypeError_("range indices must be integers or slices, not " + __pyTypeName(key));
    const n = BigInt(this.__n);
    if (i < 0n) i += n;
    if (i < 0n || i >= n) throw new IndexError("range object index out of range");
    return __norm(BigInt(this.start) + i * BigInt(this.step));
  }
  // A slice of a range is the range of the items it picks (slice.indices()
  // over the length, then the bounds mapped through the range).
  __slice(s) {
    const len = BigInt(this.__n);
    const bound = (v) => {
      const r = __pySliceIndex(v);
      return r === null ? null : BigInt(r);
    };
    let step = bound(s.step);
    if (step === null) step = 1n;
    if (step === 0n) throw new ValueError("slice step cannot be zero");
    const neg = step < 0n;
    const lower = neg ? -1n : 0n;
    const upper = neg ? len - 1n : len;
    const clamp = (v, dflt) => {
      if (v === null) return dflt;
      if (v < 0n) {
        v += len;
        return v < lower ? lower : v;
      }
      return v > upper ? upper : v;
    };
    const i = clamp(bound(s.start), neg ? upper : lower);
    const j = clamp(bound(s.stop), neg ? lower : upper);
    const start = BigInt(this.start);
    const rstep = BigInt(this.step);
    return __pyRangeMake(start + i * rstep, start + j * rstep, rstep * step);
  }
  // Two ranges are equal when they hold the same items.
  __eq__(o) {
    if (!(o instanceof __PyRange)) return NotImplemented;
    const n = this.__n;
    if (n !== o.__n) return false;
    if (n === 0) return true;
    if (!pyEq(this.start, o.start)) return false;
    return n === 1 || pyEq(this.step, o.step);
  }
  __ne__(o) {
    const r = this.__eq__(o);
    return r === NotImplemented ? r : !r;
  }
  __hash__() {
    const n = this.__n;
    return pyHash(pyTuple(n, n === 0 ? null : this.start, n <= 1 ? null : this.step));
  }
  __repr__() {
    const head = "range(" + pyRepr(this.start) + ", " + pyRepr(this.stop);
    return this.step === 1 ? head + ")" : head + ", " + pyRepr(this.step) + ")";
  }
}
// The builtin stands for the class of what it makes (`type(r) is range`,
// `isinstance(r, range)`).
pyRange.prototype = __PyRange.prototype;
Object.defineProperty(__PyRange.prototype, "constructor", { value: pyRange, writable: true, configurable: true });

// A walk over a range, forward or back: `left` items from `v` by `step`
// (Numbers, or BigInts where `big`).
class __PyRangeIterator {
  static __name__ = "range_iterator";
  static __module__ = "builtins";
  constructor(v, step, left, big) {
    this.v = v;
    this.step = step;
    this.left = left;
    this.big = big;
  }
  next() {
    const left = this.left;
    if (left === 0 || left === 0n) return { value: undefined, done: true };
    const v = this.v;
    if (this.big) {
      this.left = typeof left === "bigint" ? left - 1n : left - 1;
      this.v = v + this.step;
      return { value: __norm(v), done: false };
    }
    this.left = left - 1;
    this.v = v + this.step;
    return { value: v, done: false };
  }
  [Symbol.iterator]() {
    return this;
  }
  __next__() {
    return pyNext(this);
  }
}

export function pyEnumerate(iterable, start) {
  if (start !== null && typeof start === "object" && Object.getPrototypeOf(start) === Object.prototype) {
    start = start.start === undefined ? 0 : start.start;
  }
  // As enumerate does: the start is taken as an index first, then the
  // argument must be iterable. The pairs come one at a time, so an endless
  // or lazy source is read only as far as the program asks.
  const i = start === undefined ? 0 : __pyAsIndexInt(start);
  return new __PyEnumerate(__pyWalkOf(iterable), i);
}
pyEnumerate.__name__ = "enumerate";
pyEnumerate.__module__ = "builtins";
pyEnumerate.__pytype__ = true;

// A host iterator over x that walks a dict or a set with the loop's size
// checks (a set that grows while it is walked would never end otherwise).
function __pyWalkOf(x) {
  return x instanceof Map || x instanceof Set || __isPlainObj(x) ? pyForIter(x)[Symbol.iterator]() : __pyIterOf(x);
}

class __PyEnumerate {
  static __name__ = "enumerate";
  static __module__ = "builtins";
  constructor(src, i) {
    this.src = src;
    this.i = i;
  }
  next() {
    const r = this.src.next();
    if (r.done) return { value: undefined, done: true };
    const i = this.i;
    // Past 2**53 the count goes on exactly as a BigInt.
    this.i = typeof i === "bigint" ? i + 1n : i < Number.MAX_SAFE_INTEGER ? i + 1 : BigInt(i) + 1n;
    const pair = pyTuple(i, r.value);
    return { value: pair, done: false };
  }
  [Symbol.iterator]() {
    return this;
  }
}
// The builtin stands for the class of what it makes (`type(x) is enumerate`,
// `isinstance(x, enumerate)`).
pyEnumerate.prototype = __PyEnumerate.prototype;
Object.defineProperty(__PyEnumerate.prototype, "constructor", { value: pyEnumerate, writable: true, configurable: true });

function __pyZipArgName(i) {
  return i === 1 ? "argument 1" : "arguments 1-" + i;
}

// zip(...) called through a value: whether the program still holds an
// argument is not known, so none of them is closed.
export function pyZip(...iterables) {
  return __pyZipOwned(0, ...iterables);
}
pyZip.__name__ = "zip";
pyZip.__module__ = "builtins";
pyZip.__pytype__ = true;

// zip(...) whose arguments the compiler sees: bit i of `owned` is set when
// argument i is made for the zip alone (not a name or an attribute). When
// the zip ends, or a loop over it is left, the iterators of those are
// closed, the last first, as CPython closes them when it drops the zip.
export function __pyZipOwned(owned, ...iterables) {
  let strict = false;
  const lastArg = iterables[iterables.length - 1];
  if (iterables.length > 0 && lastArg !== null && typeof lastArg === "object" &&
      Object.getPrototypeOf(lastArg) === Object.prototype && Object.prototype.hasOwnProperty.call(lastArg, "strict")) {
    iterables.pop();
    strict = pyBool(lastArg.strict);
  }
  const its = [];
  const closing = [];
  for (let i = 0; i < iterables.length; i++) {
    const it = __pyIterOf(iterables[i]);
    its.push(it);
    if ((owned & (1 << i)) !== 0 && typeof it.return === "function") closing.push(it);
  }
  return new __PyZip(its, strict, closing);
}

class __PyZip {
  static __name__ = "zip";
  static __module__ = "builtins";
  constructor(its, strict, closing) {
    this.its = its;
    this.strict = strict;
    this.closing = closing;
  }
  next() {
    const its = this.its;
    if (its.length === 0) return { value: undefined, done: true };
    const row = __tupNew(its.length);
    for (let i = 0; i < its.length; i++) {
      let r;
      try {
        r = its[i].next();
      } catch (e) {
        this.return();
        throw e;
      }
      if (r.done) {
        this.its = [];
        try {
          if (this.strict) __pyZipStrictEnd(its, i);
        } finally {
          this.return();
        }
        return { value: undefined, done: true };
      }
      row[i] = r.value;
    }
    return { value: row, done: false };
  }
  return() {
    const closing = this.closing;
    this.its = [];
    this.closing = [];
    for (let i = closing.length - 1; i >= 0; i--) closing[i].return(undefined);
    return { value: undefined, done: true };
  }
  [Symbol.iterator]() {
    return this;
  }
}
// The builtin stands for the class of what it makes (`type(x) is zip`,
// `isinstance(x, zip)`).
pyZip.prototype = __PyZip.prototype;
Object.defineProperty(__PyZip.prototype, "constructor", { value: pyZip, writable: true, configurable: true });

function __pyZipStrictEnd(its, i) {
  if (i > 0) throw new ValueError("zip() argument " + (i + 1) + " is shorter than " + __pyZipArgName(i));
  for (let j = 1; j < its.length; j++) {
    if (!its[j].next().done) throw new ValueError("zip() argument " + (j + 1) + " is longer than " + __pyZipArgName(j));
  }
}

// map(fn, *iterables) is a lazy iterator, as in CPython: each item is fn
// of the next item of every iterable, computed when it is asked for, and
// it ends with the shortest iterable. The iterables are taken as iterators
// at once (so a value that is not iterable fails here); fn is called only
// when an item is asked for (so a value that cannot be called fails then).
export function pyMap(fn, ...iterables) {
  if (iterables.length === 0) throw new TypeError_("map() must have at least two arguments.");
  const its = iterables.map(__pyWalkOf);
  return new __PyMap(__pyCallee(fn), its);
}
pyMap.__name__ = "map";
pyMap.__module__ = "builtins";
pyMap.__pytype__ = true;

// A StopIteration raised by the function of a map or filter ends the walk
// for whoever walks it, as the exception leaving their __next__ does in
// Python; any other exception goes on.
function __pyStoppedBy(e) {
  if (e instanceof StopIteration) return { value: e.value, done: true };
  throw e;
}

class __PyMap {
  static __name__ = "map";
  static __module__ = "builtins";
  constructor(fn, its) {
    this.fn = fn;
    this.its = its;
  }
  next() {
    const its = this.its;
    if (its.length === 1) {
      const r = its[0].next();
      if (r.done) return { value: undefined, done: true };
      try {
        return { value: this.fn(r.value), done: false };
      } catch (e) {
        return __pyStoppedBy(e);
      }
    }
    const args = [];
    for (let i = 0; i < its.length; i++) {
      const r = its[i].next();
      if (r.done) return { value: undefined, done: true };
      args.push(r.value);
    }
    try {
      return { value: this.fn(...args), done: false };
    } catch (e) {
      return __pyStoppedBy(e);
    }
  }
  [Symbol.iterator]() {
    return this;
  }
  __next__() {
    return pyNext(this);
  }
}
pyMap.prototype = __PyMap.prototype;
Object.defineProperty(__PyMap.prototype, "constructor", { value: pyMap, writable: true, configurable: true });

// filter(fn, iterable) is a lazy iterator of the items whose fn(item), or
// the item itself when fn is None, is true by Python truthiness.
export function pyFilter(fn, iterable) {
  if (arguments.length !== 2) throw new TypeError_("filter expected 2 arguments, got " + arguments.length);
  const it = __pyWalkOf(iterable);
  return new __PyFilter(fn === null || fn === undefined ? null : __pyCallee(fn), it);
}
pyFilter.__name__ = "filter";
pyFilter.__module__ = "builtins";
pyFilter.__pytype__ = true;

class __PyFilter {
  static __name__ = "filter";
  static __module__ = "builtins";
  constructor(fn, it) {
    this.fn = fn;
    this.it = it;
  }
  next() {
    const fn = this.fn;
    for (;;) {
      const r = this.it.next();
      if (r.done) return r;
      let keep;
      try {
        keep = pyBool(fn === null ? r.value : fn(r.value));
      } catch (e) {
        return __pyStoppedBy(e);
      }
      if (keep) return r;
    }
  }
  [Symbol.iterator]() {
    return this;
  }
  __next__() {
    return pyNext(this);
  }
}
pyFilter.prototype = __PyFilter.prototype;
Object.defineProperty(__PyFilter.prototype, "constructor", { value: pyFilter, writable: true, configurable: true });

// The order of two sort keys for the host's sort, which is Python's own
// algorithm and only ever asks whether the result is below 0: -1 where a
// is less than b, otherwise 0 or 1. Two numbers, two str, and two plain
// tuples whose items are such pairs up to where they differ are ordered
// here, with no call per item; any other pair is asked `a < b` once, so a
// class's __lt__ is called as often, and with the operands, as in Python.
function __pySortOrder(a, b) {
  const ta = typeof a;
  if (ta === typeof b) {
    if (ta === "number") return a < b ? -1 : b < a ? 1 : 0;
    if (ta === "string") return __pyStrCmp(a, b);
  }
  if (ta === "object" && a !== null && b !== null && typeof b === "object" &&
      Object.getPrototypeOf(a) === __TupleArray.prototype && Object.getPrototypeOf(b) === __TupleArray.prototype) {
    const n = a.length < b.length ? a.length : b.length;
    let i = 0;
    for (; i < n; i++) {
      const x = a[i];
      const y = b[i];
      const tx = typeof x;
      if (tx !== typeof y) break;
      if (tx === "string") {
        const c = __pyStrCmp(x, y);
        if (c !== 0) return c;
        continue;
      }
      if (tx !== "number") break;
      // Items neither below nor above the other (equal, or NaN) go on.
      if (x < y) return -1;
      if (y < x) return 1;
    }
    if (i === n) return a.length < b.length ? -1 : b.length < a.length ? 1 : 0;
  }
  return pyLt(a, b) ? -1 : 0;
}

// A sort key read as a number for the column sort: a number (no NaN, which
// orders nothing), a bool or a whole float box; undefined otherwise.
function __pySortNum(x) {
  if (typeof x === "number") return x === x ? x : undefined;
  if (typeof x === "boolean") return x ? 1 : 0;
  if (x !== null && typeof x === "object" && x[__PY_FLOAT] === true) return x.valueOf();
  return undefined;
}

// True when the str holds a surrogate: there the host's `<` (UTF-16 units)
// and Python's order (code points) may differ.
const __pySortSurrogate = /[\ud800-\udfff]/;

// Whether a column of str holds a surrogate, tested str by str: the host
// runs a pattern's first match in its interpreter and compiles it after,
// so one match over the strs joined walks the whole text interpreted (40,000
// names: 160-270 ms) where one per str is compiled at once (5-12 ms).
function __pySortHasSurrogate(col) {
  for (let i = 0; i < col.length; i++) if (__pySortSurrogate.test(col[i])) return true;
  return false;
}

// The sort keys laid out by column, for a sort that asks no `<` of them:
// every key a number, every key a str, or every key a plain tuple of one
// length whose items are, column by column, all numbers or all str. Such
// keys are totally ordered, so any stable sort gives Python's order. null
// for other keys (NaN, a mix of kinds, a tuple subclass, nested tuples),
// which the general comparison orders. `strs[c]` is 1 for a str column the
// host's `<` orders exactly, 2 for one that needs the code-point order.
function __pySortColumns(keys, rows) {
  const n = keys.length;
  const first = keys[0];
  // Rows (see __pyRowKey) are tuples made as plain arrays.
  const tuples = first !== null && typeof first === "object" && first.constructor === (rows ? Array : __TupleArray);
  const width = tuples ? first.length : 1;
  if (width === 0 || width > 8) return null;
  // Rows are all arrays of the key lambda's width; other keys are checked,
  // a tuple told by its class read as a property (a tuple subclass or a
  // namedtuple has its own; no program can give a value this one), which
  // costs no runtime call in code not yet optimised.
  if (tuples && !rows) {
    for (let i = 1; i < n; i++) {
      const x = keys[i];
      if (x === null || typeof x !== "object" || x.constructor !== __TupleArray || x.length !== width) return null;
    }
  }
  const cols = [];
  const strs = [];
  for (let c = 0; c < width; c++) {
    const isStr = typeof (tuples ? first[c] : first) === "string";
    const col = new Array(n);
    if (isStr) {
      for (let i = 0; i < n; i++) {
        const x = tuples ? keys[i][c] : keys[i];
        if (typeof x !== "string") return null;
        col[i] = x;
      }
      strs.push(__pySortHasSurrogate(col) ? 2 : 1);
    } else {
      for (let i = 0; i < n; i++) {
        const v = __pySortNum(tuples ? keys[i][c] : keys[i]);
        if (v === undefined) return null;
        col[i] = v;
      }
      strs.push(0);
    }
    cols.push(col);
  }
  return { cols, strs };
}

// The comparator of positions i and j by the columns' keys.
function __pySortByColumns(cols, strs, reverse) {
  if (cols.length === 1) {
    const k = cols[0];
    if (strs[0] === 2) return reverse ? (i, j) => __pyStrCmp(k[j], k[i]) : (i, j) => __pyStrCmp(k[i], k[j]);
    return reverse ? (i, j) => (k[j] < k[i] ? -1 : k[i] < k[j] ? 1 : 0) : (i, j) => (k[i] < k[j] ? -1 : k[j] < k[i] ? 1 : 0);
  }
  const width = cols.length;
  // Two or three columns without surrogates: one comparator per width,
  // the columns in its closure (the host calls it ~n log n times).
  if (width <= 3 && strs[0] !== 2 && strs[1] !== 2 && (width === 2 || strs[2] !== 2)) {
    const k0 = cols[0];
    const k1 = cols[1];
    let cmp;
    if (width === 2) {
      cmp = (i, j) => {
        const a = k0[i];
        const b = k0[j];
        if (a !== b) return a < b ? -1 : 1;
        const x = k1[i];
        const y = k1[j];
        return x < y ? -1 : y < x ? 1 : 0;
      };
    } else {
      const k2 = cols[2];
      cmp = (i, j) => {
        const a = k0[i];
        const b = k0[j];
        if (a !== b) return a < b ? -1 : 1;
        const x = k1[i];
        const y = k1[j];
        if (x !== y) return x < y ? -1 : 1;
        const u = k2[i];
        const v = k2[j];
        return u < v ? -1 : v < u ? 1 : 0;
      };
    }
    return reverse ? (i, j) => cmp(j, i) : cmp;
  }
  const order = (i, j) => {
    for (let c = 0; c < width; c++) {
      const col = cols[c];
      const a = col[i];
      const b = col[j];
      if (a === b) continue;
      if (strs[c] === 2) return __pyStrCmp(a, b);
      return a < b ? -1 : b < a ? 1 : 0;
    }
    return 0;
  };
  return reverse ? (i, j) => order(j, i) : order;
}

function __pySortInPlace(arr, kw) {
  const key = kw !== null && kw !== undefined && kw.key !== null && kw.key !== undefined ? __pyCallee(kw.key) : null;
  const reverse = kw !== null && kw !== undefined && pyBool(kw.reverse);
  const n = arr.length;
  let keys = arr;
  const rows = key !== null && kw.key[__PY_ROW_KEY] === true;
  if (key !== null) {
    // The key is called once per item, in order, as Python does.
    keys = new Array(n);
    for (let i = 0; i < n; i++) keys[i] = key(arr[i]);
  }
  const laid = n > 1 ? __pySortColumns(keys, rows) : null;
  // Rows the columns cannot hold are compared as the tuples they stand for.
  if (rows && laid === null) for (let i = 0; i < n; i++) Object.setPrototypeOf(keys[i], __TupleArray.prototype);
  // A reverse sort by `<` is Python's: the items reversed, sorted, and
  // reversed back (equal items keep their order, and `<` is asked of the
  // same pairs).
  if (key === null && laid === null) {
    if (reverse) arr.reverse();
    arr.sort(__pySortOrder);
    if (reverse) arr.reverse();
    return arr;
  }
  // The positions are sorted by their keys (the host's sort is stable, as
  // Python's is), then the items put in that order.
  const order = new Array(n);
  for (let i = 0; i < n; i++) order[i] = i;
  if (laid !== null) order.sort(__pySortByColumns(laid.cols, laid.strs, reverse));
  else {
    if (reverse) order.reverse();
    order.sort((i, j) => __pySortOrder(keys[i], keys[j]));
    if (reverse) order.reverse();
  }
  const items = arr.slice();
  for (let i = 0; i < n; i++) arr[i] = items[order[i]];
  return arr;
}

export function pySorted(iterable, kw) {
  // A dict, a set, a dict view or a range is listed at once (pySeq's
  // listing); anything else is walked as a loop walks it.
  const listed = iterable instanceof Map || iterable instanceof Set ||
    (typeof iterable === "object" && iterable !== null && iterable[__PY_LISTED] !== undefined) ? pySeq(iterable) : null;
  return __pySortInPlace(listed !== null ? listed : Array.from(pyForIter(iterable)), kw);
}
pySorted.__name__ = "sorted";
pySorted.__module__ = "builtins";

export function pyListSort(arr, kw) {
  if (arguments.length > 2) throw new TypeError_("sort() takes no positional arguments");
  if (kw !== null && kw !== undefined) {
    for (const k of Object.keys(kw)) {
      if (k !== "key" && k !== "reverse") throw new TypeError_("'" + k + "' is an invalid keyword argument for sort()");
    }
  }
  // Sort a copy so that a failing comparison leaves the list as it was.
  const sorted = __pySortInPlace(arr.slice(), kw);
  for (let i = 0; i < sorted.length; i++) arr[i] = sorted[i];
  return undefined;
}

export function pyReversed(iterable) {
  if (Array.isArray(iterable) && iterable.__reversed__ === undefined) {
    return iterable[__PY_TUPLE] === true ? new __PyReversed(iterable, null) : new __PyListReverseIter(iterable, null);
  }
  if (iterable === null || iterable === undefined || typeof iterable !== "object") {
    if (typeof iterable === "string") return new __PyReversed(pySeq(iterable), null);
    throw __pyNotReversible(iterable);
  }
  // A class's own __reversed__ decides, as it does in Python, and what it
  // gives is the result; set to None it says the class is not reversible.
  // A dict written as a plain object holds no methods, only items.
  const own = __isPlainObj(iterable) ? undefined : iterable.__reversed__;
  if (typeof own === "function") return own.call(iterable);
  if (own === null) throw __pyNotReversible(iterable);
  // A dict subclass's own `keys` does not serve: the dict's order does.
  if (iterable instanceof Map) return new __PyDictReverseIter(Array.from(__pyHostOf(iterable).keys.call(iterable)), iterable);
  // Sets have no order to reverse, and a generator or iterator would have to
  // be used up first: Python refuses both.
  if (iterable instanceof Set || iterable[__PY_FLOAT] === true ||
      Object.prototype.toString.call(iterable) === "[object Generator]") {
    throw __pyNotReversible(iterable);
  }
  if (typeof iterable.__getitem__ === "function" && !__isPlainObj(iterable) &&
      (typeof iterable.__len__ === "function" || __pyIsPyInstance(iterable))) {
    // A sequence of its own: __len__ (asked now; len() refuses a class
    // without it) and then __getitem__ from the end, one item per step.
    return new __PyReversed(iterable, pyLen(iterable));
  }
  // A class that is only iterable (its own __iter__) cannot be walked back,
  // nor can an instance that is not iterable at all.
  if ((typeof iterable.__iter__ === "function" && !__isPlainObj(iterable)) || __pyNotIterableInstance(iterable)) {
    throw __pyNotReversible(iterable);
  }
  if (typeof iterable[Symbol.iterator] === "function") return new __PyReversed(Array.from(iterable), null);
  return new __PyDictReverseIter(__pyOwnKeys(iterable), iterable);
}

// reversed() of a sequence: an iterator that reads one item per step from
// the end, so a sequence that changes meanwhile is read as it is then. `n`
// is the length of a sequence read through its __getitem__ (null: `seq` is
// an array, whose own length bounds each read).
class __PyReversed {
  static __name__ = "reversed";
  static __module__ = "builtins";
  constructor(seq, n) {
    this.seq = seq;
    this.i = (n === null ? seq.length : n) - 1;
    this.n = n;
  }
  next() {
    const i = this.i;
    const seq = this.seq;
    if (this.n === null) {
      if (i >= 0 && i < seq.length) {
        this.i = i - 1;
        return { value: seq[i], done: false };
      }
    } else if (i >= 0) {
      this.i = i - 1;
      try {
        return { value: seq.__getitem__(i), done: false };
      } catch (e) {
        if (!(e instanceof IndexError || e instanceof StopIteration)) throw e;
      }
    }
    this.i = -1;
    return { value: undefined, done: true };
  }
  [Symbol.iterator]() {
    return this;
  }
}
// The builtin stands for the class of what it makes (`type(x) is reversed`,
// `isinstance(x, reversed)`).
pyReversed.prototype = __PyReversed.prototype;
Object.defineProperty(__PyReversed.prototype, "constructor", { value: pyReversed, writable: true, configurable: true });

class __PyListReverseIter extends __PyReversed {
  static __name__ = "list_reverseiterator";
}

// The keys of a dict from the last. A dict whose size changes raises at
// the next step; a dict written as a plain object cannot count its keys
// cheaply, so it is checked as a loop over it is: a removed key at the step
// that reaches it, any other change at the end.
class __PyDictReverseIter extends __PyReversed {
  static __name__ = "dict_reversekeyiterator";
  constructor(keys, d) {
    super(keys, null);
    this.d = d;
    this.size = d instanceof Map ? d.size : keys.length;
  }
  next() {
    const i = this.i;
    if (i === -2) return { value: undefined, done: true };
    const d = this.d;
    const keys = this.seq;
    if (d instanceof Map ? d.size !== this.size : i >= 0 ? !Object.hasOwn(d, keys[i]) : __pyOwnKeys(d).length !== this.size) {
      this.i = -2;
      throw new RuntimeError("dictionary changed size during iteration");
    }
    if (i < 0) {
      this.i = -2;
      return { value: undefined, done: true };
    }
    this.i = i - 1;
    return { value: keys[i], done: false };
  }
}

function __pyNotReversible(obj) {
  return new TypeError_("'" + __pyTypeName(obj) + "' object is not reversible");
}
pyReversed.__name__ = "reversed";
pyReversed.__module__ = "builtins";
pyReversed.__pytype__ = true;

// The items of an iterable as an array. With `live` (a comprehension's
// source) anything but an array or a str is walked as the comprehension's
// `.filter`/`.map` run instead of being copied first.
export function pySeq(it, live) {
  if (Array.isArray(it) && it.__iter__ === undefined) return it;
  if (live === true && it !== null && typeof it === "object") return new __PyLiveSeq(it);
  if (it === null || it === undefined) throw __pyNoneIter();
  if (typeof it === "string") return __HIGH_SURROGATE.test(it) ? Array.from(it) : it.split("");
  if (it instanceof Map && it.__iter__ === undefined) return __pyListed(it, 0) ?? Array.from(__pyHostOf(it).keys.call(it));
  if (it instanceof Set) {
    const listed = __pyListed(it, 0);
    if (listed !== undefined) return listed;
  }
  if (typeof it[Symbol.iterator] === "function") {
    const listed = it[__PY_LISTED];
    return listed !== undefined ? listed.call(it) : [...(__pyClassWalk(it) ?? it)];
  }
  if (typeof it === "object" && it[__PY_FLOAT] === true) throw new TypeError_("'float' object is not iterable");
  if (typeof it === "object" && !__pyNotIterableInstance(it)) return __pyOwnKeys(it);
  throw __pyNotIterable(it);
}

// A comprehension's source walked as the comprehension runs: a dict or a
// set whose size the body changes raises after that step, as a loop's next
// step would (pyForIter's walk), and an iterator advances in step with the
// element expression. Maps, sets and plain-object dicts get loops of their
// own: the checked iterator object costs several times more per item.
class __PyLiveSeq {
  constructor(src, keep) {
    this.src = src;
    this.keep = keep;
  }
  filter(keep) {
    return new __PyLiveSeq(this.src, keep);
  }
  map(fn) {
    const src = this.src;
    const keep = this.keep;
    const out = [];
    const isMap = src instanceof Map;
    if (src.__iter__ === undefined && (isMap || (src instanceof Set && src[__PY_FROZEN] !== true))) {
      const n = src.size;
      for (const v of isMap ? __pyHostOf(src).keys.call(src) : src) {
        if (keep === undefined || keep(v)) out.push(fn(v));
        if (src.size !== n) {
          throw new RuntimeError(isMap ? "dictionary changed size during iteration" : "Set changed size during iteration");
        }
      }
      return out;
    }
    if (__isPlainObj(src)) {
      const ks = __pyOwnKeys(src);
      for (let i = 0; i < ks.length; i++) {
        const k = ks[i];
        if (keep === undefined || keep(k)) out.push(fn(k));
        if (!Object.hasOwn(src, k)) throw new RuntimeError("dictionary changed size during iteration");
      }
      if (__pyOwnKeys(src).length !== ks.length) throw new RuntimeError("dictionary changed size during iteration");
      return out;
    }
    for (const v of pyForIter(src)) if (keep === undefined || keep(v)) out.push(fn(v));
    return out;
  }
}

export function pyForIter(x, held) {
  if (x === null || x === undefined) throw __pyNoneIter();
  if (typeof x === "string" || Array.isArray(x)) return x;
  if (x.__iter__ !== undefined && (x instanceof Map || x instanceof Set)) return __pyClassWalk(x);
  if (x instanceof Set) return x[__PY_FROZEN] === true ? x : new __PySizedIter(x, x[Symbol.iterator](), 0, "set_iterator");
  if (x instanceof Map) return new __PySizedIter(x, __pyHostOf(x).keys.call(x), 1, "dict_keyiterator");
  if (typeof x[Symbol.iterator] === "function") {
    return held === 1 && typeof x.return === "function" && typeof x.next === "function" ? new __PyOpenIter(x) : x;
  }
  if (typeof x[Symbol.asyncIterator] === "function") return x;
  if (typeof x === "object" && x[__PY_FLOAT] === true) throw new TypeError_("'float' object is not iterable");
  if (typeof x === "object" && !__pyNotIterableInstance(x)) return new __PyObjDictIter(x, 0);
  throw __pyNotIterable(x);
}

// A Python loop left by `break` or an exception leaves an iterator the
// program holds open: `g = gen(); for x in g: break` and then `next(g)` goes
// on where the loop stopped. A JavaScript for-of would call the generator's
// return() and end it, so a loop over a held iterator (`held` 1, from the
// compiler) walks it through this wrapper, which has no return(). A
// generator made for the loop alone is closed, as CPython closes it when the
// loop drops the last reference.
class __PyOpenIter {
  constructor(it) {
    this.it = it;
  }
  next() {
    return this.it.next();
  }
  [Symbol.iterator]() {
    return this;
  }
}

// A loop over a dict or a set raises RuntimeError at its next step once the
// container's size has changed, as Python does (a set that grows while a
// loop walks it would otherwise never end). A Map or a Set knows its size.
class __PySizedIter {
  // `name`: the type CPython gives the iterator (type(iter(d.values()))).
  constructor(c, it, isDict, name) {
    this.c = c;
    this.it = it;
    this.n = c.size;
    this.isDict = isDict;
    this.name = name;
  }
  next() {
    if (this.c.size !== this.n) {
      throw new RuntimeError(this.isDict === 1 ? "dictionary changed size during iteration" :
        "Set changed size during iteration");
    }
    return this.it.next();
  }
  [Symbol.iterator]() {
    return this;
  }
  __next__() {
    return pyNext(this);
  }
}

// A dict written as a plain object cannot count its keys cheaply: the loop
// walks a snapshot of the keys, checks at each step that the key just
// visited is still there (so deleting the current key raises at the next
// step, another key at most one step late), and counts the keys once more
// at the end (a key added during the loop raises there). `kind`: 0 keys,
// 1 items, 2 values, 3 items as the host's pairs (for a loop taking each
// apart at once).
class __PyObjDictIter {
  constructor(d, kind) {
    this.d = d;
    this.ks = __pyOwnKeys(d);
    this.i = 0;
    this.kind = kind;
  }
  next() {
    const d = this.d;
    const ks = this.ks;
    const i = this.i;
    if (i > ks.length) return { value: undefined, done: true };
    this.i = i + 1;
    if ((i > 0 && !Object.hasOwn(d, ks[i - 1])) || (i === ks.length && __pyOwnKeys(d).length !== i)) {
      this.i = ks.length + 1;
      throw new RuntimeError("dictionary changed size during iteration");
    }
    if (i === ks.length) return { value: undefined, done: true };
    const k = ks[i];
    if (this.kind === 3) return { value: [k, d[k]], done: false };
    if (this.kind !== 1) return { value: this.kind === 0 ? k : d[k], done: false };
    const item = pyTuple(k, d[k]);
    return { value: item, done: false };
  }
  [Symbol.iterator]() {
    return this;
  }
  __next__() {
    return pyNext(this);
  }
}

// The checked walk of a dict's keys (0), items (1) or values (2).
function __pyDictIter(d, kind) {
  if (!(d instanceof Map)) return new __PyObjDictIter(d, kind);
  const m = __pyHostOf(d);
  if (kind === 0) return new __PySizedIter(d, m.keys.call(d), 1, "dict_keyiterator");
  if (kind === 2) return new __PySizedIter(d, m.values.call(d), 1, "dict_valueiterator");
  return new __PySizedIter(d, __pyTupleEntries(d.entries()), 1, "dict_itemiterator");
}

// A dict's entries as item tuples (no generator): each pair is copied into
// a tuple made as one, which costs less than switching the fresh pair's
// prototype.
function __pyTupleEntries(it) {
  return new __PyTupleEntries(it);
}

class __PyTupleEntries {
  constructor(it) {
    this.it = it;
  }
  next() {
    const r = this.it.next();
    if (r.done) return r;
    const pair = r.value;
    const item = pyTuple(pair[0], pair[1]);
    return { value: item, done: false };
  }
  [Symbol.iterator]() {
    return this;
  }
}

export function pyIter(obj, sentinel) {
  if (arguments.length === 2) return __pyCallIter(obj, sentinel);
  if (obj === null || obj === undefined) throw new TypeError_("'NoneType' object is not iterable");
  if (obj.__iter__ !== undefined && (obj instanceof Map || obj instanceof Set)) return __pyClassIter(obj);
  // A dict's or a set's iterator fails once the container changes size.
  if (obj instanceof Map) return __pyDictIter(obj, 0);
  if (obj instanceof Set) return new __PySizedIter(obj, obj[Symbol.iterator](), 0, "set_iterator");
  if (typeof obj[Symbol.iterator] === "function") return obj[Symbol.iterator]();
  if (typeof obj.__iter__ === "function" && !__isPlainObj(obj)) return obj.__iter__();
  if (typeof obj === "object" && obj[__PY_FLOAT] === true) throw new TypeError_("'float' object is not iterable");
  // A dict written as a plain object iterates its keys, as for-loops do.
  if (typeof obj === "object" && (Object.getPrototypeOf(obj) === Object.prototype || Object.getPrototypeOf(obj) === null)) {
    return __pyDictIter(obj, 0);
  }
  throw new TypeError_("'" + __pyTypeName(obj) + "' object is not iterable");
}
__pyHostIteratorNext();

// `it.__next__()` written directly on a generator or an iterator of the
// host's (a list's, a set's, a dict's, a str's): the host's iterators share
// one prototype, which gets the method once (not enumerable, a name the
// host never uses). A program class's own __next__ is its own.
function __pyHostIteratorNext() {
  const proto = Object.getPrototypeOf(Object.getPrototypeOf([][Symbol.iterator]()));
  if (Object.prototype.hasOwnProperty.call(proto, "__next__")) return;
  Object.defineProperty(proto, "__next__", {
    value: function __next__() {
      return pyNext(this);
    },
    writable: true, configurable: true,
  });
}

// `iter(f, sentinel)`: the values of calling f until one equals the
// sentinel; a StopIteration raised by f ends it too.
function __pyCallIter(fn, sentinel) {
  if (!pyCallable(fn)) throw new TypeError_("iter(v, w): v must be callable");
  const call = __pyCallee(fn);
  return (function* () {
    for (;;) {
      let v;
      try {
        v = call();
      } catch (e) {
        if (e instanceof StopIteration) return;
        throw e;
      }
      if (v === sentinel || pyEq(v, sentinel)) return;
      yield v;
    }
  })();
}
pyIter.__name__ = "iter";
pyIter.__module__ = "builtins";

function __pyStopIteration(value) {
  if (value !== undefined) return new StopIteration(value);
  // The usual end, no value: made quietly at once when dropped (see __pyRaised).
  if (!__PY_KEEP_STACKS && __pyQuiet.length !== 0 && __pyMadeQuiet(StopIteration)) {
    const e = __pyQuietException(StopIteration, "", []);
    e.value = null;
    return e;
  }
  return new StopIteration();
}

// What next(it, __pyNoItem) gives for an iterator at its end: a value no
// program can hold, for generated code that tests for the end itself
// instead of catching a StopIteration.
export const __pyNoItem = Object.freeze({ __proto__: null });

export function pyNext(it, ...rest) {
  // A dict written as a plain object may hold an item named next; the
  // iterators the host makes as plain objects also answer Symbol.iterator.
  if (it === null || it === undefined || typeof it.next !== "function" ||
      (typeof it[Symbol.iterator] !== "function" && __isPlainObj(it))) {
    throw new TypeError_("'" + __pyTypeName(it) + "' object is not an iterator");
  }
  const r = it.next();
  if (r.done) {
    if (rest.length > 0) return rest[0];
    throw __pyStopIteration(r.value);
  }
  return r.value;
}
pyNext.__name__ = "next";
pyNext.__module__ = "builtins";

// `next(iter(x))` as the compiler writes it: the first item of a plain set,
// list or tuple read in place, with no iterator made (StopIteration when
// empty, as the iterator's first step would raise). A set keeping coded
// tuple keys, a subclass (which may define __iter__) and any other value
// take iter() and next() as written.
export function __pyFirst(x) {
  if (x !== null && typeof x === "object") {
    const c = x.constructor;
    if (c === PySet) {
      if (x[__TUPIDX] === undefined) {
        const r = __setValues.call(x).next();
        if (r.done) throw __pyStopIteration(undefined);
        // The key may have been first given in another form (True for 1).
        const rec = __pyKeyObjs.get(x);
        return rec === undefined || !rec.has(r.value) ? r.value : rec.get(r.value);
      }
    } else if (c === Array || c === __TupleArray) {
      if (x.length === 0) throw __pyStopIteration(undefined);
      return x[0];
    }
  }
  return pyNext(pyIter(x));
}

function __pyIsGenerator(g) {
  return g !== null && g !== undefined && typeof g.next === "function" && typeof g.return === "function" &&
    typeof g.throw === "function" && typeof g[Symbol.iterator] === "function";
}

function __pyNoAttr(obj, name) {
  return new AttributeError("'" + __pyTypeName(obj) + "' object has no attribute '" + name + "'");
}

// The generator methods. A call with another argument count is CPython's
// TypeError on a generator; any other object gets every argument, since its
// own method of that name may take more or fewer.
export function pyGenSend(g, v) {
  if (__pyIsGenerator(g)) {
    if (arguments.length !== 2) {
      throw new TypeError_("generator.send() takes exactly one argument (" + (arguments.length - 1) + " given)");
    }
    const r = g.next(v);
    if (r.done) throw __pyStopIteration(r.value);
    return r.value;
  }
  if (g !== null && g !== undefined && typeof g.send === "function") {
    return g.send(...Array.prototype.slice.call(arguments, 1));
  }
  throw __pyNoAttr(g, "send");
}

export function pyGenClose(g) {
  if (__pyIsGenerator(g)) {
    if (arguments.length !== 1) {
      throw new TypeError_("generator.close() takes no arguments (" + (arguments.length - 1) + " given)");
    }
    // A generator that yields again from its finally block (or an except
    // catching everything) on the way out has not closed.
    const r = g.return(undefined);
    if (r !== undefined && r !== null && r.done === false) throw new RuntimeError("generator ignored GeneratorExit");
    return null;
  }
  if (g !== null && g !== undefined && typeof g.close === "function") {
    return g.close(...Array.prototype.slice.call(arguments, 1));
  }
  throw __pyNoAttr(g, "close");
}

// What throw(type[, value[, traceback]]) raises inside the generator: an
// exception class is called with the value (none, a tuple's items, or the
// value itself) unless the value is already one of its instances.
function __pyGenThrown(args) {
  if (args.length === 0) throw new TypeError_("throw expected at least 1 argument, got 0");
  if (args.length > 3) throw new TypeError_("throw expected at most 3 arguments, got " + args.length);
  const [typ, value, tb] = args;
  if (tb !== undefined && tb !== null) throw new TypeError_("throw() third argument must be a traceback object");
  const given = value !== undefined && value !== null;
  if (typeof typ === "function" && (typ === BaseException || typ.prototype instanceof BaseException)) {
    if (given && value instanceof typ) return value;
    if (!given) return new typ();
    return Array.isArray(value) && value[__PY_TUPLE] === true ? new typ(...value) : new typ(value);
  }
  if (typ instanceof BaseException) {
    if (given) throw new TypeError_("instance exception may not have a separate value");
    return typ;
  }
  throw new TypeError_("exceptions must be classes or instances deriving from BaseException, not " + __pyTypeName(typ));
}

export function pyGenThrow(g, ...args) {
  if (__pyIsGenerator(g)) {
    const r = g.throw(__pyGenThrown(args));
    if (r.done) throw __pyStopIteration(r.value);
    return r.value;
  }
  if (g !== null && g !== undefined && typeof g.throw === "function") return g.throw(...args);
  throw __pyNoAttr(g, "throw");
}

export function __pyAsyncIter(obj) {
  if (obj === null || obj === undefined) throw new TypeError_("'NoneType' object is not an async iterable");
  if (typeof obj[Symbol.asyncIterator] === "function" || typeof obj[Symbol.iterator] === "function") return obj;
  const it = typeof obj.__aiter__ === "function" && !__isPlainObj(obj) ? obj.__aiter__() : obj;
  if (it === null || it === undefined || typeof it.__anext__ !== "function" || __isPlainObj(it)) return obj;
  return {
    [Symbol.asyncIterator]() {
      return {
        async next() {
          try {
            return { value: await it.__anext__(), done: false };
          } catch (e) {
            if (e instanceof StopAsyncIteration || __pyIsNameError(e, "StopAsyncIteration")) {
              return { value: undefined, done: true };
            }
            throw e;
          }
        },
      };
    },
  };
}

// The source of a loop whose target takes every item apart into `n` names
// at once (`for a, b, c in combinations(xs, 3)`). A row source (the
// combinatoric iterators: `__pyRowSource` on their prototype, `advance()`
// moving their positions and rewriting `items`, the values those positions
// select, in place; `done` once ended; `width` items per tuple) is walked
// without a tuple per item: each step hands the loop the same array. The
// loop's unpacking reads it before the next step rewrites it, and nothing
// else ever sees it. Anything else is given back as it is.
export function __pyUnpackWalk(x, n) {
  if (x !== null && typeof x === "object" && x.__pyRowSource === true && x.width === n) {
    return new __PyScratchWalk(x, n);
  }
  return x;
}

// A loop that knows its source is one of these (`instanceof`, taken once
// before the loop) reads each row's first n items without checking its
// length: the source's own items are the row when they are exactly n,
// else the first n are copied into a row of the walk's own.
export class __PyScratchWalk {
  constructor(src, n) {
    this.src = src;
    let row = src.items;
    if (row.length !== n) {
      row = [];
      for (let i = 0; i < n; i++) row.push(null);
    }
    this.row = row;
    this.step = { value: row, done: false };
  }
  next() {
    const src = this.src;
    if (src.done || !src.advance()) {
      src.done = true;
      return { value: undefined, done: true };
    }
    const row = this.row;
    const items = src.items;
    if (row !== items) for (let i = 0; i < row.length; i++) row[i] = items[i];
    return this.step;
  }
  [Symbol.iterator]() {
    return this;
  }
}

export function __pyEagerIter(x, held) {
  // A list or tuple is its own source: the loop walks it as its iterator
  // would, live to its length at each step, and nothing needs closing.
  if (Array.isArray(x)) {
    const proto = Object.getPrototypeOf(x);
    if ((proto === Array.prototype || proto === __TupleArray.prototype) && x.__iter__ === undefined) return x;
  }
  // So is a str without a surrogate pair, walked by index as __pyLoopIter
  // walks it.
  if (typeof x === "string" && !__pyHasAstral(x)) return x;
  // A dict or a set is walked with pyForIter's size checks; an iterator the
  // program holds (`held` 1) is walked without closing it.
  const it = x instanceof Map || x instanceof Set || __isPlainObj(x) ? pyForIter(x)[Symbol.iterator]() : __pyIterOf(x);
  if (held === 1 && typeof it.return === "function") return new __PyOpenIter(it);
  return { [Symbol.iterator]: () => it };
}

export function __pyEagerAIter(x) {
  const a = __pyAsyncIter(x);
  if (a !== null && typeof a === "object" && typeof a[Symbol.asyncIterator] === "function") {
    const it = a[Symbol.asyncIterator]();
    return { [Symbol.asyncIterator]: () => it };
  }
  return __pyEagerIter(x);
}

function __pyMinMax(name, better, args) {
  let key = null;
  let hasDefault = false;
  let dflt;
  const last = args[args.length - 1];
  // The keywords: an object without a prototype from a direct call, a marked
  // one from a call through a value; a dict argument is neither.
  if (args.length > 0 && last !== null && typeof last === "object" &&
      (Object.getPrototypeOf(last) === null || last[__PY_KW_MARK] === true) &&
      (Object.prototype.hasOwnProperty.call(last, "key") || Object.prototype.hasOwnProperty.call(last, "default"))) {
    args = args.slice(0, -1);
    if (last.key !== null && last.key !== undefined) key = __pyCallee(last.key);
    if (Object.prototype.hasOwnProperty.call(last, "default")) {
      hasDefault = true;
      dflt = last.default;
    }
  }
  if (args.length === 0) throw new TypeError_(name + " expected at least 1 argument, got 0");
  if (hasDefault && args.length > 1) {
    throw new TypeError_("Cannot specify a default for " + name + "() with multiple positional arguments");
  }
  const items = args.length === 1 ? pyForIter(args[0]) : args;
  // Two raw numbers (ints, non-whole floats) compare exactly with the
  // host's operators; any other pair of keys asks the comparison helper.
  const least = better === pyLt;
  if (key === null && items instanceof PyDictValues) {
    const r = __pyValuesMinMax(items, least);
    if (r !== undefined) return r;
  }
  let first = true;
  let best, bestKey;
  if (Array.isArray(items) && items[Symbol.iterator] === __arrayValues) {
    // A list or tuple read by index, its length taken at every step as its
    // iterator does: before the engine optimises this function (a program
    // calls min or max a few times) the iterator costs a call and a result
    // object per item.
    for (let i = 0; i < items.length; i++) {
      const x = items[i];
      const k = key === null ? x : key(x);
      if (first) {
        best = x;
        bestKey = k;
        first = false;
      } else if (typeof k === "number" && typeof bestKey === "number" ? (least ? k < bestKey : k > bestKey) : better(k, bestKey)) {
        best = x;
        bestKey = k;
      }
    }
  } else {
    for (const x of items) {
      const k = key === null ? x : key(x);
      if (first) {
        best = x;
        bestKey = k;
        first = false;
      } else if (typeof k === "number" && typeof bestKey === "number" ? (least ? k < bestKey : k > bestKey) : better(k, bestKey)) {
        best = x;
        bestKey = k;
      }
    }
  }
  if (first) {
    if (hasDefault) return dflt;
    throw new ValueError(name + "() arg is an empty sequence");
  }
  return best;
}

export function pyMin(...args) {
  return __pyMinMax("min", pyLt, args);
}
pyMin.__name__ = "min";
pyMin.__module__ = "builtins";

export function pyMax(...args) {
  return __pyMinMax("max", pyGt, args);
}
pyMax.__name__ = "max";
pyMax.__module__ = "builtins";

// |x| = mant * 2^exp exactly, for a finite non-zero double.
function __pyFrexpExact(x) {
  const dv = new DataView(new ArrayBuffer(8));
  dv.setFloat64(0, x);
  const hi = dv.getUint32(0);
  const lo = dv.getUint32(4);
  const bexp = (hi >>> 20) & 0x7ff;
  let mant = (BigInt(hi & 0xfffff) << 32n) | BigInt(lo);
  if (bexp === 0) return [mant, -1074];
  mant |= 1n << 52n;
  return [mant, bexp - 1075];
}

// x rounded half-to-even to nd decimal digits, computed exactly.
function __pyRoundExact(x, nd) {
  if (nd >= 1074) return x;
  const neg = x < 0 || Object.is(x, -0);
  if (nd <= -309) return neg ? -0 : 0;
  const [mant, e] = __pyFrexpExact(Math.abs(x));
  let num = mant;
  let den = 1n;
  if (e >= 0) num <<= BigInt(e);
  else den <<= BigInt(-e);
  if (nd >= 0) num *= 10n ** BigInt(nd);
  else den *= 10n ** BigInt(-nd);
  let q = num / den;
  const twice = 2n * (num - q * den);
  if (twice > den || (twice === den && (q & 1n) === 1n)) q += 1n;
  const v = Number(q.toString() + "e" + -nd);
  return neg ? -v : v;
}

export function __roundBigNeg(x, k) {
  const p = 10n ** BigInt(k);
  const neg = x < 0n;
  const a = neg ? -x : x;
  let q = a / p;
  const twice = 2n * (a - q * p);
  if (twice > p || (twice === p && (q & 1n) === 1n)) q += 1n;
  const r = q * p;
  return neg ? -r : r;
}

function __pyIntFromDouble(r) {
  if (r === 0) return 0;
  return Math.abs(r) <= 9007199254740991 ? r : BigInt(r);
}

export function pyRound(x, ndigits) {
  const last = arguments[arguments.length - 1];
  if (last !== null && typeof last === "object" && Object.getPrototypeOf(last) === Object.prototype) {
    [x, ndigits] = __pyBuiltinKw("round", arguments, ["number", "ndigits"], 1);
  }
  let wasFloat = false;
  if (typeof x === "boolean") x = x ? 1 : 0;
  else if (x !== null && typeof x === "object" && x[__PY_FLOAT] === true) {
    x = x.valueOf();
    wasFloat = true;
  } else if (x !== null && typeof x === "object" && x[__PY_BASE] === true) {
    x = x.valueOf();
  }
  const hasNd = ndigits !== undefined && ndigits !== null;
  if (typeof x !== "number" && typeof x !== "bigint") {
    // Any other value rounds by its own __round__, or cannot be rounded.
    if (x !== null && typeof x === "object" && typeof x.__round__ === "function" && !__isPlainObj(x)) {
      return hasNd ? x.__round__(ndigits) : x.__round__();
    }
    throw new TypeError_("type " + __pyTypeName(x) + " doesn't define __round__ method");
  }
  let nd = hasNd ? __pyAsIndexInt(ndigits) : null;
  if (typeof x === "bigint") {
    if (!hasNd || nd >= 0) return x;
    const k = typeof nd === "bigint" ? -nd : BigInt(-nd);
    const digits = BigInt((x < 0n ? -x : x).toString().length);
    if (k > digits) return 0;
    return __norm(__roundBigNeg(x, k));
  }
  if (!Number.isInteger(x)) wasFloat = true;
  if (!Number.isFinite(x)) {
    if (!hasNd) {
      if (Number.isNaN(x)) throw new ValueError("cannot convert float NaN to integer");
      throw new OverflowError("cannot convert float infinity to integer");
    }
    return __pyF(x);
  }
  if (!hasNd) {
    const f = Math.floor(x);
    const diff = x - f;
    let r = f;
    if (diff > 0.5 || (diff === 0.5 && f % 2 !== 0)) r = f + 1;
    return __pyIntFromDouble(r);
  }
  if (typeof nd === "bigint") nd = nd > 2000n ? 2000 : nd < -2000n ? -2000 : Number(nd);
  if (x === 0) return wasFloat ? __pyF(x) : x;
  const r = __pyRoundExact(x, nd);
  if (!Number.isFinite(r)) throw new OverflowError("rounded value too large to represent");
  return wasFloat ? __pyF(r) : __pyIntFromDouble(r);
}
pyRound.__name__ = "round";
pyRound.__module__ = "builtins";

export function pyChr(n) {
  let v = __pyAsIndexInt(n);
  if (typeof v === "bigint") v = Number(v);
  if (!Number.isFinite(v) || v < 0 || v >= 0x110000) throw new ValueError("chr() arg not in range(0x110000)");
  return String.fromCodePoint(v);
}
pyChr.__name__ = "chr";
pyChr.__module__ = "builtins";

export function pyOrd(s) {
  if (typeof s !== "string") throw new TypeError_("ord() expected string of length 1");
  const n = s.length === 1 ? 1 : __pyStrCpLen(s);
  if (n !== 1) throw new TypeError_("ord() expected a character, but string of length " + n + " found");
  return s.codePointAt(0);
}
pyOrd.__name__ = "ord";
pyOrd.__module__ = "builtins";

function __pyRadix(name, prefix, radix, v) {
  // A bool, or an object with __index__ (an int subclass's instance), is its int.
  if (typeof v === "boolean" || (v !== null && typeof v === "object" && typeof v.__index__ === "function" && !__isPlainObj(v))) {
    v = __pyAsIndexInt(v);
  }
  if (typeof v !== "bigint" && !(typeof v === "number" && Number.isInteger(v))) {
    throw new TypeError_(name + "() argument can't be interpreted as an integer");
  }
  const neg = v < 0;
  const digits = (typeof v === "bigint" ? (neg ? -v : v) : BigInt(Math.abs(v))).toString(radix);
  return (neg ? "-" : "") + prefix + digits;
}

export function pyBin(v) {
  return __pyRadix("bin", "0b", 2, v);
}
pyBin.__name__ = "bin";
pyBin.__module__ = "builtins";

export function pyHex(v) {
  return __pyRadix("hex", "0x", 16, v);
}
pyHex.__name__ = "hex";
pyHex.__module__ = "builtins";

export function pyOct(v) {
  return __pyRadix("oct", "0o", 8, v);
}
pyOct.__name__ = "oct";
pyOct.__module__ = "builtins";

// `a, b = v` and every other target list: exactly n values. A list or tuple
// costs one length check; any other iterable is read up to one value past
// n, as Python reads it before it complains.
export function __pyUnpack(v, n) {
  if (Array.isArray(v) && v.__iter__ === undefined) {
    if (v.length === n) return v;
    throw __pyUnpackCount(v.length, n);
  }
  const got = __pyUnpackRead(v, n + 1);
  if (got.length !== n) throw __pyUnpackCount(got.length, n);
  return got;
}

// `a, *rest, b = v`: at least before + after values.
export function __pyUnpackStar(v, before, after) {
  const got = Array.isArray(v) && v.__iter__ === undefined ? v : __pyUnpackRead(v, Infinity);
  if (got.length < before + after) {
    throw new ValueError("not enough values to unpack (expected at least " + (before + after) + ", got " + got.length + ")");
  }
  return got;
}

function __pyUnpackCount(got, n) {
  return new ValueError(got > n ? "too many values to unpack (expected " + n + ")"
    : "not enough values to unpack (expected " + n + ", got " + got + ")");
}

function __pyUnpackRead(v, limit) {
  const iterable = v !== null && v !== undefined && (typeof v === "string" ||
    (typeof v === "object" && v[__PY_FLOAT] !== true && (typeof v[Symbol.iterator] === "function" ||
      typeof v.__iter__ === "function" || __isPlainObj(v))));
  if (!iterable) throw new TypeError_("cannot unpack non-iterable " + __pyTypeName(v) + " object");
  const it = pyIter(v);
  const out = [];
  while (out.length < limit) {
    const r = it.next();
    if (r.done) break;
    out.push(r.value);
  }
  return out;
}

const __arrayValues = Array.prototype[Symbol.iterator];

export function __pyLoopIter(x, held) {
  // The iterator a compiled `for` loop steps by hand, or null for a list or
  // tuple whose iteration is the host array's own: the loop then reads it
  // by index, taking its length at every step, which is all that iteration
  // does (a list the body shortens or extends is seen as Python's list
  // iterator sees it). `held` as for pyForIter.
  if (Array.isArray(x) && x[Symbol.iterator] === __arrayValues) return null;
  // So is a str without a surrogate pair: each UTF-16 unit is one code
  // point, and a str never changes under the loop.
  if (typeof x === "string" && !__pyHasAstral(x)) return null;
  return pyForIter(x, held)[Symbol.iterator]();
}

export function __pyLoopClose(it, state) {
  // Closes the iterator of a loop left before its end, as a for-of loop
  // does; nothing for a list walked by index (`it` null) or a loop whose
  // iterator ended or raised itself (`state` 1). `state` 2 when an
  // exception of the loop's body is on its way, which then wins over an
  // error of the closing.
  if (it === null || state === 1) return;
  const close = it.return;
  if (close === undefined || close === null) return;
  if (state !== 2) {
    close.call(it);
    return;
  }
  try {
    close.call(it);
  } catch {
    // The body's exception goes on.
  }
}

const __PY_ROW_KEY = Symbol("norva.rowKey");

export function __pyRowKey(fn) {
  // Marks a key function the compiler wrote for `sorted(xs, key=lambda x:
  // (a, b))`: it gives each key tuple as a plain array (a row), cheaper to
  // make than a tuple. Only the sort sees the rows, and it reads them as
  // the tuples they stand for.
  Object.defineProperty(fn, __PY_ROW_KEY, { value: true });
  return fn;
}
