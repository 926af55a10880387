import { __isPlainObj, NotImplemented, TypeError as TypeError_, __pyHostOf, __pyOwnKeys, __pyTypeName, __PY_FLOAT, __PY_TUPLE, __PY_BASE } from "./runtime.js";

// Equality and ordering.
// A float box, or an instance of a str or int subclass: its plain value.
function __unbox(v) {
  return v !== null && typeof v === "object" && (v[__PY_FLOAT] === true || v[__PY_BASE] === true) ? v.valueOf() : v;
}

function __dictSize(d) {
  return d instanceof Map ? d.size : __pyOwnKeys(d).length;
}

function __dictForm(v) {
  return v instanceof Map || (v !== null && typeof v === "object" && Object.getPrototypeOf(v) === Object.prototype);
}

// Two numbers, two str or two bools compare by the host's `===`; the rest
// (boxes, a bool against a number, containers, __eq__) is outlined so that
// this stays small enough for the engine to inline at each call site.
export function pyEq(a, b) {
  if (a === b) return typeof a !== "object" || a === null || __pyEqSelf(a);
  const ta = typeof a;
  if ((ta === "number" || ta === "string" || ta === "boolean") && typeof b === ta) return false;
  return __pyEqSlow(a, b);
}

// `a == a` of one object: a class's own __eq__ is asked (a NaN-like value
// answers False; NotImplemented falls back to identity), as is a float box's
// value. Containers and objects without __eq__ equal themselves. Membership
// and the items of containers are compared identity first instead
// (`x === y || pyEq(x, y)`), as Python does there.
function __pyEqSelf(a) {
  if (a[__PY_FLOAT] === true) {
    const v = a.valueOf();
    return v === v;
  }
  const eq = a.__eq__;
  if (typeof eq !== "function" || __isPlainObj(a)) return true;
  const r = eq.call(a, a);
  return r === NotImplemented ? true : r;
}

function __pyEqSlow(a, b) {
  if (a === b) return true;
  if (typeof a === "number" && typeof b === "number") return false;
  if (a === null || a === undefined || b === null || b === undefined) {
    return (a === null || a === undefined) && (b === null || b === undefined);
  }
  // A str or int subclass's own __eq__ answers before its plain value does.
  if ((typeof a === "object" && a[__PY_BASE] === true && typeof a.__eq__ === "function") ||
      (typeof b === "object" && b[__PY_BASE] === true && typeof b.__eq__ === "function")) {
    const r = __pyBaseCompare(a, b, "__eq__");
    if (r !== NotImplemented) return r;
  }
  a = __unbox(a);
  b = __unbox(b);
  if (a === b) return true;
  const ta = typeof a;
  const tb = typeof b;
  if ((ta === "number" || ta === "bigint" || ta === "boolean") && (tb === "number" || tb === "bigint" || tb === "boolean")) {
    return a == b;
  }
  if (ta === "function" && tb === "function") {
    return (a.__pyboundfunc__ ?? a) === (b.__pyboundfunc__ ?? b) && a.__pyboundself__ === b.__pyboundself__;
  }
  // NotImplemented from one side asks the other; from both, identity decides.
  // The right operand answers first when its class is a strict subclass of
  // the left's, whether or not it defines __eq__ anew, as in Python.
  const aEq = ta === "object" && typeof a.__eq__ === "function" && !__isPlainObj(a);
  if (aEq) {
    if (__strictSubclassOperand(a, b) && typeof b.__eq__ === "function") {
      const r = b.__eq__(a);
      if (r !== NotImplemented) return r;
      const s = a.__eq__(b);
      return s !== NotImplemented ? s : false;
    }
    const r = a.__eq__(b);
    if (r !== NotImplemented) return r;
  }
  if (tb === "object" && typeof b.__eq__ === "function" && !__isPlainObj(b)) {
    const r = b.__eq__(a);
    if (r !== NotImplemented) return r;
    return false;
  }
  if (aEq) return false;
  return __pyStructEq(a, b);
}

