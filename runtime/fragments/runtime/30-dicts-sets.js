import { __TupleArray, __pyAsIndexInt, __tupItems, pyEq, pyRepr, pyTuple } from "./operators.js";
// ---------------------------------------------------------------------------
// Dicts, sets and the key model.
//
// A Python dict or set stores every key under a canonical key so that Python's
// key equality holds (True == 1 == 1.0, tuples equal by content). The form a
// key had when it was first inserted is kept in a side table, so iteration
// and repr show it (`{True: 1}` keeps `True`) while the instance itself
// carries no extra own properties.
// ---------------------------------------------------------------------------

const __TUPKEY = "\u0000pytuple\u0000";
const __FROZENKEY = "\u0000pyfrozen\u0000";
const __HASHKEY = "\u0000pyhash\u0000";
const __BYTESKEY = "\u0000pybytes\u0000";

// Thrown while encoding a tuple or frozenset key that holds a value Python
// compares by __eq__: such a key has no exact canonical form.
const __PY_BY_EQ = Symbol("keyed by __eq__");

// Identity numbers of the objects met inside composite keys and hashes.
const __objIds = new WeakMap();

const __objIdCounter = { last: 0 };

function __objId(o) {
  let id = __objIds.get(o);
  if (id === undefined) {
    id = ++__objIdCounter.last;
    __objIds.set(o, id);
  }
  return id;
}

export function __isPlainObj(o) {
  if (o === null || typeof o !== "object") return false;
  const p = Object.getPrototypeOf(o);
  return p === Object.prototype || p === null;
}

function __mayBePlainObj(o) {
  // False only for an object that is surely not plain: its class, read as
  // a property, is neither Object nor missing and no key of its own names
  // one. Asked before __isPlainObj where most objects are instances of
  // classes (set members, dict keys): reading the prototype is a call into
  // the engine's runtime until the code is optimised.
  const c = o.constructor;
  return c === Object || c === undefined || Object.prototype.hasOwnProperty.call(o, "constructor");
}

function __unhashableName(k) {
  if (Array.isArray(k)) return "list";
  if (k instanceof Set) return "set";
  if (k instanceof Map || (k !== null && typeof k === "object" && __isPlainObj(k))) return "dict";
  return null;
}

// How an object other than a builtin container is a key: false by identity,
// true by its __hash__ and __eq__. A class that defines __eq__ without
// __hash__ has __hash__ None: its instances are unhashable.
function __pyHashedByEq(o) {
  const h = o.__hash__;
  if (h === undefined) return false;
  if (h === null) throw new TypeError_("unhashable type: '" + __pyTypeName(o) + "'");
  return true;
}

function __keyToken(e) {
  if (e === null || e === undefined) return "N;";
  switch (typeof e) {
    case "boolean":
      return e ? "n:1;" : "n:0;";
    case "number":
    case "bigint":
      return "n:" + String(e) + ";";
    case "string":
      return "s:" + e.length + ":" + e + ";";
    case "object":
      if (e[__PY_FLOAT] === true) return "n:" + String(e.valueOf()) + ";";
      if (Array.isArray(e) && e[__PY_TUPLE] === true) {
        if (e.__hash__ === undefined) return __encodeTupleKey(e) + ";";
        if (__pyHashedByEq(e)) throw __PY_BY_EQ;
      }
      if (e instanceof Set && e[__PY_FROZEN] === true) return __encodeFrozenKey(e) + ";";
      if (e instanceof Uint8Array) return "b:" + e.length + ":" + __pyBytesKey(e) + ";";
      if (e[__PY_BASE] === true && e.__hash__ === undefined) return __keyToken(e.valueOf());
      {
        const bad = __unhashableName(e);
        if (bad !== null) throw new TypeError_("unhashable type: '" + bad + "'");
      }
      if (__pyHashedByEq(e)) throw __PY_BY_EQ;
  }
  return "o:" + __objId(e) + ";";
}

function __encodeTupleKey(t) {
  let out = "(";
  for (const e of t) out += __keyToken(e);
  return out + ")";
}

// The bytes of a bytes key as a string of char codes; a bytearray cannot be a key.
function __pyBytesKey(b) {
  if (__pyBytesKind(b) === "bytearray") throw new TypeError_("unhashable type: 'bytearray'");
  let out = "";
  for (let i = 0; i < b.length; i++) out += String.fromCharCode(b[i]);
  return out;
}

// Order-free: the tokens of the members, sorted.
function __encodeFrozenKey(s) {
  const tokens = [];
  for (const e of s) tokens.push(__keyToken(e));
  return "{" + tokens.sort().join("") + "}";
}

// ---- hash() ----------------------------------------------------------------

// Equal values hash equal (1, 1.0 and True; equal tuples and frozensets).
// Numbers and tuples hash as in CPython (numbers modulo 2**61 - 1); a str,
// None or an object hashes by this run-time's own rule, as CPython's hashes
// of those change from run to run.
const __HASH_MOD = (1n << 61n) - 1n;
const __XXPRIME_1 = 11400714785074694791n;
const __XXPRIME_2 = 14029467366897019727n;
const __XXPRIME_5 = 2870177450012600261n;

function __pyHashNorm(h) {
  if (h === -1n) h = -2n;
  const n = Number(h);
  return Number.isSafeInteger(n) ? n : h;
}

function __pyHashBig(b) {
  const r = (b < 0n ? -b : b) % __HASH_MOD;
  return __pyHashNorm(b < 0n ? -r : r);
}

function __pyHashFloat(x) {
  if (Number.isInteger(x)) return __pyHashBig(BigInt(x));
  if (Number.isNaN(x)) return 0;
  if (!Number.isFinite(x)) return x > 0 ? 314159 : -314159;
  // |x| = mant / 2**k exactly; 2**-k is 2**(61 - k mod 61) modulo 2**61 - 1.
  const dv = new DataView(new ArrayBuffer(8));
  dv.setFloat64(0, x);
  const hi = dv.getUint32(0);
  const bexp = (hi >>> 20) & 0x7ff;
  let mant = (BigInt(hi & 0xfffff) << 32n) | BigInt(dv.getUint32(4));
  let k = 1074;
  if (bexp !== 0) {
    mant |= 1n << 52n;
    k = 1075 - bexp;
  }
  const r = ((mant % __HASH_MOD) << BigInt((61 - (k % 61)) % 61)) % __HASH_MOD;
  return __pyHashNorm(x < 0 ? -r : r);
}

function __pyHashStr(s) {
  // FNV-1a over the UTF-16 units, widened to 53 bits.
  let h1 = 0x811c9dc5;
  let h2 = 0x050c5d1f;
  for (let i = 0; i < s.length; i++) {
    const c = s.charCodeAt(i);
    h1 = Math.imul(h1 ^ c, 0x01000193);
    h2 = Math.imul(h2 ^ c, 0x01000193) ^ (h1 >>> 7);
  }
  const h = (h2 >>> 0) * 2097152 + ((h1 >>> 0) & 0x1fffff);
  return h === 0 ? 1 : h;
}

function __pyHashTuple(t) {
  let acc = __XXPRIME_5;
  for (const e of t) {
    const h = pyHash(e);
    const lane = BigInt.asUintN(64, typeof h === "bigint" ? h : BigInt(h));
    acc = BigInt.asUintN(64, acc + lane * __XXPRIME_2);
    acc = BigInt.asUintN(64, (acc << 31n) | (acc >> 33n));
    acc = BigInt.asUintN(64, acc * __XXPRIME_1);
  }
  acc = BigInt.asUintN(64, acc + (BigInt(t.length) ^ (__XXPRIME_5 ^ 3527539n)));
  if (acc === 0xffffffffffffffffn) return 1546275796;
  return __pyHashNorm(BigInt.asIntN(64, acc));
}

function __pyHashFrozen(s) {
  let acc = 0n;
  for (const e of s) {
    const h = BigInt.asUintN(64, BigInt(pyHash(e)));
    acc ^= BigInt.asUintN(64, ((h ^ 89869747n) ^ (h << 16n)) * 3644798167n);
  }
  acc = BigInt.asUintN(64, acc ^ ((BigInt(s.size) + 1n) * 1927868237n));
  acc = BigInt.asUintN(64, (acc ^ (acc >> 11n) ^ (acc >> 25n)) * 69069n + 907133923n);
  return __pyHashNorm(BigInt.asIntN(64, acc));
}

export function pyHash(v) {
  switch (typeof v) {
    case "undefined":
      return 1063133600;
    case "boolean":
      return v ? 1 : 0;
    case "number":
      return Number.isSafeInteger(v) ? (v === -1 ? -2 : v) : __pyHashFloat(v);
    case "bigint":
      return __pyHashBig(v);
    case "string":
      return __pyHashStr(v);
    case "symbol":
    case "function":
      return __objId(v);
  }
  if (v === null) return 1063133600;
  if (v[__PY_FLOAT] === true) return __pyHashFloat(v.valueOf());
  if (Array.isArray(v)) {
    if (v[__PY_TUPLE] !== true) throw new TypeError_("unhashable type: 'list'");
    // A tuple class of the program's with its own __hash__ (or None) hashes
    // by it, below.
    if (v.__hash__ === undefined) return __pyHashTuple(v);
  }
  if (v instanceof Set) {
    if (v[__PY_FROZEN] !== true) throw new TypeError_("unhashable type: 'set'");
    return __pyHashFrozen(v);
  }
  if (v instanceof Uint8Array) return __pyHashStr(__pyBytesKey(v));
  if (v[__PY_BASE] === true && v.__hash__ === undefined) return pyHash(v.valueOf());
  if (v instanceof Map || __isPlainObj(v)) throw new TypeError_("unhashable type: 'dict'");
  if (!__pyHashedByEq(v)) return __objId(v);
  const h = v.__hash__();
  if (typeof h === "number" && Number.isInteger(h)) return h === -1 ? -2 : Number.isSafeInteger(h) ? h : __pyHashFloat(h);
  // An int that fits the 64-bit hash is the hash itself (a tuple's hash
  // handed on by a class's own __hash__ stays the tuple's); a larger one is
  // hashed as an int.
  if (typeof h === "bigint") return h >= -(1n << 63n) && h < 1n << 63n ? __pyHashNorm(h) : __pyHashBig(h);
  if (typeof h === "boolean") return h ? 1 : 0;
  throw new TypeError_("__hash__ method should return an integer");
}
pyHash.__name__ = "hash";
pyHash.__module__ = "builtins";

// ---- tuple keys --------------------------------------------------------------

// A tuple of plain values (numbers, bools, str, None and tuples of those) is
// stored under the first equal tuple the container was given: a per-container
// index finds it by a numeric hash, so a lookup with a fresh tuple builds no
// key string. Equal items hash equal (1 == 1.0 == True, 0 == -0.0, an int
// past 2**53 and the float of the same value).
const __TUPIDX = Symbol("tuple keys");
const __PY_NO_KEY = Symbol("absent key");
const __tupF64 = new Float64Array(1);
const __tupU32 = new Uint32Array(__tupF64.buffer);

function __tupNumHash(n) {
  if ((n | 0) === n) return n | 0;
  if (n !== n) return 0x7ff80000;
  __tupF64[0] = n;
  return (__tupU32[0] ^ __tupU32[1]) | 0;
}

function __tupStrHash(s) {
  const n = s.length;
  let h = n;
  // Long strings are sampled: a collision only costs a comparison.
  const step = n > 32 ? (n >>> 5) + 1 : 1;
  for (let i = 0; i < n; i += step) h = Math.imul(h ^ s.charCodeAt(i), 0x01000193);
  return h ^ s.charCodeAt(n - 1);
}

// The hash of a tuple of plain values, or -1 for any other tuple.
function __tupHash(t) {
  let h = 0x345678 ^ t.length;
  for (let i = 0; i < t.length; i++) {
    const e = t[i];
    let x;
    switch (typeof e) {
      case "number":
        x = __tupNumHash(e);
        break;
      case "string":
        x = __tupStrHash(e);
        break;
      case "boolean":
        x = e ? 1 : 0;
        break;
      case "bigint": {
        const n = Number(e);
        x = Number.isFinite(n) && BigInt(n) === e ? __tupNumHash(n) : Number(BigInt.asIntN(32, e));
        break;
      }
      case "undefined":
        x = 0x1e3;
        break;
      case "object":
        if (e === null) {
          x = 0x1e3;
        } else if (e[__PY_FLOAT] === true) {
          x = __tupNumHash(e.valueOf());
        } else if (Array.isArray(e) && e[__PY_TUPLE] === true && e.__hash__ === undefined) {
          x = __tupHash(e);
          if (x === -1) return -1;
        } else {
          return -1;
        }
        break;
      default:
        return -1;
    }
    h = Math.imul(h ^ x, 0x5bd1e995) ^ (h >>> 15);
  }
  return h & 0x3fffffff;
}

// An item of a plain tuple as it compares: bools and whole floats as
// numbers, an int as a Number when one holds it exactly.
function __tupItem(e) {
  switch (typeof e) {
    case "boolean":
      return e ? 1 : 0;
    case "bigint": {
      const n = Number(e);
      return Number.isFinite(n) && BigInt(n) === e ? n : e;
    }
    case "undefined":
      return null;
    case "object":
      return e !== null && e[__PY_FLOAT] === true ? e.valueOf() : e;
  }
  return e;
}

