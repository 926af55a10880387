// The Python `collections` module. Counter, defaultdict and OrderedDict are
// dicts of the run-time (PyDict), so subscripts, membership and the dict
// helpers treat them as dicts; a missing key read by subscript goes through
// their __missing__.
import {
  KeyError, IndexError, ValueError, TypeError, RuntimeError, PyDict, __pyTypeName, pySeq, pyGetItem, pySetItem, pyDelItem,
  pyContains, pyDictGet, pyIter, __pyCall, __pyTypeLineage, __pyTypeDict, __pyTypeObject, __pyKeywordArg as keyword,
  __PY_EQ_KEYED, __PY_TUPLE, __PY_OWN_COPY, __pyPopLast, __pyNewBox,
} from "../runtime.js";
import { pyRepr, pyTuple, pyEq, pyAdd, pySub, pyLt } from "../operators.js";

function isPlainObject(x) {
  if (x === null || typeof x !== "object") return false;
  const proto = Object.getPrototypeOf(x);
  return proto === Object.prototype || proto === null;
}

function className(obj, fallback) {
  const c = obj.constructor;
  return (c && (c.__name__ || c.name)) || fallback;
}

// "{k: v, ...}" over the given pairs, as a dict prints.
function dictText(pairs) {
  return "{" + pairs.map(([k, v]) => pyRepr(k) + ": " + pyRepr(v)).join(", ") + "}";
}

// ---- Counter ---------------------------------------------------------------

// A dict's own storage, read and written without its methods.
const mapGet = Map.prototype.get;
const mapHas = Map.prototype.has;
const mapSet = Map.prototype.set;

// Adds (sign 1) or subtracts (sign -1) counts: a mapping gives its counts, a
// keyword object or plain-object dict its own keys' counts, any other
// iterable one per element.
function addCounts(counter, src, sign) {
  if (src === null || src === undefined) return;
  // A plain Counter's str or number key is its own key: its storage is read
  // and written directly. A subclass reads and writes through its own get
  // and __setitem__ where it has them (`self[k] = self.get(k, 0) + n`), as
  // Python's Counter does; a mapping added to an empty one is copied in as
  // dict.update copies, without them.
  const plain = Object.getPrototypeOf(counter) === Counter.prototype;
  const mapping = src instanceof Map || isPlainObject(src);
  const copyIn = !plain && sign > 0 && mapping && counter.size === 0;
  const bump = (k, n) => {
    if (plain && (typeof k === "string" || typeof k === "number") && counter[__PY_EQ_KEYED] !== true) {
      const had = mapGet.call(counter, k);
      const cur = had === undefined && !mapHas.call(counter, k) ? 0 : had;
      mapSet.call(counter, k, sign > 0 ? pyAdd(cur, n) : pySub(cur, n));
      return;
    }
    if (plain || copyIn) {
      const cur = counter.has(k) ? counter.get(k) : 0;
      counter.set(k, copyIn ? n : sign > 0 ? pyAdd(cur, n) : pySub(cur, n));
      return;
    }
    const cur = pyDictGet(counter, k, 0);
    pySetItem(counter, k, sign > 0 ? pyAdd(cur, n) : pySub(cur, n));
  };
  if (src instanceof Map) {
    for (const [k, v] of src.entries()) bump(k, v);
  } else if (isPlainObject(src)) {
    for (const k of pySeq(src)) bump(k, src[k]);
  } else {
    const items = pySeq(src);
    let i = 0;
    // Counting the elements of a list or a text into a plain Counter: a str
    // or number element found or added in the storage by one loop, with no
    // call per element while its count stays a safe int. The first element
    // of any other kind, or a count of any other kind, leaves the rest to
    // bump(). Nothing here runs code of the program, so the list cannot
    // change under the loop.
    if (plain && sign > 0 && counter[__PY_EQ_KEYED] !== true) {
      for (; i < items.length; i++) {
        const k = items[i];
        if (typeof k !== "string" && typeof k !== "number") break;
        const had = mapGet.call(counter, k);
        if (had === undefined) {
          if (mapHas.call(counter, k)) break;
          mapSet.call(counter, k, 1);
        } else if (Number.isSafeInteger(had) && had < Number.MAX_SAFE_INTEGER) {
          mapSet.call(counter, k, had + 1);
        } else {
          break;
        }
      }
    }
    for (; i < items.length; i++) bump(items[i], 1);
  }
}

