import { pyEq, pyRepr, pyTuple } from "./operators.js";
// ---------------------------------------------------------------------------
// Dict views: keys(), values() and items() show the dict as it is when the
// view is used, so keys added after the view was taken are in it. A loop
// over a view raises RuntimeError once the dict's size changes. Keys and
// items views are set-like: `&`, `|`, `-` and `^` with any iterable give a
// set, and they compare with sets by content.
// ---------------------------------------------------------------------------

// The host's walk of a Map's entries: a dict's values are its storage's
// values, whatever its keys' coding (a dict class's own forEach shows the
// keys as stored, which a walk of the values does not need).
const __mapForEach = Map.prototype.forEach;
const __mapValues = Map.prototype.values;
const __mapKeys = Map.prototype.keys;
const __setForEach = Set.prototype.forEach;

// The method that lists a lazy sequence's items at once (a range's, a dict
// view's), which pySeq calls instead of walking them; a symbol, so that
// pySeq does not bring the sequence's class into every program.
const __PY_LISTED = Symbol("norva.listed");

// A dict's keys (kind 0), item tuples (1) or values (2), or a set's items
// (0), as a new array: the host lists its storage itself where keys show
// as stored, and its forEach reads coded or re-shown keys (a Map
// iterator's step costs some fifty forEach steps in unoptimised code).
// No program code runs, so nothing changes under the walk. Undefined for
// a class that walks itself another way.
function __pyListed(c, kind) {
  const isMap = c instanceof PyDict;
  if (isMap) {
    const h = __pyHostOf(c);
    if (h.keys !== PyDict.prototype.keys || h.values !== __mapValues || c.entries !== PyDict.prototype.entries) return undefined;
    if (kind === 2) return Array.from(__mapValues.call(c));
  } else if (!(c instanceof PySet) || c.__iter__ !== undefined || c[Symbol.iterator] !== PySet.prototype[Symbol.iterator] ||
      __pyHostOf(c).values !== PySet.prototype.values) {
    return undefined;
  }
  const idx = c[__TUPIDX];
  const coded = idx !== undefined && idx.coded !== 0;
  const rec = coded ? undefined : __pyKeyObjs.get(c);
  if (!coded && (rec === undefined || rec.size === 0) && kind === 0) {
    return Array.from(isMap ? __mapKeys.call(c) : __setValues.call(c));
  }
  const out = [];
  let i = 0;
  (isMap ? __mapForEach : __setForEach).call(c, (v, k) => {
    if (coded) k = __tupCodedShown(idx, k, i++);
    else if (rec !== undefined && rec.has(k)) k = rec.get(k);
    out.push(kind === 0 ? k : pyTuple(k, v));
  });
  return out;
}

class __PyDictView {
  constructor(d) {
    Object.defineProperty(this, "__d", { value: d });
  }
  __len__() {
    const d = this.__d;
    return d instanceof Map ? d.size : __pyOwnKeys(d).length;
  }
  __repr__() {
    const parts = [];
    for (const v of this) parts.push(pyRepr(v));
    return this.constructor.__name__ + "([" + parts.join(", ") + "])";
  }
  __str__() {
    return this.__repr__();
  }
}

// The set a set-like view stands for, or null for anything else.
function __pyViewAsSet(v) {
  if (v instanceof Set) return v;
  if (v instanceof PyDictKeys || v instanceof PyDictItems) return new PySet(v);
  return null;
}

// Shared by the keys and items views: set operations and comparisons.
class __PySetLikeView extends __PyDictView {
  __and__(o) {
    return pySetIntersection(new PySet(this), pySetOf(o));
  }
  __rand__(o) {
    return pySetIntersection(pySetOf(o), new PySet(this));
  }
  __or__(o) {
    return pySetUnion(new PySet(this), pySetOf(o));
  }
  __ror__(o) {
    return pySetUnion(pySetOf(o), new PySet(this));
  }
  __sub__(o) {
    return pySetDifference(new PySet(this), pySetOf(o));
  }
  __rsub__(o) {
    return pySetDifference(pySetOf(o), new PySet(this));
  }
  __xor__(o) {
    return pySetSymmetricDifference(new PySet(this), pySetOf(o));
  }
  __rxor__(o) {
    return pySetSymmetricDifference(pySetOf(o), new PySet(this));
  }
  __eq__(o) {
    if (o === this) return true;
    const other = __pyViewAsSet(o);
    if (other === null || other.size !== this.__len__()) return false;
    for (const v of this) if (!other.has(v)) return false;
    return true;
  }
  __le__(o) {
    return pySetIssubset(new PySet(this), __pyViewOperand(this, o, "<="));
  }
  __lt__(o) {
    const other = __pyViewOperand(this, o, "<");
    return this.__len__() < other.size && pySetIssubset(new PySet(this), other);
  }
  __ge__(o) {
    return pySetIssuperset(new PySet(this), __pyViewOperand(this, o, ">="));
  }
  __gt__(o) {
    const other = __pyViewOperand(this, o, ">");
    return this.__len__() > other.size && pySetIssuperset(new PySet(this), other);
  }
}