// Equality of two values by what they hold, asking neither's class: lists
// and tuples item by item, sets by members, dicts by items; identity for
// anything else.
function __pyStructEq(a, b) {
  if (Array.isArray(a) && Array.isArray(b)) {
    if ((a[__PY_TUPLE] === true) !== (b[__PY_TUPLE] === true) || a.length !== b.length) return false;
    for (let i = 0; i < a.length; i++) if (a[i] !== b[i] && !pyEq(a[i], b[i])) return false;
    return true;
  }
  if (a instanceof Uint8Array && b instanceof Uint8Array) {
    if (a.length !== b.length) return false;
    for (let i = 0; i < a.length; i++) if (a[i] !== b[i]) return false;
    return true;
  }
  if (a instanceof Set && b instanceof Set) {
    if (a.size !== b.size) return false;
    for (const x of a) if (!b.has(x)) return false;
    return true;
  }
  if (__dictForm(a) && __dictForm(b)) {
    if (__dictSize(a) !== __dictSize(b)) return false;
    const ma = a instanceof Map ? __pyHostOf(a) : null;
    const mb = b instanceof Map ? __pyHostOf(b) : null;
    const keys = ma !== null ? [...ma.keys.call(a)] : __pyOwnKeys(a);
    for (const k of keys) {
      const va = ma !== null ? ma.get.call(a, k) : a[k];
      if (mb !== null) {
        if (!mb.has.call(b, k)) return false;
        const vb = mb.get.call(b, k);
        if (va !== vb && !pyEq(va, vb)) return false;
      } else {
        if ((typeof k !== "string" && typeof k !== "symbol") || !Object.prototype.hasOwnProperty.call(b, k)) return false;
        if (va !== b[k] && !pyEq(va, b[k])) return false;
      }
    }
    return true;
  }
  return a === b;
}

// `a op b` (0 ==, 1 !=, 2 <, 3 <=, 4 >, 5 >=) as the builtin type of `a`
// answers it, asking neither operand's class: what `list.__lt__(self, o)`
// or `super().__eq__(o)` in a class deriving from a builtin type gives,
// where asking the class again would call that method itself. The caller
// has checked that `b` is of a kind `a`'s type compares with; the items
// inside are compared as usual.
export function __pyBuiltinCompare(op, a, b) {
  a = __unbox(a);
  b = __unbox(b);
  if (op === 0) {
    // Unboxed numbers and str have no class left to ask.
    if ((a === null || typeof a !== "object") && (b === null || typeof b !== "object")) return pyEq(a, b);
    return __pyStructEq(a, b);
  }
  if (op === 1) return !__pyBuiltinCompare(0, a, b);
  if (a instanceof Set) {
    if (op === 2) return a.size < b.size && __subset(a, b);
    if (op === 3) return a.size <= b.size && __subset(a, b);
    if (op === 4) return b.size < a.size && __subset(b, a);
    return b.size <= a.size && __subset(b, a);
  }
  const cmp = op === 2 ? pyLt : op === 3 ? pyLe : op === 4 ? pyGt : pyGe;
  return Array.isArray(a) || a instanceof Uint8Array ? __seqLt(a, b, cmp) : cmp(a, b);
}

// `name` ("__eq__" or "__ne__") of a str or int subclass instance on either
// side, in Python's order: the right operand's first when its class is a
// subclass of the left's that defines the method anew. NotImplemented when
// neither answers.
function __pyBaseCompare(a, b, name) {
  const fa = a !== null && typeof a === "object" && a[__PY_BASE] === true ? a[name] : undefined;
  const fb = b !== null && typeof b === "object" && b[__PY_BASE] === true ? b[name] : undefined;
  const hasA = typeof fa === "function";
  const hasB = typeof fb === "function";
  const rightFirst = hasB && (!hasA || __strictSubclassOperand(a, b));
  let r;
  if (rightFirst) {
    r = fb.call(b, a);
    if (r !== NotImplemented) return r;
  }
  if (hasA) {
    r = fa.call(a, b);
    if (r !== NotImplemented) return r;
  }
  if (hasB && !rightFirst) {
    r = fb.call(b, a);
    if (r !== NotImplemented) return r;
  }
  return NotImplemented;
}