// Pairs sorted by count, largest first; ties keep insertion order.
function byCount(counter) {
  const pairs = [...counter.entries()].map(([k, v], i) => [k, v, i]);
  pairs.sort((a, b) => (pyLt(b[1], a[1]) ? -1 : pyLt(a[1], b[1]) ? 1 : a[2] - b[2]));
  return pairs.map(([k, v]) => pyTuple(k, v));
}

function positive(n) {
  return pyLt(0, n);
}

// Counter, OrderedDict and ChainMap are made as Python makes them: a program class
// deriving from one runs its own __init__ with the call's arguments (its
// `super().__init__(...)` reaches the base's), else the base's runs.
function initialise(self, base, args) {
  const init = self.__init__;
  if (typeof init === "function" && init !== base.prototype.__init__) init.apply(self, args);
  else base.prototype.__init__.apply(self, args);
}

export class Counter extends PyDict {
  static __name__ = "Counter";
  constructor(...args) {
    super();
    initialise(this, Counter, args);
  }
  __init__(iterable, kw) {
    addCounts(this, iterable, 1);
    if (kw !== undefined) addCounts(this, kw, 1);
    return null;
  }
  __missing__() {
    return 0;
  }
  update(...sources) {
    for (const s of sources) addCounts(this, s, 1);
    return null;
  }
  subtract(...sources) {
    for (const s of sources) addCounts(this, s, -1);
    return null;
  }
  most_common(n) {
    const all = byCount(this);
    if (n === undefined || n === null) return all;
    return all.slice(0, Math.max(0, Number(n)));
  }
  *elements() {
    for (const [k, v] of this.entries()) {
      for (let i = 0; pyLt(i, v); i++) yield k;
    }
  }
  total() {
    let sum = 0;
    for (const v of this.values()) sum = pyAdd(sum, v);
    return sum;
  }
  // A subclass's copy is its class called with the counts, as Python's is.
  copy() {
    if (Object.getPrototypeOf(this) !== Counter.prototype) return __pyCall(this.constructor, [this]);
    const out = new Counter();
    for (const [k, v] of this.entries()) out.set(k, v);
    return out;
  }
  // The binary operators keep positive counts only: the left operand's keys
  // first, then keys only the right one has.
  __add__(other) {
    return combine(this, other, (a, b) => pyAdd(a, b), (b) => (positive(b) ? b : null));
  }
  __sub__(other) {
    return combine(this, other, (a, b) => pySub(a, b), (b) => (pyLt(b, 0) ? pySub(0, b) : null));
  }
  __or__(other) {
    return combine(this, other, (a, b) => (pyLt(a, b) ? b : a), (b) => (positive(b) ? b : null));
  }
  __and__(other) {
    return combine(this, other, (a, b) => (pyLt(a, b) ? a : b), () => null);
  }
  // The in-place forms change this Counter to the binary result.
  __iadd__(other) {
    return this.assign(this.__add__(other));
  }
  __isub__(other) {
    return this.assign(this.__sub__(other));
  }
  __ior__(other) {
    return this.assign(this.__or__(other));
  }
  __iand__(other) {
    return this.assign(this.__and__(other));
  }
  assign(result) {
    this.clear();
    for (const [k, v] of result.entries()) this.set(k, v);
    return this;
  }
  // Unary + keeps the positive counts, unary - negates the negative ones.
  __pos__() {
    return combine(this, new Counter(), (a) => a, () => null);
  }
  __neg__() {
    return combine(new Counter(), this, () => null, (b) => (pyLt(b, 0) ? pySub(0, b) : null));
  }
  // Missing elements count as zero: Counter(a=1, b=0) == Counter(a=1).
  __eq__(other) {
    if (!(other instanceof Counter)) return other instanceof Map && pyEqMaps(this, other);
    for (const [c, d] of [[this, other], [other, this]]) {
      for (const [k, v] of c.entries()) {
        const w = d.has(k) ? d.get(k) : 0;
        if (v !== w && !pyEq(v, w)) return false;
      }
    }
    return true;
  }
  __repr__() {
    const name = className(this, "Counter");
    if (this.size === 0) return name + "()";
    return name + "(" + dictText(byCount(this)) + ")";
  }
}