// Equality of two plain tuples as keys (NaN finds NaN, as with a NaN key).
function __tupEq(a, b) {
  if (a.length !== b.length) return false;
  for (let i = 0; i < a.length; i++) {
    const x = a[i];
    const y = b[i];
    if (x === y) continue;
    const p = __tupItem(x);
    const q = __tupItem(y);
    if (p === q || (p !== p && q !== q)) continue;
    if (Array.isArray(p) && Array.isArray(q) && __tupEq(p, q)) continue;
    return false;
  }
  return true;
}

// ---- tuple keys given by their items ----------------------------------------

// `(a, b) in c`, `c[a, b] = v`: a display of two str or number items looked
// up in a plain dict or set by the items, without making the tuple. The
// hash and the comparison are __tupHash's and __tupEq's for a two-item tuple.
function __tup2Hash(a, b) {
  let h = 0x345678 ^ 2;
  h = Math.imul(h ^ (typeof a === "number" ? __tupNumHash(a) : __tupStrHash(a)), 0x5bd1e995) ^ (h >>> 15);
  h = Math.imul(h ^ (typeof b === "number" ? __tupNumHash(b) : __tupStrHash(b)), 0x5bd1e995) ^ (h >>> 15);
  return h & 0x3fffffff;
}

function __tup2ItemEq(x, a) {
  if (x === a) return true;
  if (typeof a !== "number") return false;
  const p = __tupItem(x);
  return p === a || (p !== p && a !== a);
}

function __tup2Eq(t, a, b) {
  return t.length === 2 && __tup2ItemEq(t[0], a) && __tup2ItemEq(t[1], b);
}

// The key under which the plain dict or set c holds a tuple equal to
// (a, b) (its code in a coded container, the stored tuple otherwise),
// __PY_NO_KEY when c surely holds none, or undefined when the items or c
// need the general path (an item of another kind, a subclass, a container
// with keys compared by __eq__). A code is returned without asking whether
// c holds it: the host lookup that follows answers.
function __tup2Find(c, a, b) {
  const ta = typeof a;
  const tb = typeof b;
  if ((ta !== "number" && ta !== "string") || (tb !== "number" && tb !== "string")) return undefined;
  if (c === null || typeof c !== "object") return undefined;
  // The class is read as a property: asking for the prototype is a call into
  // the engine's runtime each time until the code is optimised. A frozenset
  // (whose class reads as set) keeps a set's storage and is read the same.
  const cls = c.constructor;
  if (cls !== PyDict && cls !== PySet) return undefined;
  const idx = c[__TUPIDX];
  if (c[__PY_EQ_KEYED] === true) {
    if (idx === undefined || idx.coded === 0) return undefined;
    // Items that are not two small ints equal no stored pair.
    if (idx.coded === 2 && ta === "number" && tb === "number" && ((a << 16) >> 16) === a && ((b << 16) >> 16) === b) {
      return (a << 16) | (b & 0xffff);
    }
    return __PY_NO_KEY;
  }
  if (idx === undefined) return __PY_NO_KEY;
  if (ta === "number" && tb === "number" && ((a << 16) >> 16) === a && ((b << 16) >> 16) === b) {
    const s = idx.byPair.get((a << 16) | (b & 0xffff));
    return s === undefined ? __PY_NO_KEY : s;
  }
  if (ta !== tb) {
    const s = __tupStrIntSlot(idx, a, b, null);
    if (s !== undefined) return s;
  }
  const slot = idx.byHash.get(__tup2Hash(a, b));
  if (slot === undefined) return __PY_NO_KEY;
  if (slot[__PY_TUPLE] === true) return __tup2Eq(slot, a, b) ? slot : __PY_NO_KEY;
  for (let i = 0; i < slot.length; i++) if (__tup2Eq(slot[i], a, b)) return slot[i];
  return __PY_NO_KEY;
}

// `(a, b) in c`, the items read before the container as Python reads them.
export function __pyIn2(a, b, c) {
  const s = __tup2Find(c, a, b);
  if (s === undefined) {
    if (Array.isArray(c) && c.__contains__ === undefined) {
      const p = Object.getPrototypeOf(c);
      if (p === Array.prototype || p === __TupleArray.prototype) return __pySeqHasPair(c, a, b);
    }
    return pyContains(c, pyTuple(a, b));
  }
  return s !== __PY_NO_KEY && (c instanceof Map ? __mapHas.call(c, s) : __setHas.call(c, s));
}

// `(a, b) in xs` for a plain list or tuple: an item that is a plain tuple
// is compared in place (a pair item by item, as comparing the made tuple
// asks it; another length is never equal); any other item meets the made
// tuple through ==, as in the general scan.
function __pySeqHasPair(xs, a, b) {
  let t = null;
  for (let i = 0; i < xs.length; i++) {
    const e = xs[i];
    if (e !== null && typeof e === "object" && Object.getPrototypeOf(e) === __TupleArray.prototype) {
      if (e.length !== 2) continue;
      // Two numbers or two str that are not identical are not equal.
      const x = e[0];
      if (x !== a && (((typeof x === "number" || typeof x === "string") && typeof a === typeof x) || !pyEq(x, a))) continue;
      const y = e[1];
      if (y !== b && (((typeof y === "number" || typeof y === "string") && typeof b === typeof y) || !pyEq(y, b))) continue;
      return true;
    }
    if (t === null) t = pyTuple(a, b);
    if (e === t || pyEq(e, t)) return true;
  }
  return false;
}

// The key for a read `c[a, b]`: the stored tuple equal to (a, b), made the
// tuple index's last question so the read that follows finds it at once;
// a new tuple where c lacks it or the general path must decide.
export function __pyPairKey(c, a, b) {
  const s = __tup2Find(c, a, b);
  if (s === undefined || s === __PY_NO_KEY || typeof s === "number") return pyTuple(a, b);
  const idx = c[__TUPIDX];
  idx.lastT = s;
  idx.lastC = s;
  return s;
}

// A read `c[a, b]`, the container read before the items as Python reads
// them: a plain dict holding an equal key gives its value at once, from one
// probe of its tuple index and one of the dict; anything else (an absent
// key, a stored None, a subclass, another container) is the general read
// of the tuple.
export function __pyGetItem2(c, a, b) {
  const s = __tup2Find(c, a, b);
  if (s !== undefined && s !== __PY_NO_KEY && c instanceof Map) {
    const v = __mapGet.call(c, s);
    if (v !== undefined) return v;
  }
  return pyGetItem(c, pyTuple(a, b));
}

// `d.get((a, b), dflt)`: a plain dict answers from its tuple index (a key
// absent from the index is absent from the dict); anything else is the
// general get of the made tuple.
export function __pyDictGet2(d, a, b, dflt) {
  const s = __tup2Find(d, a, b);
  if (s !== undefined && d instanceof Map) {
    if (s === __PY_NO_KEY) return dflt;
    const v = __mapGet.call(d, s);
    if (v !== undefined) return v;
    if (typeof s === "number" && !__mapHas.call(d, s)) return dflt;
  }
  return pyDictGet(d, pyTuple(a, b), dflt);
}

// `c[a, b] = v`, the value read first as Python reads it: a key the plain
// dict holds takes the value in place; a new key is made and stored through
// the general store.
export function __pySetItem2(v, c, a, b) {
  if (c instanceof Map && __tupStoreFound(c, __tup2Find(c, a, b), v)) return;
  pySetItem(c, pyTuple(a, b), v);
}

// `s.add((a, b))` on a set: a plain set keeping coded pairs stores the
// pair's code, and its tuple is made only when the set is first shown or
// walked; a plain set holding an equal tuple already is left as it is.
// Anything else (the first pair of an empty set, another kind of item, a
// set class of the program's, which may define add) adds the made tuple
// through the set's own add.
export function __pySetAdd2(s, a, b) {
  if (s instanceof PySet && s.constructor === PySet && s[__PY_FROZEN] !== true) {
    const k = __tup2Find(s, a, b);
    if (typeof k === "number") {
      const n = s.size;
      __setAdd.call(s, k);
      if (s.size !== n) __tupCodedAdded(s[__TUPIDX], k, undefined);
      return;
    }
    if (k !== undefined && k !== __PY_NO_KEY && __setHas.call(s, k)) return;
  }
  s.add(pyTuple(a, b));
}

// Stores v in the dict c under s, what __tup2Find or __tup3Find gave for
// the key; false when the general store must take it (a key of another
// kind, or a new key of a dict that is not coded).
function __tupStoreFound(c, s, v) {
  if (typeof s === "number" && c[__POPKEYS] === undefined) {
    // A coded dict: a new tuple is made only when first shown.
    const n = c.size;
    __mapSet.call(c, s, v);
    if (c.size !== n) __tupCodedAdded(c[__TUPIDX], s, undefined);
    return true;
  }
  if (s !== undefined && s !== __PY_NO_KEY && __mapHas.call(c, s)) {
    __mapSet.call(c, s, v);
    return true;
  }
  return false;
}

// The stored tuple equal to (a, b, d) in the plain dict or set c, found by
// the code of three ints that fit in 10 bits; __PY_NO_KEY when c holds
// none; undefined for other items or containers (the general path).
function __tup3Find(c, a, b, d) {
  if (typeof a !== "number" || typeof b !== "number" || typeof d !== "number" ||
      ((a << 22) >> 22) !== a || ((b << 22) >> 22) !== b || ((d << 22) >> 22) !== d) {
    return undefined;
  }
  if (c === null || typeof c !== "object") return undefined;
  const cls = c.constructor;
  if (cls !== PyDict && cls !== PySet) return undefined;
  const idx = c[__TUPIDX];
  if (c[__PY_EQ_KEYED] === true) {
    if (idx === undefined || idx.coded === 0) return undefined;
    return idx.coded === 3 ? ((a & 0x3ff) << 20) | ((b & 0x3ff) << 10) | (d & 0x3ff) : __PY_NO_KEY;
  }
  if (idx === undefined || idx.byTriple === null) return __PY_NO_KEY;
  const s = idx.byTriple.get(((a & 0x3ff) << 20) | ((b & 0x3ff) << 10) | (d & 0x3ff));
  return s === undefined ? __PY_NO_KEY : s;
}

// `(a, b, d) in c`, `c[a, b, d]` and `c[a, b, d] = v`, as their two-item
// forms: the items read in order after the container (before it for `in`,
// after the value for a store), the tuple made only where the general path
// must see it.
export function __pyIn3(a, b, d, c) {
  const s = __tup3Find(c, a, b, d);
  if (s === undefined) return pyContains(c, pyTuple(a, b, d));
  return s !== __PY_NO_KEY && (c instanceof Map ? __mapHas.call(c, s) : __setHas.call(c, s));
}

export function __pyGetItem3(c, a, b, d) {
  const s = __tup3Find(c, a, b, d);
  if (s !== undefined && s !== __PY_NO_KEY && c instanceof Map) {
    const v = __mapGet.call(c, s);
    if (v !== undefined) return v;
  }
  return pyGetItem(c, pyTuple(a, b, d));
}

export function __pySetItem3(v, c, a, b, d) {
  if (c instanceof Map && __tupStoreFound(c, __tup3Find(c, a, b, d), v)) return;
  pySetItem(c, pyTuple(a, b, d), v);
}

// A container's tuple index. A tuple of two ints that fit in 16 bits, or of
// three that fit in 10 (bools and whole floats as the ints they equal), is
// found by a code made of its items, which names it exactly: one probe and
// no comparison. Every other plain tuple is found by its hash among the
// stored tuples of that hash.
// Equal tuples always take the same road, since the code depends only on
// the items' values.
//
// The index also keeps the last tuple asked about with its stored key
// (__PY_NO_KEY while absent) and, for a tuple off the pair road, its hash:
// `k in d`, then `d[k]` or `d[k] = v` ask about one tuple object in a row;
// the second and third questions then cost neither a hash nor a probe. The
// answer stays right because every store goes through __tupKey (which
// takes over the entry) and every removal through __tupKeyDropped (which
// forgets it).
//
// A container whose keys are all such pairs (or all such triples) keeps
// them coded: its host storage is keyed by the code itself, so a lookup
// is one probe of the container. `coded` is the length of those tuples,
// or 0 for the general storage (keyed by the stored tuples and the other
// keys' canonical forms). The first key of another kind turns a coded
// container general (__tupUncode); an empty one starts coded when its
// first key is such a tuple. A coded container is also marked
// __PY_EQ_KEYED, so that no fast path takes a number for its own key
// there: a code is a number too.
//
// The tuple each code stands for (the key first stored, shown by
// iteration and repr) is kept in `keys`, in the order of the host storage,
// as long as no key was removed: a new key costs a push, not a second
// hash table. The first removal moves them to byPair/byTriple by code.
// A key stored through a display (`d[x, y] = v`) was never seen by the
// program, so it is made only when first shown (an undefined entry), from
// the code, and kept from then on.
class __TupIndex {
  constructor() {
    this.byPair = new Map();
    this.byTriple = null;
    this.byHash = new Map();
    this.byStrInt = null;
    this.byIntStr = null;
    this.lastT = null;
    this.lastH = 0;
    this.lastC = __PY_NO_KEY;
    this.coded = 0;
    this.keys = null;
  }
}