// `a != b`. Two numbers, two str or two bools answer by the host's `!==`.
// A class's own __ne__ answers first; a str or int subclass without one
// compares as its base does (its own __eq__ is not asked); anything else is
// the inverse of `==`.
export function pyNe(a, b) {
  const ta = typeof a;
  if ((ta === "number" || ta === "string" || ta === "boolean") && typeof b === ta) return a !== b;
  return __pyNeSlow(a, b);
}

function __pyNeSlow(a, b) {
  if ((a !== null && typeof a === "object" && a[__PY_BASE] === true) ||
      (b !== null && typeof b === "object" && b[__PY_BASE] === true)) {
    const r = __pyBaseCompare(a, b, "__ne__");
    if (r !== NotImplemented) return r;
    return !pyEq(__unbox(a), __unbox(b));
  }
  const rightFirst = __strictSubclassOperand(a, b) && typeof b.__ne__ === "function";
  if (rightFirst) {
    const r = b.__ne__(a);
    if (r !== NotImplemented) return r;
  }
  if (a !== null && a !== undefined && typeof a.__ne__ === "function" && !__isPlainObj(a)) {
    const r = a.__ne__(b);
    if (r !== NotImplemented) return r;
  }
  if (!rightFirst && b !== null && typeof b === "object" && typeof b.__ne__ === "function" && !__isPlainObj(b)) {
    const r = b.__ne__(a);
    if (r !== NotImplemented) return r;
  }
  // A list, tuple, dict or set class defining __eq__ alone keeps its
  // builtin's __ne__, which compares the items (and gives NotImplemented
  // for another kind): not the negation of its own __eq__.
  const aItems = __pyItemsNe(a);
  const bItems = __pyItemsNe(b);
  if (aItems || bItems) {
    if (__pySameItemsKind(a, b)) return !__pyStructEq(a, b);
    const other = aItems ? b : a;
    if (!(aItems && bItems) && other !== null && typeof other === "object" && !__isPlainObj(other) &&
        typeof other.__eq__ === "function") {
      const r = other.__eq__(aItems ? a : b);
      if (r !== NotImplemented) return !r;
    }
    return a !== b;
  }
  return !pyEq(a, b);
}

function __pyItemsNe(x) {
  if (x === null || typeof x !== "object" || !(Array.isArray(x) || x instanceof Map || x instanceof Set)) return false;
  const eq = x.__eq__;
  if (typeof eq !== "function" || eq.__pyparams__ === undefined) return false;
  // A run-time class in between (Counter, say) whose own __ne__ negates its
  // __eq__ keeps that rule.
  for (let p = Object.getPrototypeOf(x); p !== null; p = Object.getPrototypeOf(p)) {
    const d = Object.getOwnPropertyDescriptor(p, "__eq__");
    if (d !== undefined && typeof d.value === "function" && d.value.__pyparams__ === undefined) return false;
  }
  return true;
}

function __pySameItemsKind(a, b) {
  if (Array.isArray(a)) return Array.isArray(b) && (a[__PY_TUPLE] === true) === (b[__PY_TUPLE] === true);
  if (a instanceof Map || b instanceof Map) return __dictForm(a) && __dictForm(b);
  return a instanceof Set && b instanceof Set;
}

function __cmpTypeGuard(op, a, b) {
  if ((__arithNumOk(a) && __arithNumOk(b)) || (typeof a === "string" && typeof b === "string")) return;
  throw new TypeError_("'" + op + "' not supported between instances of '" + __pyTypeName(a) + "' and '" + __pyTypeName(b) + "'");
}

function __subset(a, b) {
  for (const x of a) if (!b.has(x)) return false;
  return true;
}