// Plain dict equality: the same keys with equal values.
function pyEqMaps(a, b) {
  if (a.size !== b.size) return false;
  for (const [k, v] of a.entries()) if (!b.has(k) || (v !== b.get(k) && !pyEq(v, b.get(k)))) return false;
  return true;
}

function combine(left, right, both, rightOnly) {
  const out = new Counter();
  if (!(right instanceof Counter)) {
    throw new TypeError("unsupported operand type(s) for Counter operation: 'Counter' and '" + className(right, "object") + "'");
  }
  for (const [k, a] of left.entries()) {
    const n = both(a, right.has(k) ? right.get(k) : 0);
    if (positive(n)) out.set(k, n);
  }
  for (const [k, b] of right.entries()) {
    if (left.has(k)) continue;
    const n = rightOnly(b);
    if (n !== null && positive(n)) out.set(k, n);
  }
  return out;
}

// ---- defaultdict -----------------------------------------------------------

class DefaultDict extends PyDict {
  static __name__ = "defaultdict";
  constructor(factory, entries) {
    super(entries);
    this.default_factory = factory === undefined ? null : factory;
  }
  __missing__(key) {
    if (this.default_factory === null) throw new KeyError(key);
    // A builtin type object (list, int) is called as a function.
    const f = this.default_factory;
    const v = Object.prototype.hasOwnProperty.call(f, "__pytype__") ? f() : __pyCall(f, []);
    this.set(key, v);
    return v;
  }
  // A subclass's copy is made by calling its class with the factory and
  // the items, as Python's does.
  copy() {
    if (Object.getPrototypeOf(this) === DefaultDict.prototype) return new DefaultDict(this.default_factory, this);
    return __pyCall(this.constructor, [this.default_factory, this]);
  }
  // The factory shows as itself ("<class 'list'>"), never by calling it.
  __repr__() {
    return className(this, "defaultdict") + "(" + pyRepr(this.default_factory) + ", " + dictText([...this.entries()]) + ")";
  }
}

// Python spells it in lower case and calls it without `new`. A class
// deriving from it makes instances of its own, which inherit the
// defaultdict's methods.
export function defaultdict(default_factory, entries) {
  if (new.target !== undefined && new.target !== defaultdict) {
    return Reflect.construct(DefaultDict, [default_factory, entries], new.target);
  }
  return new DefaultDict(default_factory, entries);
}
defaultdict.prototype = DefaultDict.prototype;
// The run-time's walks for a dict class's own methods stop at the type
// object, which the prototype names as its constructor.
Object.defineProperty(DefaultDict.prototype, "constructor", { value: defaultdict, writable: true, configurable: true });
defaultdict.class = DefaultDict;
defaultdict.__name__ = "defaultdict";

// ---- deque -----------------------------------------------------------------

// The identity the deque's searches look at before ==: a float is a host
// number with no identity of its own, so a NaN is taken for the one held
// (as a list's searches do).
function same(a, b) {
  return a === b || (a !== a && b !== b);
}

// A deque's iterator: a plain object rather than a generator, since sum(),
// max() and for-loops over a deque read it item by item. A change of the
// deque's length is reported on every read after it, the last one too, as
// Python does; once closed (a loop left early) it is done for good.
class DequeIterator {
  static __name__ = "_deque_iterator";
  constructor(deque) {
    this.deque = deque;
    this.size = deque._size;
    this.i = 0;
  }
  next() {
    const deque = this.deque;
    if (deque === null) return { value: undefined, done: true };
    if (deque._size !== this.size) throw new RuntimeError("deque mutated during iteration");
    if (this.i >= this.size) return { value: undefined, done: true };
    const buf = deque._buf;
    return { value: buf[(deque._head + this.i++) & (buf.length - 1)], done: false };
  }
  return(value) {
    this.deque = null;
    return { value, done: true };
  }
  [Symbol.iterator]() {
    return this;
  }
}