// An item of a pair as the 16-bit int it equals, or NaN.
function __tupPairItem(e) {
  switch (typeof e) {
    case "number":
      return ((e << 16) >> 16) === e ? e : NaN;
    case "boolean":
      return e ? 1 : 0;
    case "bigint":
      return e >= -32768n && e < 32768n ? Number(e) : NaN;
    case "object":
      if (e !== null && e[__PY_FLOAT] === true) {
        const v = e.valueOf();
        return ((v << 16) >> 16) === v ? v : NaN;
      }
  }
  return NaN;
}

// The code of a tuple of two ints that fit in 16 bits (their bits side by
// side) or of three that fit in 10, or NaN for any other tuple. The length
// names the map a code is looked up in.
function __tupPairCode(t) {
  const n = t.length;
  if (n === 2) {
    // Two small ints (the common pair) are read without a call per item,
    // which counts while the code still runs in the interpreter.
    const a = t[0];
    const b = t[1];
    const x = typeof a === "number" && ((a << 16) >> 16) === a ? a : __tupPairItem(a);
    const y = typeof b === "number" && ((b << 16) >> 16) === b ? b : __tupPairItem(b);
    return x === x && y === y ? (x << 16) | (y & 0xffff) : NaN;
  }
  if (n === 3) {
    const x = __tupPairItem(t[0]);
    const y = __tupPairItem(t[1]);
    const z = __tupPairItem(t[2]);
    if (x >= -512 && x < 512 && y >= -512 && y < 512 && z >= -512 && z < 512) {
      return ((x & 0x3ff) << 20) | ((y & 0x3ff) << 10) | (z & 0x3ff);
    }
  }
  return NaN;
}

// The code of k in a container coded for tuples of length n: k a tuple
// keyed by its items (no __hash__ of its class) of n small ints; NaN for
// any other key.
function __tupCode(k, n) {
  if (!Array.isArray(k) || k.length !== n || k[__PY_TUPLE] !== true || k.__hash__ !== undefined) return NaN;
  return __tupPairCode(k);
}

// The code of k in a coded container's index. The last tuple given a code
// keeps it (as `lastT`, with the code as `lastC`), so the read and the
// store of `d[k] += 1` compute it once: a tuple's items never change, and
// turning the container general forgets the pair. A plain tuple of two
// small ints, the common key of a pair-coded container, is coded here
// without the calls of the general reading, which count while the caller
// still runs unoptimised.
function __tupCodeOf(idx, k) {
  if (idx.lastT === k) return idx.lastC;
  if (idx.coded === 2 && Array.isArray(k) && k.constructor === __TupleArray && k.length === 2) {
    const a = k[0];
    const b = k[1];
    if (typeof a === "number" && typeof b === "number" && ((a << 16) >> 16) === a && ((b << 16) >> 16) === b) {
      const c = (a << 16) | (b & 0xffff);
      idx.lastT = k;
      idx.lastC = c;
      return c;
    }
  }
  const code = __tupCode(k, idx.coded);
  if (code === code) {
    idx.lastT = k;
    idx.lastC = code;
  }
  return code;
}

// The code of the tuple k in c when c is a plain dict or set (no class of
// the program's, whose methods may answer instead) keeping coded keys, or
// NaN.
function __tupCodedFind(c, k) {
  const idx = c[__TUPIDX];
  if (idx === undefined || idx.coded === 0) return NaN;
  // The class read as a property, as in __tup2Find.
  const cls = c.constructor;
  if (cls !== PyDict && cls !== PySet) return NaN;
  return __tupCodeOf(idx, k);
}

// An empty container given the tuple k as its first key starts coded when
// k has a code; the index, or undefined.
function __tupStartCoded(owner, k) {
  const n = k.length;
  if (n !== 2 && n !== 3) return undefined;
  const code = __tupCode(k, n);
  if (code !== code) return undefined;
  const idx = new __TupIndex();
  idx.coded = n;
  // Made as a rest array, with storage for any value: a list of small ints
  // that later held tuples and undefined changed kind under the code
  // reading it twice (each time a deopt and a recompile).
  idx.keys = __tupItems();
  if (n === 3) idx.byTriple = new Map();
  if (owner[__TUPIDX] === undefined && !Object.prototype.hasOwnProperty.call(owner, __TUPIDX)) {
    Object.defineProperty(owner, __TUPIDX, { value: idx, writable: true, configurable: true });
  } else {
    owner[__TUPIDX] = idx;
  }
  if (owner[__PY_EQ_KEYED] === undefined) {
    Object.defineProperty(owner, __PY_EQ_KEYED, { value: true, writable: true, configurable: true });
  } else {
    owner[__PY_EQ_KEYED] = true;
  }
  return idx;
}

// The code under which the coded container `owner` holds a key equal to k,
// where k has no code itself: only an object compared by __eq__ (or a
// tuple holding one, or of a class with its own __hash__) can equal a
// stored tuple, and is compared with those of its hash. Any other key is
// absent (__PY_NO_KEY), once hashing it has refused an unhashable one.
function __tupCodedOther(k, owner, idx) {
  if (typeof k !== "object" || k === null || k[__PY_FLOAT] === true) return __PY_NO_KEY;
  const isTuple = Array.isArray(k) && k[__PY_TUPLE] === true;
  if (isTuple && k.__hash__ === undefined && __tupHash(k) !== -1) return __PY_NO_KEY;
  const h = pyHash(k);
  if (!isTuple && typeof k.__hash__ !== "function") return __PY_NO_KEY;
  const codes = Array.from(owner instanceof Map ? Map.prototype.keys.call(owner) : Set.prototype.values.call(owner));
  for (let i = 0; i < codes.length; i++) {
    const t = __tupCodedShown(idx, codes[i], i);
    if (pyHash(t) === h && (t === k || pyBool(pyEq(t, k)))) return codes[i];
  }
  return __PY_NO_KEY;
}

// The tuple the code at position i of a coded container's storage stands
// for, made from the code the first time it is asked for.
function __tupCodedShown(idx, code, i) {
  const keys = idx.keys;
  let t;
  if (keys !== null) {
    t = keys[i];
    if (t === undefined) t = keys[i] = __tupDecode(code, idx.coded);
    return t;
  }
  const codes = idx.coded === 2 ? idx.byPair : idx.byTriple;
  t = codes.get(code);
  if (t === undefined) codes.set(code, (t = __tupDecode(code, idx.coded)));
  return t;
}

// The tuple of ints a code of length n stands for.
function __tupDecode(code, n) {
  if (n === 2) return pyTuple(code >> 16, (code << 16) >> 16);
  return pyTuple((code << 2) >> 22, (code << 12) >> 22, (code << 22) >> 22);
}

// After a new code was stored: its tuple (undefined for one made from the
// code when first shown) takes its place.
function __tupCodedAdded(idx, code, t) {
  if (idx.keys !== null) idx.keys.push(t);
  else if (t !== undefined) (idx.coded === 2 ? idx.byPair : idx.byTriple).set(code, t);
}

// Before a code is removed from a coded container: the tuples leave the
// list in storage order for the map by code, where the removed one is
// then forgotten.
function __tupCodedRemoving(owner, idx) {
  const keys = idx.keys;
  if (keys === null) return;
  const codes = idx.coded === 2 ? idx.byPair : idx.byTriple;
  let i = 0;
  for (const code of owner instanceof Map ? Map.prototype.keys.call(owner) : Set.prototype.values.call(owner)) {
    const t = keys[i++];
    if (t !== undefined) codes.set(code, t);
  }
  idx.keys = null;
}

// The key of the coded container `owner` for k: its code, the code of a
// stored tuple equal to it, or a key never held (__PY_NO_KEY). With
// `adding`, a new code names k in the index, and a key of another kind
// turns the container general and takes its general key.
function __tupCodedKey(k, owner, idx, adding) {
  const code = __tupCodeOf(idx, k);
  // A store of a new code names its tuple itself (set, add).
  if (code === code) return code;
  const c = __tupCodedOther(k, owner, idx);
  if (c !== __PY_NO_KEY || !adding) return c;
  __tupUncode(owner, idx);
  return __pyKey(k, owner, true);
}

// Turns a coded container general: its entries, in their order, are keyed
// by the tuples their codes stand for, which the general index then finds
// by their codes. Only a new key (the container grows) does this, so a
// walk of the container under way stops at its next step, as it would
// anyway.
function __tupUncode(owner, idx) {
  const isMap = owner instanceof Map;
  const entries = Array.from(isMap ? Map.prototype.entries.call(owner) : Set.prototype.values.call(owner));
  const codes = idx.coded === 2 ? idx.byPair : idx.byTriple;
  const tuples = new Array(entries.length);
  for (let i = 0; i < entries.length; i++) {
    const code = isMap ? entries[i][0] : entries[i];
    tuples[i] = __tupCodedShown(idx, code, i);
    codes.set(code, tuples[i]);
  }
  idx.coded = 0;
  idx.keys = null;
  idx.lastT = null;
  idx.lastC = __PY_NO_KEY;
  owner[__PY_EQ_KEYED] = false;
  if (isMap) {
    Map.prototype.clear.call(owner);
    for (let i = 0; i < entries.length; i++) __mapSet.call(owner, tuples[i], entries[i][1]);
  } else {
    Set.prototype.clear.call(owner);
    for (let i = 0; i < entries.length; i++) __setAdd.call(owner, tuples[i]);
  }
}

// Copies the coded container src into the new, empty out of its kind:
// the codes as they are (no tuple read or made), the tuples shown so far,
// a fresh index.
function __tupCodedCopy(out, src, idx) {
  const keys = __tupItems();
  const shown = idx.keys;
  const codes = idx.coded === 2 ? idx.byPair : idx.byTriple;
  let i = 0;
  if (out instanceof Map) {
    Map.prototype.forEach.call(src, (v, c) => {
      __mapSet.call(out, c, v);
      keys.push(shown !== null ? shown[i++] : codes.get(c));
    });
  } else {
    Set.prototype.forEach.call(src, (c) => {
      __setAdd.call(out, c);
      keys.push(shown !== null ? shown[i++] : codes.get(c));
    });
  }
  const copy = new __TupIndex();
  copy.coded = idx.coded;
  copy.keys = keys;
  if (idx.coded === 3) copy.byTriple = new Map();
  Object.defineProperty(out, __TUPIDX, { value: copy, writable: true, configurable: true });
  Object.defineProperty(out, __PY_EQ_KEYED, { value: true, writable: true, configurable: true });
}

// The walk of a coded container's keys (kind 0) or entries (kind 1),
// showing each code as the tuple it stands for.
class __TupCodedIter {
  constructor(owner, idx, it, kind) {
    this.owner = owner;
    this.idx = idx;
    this.it = it;
    this.kind = kind;
    this.i = 0;
  }
  next() {
    const r = this.it.next();
    if (r.done) return r;
    const idx = this.idx;
    if (this.owner[__TUPIDX] !== idx) {
      throw new RuntimeError(this.owner instanceof Map ? "dictionary changed size during iteration" :
        "Set changed size during iteration");
    }
    const i = this.i++;
    if (idx.coded === 0) {
      // Turned general under the walk (which the host restarts on the
      // re-keyed entries, in the same order): keys show as general ones.
      const rec = __pyKeyObjs.get(this.owner);
      if (rec === undefined) return r;
      const c = this.kind === 0 ? r.value : r.value[0];
      if (!rec.has(c)) return r;
      if (this.kind === 0) r.value = rec.get(c);
      else r.value[0] = rec.get(c);
      return r;
    }
    if (this.kind === 0) r.value = __tupCodedShown(idx, r.value, i);
    else r.value[0] = __tupCodedShown(idx, r.value[0], i);
    return r;
  }
  [Symbol.iterator]() {
    return this;
  }
}

// The map of the codes of tuples of t's length.
function __tupCodes(idx, t) {
  if (t.length === 2) return idx.byPair;
  return idx.byTriple === null ? (idx.byTriple = new Map()) : idx.byTriple;
}

// The stored tuple equal to t in `owner`; `adding` stores t when there is
// none, otherwise a key the container never holds. -1 for a tuple that is
// not plain.
function __tupKey(t, owner, adding) {
  let idx = owner[__TUPIDX];
  if (idx === undefined) {
    if (!adding) {
      const p = __tupPairCode(t);
      return p === p || __tupHash(t) !== -1 ? __PY_NO_KEY : -1;
    }
    idx = new __TupIndex();
    Object.defineProperty(owner, __TUPIDX, { value: idx, writable: true, configurable: true });
  } else if (idx.lastT === t) {
    const c = idx.lastC;
    if (c !== __PY_NO_KEY || !adding) return c;
  }
  let c;
  const p = __tupPairCode(t);
  if (p === p) {
    const codes = __tupCodes(idx, t);
    c = codes.get(p);
    if (c === undefined) {
      if (adding) {
        codes.set(p, t);
        c = t;
      } else {
        c = __PY_NO_KEY;
      }
    }
  } else if (t.length !== 2 || (c = __tupStrIntSlot(idx, t[0], t[1], adding ? t : null)) === undefined) {
    const h = idx.lastT === t ? idx.lastH : __tupHash(t);
    if (h === -1) return -1;
    c = __tupSlot(idx.byHash, t, h, adding);
    idx.lastH = h;
  }
  idx.lastT = t;
  idx.lastC = c;
  return c;
}