function __pyViewOperand(view, o, op) {
  const other = __pyViewAsSet(o);
  if (other === null) {
    throw new TypeError_("'" + op + "' not supported between instances of '" + view.constructor.__name__ + "' and '" +
      __pyTypeName(o) + "'");
  }
  return other;
}

export class PyDictKeys extends __PySetLikeView {
  static __name__ = "dict_keys";
  [Symbol.iterator]() {
    return __pyDictIter(this.__d, 0);
  }
  [__PY_LISTED]() {
    return __pyListed(this.__d, 0) ?? [...this];
  }
  __contains__(k) {
    return pyContains(this.__d, k);
  }
}

export class PyDictValues extends __PyDictView {
  static __name__ = "dict_values";
  [Symbol.iterator]() {
    return __pyDictIter(this.__d, 2);
  }
  [__PY_LISTED]() {
    return __pyListed(this.__d, 2) ?? [...this];
  }
  // sum() of the values while each is a number and each partial sum is
  // exact as one (as sum() adds in place), else undefined and sum() walks
  // the view itself from the start (nothing has run that could change the
  // dict).
  __pySumNumbers(acc) {
    const d = this.__d;
    if (!(d instanceof Map)) return undefined;
    let bad = false;
    __mapForEach.call(d, (x) => {
      if (bad) return;
      if (typeof x !== "number") {
        bad = true;
        return;
      }
      const s = acc + x;
      if (Number.isInteger(s) && !(Number.isSafeInteger(s) && Number.isSafeInteger(acc) && Number.isSafeInteger(x))) {
        bad = true;
        return;
      }
      acc = s;
    });
    return bad ? undefined : acc;
  }
  __contains__(x) {
    for (const v of this) if (__pySame(v, x) || pyEq(v, x)) return true;
    return false;
  }
  __eq__(o) {
    return o === this;
  }
}

export class PyDictItems extends __PySetLikeView {
  static __name__ = "dict_items";
  [Symbol.iterator]() {
    return __pyDictIter(this.__d, 1);
  }
  [__PY_LISTED]() {
    return __pyListed(this.__d, 1) ?? [...this];
  }
  __contains__(item) {
    if (!Array.isArray(item) || item[__PY_TUPLE] !== true || item.length !== 2) return false;
    const d = this.__d;
    if (!pyContains(d, item[0])) return false;
    const found = d instanceof Map ? __pyHostOf(d).get.call(d, item[0]) : d[__pyItemKey(item[0])];
    return __pySame(found, item[1]) || pyEq(found, item[1]);
  }
}

// min() or max() of a dict's values without a key, while each value is a
// number: the host's comparison gives Python's answer (a NaN included, as
// the general loop compares). Undefined for an empty dict, any other value
// or a dict written as a plain object: the general loop then walks the view
// from the start, nothing having run that could change the dict.
//
// The values are read by the host's forEach, not an iterator: a Map's
// iterator steps cost some fifty times more while the caller still runs
// unoptimised, as min() and max() of a view mostly do (once per program).
function __pyValuesMinMax(view, least) {
  const d = view.__d;
  if (!(d instanceof Map) || d.size === 0) return undefined;
  let bad = false;
  let first = true;
  let best;
  __mapForEach.call(d, (x) => {
    if (bad) return;
    if (typeof x !== "number") {
      bad = true;
    } else if (first) {
      best = x;
      first = false;
    } else if (least ? x < best : x > best) {
      best = x;
    }
  });
  return bad ? undefined : best;
}

// d.keys(), d.values(), d.items(): a view of a dict; another receiver, or a
// dict subclass defining the method, answers with its own method of the name.
export function pyDictKeysView(d, ...rest) {
  if (__pyOverrides(d, "keys")) return d.keys(...rest);
  return d instanceof Map || __isPlainObj(d) ? new PyDictKeys(d) : __pyStrOther(d, "keys", rest);
}

export function pyDictValuesView(d, ...rest) {
  if (__pyOverrides(d, "values")) return d.values(...rest);
  return d instanceof Map || __isPlainObj(d) ? new PyDictValues(d) : __pyStrOther(d, "values", rest);
}

export function pyDictItemsView(d, ...rest) {
  if (__pyOverrides(d, "items")) return d.items(...rest);
  return d instanceof Map || __isPlainObj(d) ? new PyDictItems(d) : __pyStrOther(d, "items", rest);
}

// The source of `for k, v in d.items()`, whose target takes each pair apart
// at once: a dict's own entries as the host's pairs (no item tuple made per
// step), with the walk's check that the dict keeps its size. Anything else
// is walked as d.items() gives it.
export function __pyItemsWalk(d) {
  if (d instanceof Map && !__pyOverrides(d, "items")) {
    return new __PySizedIter(d, d.entries(), 1, "dict_itemiterator");
  }
  if (__isPlainObj(d)) return new __PyObjDictIter(d, 3);
  return pyForIter(pyDictItemsView(d));
}