// A ring buffer: appends and pops at both ends take constant time.
class Deque {
  static __name__ = "deque";
  // Keywords are bound by name through the parameter list below (a dict
  // passed as the iterable is only ever iterated, as in Python).
  constructor(iterable = null, maxlen = null) {
    if (maxlen === undefined || maxlen === null) {
      maxlen = null;
    } else {
      if (typeof maxlen === "bigint") maxlen = Number(maxlen);
      if (typeof maxlen !== "number" || !Number.isInteger(maxlen)) throw new TypeError("an integer is required");
      if (maxlen < 0) throw new ValueError("maxlen must be non-negative");
    }
    Object.defineProperty(this, "_buf", { writable: true, value: new Array(8) });
    Object.defineProperty(this, "_head", { writable: true, value: 0 });
    Object.defineProperty(this, "_size", { writable: true, value: 0 });
    Object.defineProperty(this, "maxlen", { value: maxlen, enumerable: false });
    // The deque's own methods, here and below: a subclass's append, pop or
    // extend is not called by the deque's other operations, as in Python.
    if (iterable !== undefined && iterable !== null) Deque.prototype.extend.call(this, iterable);
  }
  _at(i) {
    return this._buf[(this._head + i) & (this._buf.length - 1)];
  }
  _put(i, v) {
    this._buf[(this._head + i) & (this._buf.length - 1)] = v;
  }
  _grow() {
    if (this._size < this._buf.length) return;
    const next = new Array(this._buf.length * 2);
    for (let i = 0; i < this._size; i++) next[i] = this._at(i);
    this._buf = next;
    this._head = 0;
  }
  _index(i, what) {
    if (typeof i === "boolean") i = i ? 1 : 0;
    if (typeof i === "bigint") i = Number(i);
    if (typeof i !== "number" || !Number.isInteger(i)) {
      throw new TypeError("sequence index must be integer, not '" + (i === null || i === undefined ? "NoneType" : className(i, typeof i)) + "'");
    }
    const j = i < 0 ? i + this._size : i;
    if (j < 0 || j >= this._size) throw new IndexError(what);
    return j;
  }
  get length() {
    return this._size;
  }
  // Written out: a deque appended to in a loop is mostly run before the
  // engine compiles it, where each call costs.
  append(x) {
    const maxlen = this.maxlen;
    let buf = this._buf;
    if (maxlen !== null && this._size === maxlen) {
      // Full: the leftmost item leaves (at maxlen 0 the new one does).
      if (maxlen === 0) return null;
      buf[this._head] = undefined;
      this._head = (this._head + 1) & (buf.length - 1);
      this._size--;
    } else if (this._size === buf.length) {
      this._grow();
      buf = this._buf;
    }
    buf[(this._head + this._size) & (buf.length - 1)] = x;
    this._size++;
    return null;
  }
  appendleft(x) {
    if (this.maxlen === 0) return null;
    if (this.maxlen !== null && this._size === this.maxlen) Deque.prototype.pop.call(this);
    this._grow();
    this._head = (this._head - 1) & (this._buf.length - 1);
    this._buf[this._head] = x;
    this._size++;
    return null;
  }
  push(...items) {
    for (const x of items) Deque.prototype.append.call(this, x);
    return this._size;
  }
  pop() {
    if (this._size === 0) throw new IndexError("pop from an empty deque");
    this._size--;
    const v = this._at(this._size);
    this._put(this._size, undefined);
    return v;
  }
  popleft() {
    if (this._size === 0) throw new IndexError("pop from an empty deque");
    const v = this._buf[this._head];
    this._buf[this._head] = undefined;
    this._head = (this._head + 1) & (this._buf.length - 1);
    this._size--;
    return v;
  }
  extend(iterable) {
    // Collected first: extending a deque by itself must end.
    for (const x of Array.from(pySeq(iterable))) Deque.prototype.append.call(this, x);
    return null;
  }
  extendleft(iterable) {
    for (const x of Array.from(pySeq(iterable))) Deque.prototype.appendleft.call(this, x);
    return null;
  }
  rotate(n = 1) {
    if (this._size === 0) return null;
    if (typeof n === "bigint") n = Number(n % BigInt(this._size));
    let k = n % this._size;
    if (k < 0) k += this._size;
    for (let i = 0; i < k; i++) {
      const v = Deque.prototype.pop.call(this);
      this._head = (this._head - 1) & (this._buf.length - 1);
      this._buf[this._head] = v;
      this._size++;
    }
    return null;
  }
  clear() {
    this._buf = new Array(8);
    this._head = 0;
    this._size = 0;
    return null;
  }
  reverse() {
    const items = [...new DequeIterator(this)].reverse();
    for (let i = 0; i < items.length; i++) this._put(i, items[i]);
    return null;
  }
  // A subclass's copy is made by calling its class with the items (and the
  // maxlen when there is one), as Python's does.
  copy() {
    if (Object.getPrototypeOf(this) === Deque.prototype) return new Deque([...new DequeIterator(this)], this.maxlen);
    return __pyCall(this.constructor, this.maxlen === null ? [this] : [this, this.maxlen]);
  }
  count(x) {
    let n = 0;
    for (const v of new DequeIterator(this)) if (same(v, x) || pyEq(v, x)) n++;
    return n;
  }
  index(x, start, stop) {
    const n = this._size;
    let lo = start === undefined || start === null ? 0 : Number(start);
    let hi = stop === undefined || stop === null ? n : Number(stop);
    if (lo < 0) lo = Math.max(0, lo + n);
    if (hi < 0) hi = Math.max(0, hi + n);
    hi = Math.min(hi, n);
    for (let i = lo; i < hi; i++) if (same(this._at(i), x) || pyEq(this._at(i), x)) return i;
    throw new ValueError(pyRepr(x) + " is not in deque");
  }
  insert(i, x) {
    if (this.maxlen !== null && this._size === this.maxlen) throw new IndexError("deque already at its maximum size");
    const items = [...new DequeIterator(this)];
    let at = Number(i);
    if (at < 0) at = Math.max(0, at + items.length);
    items.splice(Math.min(at, items.length), 0, x);
    this.clear();
    for (const v of items) Deque.prototype.append.call(this, v);
    return null;
  }
  remove(x) {
    const items = [...new DequeIterator(this)];
    const at = items.findIndex((v) => same(v, x) || pyEq(v, x));
    if (at < 0) throw new ValueError("deque.remove(x): x not in deque");
    items.splice(at, 1);
    this.clear();
    for (const v of items) Deque.prototype.append.call(this, v);
    return null;
  }
  __getitem__(i) {
    return this._at(this._index(i, "deque index out of range"));
  }
  __setitem__(i, v) {
    this._put(this._index(i, "deque index out of range"), v);
  }
  __delitem__(i) {
    const j = this._index(i, "deque index out of range");
    const items = [...new DequeIterator(this)];
    items.splice(j, 1);
    this.clear();
    for (const v of items) Deque.prototype.append.call(this, v);
  }
  __contains__(x) {
    for (const v of new DequeIterator(this)) if (same(v, x) || pyEq(v, x)) return true;
    return false;
  }
  __len__() {
    return this._size;
  }
  // sum() of a plain deque read from the ring, no iterator: `acc` plus the
  // items while each is a number and each partial sum is exact as one (as
  // sum() adds in place), else undefined and sum() walks the deque itself
  // from the start (nothing has run that could change it).
  __pySumNumbers(acc) {
    if (Object.getPrototypeOf(this) !== Deque.prototype) return undefined;
    const buf = this._buf;
    const mask = buf.length - 1;
    const head = this._head;
    for (let i = 0, n = this._size; i < n; i++) {
      const x = buf[(head + i) & mask];
      if (typeof x !== "number") return undefined;
      const s = acc + x;
      if (Number.isInteger(s) && !(Number.isSafeInteger(s) && Number.isSafeInteger(acc) && Number.isSafeInteger(x))) {
        return undefined;
      }
      acc = s;
    }
    return acc;
  }
  __iadd__(iterable) {
    this.extend(iterable);
    return this;
  }
  __add__(other) {
    if (!(other instanceof Deque)) {
      throw new TypeError("can only concatenate deque (not \"" + __pyTypeName(other) + "\") to deque");
    }
    // As Python's: a copy of the left operand (of its own class), extended.
    const out = Deque.prototype.copy.call(this);
    Deque.prototype.extend.call(out, other);
    return out;
  }
  __eq__(other) {
    if (!(other instanceof Deque) || other._size !== this._size) return false;
    for (let i = 0; i < this._size; i++) if (this._at(i) !== other._at(i) && !pyEq(this._at(i), other._at(i))) return false;
    return true;
  }
  __iter__() {
    return new DequeIterator(this);
  }
  // A subclass's own __iter__ is what for-loops, list() and unpacking use;
  // the deque's other operations walk its items themselves.
  [Symbol.iterator]() {
    const iter = this.__iter__;
    if (iter === Deque.prototype.__iter__) return new DequeIterator(this);
    return pyIter(iter.call(this));
  }
  __repr__() {
    const body = "[" + [...new DequeIterator(this)].map((v) => (v === this ? "[...]" : pyRepr(v))).join(", ") + "]";
    return className(this, "deque") + "(" + body + (this.maxlen === null ? "" : ", maxlen=" + this.maxlen) + ")";
  }
  toString() {
    return this.__repr__();
  }
}