// An item of a str-int pair as the safe int it equals (a bool, a BigInt, a
// whole float too), or NaN.
function __tupIntItem(e) {
  if (typeof e === "number") return Number.isSafeInteger(e) ? e : NaN;
  const n = __tupItem(e);
  return typeof n === "number" && Number.isSafeInteger(n) ? n : NaN;
}

// A pair of a str and an int, in either order, is found by its two items
// in two host maps (the host keeps a string's hash): the stored tuple equal
// to (a, b), __PY_NO_KEY when there is none (`t`, when given, is stored),
// or undefined for a pair of other items. Equal pairs always take this
// road, since it depends only on the items' values.
function __tupStrIntSlot(idx, a, b, t) {
  let s;
  let n;
  let byStr;
  if (typeof a === "string") {
    n = __tupIntItem(b);
    if (n !== n) return undefined;
    s = a;
    byStr = idx.byStrInt;
    if (byStr === null) {
      if (t === null) return __PY_NO_KEY;
      byStr = idx.byStrInt = new Map();
    }
  } else if (typeof b === "string") {
    n = __tupIntItem(a);
    if (n !== n) return undefined;
    s = b;
    byStr = idx.byIntStr;
    if (byStr === null) {
      if (t === null) return __PY_NO_KEY;
      byStr = idx.byIntStr = new Map();
    }
  } else {
    return undefined;
  }
  let byInt = byStr.get(s);
  if (byInt === undefined) {
    if (t === null) return __PY_NO_KEY;
    byStr.set(s, (byInt = new Map()));
  }
  const c = byInt.get(n);
  if (c !== undefined) return c;
  if (t === null) return __PY_NO_KEY;
  byInt.set(n, t);
  return t;
}

function __tupSlot(byHash, t, h, adding) {
  const slot = byHash.get(h);
  if (slot === undefined) {
    if (!adding) return __PY_NO_KEY;
    byHash.set(h, t);
    return t;
  }
  if (slot[__PY_TUPLE] === true) {
    if (slot === t || __tupEq(slot, t)) return slot;
    if (!adding) return __PY_NO_KEY;
    byHash.set(h, [slot, t]);
    return t;
  }
  for (let i = 0; i < slot.length; i++) if (slot[i] === t || __tupEq(slot[i], t)) return slot[i];
  if (!adding) return __PY_NO_KEY;
  slot.push(t);
  return t;
}

// After `owner` dropped the stored tuple t.
function __tupKeyDropped(owner, t) {
  const idx = owner[__TUPIDX];
  if (idx === undefined) return;
  idx.lastT = null;
  idx.lastC = __PY_NO_KEY;
  const p = __tupPairCode(t);
  if (p === p) {
    const codes = __tupCodes(idx, t);
    if (codes.get(p) === t) codes.delete(p);
    return;
  }
  if (t.length === 2 && __tupStrIntSlot(idx, t[0], t[1], null) !== undefined) {
    const first = typeof t[0] === "string";
    const byInt = (first ? idx.byStrInt : idx.byIntStr)?.get(first ? t[0] : t[1]);
    if (byInt !== undefined) {
      const n = __tupIntItem(first ? t[1] : t[0]);
      if (byInt.get(n) === t) byInt.delete(n);
    }
    return;
  }
  const h = __tupHash(t);
  const byHash = idx.byHash;
  const slot = byHash.get(h);
  if (slot === t) {
    byHash.delete(h);
  } else if (slot !== undefined && slot[__PY_TUPLE] !== true) {
    const at = slot.indexOf(t);
    if (at >= 0) slot.splice(at, 1);
    if (slot.length === 1) byHash.set(h, slot[0]);
  }
}

// ---- canonical keys ----------------------------------------------------------

// The key under which container `owner` stores k. Strings, numbers and
// identity-keyed objects are their own key; bools, floats, bytes, tuples and
// frozensets have an exact canonical form. A key Python compares by __eq__
// (an instance whose class defines __hash__, or a tuple or frozenset holding
// one) is placed by `owner`'s buckets; `adding` gives a new key its place,
// otherwise a key the container lacks gets a canonical key it never holds.
function __pyKey(k, owner, adding) {
  if (owner[__PY_EQ_KEYED] === true) {
    const idx = owner[__TUPIDX];
    if (idx !== undefined && idx.coded !== 0) return __tupCodedKey(k, owner, idx, adding);
  }
  switch (typeof k) {
    case "string":
    case "number":
      return owner[__PY_EQ_KEYED] === true ? __pyPlainKey(k, k, owner) : k;
    case "undefined":
    case "symbol":
    case "function":
      return k;
    case "boolean":
      return owner[__PY_EQ_KEYED] === true ? __pyPlainKey(k, k ? 1 : 0, owner) : k ? 1 : 0;
    case "bigint": {
      const n = Number(k);
      const c = Number.isFinite(n) && BigInt(n) === k ? n : k;
      return owner[__PY_EQ_KEYED] === true ? __pyPlainKey(k, c, owner) : c;
    }
  }
  if (k === null) return k;
  if (k[__PY_FLOAT] === true) return owner[__PY_EQ_KEYED] === true ? __pyPlainKey(k, k.valueOf(), owner) : k.valueOf();
  if (Array.isArray(k)) {
    if (k[__PY_TUPLE] !== true) throw new TypeError_("unhashable type: 'list'");
    // A tuple class of the program's that defines __hash__ and __eq__ is
    // keyed by them, as any such object; with __eq__ alone it is unhashable.
    if (k.__hash__ !== undefined) {
      __pyHashedByEq(k);
      return __pyKeyByEq(k, owner, adding);
    }
    // A plain tuple equal to a key compared by __eq__ is that key.
    if (owner[__PY_EQ_KEYED] === true) {
      const e = __pyPlainKey(k, __PY_NO_KEY, owner);
      if (e !== __PY_NO_KEY) return e;
    }
    const c = __tupKey(k, owner, adding);
    if (c !== -1) return c;
    try {
      return __TUPKEY + __encodeTupleKey(k);
    } catch (e) {
      if (e !== __PY_BY_EQ) throw e;
    }
    return __pyKeyByEq(k, owner, adding);
  }
  if (k instanceof Set) {
    if (k[__PY_FROZEN] !== true) throw new TypeError_("unhashable type: 'set'");
    if (owner[__PY_EQ_KEYED] === true) {
      const stored = __pyPlainKey(k, __PY_NO_KEY, owner);
      if (stored !== __PY_NO_KEY) return stored;
    }
    try {
      return __FROZENKEY + __encodeFrozenKey(k);
    } catch (e) {
      if (e !== __PY_BY_EQ) throw e;
    }
    return __pyKeyByEq(k, owner, adding);
  }
  if (k instanceof Uint8Array) return __BYTESKEY + __pyBytesKey(k);
  // An instance of a str or int subclass is keyed as its value.
  if (k[__PY_BASE] === true && k.__hash__ === undefined) return __pyKey(k.valueOf(), owner, adding);
  if (k instanceof Map || (__mayBePlainObj(k) && __isPlainObj(k))) throw new TypeError_("unhashable type: 'dict'");
  return __pyHashedByEq(k) ? __pyKeyByEq(k, owner, adding) : k;
}

// Per container: for each hash, the keys stored under it in the order their
// places were given; a removed key leaves a hole the next new key takes.
// `live` counts the keys held, holes aside.
const __pyEqBuckets = new WeakMap();
const __PY_HOLE = Symbol("removed key");

// True on a container holding a key compared by __eq__. A str or number
// equal to such a key (same hash, __eq__ says so) is that key, so it is no
// longer its own key there; the fast paths that store or test a str or number
// directly ask this first. A container never holds both a key compared by
// __eq__ and a plain key equal to it.
export const __PY_EQ_KEYED = Symbol.for("norva.eqKeyed");

// The key under which a container holding keys compared by __eq__ stores the
// plain key k (canonical form c): the place of a stored key equal to it, or c.
function __pyPlainKey(k, c, owner) {
  const buckets = __pyEqBuckets.get(owner);
  if (buckets === undefined) return c;
  const base = __HASHKEY + String(pyHash(k)) + ":";
  const bucket = buckets.get(base);
  if (bucket !== undefined) {
    for (let i = 0; i < bucket.length; i++) {
      const other = bucket[i];
      if (other !== __PY_HOLE && (other === k || pyBool(pyEq(other, k)))) return base + i;
    }
  }
  return c;
}

const __mapSize = Object.getOwnPropertyDescriptor(Map.prototype, "size").get;
const __setSize = Object.getOwnPropertyDescriptor(Set.prototype, "size").get;

// The stored plain key (a str, number, tuple, ...) equal to k, a key compared
// by __eq__ whose hash is h, or __PY_NO_KEY. Only a container holding plain
// keys besides its keys compared by __eq__ is searched; an int hash names the
// one int it can be at once, anything else is found by a walk.
function __pyEqualPlainKey(k, h, owner, buckets) {
  const isMap = owner instanceof Map;
  if (!isMap && !(owner instanceof Set)) return __PY_NO_KEY;
  const size = isMap ? __mapSize.call(owner) : __setSize.call(owner);
  if (size === (buckets === undefined ? 0 : buckets.live)) return __PY_NO_KEY;
  const has = isMap ? Map.prototype.has : __setHas;
  if (typeof h === "number" && has.call(owner, h)) {
    if (h === k || pyBool(pyEq(h, k))) return h;
  }
  const rec = __pyKeyObjs.get(owner);
  const stored = isMap ? Map.prototype.keys.call(owner) : Set.prototype.values.call(owner);
  for (const c of stored) {
    if (c === h || (typeof c === "string" && c.startsWith(__HASHKEY))) continue;
    const shown = rec !== undefined && rec.has(c) ? rec.get(c) : c;
    if (pyHash(shown) === h && (shown === k || pyBool(pyEq(shown, k)))) return c;
  }
  return __PY_NO_KEY;
}

function __pyKeyByEq(k, owner, adding) {
  const h = pyHash(k);
  const base = __HASHKEY + String(h) + ":";
  let buckets = __pyEqBuckets.get(owner);
  let bucket = buckets === undefined ? undefined : buckets.get(base);
  let hole = -1;
  if (bucket !== undefined) {
    for (let i = 0; i < bucket.length; i++) {
      const other = bucket[i];
      if (other === __PY_HOLE) {
        if (hole < 0) hole = i;
      } else if (other === k || pyBool(pyEq(other, k))) {
        return base + i;
      }
    }
  }
  const plain = __pyEqualPlainKey(k, h, owner, buckets);
  if (plain !== __PY_NO_KEY) return plain;
  if (!adding) return base;
  if (buckets === undefined) {
    __pyEqBuckets.set(owner, (buckets = new Map()));
    buckets.live = 0;
    if (owner[__PY_EQ_KEYED] === undefined) {
      Object.defineProperty(owner, __PY_EQ_KEYED, { value: true, writable: true, configurable: true });
    } else {
      owner[__PY_EQ_KEYED] = true;
    }
  }
  if (bucket === undefined) buckets.set(base, (bucket = []));
  if (hole < 0) hole = bucket.push(k) - 1;
  else bucket[hole] = k;
  buckets.live++;
  return base + hole;
}

// After container `owner` dropped canonical key c: its place is free again.
function __pyKeyDropped(owner, c) {
  if (Array.isArray(c)) {
    __tupKeyDropped(owner, c);
    return;
  }
  if (typeof c !== "string" || !c.startsWith(__HASHKEY)) return;
  const cut = c.lastIndexOf(":") + 1;
  const buckets = __pyEqBuckets.get(owner);
  const bucket = buckets === undefined ? undefined : buckets.get(c.slice(0, cut));
  const at = Number(c.slice(cut));
  if (bucket !== undefined && bucket[at] !== __PY_HOLE) {
    bucket[at] = __PY_HOLE;
    buckets.live--;
  }
}

// Container -> (canonical key -> key object as first inserted).
const __pyKeyObjs = new WeakMap();

function __pyKeyRecord(container, canon, key) {
  let rec = __pyKeyObjs.get(container);
  if (rec === undefined) {
    rec = new Map();
    __pyKeyObjs.set(container, rec);
  }
  rec.set(canon, key);
}

// Canonical key of k for a delete: also forgets k's recorded form.
function __pyKeyForget(container, k) {
  const c = __pyKey(k, container, false);
  const rec = __pyKeyObjs.get(container);
  if (rec !== undefined) rec.delete(c);
  return c;
}

// An iterator of canonical keys, showing each key as first inserted.
function __pyKeysAsInserted(container, it) {
  const rec = __pyKeyObjs.get(container);
  return rec === undefined || rec.size === 0 ? it : __pyKeysShown(it, rec);
}

function* __pyKeysShown(it, rec) {
  for (const c of it) yield rec.has(c) ? rec.get(c) : c;
}

// The host's own lookups, for a plain dict or set whose canonical key is the
// key itself (a str or a number).
const __mapGet = Map.prototype.get;
const __mapHas = Map.prototype.has;
const __mapSet = Map.prototype.set;
const __setHas = Set.prototype.has;
const __setAdd = Set.prototype.add;
const __setValues = Set.prototype.values;