// Lexicographic `a op b` over two lists, two tuples or two byte strings
// (`op` is pyLt, pyLe, pyGt or pyGe; pyLt when not given). As in Python,
// items equal by identity or `==` are skipped, and only the first pair that
// differs is ordered, by `op` itself: `[(1, None)] < [(1, None)]` asks
// nothing of None, and `[{1}] <= [{2}]` is `{1} <= {2}`.
function __seqLt(a, b, op) {
  const cmp = op === undefined ? pyLt : op;
  const n = Math.min(a.length, b.length);
  if (a instanceof Uint8Array) {
    for (let i = 0; i < n; i++) if (a[i] !== b[i]) return cmp(a[i], b[i]);
    return cmp(a.length, b.length);
  }
  for (let i = 0; i < n; i++) {
    const x = a[i];
    const y = b[i];
    if (x === y) continue;
    const tx = typeof x;
    if (tx === "number" && typeof y === "number") return cmp(x, y);
    if (tx === "string" && typeof y === "string") return cmp(x, y);
    // Two plain tuples (a heap entry's `(cost, (x, y))` on a tie) are
    // ordered in one walk rather than by `==` and then by op.
    if (tx === "object" && x !== null && y !== null && typeof y === "object" &&
        Object.getPrototypeOf(x) === __TupleArray.prototype && Object.getPrototypeOf(y) === __TupleArray.prototype) {
      const r = __plainTupleOrder(x, y);
      if (r === 0) continue;
      if (r !== 2) {
        if (cmp === pyLt || cmp === pyLe) return r < 0;
        if (cmp === pyGt || cmp === pyGe) return r > 0;
      }
    }
    if (!pyEq(x, y)) return cmp(x, y);
  }
  return cmp(a.length, b.length);
}

// Whether two items met while comparing tuples count as equal: identical, or
// equal by `==` (two numbers or two str that are not identical never are).
// The answer is pyEq's own, read for its truth as tuple comparison reads it.
function __tupItemEq(x, y) {
  if (x === y) return true;
  const tx = typeof x;
  if ((tx === "number" || tx === "string") && typeof y === tx) return false;
  return pyEq(x, y);
}

// `(a, b) op (c, d)` between two displays, without making the tuples: the
// first pair of items that are not equal decides, by `op` itself (0 ==,
// 1 !=, 2 <, 3 <=, 4 >, 5 >=); all equal, the answer for equal tuples. It
// is what comparing the two made tuples asks, in the same order.
export function __pyTupCmp2(op, a, b, c, d) {
  let x = a;
  let y = c;
  if (__tupItemEq(a, c)) {
    if (__tupItemEq(b, d)) return op === 0 || op === 3 || op === 5;
    x = b;
    y = d;
  }
  switch (op) {
    case 0:
      return false;
    case 1:
      return true;
    case 2:
      return pyLt(x, y);
    case 3:
      return pyLe(x, y);
    case 4:
      return pyGt(x, y);
    default:
      return pyGe(x, y);
  }
}

// `(a, b) op t` and `t op (a, b)`, the display's items read in their place:
// a plain tuple t of two items is compared item by item as between two
// displays; anything else meets the made tuple through the general
// comparison (its own methods, a length that differs, a list).
export function __pyTupCmpL(op, a, b, t) {
  if (t !== null && typeof t === "object" && t.constructor === __TupleArray && t.length === 2) {
    return __pyTupCmp2(op, a, b, t[0], t[1]);
  }
  return __pyCmpOp(op, pyTuple(a, b), t);
}

export function __pyTupCmpR(op, t, a, b) {
  if (t !== null && typeof t === "object" && t.constructor === __TupleArray && t.length === 2) {
    return __pyTupCmp2(op, t[0], t[1], a, b);
  }
  return __pyCmpOp(op, t, pyTuple(a, b));
}

function __pyCmpOp(op, x, y) {
  switch (op) {
    case 0:
      return pyEq(x, y);
    case 1:
      return !pyEq(x, y);
    case 2:
      return pyLt(x, y);
    case 3:
      return pyLe(x, y);
    case 4:
      return pyGt(x, y);
    default:
      return pyGe(x, y);
  }
}