// Python spells it in lower case and calls it without `new`; a class
// deriving from it makes instances of its own, as for defaultdict.
export function deque(iterable = null, maxlen = null) {
  if (new.target !== undefined && new.target !== deque) return Reflect.construct(Deque, [iterable, maxlen], new.target);
  return new Deque(iterable, maxlen);
}
deque.prototype = Deque.prototype;
deque.class = Deque;
deque.__name__ = "deque";
deque.__pyparams__ = ["iterable", "maxlen"];
Deque.__pyparams__ = deque.__pyparams__;

// ---- OrderedDict -----------------------------------------------------------

export class OrderedDict extends PyDict {
  static __name__ = "OrderedDict";
  constructor(...args) {
    super();
    initialise(this, OrderedDict, args);
  }
  // The pairs of a mapping or an iterable of pairs, then the keywords; a
  // subclass's own __setitem__ stores them, as Python's OrderedDict does.
  __init__(src, kw) {
    const own = Object.getPrototypeOf(this) !== OrderedDict.prototype;
    const put = (k, v) => (own ? pySetItem(this, k, v) : this.set(k, v));
    for (const from of [src, kw]) {
      if (from === null || from === undefined) continue;
      if (from instanceof Map) {
        for (const [k, v] of [...from.entries()]) put(k, v);
      } else if (isPlainObject(from)) {
        for (const k of Object.keys(from)) put(k, from[k]);
      } else {
        for (const p of pySeq(from)) {
          const pair = pySeq(p);
          put(pair[0], pair[1]);
        }
      }
    }
    return null;
  }
  static fromkeys(iterable, value = null) {
    const out = new this();
    for (const k of pySeq(iterable)) out.set(k, value);
    return out;
  }
  move_to_end(key, last = true) {
    if (isPlainObject(last)) last = keyword(last, "last", true);
    if (!this.has(key)) throw new KeyError(key);
    const v = this.get(key);
    if (last !== false && last !== 0) {
      this.delete(key);
      this.set(key, v);
      return null;
    }
    const rest = [...this.entries()].filter(([k]) => k !== key && !pyEq(k, key));
    this.clear();
    this.set(key, v);
    for (const [k, x] of rest) this.set(k, x);
    return null;
  }
  popitem(last = true) {
    if (isPlainObject(last)) last = keyword(last, "last", true);
    if (this.size === 0) throw new KeyError("dictionary is empty");
    if (last !== false && last !== 0) return __pyPopLast(this);
    const key = this.keys().next().value;
    const v = this.get(key);
    this.delete(key);
    return pyTuple(key, v);
  }
  copy() {
    return new this.constructor(this);
  }
  __repr__() {
    const name = className(this, "OrderedDict");
    if (this.size === 0) return name + "()";
    return name + "(" + dictText([...this.entries()]) + ")";
  }
}