// The dict class uses no helper beyond the key model itself, so that the copy which
// inlined programs carry stays self-contained.
export class PyDict extends Map {
  constructor(src) {
    super();
    if (src === null || src === undefined) return;
    if (src instanceof Map) {
      // A plain dict with no key compared by __eq__ (coded ones aside)
      // copies its stored keys by the host's forEach, with their shown forms.
      if (src instanceof PyDict && this.constructor === PyDict && src.entries === PyDict.prototype.entries) {
        const idx = src[__TUPIDX];
        if (idx !== undefined && idx.coded !== 0) {
          __tupCodedCopy(this, src, idx);
          return;
        }
        if (idx === undefined && src[__PY_EQ_KEYED] !== true) {
          Map.prototype.forEach.call(src, (v, c) => {
            __mapSet.call(this, c, v);
          });
          const rec = __pyKeyObjs.get(src);
          if (rec !== undefined && rec.size !== 0) __pyKeyObjs.set(this, new Map(rec));
          return;
        }
      }
      for (const [k, v] of src.entries()) this.set(k, v);
    } else if (typeof src[Symbol.iterator] === "function") {
      for (const p of src) this.set(p[0], p[1]);
    } else if (typeof src === "object") {
      for (const k of __pyOwnKeys(src)) this.set(k, src[k]);
    }
  }
  set(k, v) {
    let idx = this[__TUPIDX];
    if (idx === undefined && Array.isArray(k) && super.size === 0 && this[__PY_EQ_KEYED] !== true) {
      idx = __tupStartCoded(this, k);
    }
    if (idx !== undefined && idx.coded !== 0) {
      // One probe for a key held already; a new one is named in the index.
      const code = __tupCodeOf(idx, k);
      if (code === code) {
        const n = super.size;
        super.set(code, v);
        if (super.size !== n) {
          __tupCodedAdded(idx, code, k);
          if (this[__POPKEYS] !== undefined) __pyPopKeyAdded(this, k);
        }
        return this;
      }
      const other = __tupCodedOther(k, this, idx);
      if (other !== __PY_NO_KEY) return super.set(other, v);
      __tupUncode(this, idx);
    }
    const c = __pyKey(k, this, true);
    if (c !== k && typeof k !== "bigint" && !super.has(c)) {
      let rec = __pyKeyObjs.get(this);
      if (rec === undefined) __pyKeyObjs.set(this, (rec = new Map()));
      rec.set(c, k);
    }
    if (this[__POPKEYS] !== undefined) {
      const n = super.size;
      super.set(c, v);
      if (super.size !== n) __pyPopKeyAdded(this, k);
      return this;
    }
    return super.set(c, v);
  }
  get(k) {
    return super.get(__pyKey(k, this, false));
  }
  has(k) {
    return super.has(__pyKey(k, this, false));
  }
  delete(k) {
    const c = __pyKey(k, this, false);
    const idx = this[__TUPIDX];
    if (idx !== undefined && idx.coded !== 0) {
      if (!super.has(c)) return false;
      __tupCodedRemoving(this, idx);
      super.delete(c);
      (idx.coded === 2 ? idx.byPair : idx.byTriple).delete(c);
      return true;
    }
    const rec = __pyKeyObjs.get(this);
    if (rec !== undefined) rec.delete(c);
    if (!super.delete(c)) return false;
    __pyKeyDropped(this, c);
    return true;
  }
  clear() {
    __pyKeyObjs.delete(this);
    __pyEqBuckets.delete(this);
    if (this[__TUPIDX] !== undefined) this[__TUPIDX] = undefined;
    if (this[__PY_EQ_KEYED] !== undefined) this[__PY_EQ_KEYED] = false;
    if (this[__POPKEYS] !== undefined) this[__POPKEYS] = undefined;
    super.clear();
  }
  keys() {
    const it = super.keys();
    const idx = this[__TUPIDX];
    if (idx !== undefined && idx.coded !== 0) return new __TupCodedIter(this, idx, it, 0);
    const rec = __pyKeyObjs.get(this);
    if (rec === undefined || rec.size === 0) return it;
    return (function* () {
      for (const c of it) yield rec.has(c) ? rec.get(c) : c;
    })();
  }
  entries() {
    const it = super.entries();
    const idx = this[__TUPIDX];
    if (idx !== undefined && idx.coded !== 0) return new __TupCodedIter(this, idx, it, 1);
    const rec = __pyKeyObjs.get(this);
    if (rec === undefined || rec.size === 0) return it;
    return (function* () {
      for (const [c, v] of it) yield [rec.has(c) ? rec.get(c) : c, v];
    })();
  }
  // Iteration is the dict's own, whatever keys a subclass defines.
  [Symbol.iterator]() {
    return PyDict.prototype.keys.call(this);
  }
  forEach(fn, thisArg) {
    for (const [k, v] of this.entries()) fn.call(thisArg, v, k, this);
  }
}

export class PySet extends Set {
  constructor(src) {
    super();
    if (src === null || src === undefined) return;
    // A copy of a set holding no key compared by __eq__ and no tuple index:
    // its stored keys go in as they are, by the host's own walk, and the
    // forms they were first given in (True for 1, a tuple for its encoding)
    // come along.
    if (src instanceof PySet && src[__PY_EQ_KEYED] !== true && src[__TUPIDX] === undefined) {
      for (const c of __setValues.call(src)) __setAdd.call(this, c);
      const rec = __pyKeyObjs.get(src);
      if (rec !== undefined && rec.size !== 0) __pyKeyObjs.set(this, new Map(rec));
      return;
    }
    // A set keeping coded tuples: the codes go in as they are.
    if (src instanceof PySet && src[__PY_EQ_KEYED] === true && src[Symbol.iterator] === PySet.prototype[Symbol.iterator] &&
        src.__iter__ === undefined) {
      const idx = src[__TUPIDX];
      if (idx !== undefined && idx.coded !== 0) {
        __tupCodedCopy(this, src, idx);
        return;
      }
    }
    // The set's own add: a subclass may define add (and log, or refuse).
    // A str or a number is its own key and goes straight in.
    // A list or tuple iterated as the host iterates arrays is read by index
    // (its length taken at every step), without an iterator.
    if (Array.isArray(src) && src[Symbol.iterator] === Array.prototype[Symbol.iterator]) {
      for (let i = 0; i < src.length; i++) {
        const v = src[i];
        if ((typeof v === "string" || typeof v === "number") && this[__PY_EQ_KEYED] !== true) __setAdd.call(this, v);
        else PySet.prototype.add.call(this, v);
      }
      return;
    }
    for (const v of src) {
      if ((typeof v === "string" || typeof v === "number") && this[__PY_EQ_KEYED] !== true) __setAdd.call(this, v);
      else PySet.prototype.add.call(this, v);
    }
  }
  add(v) {
    // A str or a number is its own key, unless the set holds keys compared
    // by __eq__ or coded tuples (whose codes are numbers).
    if ((typeof v === "string" || typeof v === "number") && this[__PY_EQ_KEYED] !== true) return super.add(v);
    let idx = this[__TUPIDX];
    if (idx === undefined && Array.isArray(v) && super.size === 0 && this[__PY_EQ_KEYED] !== true) {
      idx = __tupStartCoded(this, v);
    }
    if (idx !== undefined && idx.coded !== 0) {
      // `if t not in s: s.add(t)` codes t once: the membership test left
      // its code in the index.
      const code = __tupCodeOf(idx, v);
      if (code === code) {
        const n = super.size;
        super.add(code);
        if (super.size !== n) __tupCodedAdded(idx, code, v);
        return this;
      }
      const other = __tupCodedOther(v, this, idx);
      if (other !== __PY_NO_KEY) return this;
      __tupUncode(this, idx);
    }
    const c = __pyKey(v, this, true);
    if (c !== v && typeof v !== "bigint" && !super.has(c)) __pyKeyRecord(this, c, v);
    return super.add(c);
  }
  has(v) {
    return super.has(__pyKey(v, this, false));
  }
  delete(v) {
    if ((typeof v === "string" || typeof v === "number") && this[__PY_EQ_KEYED] !== true) {
      if (!super.delete(v)) return false;
      // The key may have been first given in another form (True for 1).
      const rec = __pyKeyObjs.get(this);
      if (rec !== undefined) rec.delete(v);
      return true;
    }
    const idx = this[__TUPIDX];
    if (idx !== undefined && idx.coded !== 0) {
      const code = __pyKey(v, this, false);
      if (!super.has(code)) return false;
      __tupCodedRemoving(this, idx);
      super.delete(code);
      (idx.coded === 2 ? idx.byPair : idx.byTriple).delete(code);
      return true;
    }
    const c = __pyKeyForget(this, v);
    if (!super.delete(c)) return false;
    __pyKeyDropped(this, c);
    return true;
  }
  clear() {
    __pyKeyObjs.delete(this);
    __pyEqBuckets.delete(this);
    if (this[__TUPIDX] !== undefined) this[__TUPIDX] = undefined;
    if (this[__PY_EQ_KEYED] !== undefined) this[__PY_EQ_KEYED] = false;
    super.clear();
  }
  values() {
    const idx = this[__TUPIDX];
    if (idx !== undefined && idx.coded !== 0) return new __TupCodedIter(this, idx, super.values(), 0);
    return __pyKeysAsInserted(this, super.values());
  }
  keys() {
    return PySet.prototype.values.call(this);
  }
  // Iteration is the set's own, whatever values or keys a subclass defines.
  [Symbol.iterator]() {
    return PySet.prototype.values.call(this);
  }
  *entries() {
    for (const v of PySet.prototype.values.call(this)) yield [v, v];
  }
  forEach(fn, thisArg) {
    for (const v of PySet.prototype.values.call(this)) fn.call(thisArg, v, v, this);
  }
}

// A new key of a dict that keeps its keys for popitem(); a list grown past
// twice the dict (keys stored and removed again and again) is dropped, to
// be taken again by the next popitem().
function __pyPopKeyAdded(d, k) {
  const keys = d[__POPKEYS];
  if (keys.length > 2 * d.size + 32) d[__POPKEYS] = undefined;
  else keys.push(k);
}

// The host methods of a dict or set (get, has, keys, values, add, clear): a
// program subclass may define methods of those names, which the run-time's
// item reads, iteration, comparison and repr never call.
export function __pyHostOf(c) {
  let p = Object.getPrototypeOf(c);
  const k = c.constructor;
  if (typeof k === "function" && k.__pytype__ === true) {
    // A program class's instance: the builtin's methods lie below its type object.
    while (!Object.prototype.hasOwnProperty.call(p.constructor, "__pytype__")) p = Object.getPrototypeOf(p);
    p = Object.getPrototypeOf(p);
  }
  return p;
}

export function pySetOf(iterable) {
  if (iterable === undefined) return new PySet();
  // A set's items are taken as they are, even from a class with its own
  // __iter__ (as Python merges one set into another).
  return new PySet(__pySetSource(iterable));
}

export function pyFrozensetOf(iterable) {
  if (iterable === undefined) return new __PyFrozenSet();
  return new __PyFrozenSet(__pySetSource(iterable));
}

// What a new set takes its items from: a set as it is; a dict, a dict
// view or a range listed at once (pySeq); anything else as a loop walks it.
function __pySetSource(x) {
  if (x instanceof Set) return x;
  if (x instanceof Map || (typeof x === "object" && x !== null && x[__PY_LISTED] !== undefined)) return pySeq(x);
  return pyForIter(x);
}

// A frozenset the run-time makes is a set whose prototype carries the mark
// and takes `add` away: switching a fresh set's prototype costs far less
// than defining both on each one (a search over frozensets makes one per
// step), and a frozenset made as one (`frozenset(x)`, `f | {x}`) is built
// by a class of that prototype, with no switch at all. The prototype names
// PySet as its constructor, as a switched set's did. A set of another
// class gets the marks as its own properties.
class __PyFrozenSet extends PySet {}
const __PyFrozenSetProto = __PyFrozenSet.prototype;
Object.defineProperties(__PyFrozenSetProto, {
  constructor: { value: PySet, writable: true, enumerable: false, configurable: true },
  __pyfrozen__: { value: true, enumerable: false, configurable: true },
  [Symbol.for("norva.frozen")]: { value: true, enumerable: false, configurable: true },
  add: {
    value: function add() {
      throw __pyNoAttr(this, "add");
    },
    writable: true,
    enumerable: false,
    configurable: true,
  },
});

function __pyFreeze(s) {
  if (Object.getPrototypeOf(s) === PySet.prototype) return Object.setPrototypeOf(s, __PyFrozenSetProto);
  Object.defineProperty(s, "__pyfrozen__", { value: true, enumerable: false, configurable: true });
  Object.defineProperty(s, __PY_FROZEN, { value: true, enumerable: false, configurable: true });
  // `f.add(x)` calls the value's own method: a frozenset has none to call.
  Object.defineProperty(s, "add", { value: () => __pyNotFrozen(s, "add"), enumerable: false, configurable: true });
  return s;
}

// A set method that changes the set is missing from a frozenset.
function __pyNotFrozen(s, name) {
  if (s[__PY_FROZEN] === true) throw __pyNoAttr(s, name);
}