// The order of two plain tuples whose items, up to where they differ, are
// numbers (no NaN) or str of one kind, or plain tuples of such: -1, 0 or 1.
// 2 where another item decides (a NaN, a float box, a bool, a mixed pair):
// the general comparison, which may ask that item's methods, takes over.
function __plainTupleOrder(a, b) {
  const n = a.length < b.length ? a.length : b.length;
  for (let i = 0; i < n; i++) {
    const x = a[i];
    const y = b[i];
    if (x === y) continue;
    const tx = typeof x;
    if (tx === "number" && typeof y === "number") {
      if (x !== x || y !== y) return 2;
      return x < y ? -1 : 1;
    }
    if (tx === "string" && typeof y === "string") return __pyStrCmp(x, y);
    if (tx === "object" && x !== null && y !== null && typeof y === "object" &&
        Object.getPrototypeOf(x) === __TupleArray.prototype && Object.getPrototypeOf(y) === __TupleArray.prototype) {
      const r = __plainTupleOrder(x, y);
      if (r !== 0) return r;
      continue;
    }
    return 2;
  }
  return a.length < b.length ? -1 : a.length > b.length ? 1 : 0;
}

// Two lists, or two tuples, of the host's own kind: no class of theirs
// can define an ordering method, so they compare item by item at once.
function __plainSeqPair(a, b) {
  if (!Array.isArray(a) || !Array.isArray(b)) return false;
  const p = Object.getPrototypeOf(a);
  return p === Object.getPrototypeOf(b) && (p === __TupleArray.prototype || p === Array.prototype);
}

function __sameSeqKind(a, b) {
  if (Array.isArray(a) && Array.isArray(b)) return (a[__PY_TUPLE] === true) === (b[__PY_TUPLE] === true);
  return a instanceof Uint8Array && b instanceof Uint8Array;
}

// The value a raw number, an int held as a BigInt or a plain float box is
// ordered by, with no dunder to ask (the host orders a Number against a
// BigInt by their exact values, as Python orders an int against a float);
// undefined for anything else. A primitive is its own value: calling
// valueOf on it would make the engine wrap it first.
function __orderedVal(x) {
  const t = typeof x;
  if (t === "number" || t === "bigint") return x;
  return x !== null && t === "object" && x.constructor === PyFloat ? x.valueOf() : undefined;
}

// Whether `b`'s class is a strict subclass of `a`'s: Python then asks the
// right operand's (reflected) comparison first, inherited or its own.
function __strictSubclassOperand(a, b) {
  if (a === null || b === null || typeof a !== "object" || typeof b !== "object") return false;
  const ca = a.constructor;
  if (b.constructor === ca || typeof ca !== "function") return false;
  return b instanceof ca && !__isPlainObj(b);
}

// The reflected method of a strict subclass goes first, and is not asked a
// second time when it declines.
function __reflectFirst(a, b, refl) {
  return __strictSubclassOperand(a, b) && typeof b[refl] === "function";
}

function __ordered(op, own, refl, a, b) {
  const reflectedFirst = __reflectFirst(a, b, refl);
  if (reflectedFirst) {
    const r = b[refl](a);
    if (r !== NotImplemented) return r;
  }
  if (__hasFn(a, own) && typeof a !== "string") {
    const r = a[own](b);
    if (r !== NotImplemented) return r;
  }
  if (!reflectedFirst && __hasFn(b, refl) && typeof b !== "string") {
    const r = b[refl](a);
    if (r !== NotImplemented) return r;
  }
  if (__pyBaseOperand(a, b)) {
    const x = __pyBaseValue(a);
    const y = __pyBaseValue(b);
    return op === "<" ? pyLt(x, y) : op === "<=" ? pyLe(x, y) : op === ">" ? pyGt(x, y) : pyGe(x, y);
  }
  return undefined;
}