// ---- ChainMap --------------------------------------------------------------

function isKeyError(e) {
  return e instanceof KeyError || (e !== null && typeof e === "object" && e.constructor && e.constructor.__name__ === "KeyError");
}

export class ChainMap {
  static __name__ = "ChainMap";
  constructor(...maps) {
    initialise(this, ChainMap, maps);
  }
  __init__(...maps) {
    this.maps = maps.length === 0 ? [{}] : maps;
    return null;
  }
  __getitem__(key) {
    for (const m of this.maps) {
      try {
        return pyGetItem(m, key);
      } catch (e) {
        if (!isKeyError(e)) throw e;
      }
    }
    throw new KeyError(key);
  }
  __setitem__(key, value) {
    pySetItem(this.maps[0], key, value);
  }
  __delitem__(key) {
    if (!pyContains(this.maps[0], key)) throw new KeyError("Key not found in the first mapping: " + pyRepr(key));
    pyDelItem(this.maps[0], key);
  }
  __contains__(key) {
    return this.maps.some((m) => pyContains(m, key));
  }
  get(key, dflt = null) {
    return this.__contains__(key) ? this.__getitem__(key) : dflt;
  }
  // Keys from the last map to the first, each where it is first seen.
  keys() {
    const seen = new PyDict();
    for (let i = this.maps.length - 1; i >= 0; i--) for (const k of pySeq(this.maps[i])) seen.set(k, true);
    return [...seen.keys()];
  }
  values() {
    return this.keys().map((k) => this.__getitem__(k));
  }
  items() {
    return this.keys().map((k) => pyTuple(k, this.__getitem__(k)));
  }
  entries() {
    return this.items();
  }
  pop(key, ...dflt) {
    if (pyContains(this.maps[0], key)) {
      const v = pyGetItem(this.maps[0], key);
      pyDelItem(this.maps[0], key);
      return v;
    }
    if (dflt.length > 0) return dflt[0];
    throw new KeyError("Key not found in the first mapping: " + pyRepr(key));
  }
  clear() {
    const first = this.maps[0];
    for (const k of pySeq(first).slice()) pyDelItem(first, k);
    return null;
  }
  copy() {
    const first = this.maps[0];
    return new ChainMap(first instanceof Map ? new PyDict(first) : { ...first }, ...this.maps.slice(1));
  }
  new_child(m) {
    return new ChainMap(m === undefined || m === null ? {} : m, ...this.maps);
  }
  get parents() {
    return new ChainMap(...this.maps.slice(1));
  }
  __len__() {
    return this.keys().length;
  }
  [Symbol.iterator]() {
    return this.keys()[Symbol.iterator]();
  }
  __repr__() {
    return className(this, "ChainMap") + "(" + this.maps.map((m) => pyRepr(m)).join(", ") + ")";
  }
  toString() {
    return this.__repr__();
  }
}