// The result of a set operation has the type of its left operand.
function __pySetResult(s, out) {
  return s !== null && typeof s === "object" && s[__PY_FROZEN] === true ? __pyFreeze(out) : out;
}

// The items of a dict copied into another (`dict(d)`, `{**d}`, `update`):
// a dict whose class walks it its own way (its own __iter__) is read as
// any mapping is, through its keys() and its items.
function __pyDictEntries(d) {
  if (d.__iter__ === undefined || !__pyOverrides(d, "keys")) return d.entries();
  return pySeq(d.keys()).map((k) => [k, pyGetItem(d, k)]);
}

function __pyDictPairs(src) {
  const pairs = [];
  if (src instanceof Map) {
    for (const [k, v] of __pyDictEntries(src)) pairs.push([k, v]);
  } else if (typeof src.keys === "function" && typeof src.__getitem__ === "function" && !__isPlainObj(src)) {
    for (const k of src.keys()) pairs.push([k, src.__getitem__(k)]);
  } else if (typeof src === "string" || typeof src[Symbol.iterator] === "function") {
    let i = 0;
    for (let e of src) {
      if (typeof e !== "string" && !Array.isArray(e)) {
        if (e !== null && typeof e === "object" && typeof e[Symbol.iterator] === "function") e = [...e];
        else throw new TypeError_("cannot convert dictionary update sequence element #" + i + " to a sequence");
      }
      const len = typeof e === "string" ? __pyStrCpLen(e) : e.length;
      if (len !== 2) {
        throw new ValueError("dictionary update sequence element #" + i + " has length " + len + "; 2 is required");
      }
      pairs.push(typeof e === "string" ? Array.from(e) : [e[0], e[1]]);
      i++;
    }
  } else if ((typeof src === "object" && !__pyNotIterableInstance(src)) || typeof src === "function") {
    for (const k of __pyOwnKeys(src)) pairs.push([k, src[k]]);
  } else {
    throw new TypeError_("'" + __pyTypeName(src) + "' object is not iterable");
  }
  return pairs;
}

export function pyDict(src, kwargs) {
  // The keywords are checked first, as the call binds them before the dict
  // reads its argument; `dict(None)` is refused like any other non-iterable.
  let kpairs = null;
  if (kwargs !== null && kwargs !== undefined) {
    kpairs = kwargs instanceof Map ? Array.from(kwargs.entries()) : __pyOwnKeys(kwargs).map((k) => [k, kwargs[k]]);
    for (const [k] of kpairs) if (typeof k !== "string") throw new TypeError_("keywords must be strings");
  }
  if (src === null) throw __pyNoneIter();
  // A dict read through its entries is copied as d.copy() copies it.
  if (kpairs === null && src instanceof PyDict && (src.__iter__ === undefined || !__pyOverrides(src, "keys"))) {
    return new PyDict(src);
  }
  const pairs = src === undefined ? [] : __pyDictPairs(src);
  if (kpairs !== null) for (const p of kpairs) pairs.push(p);
  // A plain object only when string keys prove it string-keyed: an empty
  // dict may get any key later. A copy of a dict object (a Counter, a
  // defaultdict, an OrderedDict) stays a dict object, the value its
  // declarations promise a JavaScript caller.
  // A key the host would order first (an array index) needs the dict
  // object to keep insertion order.
  let allStr = pairs.length > 0 && !(src instanceof Map);
  for (const [k] of pairs) if (typeof k !== "string" || __pyIsIndexKey(k)) allStr = false;
  if (!allStr) return new PyDict(pairs);
  const out = {};
  for (const [k, v] of pairs) __pyDictWrite(out, k, v);
  return out;
}

// Whether a plain object would enumerate this string key ahead of the others:
// a canonical array index, "0" .. "4294967294".
function __pyIsIndexKey(k) {
  const n = k.length;
  if (n === 0 || n > 10) return false;
  const c0 = k.charCodeAt(0);
  if (c0 < 48 || c0 > 57 || (c0 === 48 && n > 1)) return false;
  for (let i = 1; i < n; i++) {
    const c = k.charCodeAt(i);
    if (c < 48 || c > 57) return false;
  }
  return n < 10 || Number(k) <= 4294967294;
}

// The dict as a dict object: a plain-object dict's keys copied in order.
export function __pyAsDictObject(d) {
  if (d instanceof Map) return d;
  return new PyDict(__pyOwnKeys(d).map((k) => [k, d[k]]));
}

// The property key a plain-object dict uses for a Python key, computed once:
// objects go through the host's own key conversion exactly one time, so a
// key object with side effects in toString/toPrimitive is asked once.
export function __pyPropKey(key) {
  if (typeof key === "string" || typeof key === "symbol") return key;
  if ((typeof key === "object" && key !== null) || typeof key === "function") {
    return Reflect.ownKeys({ [key]: 0 })[0];
  }
  return String(key);
}

// A key of a dict written as a plain object, as its property name. A list,
// set or dict has no hash (as a property name it would be its text, and
// `d[["a"]]` would read the item at "a"), nor has an instance whose class
// defines __eq__ without __hash__: TypeError, as for any dict.
function __pyItemKey(key) {
  if (typeof key === "object" && key !== null) {
    if (Array.isArray(key) ? key[__PY_TUPLE] !== true
        : key instanceof Set ? key[__PY_FROZEN] !== true
        : key instanceof Map || __isPlainObj(key)) {
      throw new TypeError_("unhashable type: '" + __pyTypeName(key) + "'");
    }
    __pyHashedByEq(key);
  }
  return __pyPropKey(key);
}

export function __pyOwnKeys(o) {
  const ks = Object.keys(o);
  const syms = Object.getOwnPropertySymbols(o);
  for (let i = 0; i < syms.length; i++) {
    if (Object.prototype.propertyIsEnumerable.call(o, syms[i])) ks.push(syms[i]);
  }
  return ks;
}

// The one write into a plain-object dict. "__proto__" is stored as an own
// data property: a key that came from data must never replace the prototype.
export function __pyDictWrite(o, key, value) {
  const pk = __pyItemKey(key);
  if (pk === "__proto__") {
    Object.defineProperty(o, pk, { value, writable: true, enumerable: true, configurable: true });
  } else {
    o[pk] = value;
  }
}

function __pyHasOwn(o, pk) {
  return Object.prototype.hasOwnProperty.call(o, pk);
}

function __pyNoneIter() {
  return new TypeError_("'NoneType' object is not iterable");
}

// An instance of a class of the program that has neither __iter__ nor
// __getitem__ is not iterable, whatever attributes it holds; only a dict
// written as a plain object (and a host object) is walked by its keys.
function __pyNotIterableInstance(x) {
  return !__isPlainObj(x) && __pyIsPyInstance(x);
}

function __pyNotIterable(x) {
  return new TypeError_("'" + __pyTypeName(x) + "' object is not iterable");
}

export function pyDictKeys(d) {
  if (d === null || d === undefined) throw __pyNoneIter();
  if (!Array.isArray(d) && typeof d.keys === "function") return Array.from(d.keys());
  return __pyOwnKeys(d);
}

export function pyDictValues(d) {
  if (d === null || d === undefined) throw __pyNoneIter();
  if (!Array.isArray(d) && typeof d.values === "function") return Array.from(d.values());
  return __pyOwnKeys(d).map((k) => d[k]);
}

export function pyDictItems(d) {
  if (d === null || d === undefined) throw __pyNoneIter();
  if (!__isPlainObj(d) && typeof d.items === "function") return d.items();
  const out = [];
  if (!Array.isArray(d) && typeof d.entries === "function") {
    for (const [k, v] of d.entries()) out.push(__pyMarkTuple([k, v]));
    return out;
  }
  for (const k of __pyOwnKeys(d)) out.push(__pyMarkTuple([k, d[k]]));
  return out;
}

// A program class deriving from list, dict or set may define a method named
// like one of the builtin's (`def append(self, x)`): the helper of that
// method calls it, as Python does. The builtin's own method read through its
// type (`super().append(x)`, `list.append(self, x)`) marks its receiver
// first, so that the helper it runs keeps the builtin's meaning.
let __pyOwnRecv;

function __pyOwnCall(self, fn, args) {
  __pyOwnRecv = self;
  try {
    return fn(self, ...args);
  } finally {
    __pyOwnRecv = undefined;
  }
}

// The mark of a run-time class a module gives the program as a function
// (named here too: the type objects' own name for it would bring them into
// every program that overrides nothing).
const __PY_SHOWN_TYPE = Symbol.for("norva.typeObject");

// True when `obj` is an instance of a program class deriving from a builtin
// type whose classes define a method `name`. A plain container answers after
// one comparison; the classes above the builtin type object are the
// program's.
function __pyOverrides(obj, name) {
  if (obj === null || typeof obj !== "object") return false;
  // A list, dict or set of the run-time's own (a frozenset's prototype names
  // PySet too) answers from its class read as a property, a load where the
  // prototype read is a call into the engine.
  const c = obj.constructor;
  if (c === Array || c === PyDict || c === PySet) return false;
  let p = Object.getPrototypeOf(obj);
  if (p === null || p === Array.prototype || p === PyDict.prototype || p === PySet.prototype || p === Object.prototype) {
    return false;
  }
  // The run-time's frozenset prototype overrides nothing.
  if (p[__PY_FROZEN] === true && Object.getPrototypeOf(p) === PySet.prototype) return false;
  if (obj === __pyOwnRecv) {
    __pyOwnRecv = undefined;
    return false;
  }
  let found;
  for (; p !== null; p = Object.getPrototypeOf(p)) {
    const c = p.constructor;
    if (typeof c === "function" && Object.prototype.hasOwnProperty.call(c, "__pytype__")) return found === true;
    if (found === undefined) {
      const d = Object.getOwnPropertyDescriptor(p, name);
      if (d !== undefined) found = typeof d.value === "function";
    }
    // A run-time class that a module gives the program as a function (deque)
    // has no type marker of its own, and the generic paths know nothing of
    // its storage: its own methods are the ones to call, for its instances
    // and its subclasses' alike.
    if (typeof c === "function" && Object.prototype.hasOwnProperty.call(c, __PY_SHOWN_TYPE)) return found === true;
  }
  return false;
}

// An instance of a program class deriving from a builtin type: its class
// inherits the type object's marker (a defaultdict names the type object
// itself as its constructor).
function __pyBuiltinSub(obj) {
  const c = obj.constructor;
  return typeof c === "function" && c.__pytype__ === true && !Object.prototype.hasOwnProperty.call(c, "__pytype__");
}

export function pyDictGet(d, k, dflt) {
  // A plain dict: one lookup, a second only when the value read is undefined.
  if (d instanceof PyDict && d.constructor === PyDict) {
    const v = d.get(k);
    return v !== undefined || d.has(k) ? v : dflt;
  }
  if (__pyOverrides(d, "get")) return __pyOwnMethod(d, "get", [k, dflt]);
  if (d instanceof Map) {
    // The class's own get is not the host map's lookup.
    const m = __pyHostOf(d);
    return m.has.call(d, k) ? m.get.call(d, k) : dflt;
  }
  // None has no get either: a missing default here would hide the fault.
  if (d === null || d === undefined) throw __pyNoAttr(null, "get");
  // A str, number, list or set has no get: reading the key as a host
  // property would hand back a character, an item or the default.
  if ((typeof d !== "object" && typeof d !== "function") || Array.isArray(d) || d instanceof Set) {
    throw __pyNoAttr(d, "get");
  }
  if (!__isPlainObj(d) && typeof d.get === "function") {
    if (__pyIsPyInstance(d)) return __pyOwnMethod(d, "get", [k, dflt]);
    // A host object's get(k) (URLSearchParams, Headers) has no default.
    const r = d.get(k);
    if ((r === null || r === undefined) && arguments.length > 2) return dflt;
    return r;
  }
  const pk = __pyItemKey(k);
  const v = d[pk];
  return __pyHasOwn(d, pk) ? v : dflt;
}

// `d[k] += n` in a loop (n an int literal): true when done here. A dict of
// the run-time's (a plain dict, defaultdict, Counter, or a class deriving
// from them without item methods of its own) holding k (a str, an int, or a
// tuple kept coded) with a number that n adds to exactly: one lookup and one
// store in place. False, with nothing done, for everything else; the
// statement then runs its general form (a missing key reaches __missing__
// or KeyError there).
export function __pyItemAdd(d, k, n) {
  if (!(d instanceof PyDict) || d.__getitem__ !== undefined || d.__setitem__ !== undefined) return false;
  let slot = k;
  if (typeof k === "number") {
    // A keyed dict's numbers may be the codes of its tuples.
    if (d[__PY_EQ_KEYED] === true) return false;
  } else if (Array.isArray(k)) {
    const idx = d[__TUPIDX];
    if (idx === undefined || idx.coded === 0) return false;
    slot = __tupCodeOf(idx, k);
    if (slot !== slot) return false;
  } else if (typeof k !== "string") {
    return false;
  }
  const cur = __mapGet.call(d, slot);
  if (typeof cur !== "number") return false;
  const r = cur + n;
  // A whole result stays a number only as an exact int.
  if (Number.isInteger(r) && !(Number.isSafeInteger(r) && Number.isSafeInteger(cur))) return false;
  __mapSet.call(d, slot, r);
  return true;
}