// Python orders str by code point; the host's `<` compares UTF-16 units.
// The two differ only where the first differing units are a surrogate and
// a unit at or above U+E000 (an astral character against, say, U+FF01), so
// units from U+D800 up are ranked as the code points they start.
function __strUnitRank(u) {
  return u >= 0xe000 ? u - 0x800 : u >= 0xd800 ? u + 0x2000 : u;
}

// -1, 0 or 1 as `a` orders before, with or after `b`.
export function __pyStrCmp(a, b) {
  if (a === b) return 0;
  const n = a.length < b.length ? a.length : b.length;
  for (let i = 0; i < n; i++) {
    let x = a.charCodeAt(i);
    let y = b.charCodeAt(i);
    if (x !== y) {
      if (x >= 0xd800 && y >= 0xd800) {
        x = __strUnitRank(x);
        y = __strUnitRank(y);
      }
      return x < y ? -1 : 1;
    }
  }
  return a.length < b.length ? -1 : a.length > b.length ? 1 : 0;
}

export function pyLt(a, b) {
  if (typeof a === "number" && typeof b === "number") return a < b;
  if (typeof a === "string" && typeof b === "string") return __pyStrCmp(a, b) < 0;
  const x = __orderedVal(a), y = x === undefined ? undefined : __orderedVal(b);
  if (y !== undefined) return x < y;
  if (a instanceof Set && b instanceof Set) return a.size < b.size && __subset(a, b);
  if (__plainSeqPair(a, b)) return __seqLt(a, b);
  const r = __ordered("<", "__lt__", "__gt__", a, b);
  if (r !== undefined) return r;
  if (__sameSeqKind(a, b)) return __seqLt(a, b);
  __cmpTypeGuard("<", a, b);
  return __unbox(a) < __unbox(b);
}

export function pyLe(a, b) {
  if (typeof a === "number" && typeof b === "number") return a <= b;
  if (typeof a === "string" && typeof b === "string") return __pyStrCmp(a, b) <= 0;
  const x = __orderedVal(a), y = x === undefined ? undefined : __orderedVal(b);
  if (y !== undefined) return x <= y;
  if (a instanceof Set && b instanceof Set) return a.size <= b.size && __subset(a, b);
  if (__plainSeqPair(a, b)) return __seqLt(a, b, pyLe);
  const r = __ordered("<=", "__le__", "__ge__", a, b);
  if (r !== undefined) return r;
  if (__sameSeqKind(a, b)) return __seqLt(a, b, pyLe);
  __cmpTypeGuard("<=", a, b);
  return __unbox(a) <= __unbox(b);
}

export function pyGt(a, b) {
  if (typeof a === "number" && typeof b === "number") return a > b;
  if (typeof a === "string" && typeof b === "string") return __pyStrCmp(a, b) > 0;
  const x = __orderedVal(a), y = x === undefined ? undefined : __orderedVal(b);
  if (y !== undefined) return x > y;
  if (a instanceof Set && b instanceof Set) return b.size < a.size && __subset(b, a);
  if (__plainSeqPair(a, b)) return __seqLt(a, b, pyGt);
  const r = __ordered(">", "__gt__", "__lt__", a, b);
  if (r !== undefined) return r;
  if (__sameSeqKind(a, b)) return __seqLt(a, b, pyGt);
  __cmpTypeGuard(">", a, b);
  return __unbox(a) > __unbox(b);
}

export function pyGe(a, b) {
  if (typeof a === "number" && typeof b === "number") return a >= b;
  if (typeof a === "string" && typeof b === "string") return __pyStrCmp(a, b) >= 0;
  const x = __orderedVal(a), y = x === undefined ? undefined : __orderedVal(b);
  if (y !== undefined) return x >= y;
  if (a instanceof Set && b instanceof Set) return b.size <= a.size && __subset(b, a);
  if (__plainSeqPair(a, b)) return __seqLt(a, b, pyGe);
  const r = __ordered(">=", "__ge__", "__le__", a, b);
  if (r !== undefined) return r;
  if (__sameSeqKind(a, b)) return __seqLt(a, b, pyGe);
  __cmpTypeGuard(">=", a, b);
  return __unbox(a) >= __unbox(b);
}