// ---- namedtuple ------------------------------------------------------------

export function namedtuple(typename, field_names, options) {
  const fields = typeof field_names === "string"
    ? field_names.replaceAll(",", " ").split(/\s+/).filter((f) => f !== "")
    : pySeq(field_names).map(String);
  const name = String(typename);
  // `defaults=` fills the rightmost fields a call leaves out.
  const given = keyword(options, "defaults", null);
  const defaults = given === null || given === undefined ? [] : pySeq(given);
  if (defaults.length > fields.length) throw new TypeError("Got more default values than field names");
  const required = fields.length - defaults.length;
  const arity = (n) => n + " positional argument" + (n === 1 ? "" : "s");
  // The arguments of a call of a class with defaults, or not giving every
  // field: the defaults fill the rightmost fields left out; too many or
  // too few raise as Python's __new__ does.
  const fillDefaults = (args) => {
    if (args.length > fields.length) {
      const takes = required === fields.length ? arity(fields.length + 1)
        : "from " + (required + 1) + " to " + arity(fields.length + 1);
      throw new TypeError(name + ".__new__() takes " + takes + " but " + (args.length + 1) + " were given");
    }
    if (args.length >= required) {
      for (let i = required; i < fields.length; i++) if (args[i] === undefined) args[i] = defaults[i - required];
    }
    if (args.length < fields.length) {
      const missing = fields.slice(args.length, required).map((f) => "'" + f + "'");
      const list = missing.length === 1 ? missing[0]
        : missing.slice(0, -1).join(", ") + (missing.length > 2 ? "," : "") + " and " + missing[missing.length - 1];
      throw new TypeError(name + ".__new__() missing " + missing.length + " required positional argument" +
        (missing.length === 1 ? "" : "s") + ": " + list);
    }
  };
  // Instances are tuples: they compare, hash and unpack as tuples do.
  const cls = class extends Array {
    static get [Symbol.species]() {
      return Array;
    }
    // An instance is the rest array of its items given the class's
    // prototype (that of a class deriving from this one, which takes it as
    // its own instance): one allocation, and storage for any value, so
    // instances of every item kind share one shape. The tuple brand lives
    // on the prototype (set below).
    constructor(...args) {
      // A deriving class's own __new__ decides what its call gives; it makes
      // the tuple itself through super().__new__(cls, ...).
      const make = new.target.prototype.__new__;
      if (make !== made) {
        const out = make.call(new.target.prototype, new.target, ...args);
        return (out !== null && typeof out === "object") || typeof out === "function" ? out : __pyNewBox(out);
      }
      return made(new.target, ...args);
    }
    // A deriving class's instances, copied or made from an iterable, are
    // its own, made without its __new__ (as tuple.__new__ makes them).
    static _make(iterable) {
      const values = pySeq(iterable).slice();
      if (values.length !== fields.length) {
        throw new TypeError("Expected " + fields.length + " arguments, got " + values.length);
      }
      return Object.setPrototypeOf(values, this.prototype);
    }
    __repr__() {
      return (this.constructor.__name__ ?? name) + "(" + fields.map((f, i) => f + "=" + pyRepr(this[i])).join(", ") + ")";
    }
    toString() {
      return this.__repr__();
    }
    _asdict() {
      const out = {};
      fields.forEach((f, i) => {
        out[f] = this[i];
      });
      return out;
    }
    _replace(kw) {
      const values = Array.from(this);
      const unknown = [];
      for (const k of Object.keys(kw === undefined || kw === null ? {} : kw)) {
        const i = fields.indexOf(k);
        if (i < 0) unknown.push(k);
        else values[i] = kw[k];
      }
      if (unknown.length > 0) throw new ValueError("Got unexpected field names: " + pyRepr(unknown));
      return Object.setPrototypeOf(values, Object.getPrototypeOf(this));
    }
  };
  // `super().__new__(cls, ...)` in a deriving class, and the class's own
  // call: the tuple of the fields, the defaults filling those left out.
  function made(klass, ...args) {
    if (args.length !== fields.length || required !== fields.length) fillDefaults(args);
    return Object.setPrototypeOf(args, klass.prototype);
  }
  Object.defineProperty(cls.prototype, "__new__", { value: made, writable: true, configurable: true });
  fields.forEach((f, i) => {
    Object.defineProperty(cls.prototype, f, {
      get() {
        return this[i];
      },
      set(v) {
        this[i] = v;
      },
      enumerable: false,
      configurable: true,
    });
  });
  Object.defineProperty(cls.prototype, "__pytuple__", { value: true, enumerable: false });
  Object.defineProperty(cls.prototype, __PY_TUPLE, { value: true, enumerable: false });
  Object.defineProperty(cls, "name", { value: name });
  cls.__name__ = name;
  cls._name = name;
  cls._fields = pyTuple(...fields);
  cls.__match_args__ = cls._fields;
  cls._field_defaults = {};
  defaults.forEach((v, i) => {
    cls._field_defaults[fields[required + i]] = v;
  });
  // Instances read the class's attributes, as Python's do.
  for (const attr of ["_fields", "_field_defaults"]) {
    Object.defineProperty(cls.prototype, attr, { value: cls[attr], enumerable: false, configurable: true, writable: true });
  }
  // Keyword construction binds by field name; a deriving class with its
  // own __new__ binds by that method's parameters instead.
  Object.defineProperty(cls, "__pyparams__", {
    get() {
      return this.prototype.__new__ === made ? fields : undefined;
    },
    configurable: true,
  });
  // The module its repr names (the compiler passes the calling module's
  // name where the program gives none).
  const module = keyword(options, "module", null);
  if (module !== null && module !== undefined) cls.__module__ = String(module);
  return cls;
}