// `d[k] = d.get(k, dflt) + inc` on a plain dict with a str or int key whose
// sum stays a safe int: one read and one write. False leaves the statement to
// its general form (subclasses, other keys and values, a sum past 2**53).
// The exact class is read as `d.constructor` (a subclass's instance names
// its own class there): a property load where Object.getPrototypeOf is a
// call into the engine at every word of a counting loop.
export function __pyDictBump(d, k, dflt, inc) {
  if ((typeof k !== "string" && typeof k !== "number") || d === null || d === undefined ||
      d.constructor !== PyDict || d[__PY_EQ_KEYED] === true) {
    return false;
  }
  // A str or int key is its own canonical key.
  let v = Map.prototype.get.call(d, k);
  if (v === undefined) {
    if (Map.prototype.has.call(d, k)) return false;
    v = dflt;
  }
  if (typeof v !== "number" || !Number.isSafeInteger(v)) return false;
  const r = v + inc;
  if (!Number.isSafeInteger(r)) return false;
  Map.prototype.set.call(d, k, r);
  return true;
}

export function pyDictSetdefault(d, k, dflt) {
  if (__pyOverrides(d, "setdefault") ||
      (d !== null && d !== undefined && !(d instanceof Map) && !__isPlainObj(d) && typeof d.setdefault === "function")) {
    return __pyOwnMethod(d, "setdefault", [k, dflt]);
  }
  if (arguments.length < 3) dflt = null;
  if (d instanceof Map) {
    if (d.has(k)) return d.get(k);
    d.set(k, dflt);
    return dflt;
  }
  const pk = __pyItemKey(k);
  if (__pyHasOwn(d, pk)) return d[pk];
  __pyDictWrite(d, pk, dflt);
  return dflt;
}

// The keys of a dict popitem() has been asked of, in storage order, kept on
// it so that the next popitem() finds the last key without walking the
// dict: PyDict.set pushes each new key (a key removed and stored again is
// pushed again, so its last place is its latest), and removed keys are
// passed over when met. The dict is marked __PY_EQ_KEYED, so that every
// store goes through PyDict.set.
const __POPKEYS = Symbol("keys for popitem");

export function __pyPopLast(d) {
  let keys = d[__POPKEYS];
  if (keys === undefined) {
    keys = Array.from(PyDict.prototype.keys.call(d));
    if (!Object.prototype.hasOwnProperty.call(d, __POPKEYS)) {
      Object.defineProperty(d, __POPKEYS, { value: keys, writable: true, configurable: true });
    } else {
      d[__POPKEYS] = keys;
    }
    if (d[__PY_EQ_KEYED] === undefined) {
      Object.defineProperty(d, __PY_EQ_KEYED, { value: true, writable: true, configurable: true });
    } else {
      d[__PY_EQ_KEYED] = true;
    }
  }
  while (keys.length > 0) {
    const k = keys.pop();
    if (PyDict.prototype.has.call(d, k)) {
      const v = PyDict.prototype.get.call(d, k);
      PyDict.prototype.delete.call(d, k);
      return __pyMarkTuple([k, v]);
    }
  }
  throw new KeyError("popitem(): dictionary is empty");
}

export function pyDictPopitem(d, last) {
  if (__pyOverrides(d, "popitem")) return d.popitem();
  if (d !== null && d !== undefined && !__pyBuiltinSub(d) && typeof d.popitem === "function") {
    return d.popitem(last === undefined ? true : last);
  }
  if (d instanceof Map) {
    if (d.size === 0) throw new KeyError("popitem(): dictionary is empty");
    if (Object.getPrototypeOf(d) === PyDict.prototype) return __pyPopLast(d);
    const m = __pyHostOf(d);
    let lastKey;
    for (const k of m.keys.call(d)) lastKey = k;
    const v = m.get.call(d, lastKey);
    m.delete.call(d, lastKey);
    return __pyMarkTuple([lastKey, v]);
  }
  const ks = __pyOwnKeys(d);
  if (ks.length === 0) throw new KeyError("popitem(): dictionary is empty");
  const k = ks[ks.length - 1];
  const v = d[k];
  delete d[k];
  return __pyMarkTuple([k, v]);
}

export function pyDictMerge(...parts) {
  let anyMap = false;
  for (const p of parts) if (p instanceof Map) anyMap = true;
  if (anyMap) {
    const out = new PyDict();
    for (const p of parts) {
      if (p === null || p === undefined) continue;
      if (p instanceof Map) for (const [k, v] of __pyDictEntries(p)) out.set(k, v);
      else for (const k of __pyOwnKeys(p)) out.set(k, p[k]);
    }
    return out;
  }
  const out = {};
  for (const p of parts) {
    if (p === null || p === undefined) continue;
    for (const k of __pyOwnKeys(p)) __pyDictWrite(out, k, p[k]);
  }
  return out;
}

// An iterable of pairs, not a mapping: a str too (each of its characters
// is an element of length 1, refused as in Python).
function __pyIsPairsArg(o) {
  if (Array.isArray(o) || o instanceof Set || typeof o === "string") return true;
  return o !== null && o !== undefined && typeof o[Symbol.iterator] === "function" && typeof o.keys !== "function";
}

function __pyUpdatePairs(o, put) {
  for (const [k, v] of __pyDictPairs(o)) put(k, v);
}

export function pyUpdate(obj, ...others) {
  if (__pyOverrides(obj, "update")) return obj.update(...others);
  if (obj instanceof Set) {
    __pyNotFrozen(obj, "update");
    const add = __pyHostOf(obj).add;
    for (const o of others) for (const v of pyForIter(o)) add.call(obj, v);
    return undefined;
  }
  if (obj !== null && obj !== undefined && !__isPlainObj(obj) && !__pyBuiltinSub(obj) &&
      typeof obj.update === "function") {
    return obj.update(...others);
  }
  let put;
  if (obj instanceof Map) put = (k, v) => obj.set(k, v);
  else if (__isPlainObj(obj)) put = (k, v) => __pyDictWrite(obj, k, v);
  else return __pyMethodVia(obj, "update", others);
  for (const o of others) {
    if (o === null || o === undefined) throw __pyNoneIter();
    if (o instanceof Map) {
      for (const [k, v] of __pyDictEntries(o)) put(k, v);
    } else if (__pyIsPairsArg(o)) {
      __pyUpdatePairs(o, put);
    } else {
      for (const k of __pyOwnKeys(o)) put(k, o[k]);
    }
  }
  return undefined;
}

// A plain list popped at its end or at an in-range int stays small enough
// for the engine to inline at each call site; the rest is __pyPopSlow.
export function pyPop(obj, index) {
  const n = arguments.length;
  if (n <= 2 && Array.isArray(obj) && obj.constructor === Array && obj[__PY_TUPLE] !== true) {
    const len = obj.length;
    if (n === 1) {
      if (len > 0) return obj.pop();
    } else if (typeof index === "number" && Number.isInteger(index)) {
      const i = index < 0 ? index + len : index;
      if (i === len - 1 && i >= 0) return obj.pop();
      // The engine moves the start of the array's storage on a shift instead
      // of building the one-item array a splice returns.
      if (i === 0 && len > 0) return obj.shift();
      if (i >= 0 && i < len) return obj.splice(i, 1)[0];
    }
  }
  return __pyPopSlow.apply(undefined, arguments);
}

function __pyPopSlow(obj, ...args) {
  if (obj === null || obj === undefined) throw new AttributeError("'NoneType' object has no attribute 'pop'");
  if (__pyOverrides(obj, "pop")) return obj.pop(...args);
  if (!Array.isArray(obj) && !(obj instanceof Map) && !__pyBuiltinSub(obj) && typeof obj.pop === "function") {
    return obj.pop(...args);
  }
  if (obj instanceof Set) {
    __pyNotFrozen(obj, "pop");
    if (args.length > 0) throw new TypeError_("set.pop() takes no arguments (" + args.length + " given)");
    for (const v of obj) {
      __pyHostOf(obj).delete.call(obj, v);
      return v;
    }
    throw new KeyError("pop from an empty set");
  }
  const t = typeof obj;
  if (t === "number" || t === "bigint" || t === "boolean" || t === "string" ||
      obj instanceof Uint8Array || obj[__PY_FLOAT] === true || obj[__PY_TUPLE] === true) {
    throw new AttributeError("'" + __pyTypeName(obj) + "' object has no attribute 'pop'");
  }
  if (Array.isArray(obj)) {
    if (args.length > 1) __pyCheckArity("list", "pop", __pyMethodArity("list", "pop"), args);
    if (obj.length === 0) throw new IndexError("pop from empty list");
    let i = args.length > 0 ? args[0] : -1;
    if (typeof i === "boolean") i = i ? 1 : 0;
    else if (typeof i === "bigint") {
      if (i > 9007199254740991n || i < -9007199254740991n) throw new IndexError("pop index out of range");
      i = Number(i);
    } else if (typeof i !== "number" || !Number.isInteger(i)) {
      i = __pyAsIndexInt(i);
      if (typeof i === "bigint") throw new IndexError("pop index out of range");
    }
    if (i < 0) i += obj.length;
    if (i < 0 || i >= obj.length) throw new IndexError("pop index out of range");
    return obj.splice(i, 1)[0];
  }
  if ((args.length === 0 || args.length > 2) && (obj instanceof Map || __isPlainObj(obj))) {
    __pyCheckArity("dict", "pop", __pyMethodArity("dict", "pop"), args);
  }
  if (obj instanceof Map) {
    const k = args[0];
    // The host map's own lookup: a dict subclass may define get.
    const m = __pyHostOf(obj);
    if (m.has.call(obj, k)) {
      const v = m.get.call(obj, k);
      m.delete.call(obj, k);
      return v;
    }
    if (args.length > 1) return args[1];
    throw new KeyError(k);
  }
  const pk = __pyItemKey(args[0]);
  if (__pyHasOwn(obj, pk)) {
    const v = obj[pk];
    delete obj[pk];
    return v;
  }
  if (args.length > 1) return args[1];
  throw new KeyError(args[0]);
}

export function pyCopy(obj) {
  if (__pyOverrides(obj, "copy")) return obj.copy();
  if (Array.isArray(obj)) {
    if (obj[__PY_TUPLE] === true) throw __pyNoMethod(obj, "copy");
    return obj.slice();
  }
  if (obj !== null && typeof obj === "object" && obj[__PY_OWN_COPY] === true) return obj.copy();
  // A copy of an instance of a set subclass is a plain set, as in Python
  // (its class's constructor and __init__ are not run).
  if (obj instanceof Set) return __pySetResult(obj, __pyBuiltinSub(obj) ? new PySet(obj) : new obj.constructor(obj));
  if (obj !== null && obj !== undefined && !__pyBuiltinSub(obj) && typeof obj.copy === "function") {
    return obj.copy();
  }
  // A dict class walking itself its own way is copied through its keys()
  // and items, as Python copies any mapping.
  if (obj instanceof PyDict) return new PyDict(obj.__iter__ === undefined || !__pyOverrides(obj, "keys") ? obj : __pyDictEntries(obj));
  if (obj instanceof Map) return new Map(obj.entries());
  if (obj !== null && typeof obj === "object" && (__isPlainObj(obj) || typeof obj.__getattr__ !== "function")) return { ...obj };
  return __pyMethodVia(obj, "copy", []);
}

export function pyClear(obj) {
  if (__pyOverrides(obj, "clear")) return obj.clear();
  if (Array.isArray(obj)) {
    if (obj[__PY_TUPLE] === true) throw __pyNoMethod(obj, "clear");
    obj.length = 0;
    return undefined;
  }
  if (obj instanceof Set) __pyNotFrozen(obj, "clear");
  if (obj instanceof Set || obj instanceof Map) {
    __pyHostOf(obj).clear.call(obj);
    return undefined;
  }
  if (obj !== null && obj !== undefined && !__isPlainObj(obj) && typeof obj.clear === "function") return obj.clear();
  if (obj !== null && typeof obj === "object" && (__isPlainObj(obj) || typeof obj.__getattr__ !== "function")) {
    for (const k of __pyOwnKeys(obj)) delete obj[k];
    return undefined;
  }
  return __pyMethodVia(obj, "clear", []);
}

// `obj.name(...)` on a value whose type has no such method: Python's
// AttributeError, raised by the method read before any argument counts.
// The error of `obj.name(...)` where obj has no method of that name: an
// attribute that is there but is no function (`count = 3` in a class) is
// not callable; a missing one is an AttributeError.
function __pyNoMethod(obj, name) {
  if (obj !== null && typeof obj === "object" && !__isPlainObj(obj) && !(obj instanceof Map)) {
    const v = obj[name];
    if (v !== undefined && typeof v !== "function") {
      return new TypeError_("'" + __pyTypeName(v) + "' object is not callable");
    }
  }
  return new AttributeError("'" + __pyTypeName(obj) + "' object has no attribute '" + name + "'");
}

// A method of a builtin container called on a value the compiler could not
// type: an instance whose class answers missing names with __getattr__ (a
// wrapper delegating to the list it holds) calls what that gives.
function __pyMethodVia(obj, name, args) {
  if (obj !== null && typeof obj === "object" && !__isPlainObj(obj) && !(obj instanceof Map) &&
      typeof obj.__getattr__ === "function" && obj[name] === undefined) {
    return __pyCall(obj.__getattr__(name), args);
  }
  throw __pyNoMethod(obj, name);
}