// The module the classes name in their reprs (`<class 'collections.Counter'>`).
for (const cls of [Counter, DefaultDict, Deque, OrderedDict, ChainMap]) cls.__module__ = "collections";
for (const cls of [DefaultDict, Deque]) Object.defineProperty(cls.prototype, __PY_OWN_COPY, { value: true });
// Their bases and method order are Python's: a class deriving from Counter
// reaches dict's own methods through super() after Counter's.
for (const cls of [Counter, OrderedDict, defaultdict]) __pyTypeLineage(cls, [__pyTypeDict]);
__pyTypeLineage(deque, [__pyTypeObject]);
// deque and defaultdict are functions (Python calls them without `new`)
// that stand for their classes: they print as classes, type() of them is
// `type`, and their instances are instances of them.
// type() of an instance is the function itself (`type(d) is deque`).
for (const [f, cls] of [[deque, Deque], [defaultdict, DefaultDict]]) {
  f.__pytype__ = true;
  f.__module__ = "collections";
  // A class deriving from the function inherits this test: its own
  // instances are the ones it takes.
  Object.defineProperty(f, Symbol.hasInstance, {
    value(x) {
      return this === f ? x instanceof cls : Function.prototype[Symbol.hasInstance].call(this, x);
    },
  });
  Object.defineProperty(cls, Symbol.for("norva.typeObject"), { value: f });
}

//# sourceMappingURL=collections.js.map