export function pyAppend(xs, v) {
  if (Array.isArray(xs)) {
    if (xs.constructor !== Array) {
      // A tuple (never of the host's own class) has no append.
      if (xs[__PY_TUPLE] === true) throw __pyNoMethod(xs, "append");
      if (__pyOverrides(xs, "append")) return xs.append(v);
    }
    // The host's own push: a list subclass may define a method named push.
    Array.prototype.push.call(xs, v);
    return undefined;
  }
  if (xs !== null && xs !== undefined && typeof xs.append === "function") return xs.append(v);
  return __pyMethodVia(xs, "append", [v]);
}

export function pyExtend(xs, it) {
  if (Array.isArray(xs)) {
    if (xs.constructor !== Array) {
      // A tuple (never of the host's own class) has no extend.
      if (xs[__PY_TUPLE] === true) throw __pyNoMethod(xs, "extend");
      if (__pyOverrides(xs, "extend")) return xs.extend(it);
    }
    // Collect first: extending a list by itself must not loop forever.
    const items = Array.from(pyForIter(it));
    for (let i = 0; i < items.length; i++) Array.prototype.push.call(xs, items[i]);
    return undefined;
  }
  if (xs !== null && xs !== undefined && typeof xs.extend === "function") return xs.extend(it);
  return __pyMethodVia(xs, "extend", [it]);
}

export function pyInsert(xs, i, v) {
  if (Array.isArray(xs)) {
    if (xs.constructor !== Array) {
      // A tuple (never of the host's own class) has no insert.
      if (xs[__PY_TUPLE] === true) throw __pyNoMethod(xs, "insert");
      if (__pyOverrides(xs, "insert")) return xs.insert(i, v);
    }
    let n = __pyAsIndexInt(i);
    if (typeof n === "bigint") n = n < 0n ? -Infinity : Infinity;
    if (n < 0) n = Math.max(0, n + xs.length);
    xs.splice(Math.min(n, xs.length), 0, v);
    return undefined;
  }
  if (xs !== null && xs !== undefined && typeof xs.insert === "function") return xs.insert(i, v);
  return __pyMethodVia(xs, "insert", [i, v]);
}

// The first item that is v or equal to it goes (`[1, 2].remove(True)`
// removes the 1), as Python's list.remove does.
export function pyListRemove(xs, v) {
  const nan = v !== v;
  for (let i = 0; i < xs.length; i++) {
    const x = xs[i];
    if (x === v || (nan && x !== x) || pyEq(x, v)) {
      xs.splice(i, 1);
      return undefined;
    }
  }
  throw new ValueError("list.remove(x): x not in list");
}

export function pyRemove(obj, v) {
  // A set of the run-time's own (no class of the program's): its own delete.
  // A frozenset's prototype names PySet as its class too, and carries the mark.
  if (obj !== null && typeof obj === "object" && obj.constructor === PySet && obj[__PY_FROZEN] !== true) {
    if (!PySet.prototype.delete.call(obj, v)) throw new KeyError(v);
    return undefined;
  }
  if (__pyOverrides(obj, "remove")) return obj.remove(v);
  if (Array.isArray(obj)) {
    if (obj[__PY_TUPLE] === true) throw __pyNoMethod(obj, "remove");
    return pyListRemove(obj, v);
  }
  // A set of a program class removes through the set's own delete, never a
  // method of that class named delete or has.
  if (obj instanceof PySet) {
    __pyNotFrozen(obj, "remove");
    if (!PySet.prototype.delete.call(obj, v)) throw new KeyError(v);
    return undefined;
  }
  if (obj instanceof Set) {
    __pyNotFrozen(obj, "remove");
    if (!obj.has(v)) throw new KeyError(v);
    obj.delete(v);
    return undefined;
  }
  if (obj !== null && obj !== undefined && typeof obj.remove === "function") return obj.remove(v);
  return __pyMethodVia(obj, "remove", [v]);
}

export function pyDiscard(s, v) {
  // A plain set: its class read as a property (a frozenset's reads as set
  // too, and has no discard), not its prototype, which is a call into the
  // engine's runtime until the code is optimised.
  if (s !== null && typeof s === "object" && s.constructor === PySet && s[__PY_FROZEN] !== true && s instanceof PySet) {
    PySet.prototype.delete.call(s, v);
    return undefined;
  }
  if (__pyOverrides(s, "discard")) return s.discard(v);
  if (s instanceof Set) {
    __pyNotFrozen(s, "discard");
    if (s instanceof PySet) PySet.prototype.delete.call(s, v);
    else s.delete(v);
    return undefined;
  }
  if (s !== null && s !== undefined && typeof s.discard === "function") return s.discard(v);
  return __pyMethodVia(s, "discard", [v]);
}

// `xs.reverse()` and `s.add(v)` whose value is read: the host methods give
// the list or the set back, Python gives None. Other receivers answer with
// their own method.
export function pyListReverse(xs) {
  if (Array.isArray(xs) && xs[__PY_TUPLE] !== true) {
    xs.reverse();
    return undefined;
  }
  if (xs !== null && xs !== undefined && !Array.isArray(xs) && typeof xs.reverse === "function") return xs.reverse();
  throw __pyNoAttr(xs, "reverse");
}

export function pySetAdd(s, v) {
  if (s instanceof Set && s[__PY_FROZEN] !== true) {
    s.add(v);
    return undefined;
  }
  if (s !== null && s !== undefined && typeof s.add === "function") return s.add(v);
  throw __pyNoAttr(s, "add");
}

export function pyListCount(xs, v) {
  let n = 0;
  // A NaN counts the NaNs held (see __pySame).
  if (v !== v) {
    for (let i = 0; i < xs.length; i++) if (xs[i] !== xs[i] || pyEq(xs[i], v)) n++;
    return n;
  }
  for (let i = 0; i < xs.length; i++) if (xs[i] === v || pyEq(xs[i], v)) n++;
  return n;
}

export function pyCount(obj, v, start, end) {
  if (typeof obj === "string") return __pyStrCount(obj, v, start, end, arguments.length);
  if (Array.isArray(obj)) {
    if (Object.getPrototypeOf(obj) !== Array.prototype && __pyOverrides(obj, "count")) {
      return __pyOwnMethod(obj, "count", [v, start, end]);
    }
    if (arguments.length !== 2) {
      const type = obj[__PY_TUPLE] === true ? "tuple" : "list";
      __pyCheckArity(type, "count", __pyMethodArity(type, "count"), Array.prototype.slice.call(arguments, 1));
    }
    return pyListCount(obj, v);
  }
  if (obj !== null && obj !== undefined && typeof obj.count === "function") return __pyOwnMethod(obj, "count", [v, start, end]);
  if (obj instanceof String && obj[__PY_BASE] === true) return pyCount(obj.valueOf(), ...Array.prototype.slice.call(arguments, 1));
  return __pyMethodVia(obj, "count", Array.prototype.slice.call(arguments, 1));
}

export function pyListClear(xs) {
  xs.length = 0;
  return undefined;
}

export function pyIndex(obj, v, start, end) {
  if (typeof obj === "string") return __pyStrSearch("index", obj, v, start, end);
  if (__pyOverrides(obj, "index")) return __pyOwnMethod(obj, "index", [v, start, end]);
  if (!Array.isArray(obj)) {
    if (obj !== null && obj !== undefined && typeof obj.index === "function") return __pyOwnMethod(obj, "index", [v, start, end]);
    if (obj instanceof String && obj[__PY_BASE] === true) return pyIndex(obj.valueOf(), ...Array.prototype.slice.call(arguments, 1));
    return __pyMethodVia(obj, "index", Array.prototype.slice.call(arguments, 1));
  }
  const n = obj.length;
  let lo = __pyBoundNum(start);
  let hi = __pyBoundNum(end);
  lo = lo === null ? 0 : lo < 0 ? Math.max(0, lo + n) : lo;
  hi = hi === null ? n : hi < 0 ? Math.max(0, hi + n) : Math.min(hi, n);
  const nan = v !== v;
  for (let i = lo; i < hi; i++) if (obj[i] === v || (nan && obj[i] !== obj[i]) || pyEq(obj[i], v)) return i;
  if (obj[__PY_TUPLE] === true) throw new ValueError("tuple.index(x): x not in tuple");
  throw new ValueError(pyRepr(v) + " is not in list");
}

// --- set methods ----------------------------------------------------------

function __pyAsSet(o) {
  return o instanceof Set ? o : new PySet(pyForIter(o));
}

// Each set method's helper first asks whether the receiver's class defines
// a method of that name (a set subclass's own union); the builtin's work is
// done on the host set's own methods, never on a subclass's add or clear.
export function pySetUnion(s, ...others) {
  if (__pyOverrides(s, "union")) return s.union(...others);
  const out = new PySet(s);
  for (const o of others) for (const v of pyForIter(o)) out.add(v);
  return __pySetResult(s, out);
}

// `a | b`, `a & b` and `a ^ b` of two sets, as the builtin set does them: a
// method of a subclass named union or intersection takes no part, and the
// result is a set (a frozenset when the left one is).
export function __pySetOperator(op, a, b) {
  if (op === "&") return __pySetResult(a, __pySetIntersect(a, [b]));
  if (op === "^") return __pySetResult(a, __pySetSymDiff(a, b));
  const out = new PySet(a);
  for (const v of b) out.add(v);
  return __pySetResult(a, out);
}

// `a - b` of two sets, on the same terms; apart from the other three, so
// that a program that subtracts numbers does not carry them.
export function __pySetMinus(a, b) {
  const out = new PySet(a);
  for (const v of b) out.delete(v);
  return __pySetResult(a, out);
}

// Membership by the set's own lookup: a program class deriving from set may
// define a method named has.
function __pySetHas(s, v) {
  return s instanceof PySet ? PySet.prototype.has.call(s, v) : s.has(v);
}

// The receiver is only read: the first step makes the first new set, so
// copying it first would be work thrown away.
function __pySetIntersect(s, others) {
  if (others.length === 0) return new PySet(s);
  let cur = s;
  for (const o of others) {
    const next = new PySet();
    if (o instanceof Set) {
      const [small, big] = cur.size < o.size ? [cur, o] : [o, cur];
      for (const v of small) if (__pySetHas(big, v)) next.add(v);
    } else {
      for (const v of pyForIter(o)) if (__pySetHas(cur, v)) next.add(v);
    }
    cur = next;
  }
  return cur;
}

export function pySetIntersection(s, ...others) {
  if (__pyOverrides(s, "intersection")) return s.intersection(...others);
  return __pySetResult(s, __pySetIntersect(s, others));
}

export function pySetDifference(s, ...others) {
  if (__pyOverrides(s, "difference")) return s.difference(...others);
  const out = new PySet(s);
  for (const o of others) for (const v of pyForIter(o)) out.delete(v);
  return __pySetResult(s, out);
}

function __pySetSymDiff(s, other) {
  const o = __pyAsSet(other);
  const out = new PySet();
  for (const v of s) if (!__pySetHas(o, v)) out.add(v);
  for (const v of o) if (!__pySetHas(s, v)) out.add(v);
  return out;
}

export function pySetSymmetricDifference(s, other) {
  if (__pyOverrides(s, "symmetric_difference")) return s.symmetric_difference(other);
  return __pySetResult(s, __pySetSymDiff(s, other));
}

// Replaces the members of `s` by those of `r` through the host set's methods.
function __pySetRefill(s, r) {
  const host = __pyHostOf(s);
  host.clear.call(s);
  for (const v of r) host.add.call(s, v);
}

export function pySetIntersectionUpdate(s, ...others) {
  if (__pyOverrides(s, "intersection_update")) return s.intersection_update(...others);
  __pyNotFrozen(s, "intersection_update");
  __pySetRefill(s, __pySetIntersect(s, others));
  return undefined;
}

export function pySetDifferenceUpdate(s, ...others) {
  if (__pyOverrides(s, "difference_update")) return s.difference_update(...others);
  __pyNotFrozen(s, "difference_update");
  const del = s instanceof PySet ? PySet.prototype.delete : s.delete;
  for (const o of others) for (const v of Array.from(pyForIter(o))) del.call(s, v);
  return undefined;
}

export function pySetSymmetricDifferenceUpdate(s, other) {
  if (__pyOverrides(s, "symmetric_difference_update")) return s.symmetric_difference_update(other);
  __pyNotFrozen(s, "symmetric_difference_update");
  __pySetRefill(s, __pySetSymDiff(s, other));
  return undefined;
}

export function pySetIsdisjoint(s, other) {
  if (__pyOverrides(s, "isdisjoint")) return s.isdisjoint(other);
  const o = __pyAsSet(other);
  for (const v of s) if (__pySetHas(o, v)) return false;
  return true;
}

export function pySetIssubset(s, other) {
  if (__pyOverrides(s, "issubset")) return s.issubset(other);
  const o = __pyAsSet(other);
  for (const v of s) if (!__pySetHas(o, v)) return false;
  return true;
}

export function pySetIssuperset(s, other) {
  if (__pyOverrides(s, "issuperset")) return s.issuperset(other);
  for (const v of pyForIter(other)) if (!__pySetHas(s, v)) return false;
  return true;
}
