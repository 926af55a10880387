import { __isPlainObj, NotImplemented, OverflowError, TypeError as TypeError_, ZeroDivisionError, __pyRaised, __pyBytesKind, __pyHostOf, __pyHostSize, __pyReserveItems, __pyStrRepeat, __pyTypeName, pyForIter, pyFrozensetOf, __pySetMinus, pyStrMod, pyUpdate, __PY_FLOAT, __PY_TUPLE, __PY_FROZEN, __PY_BASE } from "./runtime.js";

// Operand-type authority: the TypeError for an operand pair no rule accepts.
export function __binOpTypeError(op, a, b) {
  if (op === "+") {
    const kind = __pyBytesKind(a);
    if (kind !== null) throw new TypeError_("can't concat " + __pyTypeName(b) + " to " + kind);
    if (typeof a === "string") throw new TypeError_('can only concatenate str (not "' + __pyTypeName(b) + '") to str');
    if (Array.isArray(a)) {
      const l = a[__PY_TUPLE] === true ? "tuple" : "list";
      throw new TypeError_("can only concatenate " + l + ' (not "' + __pyTypeName(b) + '") to ' + l);
    }
  }
  if (op === "*") {
    if (__isSeq(a)) throw new TypeError_("can't multiply sequence by non-int of type '" + __pyTypeName(b) + "'");
    if (__isSeq(b)) throw new TypeError_("can't multiply sequence by non-int of type '" + __pyTypeName(a) + "'");
  }
  throw new TypeError_("unsupported operand type(s) for " + op + ": '" + __pyTypeName(a) + "' and '" + __pyTypeName(b) + "'");
}

function __isSeq(v) {
  return typeof v === "string" || Array.isArray(v) || v instanceof Uint8Array;
}

function __reqArithNum(op, a, b) {
  if (!__arithNumOk(a) || !__arithNumOk(b)) __binOpTypeError(op, a, b);
}

// A dunder pair in Python's order: the right operand's reflected method
// goes first when its class is a subclass of the left's that overrides it,
// and is never asked when both operands are of one class. An undefined or
// NotImplemented result of the left's method counts as not implemented.
function __dunderPair(a, b, own, refl, base) {
  const rightFirst = __rightOverrides(a, b, refl);
  if (rightFirst) {
    const r = b[refl](a);
    if (r !== NotImplemented) return r;
  }
  if (__hasFn(a, own)) {
    const r = a[own](b);
    if (r !== undefined && r !== NotImplemented) return r;
  }
  if (!rightFirst && __hasFn(b, refl) && !__sameClass(a, b) && !__takesIntBox(a, b)) {
    const r = b[refl](a);
    if (r !== NotImplemented) return r;
  }
  // An instance of a str or int subclass that does not define the operator
  // takes it as its plain value (`base` is the operator's own helper, null
  // for an operator no builtin type has):
  // `Symbol("a") + "b"` is the str "ab".
  if (base !== null && __pyBaseOperand(a, b)) return base(__pyBaseValue(a), __pyBaseValue(b));
  return undefined;
}

// A dict written as a plain object holds its items as own properties: an
// item named like a method is never the method.
function __hasFn(o, name) {
  return o !== null && o !== undefined && typeof o[name] === "function" && !__isPlainObj(o);
}

function __sameClass(a, b) {
  return a !== null && b !== null && typeof a === "object" && typeof b === "object" &&
    Object.getPrototypeOf(a) === Object.getPrototypeOf(b);
}

// A float or a bool on the left does the operation itself with an int
// subclass's instance on the right, whose reflected method is not asked:
// the subclass derives from neither type.
function __takesIntBox(a, b) {
  if (b === null || typeof b !== "object" || b[__PY_BASE] !== true) return false;
  const v = b.valueOf();
  if (typeof v !== "number" && typeof v !== "bigint") return false;
  return typeof a === "boolean" || (typeof a === "number" && !Number.isInteger(a)) ||
    (a !== null && typeof a === "object" && a[__PY_FLOAT] === true);
}

// Whether b's class is a proper subclass of a's with a reflected method of
// its own: a dict written as a plain object is nobody's base.
function __rightOverrides(a, b, refl) {
  if (a === null || b === null || typeof a !== "object" || typeof b !== "object") return false;
  const pa = Object.getPrototypeOf(a);
  const pb = Object.getPrototypeOf(b);
  if (pa === pb || pa === null || pa === Object.prototype || !Object.prototype.isPrototypeOf.call(pa, pb)) return false;
  const f = b[refl];
  return typeof f === "function" && f !== pa[refl];
}

export function __mulRepCount(v) {
  if (typeof v === "boolean") return v ? 1 : 0;
  if (typeof v === "bigint") {
    if (v < -9223372036854775808n || v > 9223372036854775807n) throw new OverflowError("cannot fit 'int' into an index-sized integer");
    return Number(v);
  }
  if (typeof v === "number" && Number.isInteger(v)) {
    if (v >= 9223372036854775808 || v < -9223372036854775808) throw new OverflowError("cannot fit 'int' into an index-sized integer");
    return v;
  }
  return null;
}

// Two raw numbers, or an exact float box with a number or another box (a
// whole float met in a loop over positions, say): small enough for the
// engine to inline into the caller; everything else in __pyAddAny.
export function pyAdd(a, b, fctx) {
  if (typeof a === "number" && typeof b === "number") {
    const r = a + b;
    if (!Number.isInteger(r)) return r;
    if (fctx) return __pyF(r);
    if (Number.isSafeInteger(r) && Number.isSafeInteger(a) && Number.isSafeInteger(b)) return r;
    if (!Number.isInteger(a) || !Number.isInteger(b)) return new PyFloat(r);
  } else if (__pyBoxPair(a, b)) {
    return __pyF(__pyNumVal(a) + __pyNumVal(b));
  }
  return __pyAddAny(a, b, fctx);
}

// `a + b` where the compiler sees a list on one side: two plain lists (no
// class of theirs can define __add__) concatenated at once; anything else
// (a list subclass, a tuple, an object with __add__ or __radd__) is pyAdd.
export function __pyListPlus(a, b) {
  return Array.isArray(a) && Array.isArray(b) && a.constructor === Array && b.constructor === Array ? a.concat(b) : pyAdd(a, b);
}

// Two ints one of which is held as a BigInt (past 2**53), the other a
// BigInt or a Number int: what a loop summing big ints (counting paths, say)
// meets at every step, taken before the general search below.
function __bigPair(a, b) {
  return typeof a === "bigint" ? typeof b === "bigint" || Number.isSafeInteger(b)
    : typeof b === "bigint" && Number.isSafeInteger(a);
}

// The exact sum or difference of a __bigPair, a Number again when it fits;
// a result past the host's BigInt size is MemoryError.
function __bigAddSub(a, b, sub) {
  try {
    const x = typeof a === "bigint" ? a : BigInt(a);
    const y = typeof b === "bigint" ? b : BigInt(b);
    return __norm(sub ? x - y : x + y);
  } catch (e) {
    throw __pyHostSize(e);
  }
}

function __pyAddAny(a, b, fctx) {
  if (!fctx && __bigPair(a, b)) return __bigAddSub(a, b, false);
  if (typeof a === "number" && typeof b === "number") {
    if (fctx) return __pyF(a + b);
    if ((a | 0) === a && (b | 0) === b) return a + b;
    const r = a + b;
    if (Number.isSafeInteger(r) && Number.isSafeInteger(a) && Number.isSafeInteger(b)) return r;
    if (!Number.isInteger(r)) return r;
    // A whole sum with a float operand (a raw Number int is always safe).
    if (!Number.isInteger(a) || !Number.isInteger(b)) return __pyF(r);
  } else if (__pyBoxPair(a, b)) {
    return __pyF(__pyNumVal(a) + __pyNumVal(b));
  }
  if (typeof a === "boolean" && __arithNumOk(b)) a = __boolNum(a);
  if (typeof b === "boolean" && __arithNumOk(a)) b = __boolNum(b);
  if (__numeric(a) && __numeric(b)) {
    if (fctx || __isFloat(a) || __isFloat(b)) return __pyF(__reqNum(a) + __reqNum(b));
    return __intBin(a, b, (x, y) => x + y, (x, y) => x + y);
  }
  // Two str, two plain lists or two plain tuples: no class of theirs can
  // define __add__, so no search for dunders (a path extended as a search
  // goes deeper; `(x,) + rest` in a recursive search is one per result).
  if (typeof a === "string" && typeof b === "string") return a + b;
  if (Array.isArray(a) && Array.isArray(b)) {
    const p = Object.getPrototypeOf(a);
    if (p === Object.getPrototypeOf(b)) {
      if (p === Array.prototype) return a.concat(b);
      if (p === __TupleArray.prototype) return __tupConcat(a, b);
    }
  }
  const d = __dunderPair(a, b, "__add__", "__radd__", pyAdd);
  if (d !== undefined) return d;
  if (a instanceof Uint8Array && b instanceof Uint8Array) return __bytesConcat(a, b);
  if (Array.isArray(a) && Array.isArray(b)) {
    const ta = a[__PY_TUPLE] === true;
    if (ta !== (b[__PY_TUPLE] === true)) {
      const l = ta ? "tuple" : "list";
      throw new TypeError_("can only concatenate " + l + ' (not "' + (ta ? "list" : "tuple") + '") to ' + l);
    }
    return ta ? __tupConcat(a, b) : a.concat(b);
  }
  if (typeof a === "string" && typeof b === "string") return a + b;
  return __binOpTypeError("+", a, b);
}

// Two raw numbers, or an exact float box with a number or another box:
// small enough for the engine to inline into the caller; everything else in
// __pySubAny.
export function pySub(a, b) {
  if (typeof a === "number" && typeof b === "number") {
    const r = a - b;
    if (!Number.isInteger(r)) return r;
    if (Number.isSafeInteger(r) && Number.isSafeInteger(a) && Number.isSafeInteger(b)) return r;
    if (!Number.isInteger(a) || !Number.isInteger(b)) return new PyFloat(r);
  } else if (__pyBoxPair(a, b)) {
    return __pyF(__pyNumVal(a) - __pyNumVal(b));
  }
  return __pySubAny(a, b);
}

function __pySubAny(a, b) {
  if (__bigPair(a, b)) return __bigAddSub(a, b, true);
  if (typeof a === "number" && typeof b === "number") {
    const r = a - b;
    if (Number.isSafeInteger(r) && Number.isSafeInteger(a) && Number.isSafeInteger(b)) return r;
    if (!Number.isInteger(r)) return r;
    if (!Number.isInteger(a) || !Number.isInteger(b)) return __pyF(r);
  } else if (__pyBoxPair(a, b)) {
    return __pyF(__pyNumVal(a) - __pyNumVal(b));
  }
  if (typeof a === "boolean" && __arithNumOk(b)) a = __boolNum(a);
  if (typeof b === "boolean" && __arithNumOk(a)) b = __boolNum(b);
  if (__numeric(a) && __numeric(b)) {
    if (__isFloat(a) || __isFloat(b)) return __pyF(__reqNum(a) - __reqNum(b));
    return __intBin(a, b, (x, y) => x - y, (x, y) => x - y);
  }
  // A set subclass's own __sub__ or __rsub__ comes before the builtin's.
  const d = __dunderPair(a, b, "__sub__", "__rsub__", pySub);
  if (d !== undefined) return d;
  if (a instanceof Set && b instanceof Set) return __pySetMinus(a, b);
  __reqArithNum("-", a, b);
}

function __repeat(seq, n) {
  if (seq instanceof Uint8Array) return __bytesRepeat(seq, n);
  if (typeof seq === "string") return __pyStrRepeat(seq, n);
  const out = __seqRepeat(seq, n);
  return seq[__PY_TUPLE] === true ? __tupMark(out) : out;
}

// `seq * n` for a list or tuple as a plain array, allocated once at its
// final length and filled in order. A length the host cannot hold is
// MemoryError before anything is made.
function __seqRepeat(seq, n) {
  const len = seq.length;
  const total = n > 0 ? len * n : 0;
  if (total === 0) return [];
  __pyReserveItems(total);
  const out = new Array(total);
  if (len === 1) return out.fill(seq[0]);
  for (let i = 0, k = 0; i < n; i++) for (let j = 0; j < len; j++) out[k++] = seq[j];
  return out;
}

// Two raw numbers, or an exact float box with a number or another box:
// small enough for the engine to inline into the caller; everything else in
// __pyMulAny.
export function pyMul(a, b, fctx) {
  if (typeof a === "number" && typeof b === "number") {
    const r = a * b;
    if (!Number.isInteger(r)) return r;
    if (fctx) return __pyF(r);
    if (Number.isSafeInteger(r) && Number.isSafeInteger(a) && Number.isSafeInteger(b)) return r + 0;
    if (!Number.isInteger(a) || !Number.isInteger(b)) return new PyFloat(r);
  } else if (__pyBoxPair(a, b)) {
    return __pyF(__pyNumVal(a) * __pyNumVal(b));
  }
  return __pyMulAny(a, b, fctx);
}

function __pyMulAny(a, b, fctx) {
  if (typeof a === "number" && typeof b === "number") {
    if (fctx) return __pyF(a * b);
    const r = a * b;
    if (Number.isSafeInteger(r) && Number.isSafeInteger(a) && Number.isSafeInteger(b)) return r + 0;
    if (!Number.isInteger(r)) return r;
    if (!Number.isInteger(a) || !Number.isInteger(b)) return __pyF(r);
  } else if (__pyBoxPair(a, b)) {
    return __pyF(__pyNumVal(a) * __pyNumVal(b));
  }
  if (typeof a === "boolean" && __arithNumOk(b)) a = __boolNum(a);
  if (typeof b === "boolean" && __arithNumOk(a)) b = __boolNum(b);
  if (__numeric(a) && __numeric(b)) {
    if (fctx || __isFloat(a) || __isFloat(b)) return __pyF(__reqNum(a) * __reqNum(b));
    return __intBin(a, b, (x, y) => x * y + 0, (x, y) => x * y);
  }
  const d = __dunderPair(a, b, "__mul__", "__rmul__", pyMul);
  if (d !== undefined) return d;
  if (__isSeq(a) && !__isSeq(b)) {
    const n = __mulRepCount(b);
    if (n !== null) return __repeat(a, n);
  } else if (__isSeq(b) && !__isSeq(a)) {
    const n = __mulRepCount(a);
    if (n !== null) return __repeat(b, n);
  }
  return __binOpTypeError("*", a, b);
}

export function pyDiv(a, b) {
  if (typeof b === "number" && b !== 0) {
    if (typeof a === "number") return __pyF(a / b);
    // A float box over a raw number (`1.0 / n`): the general path's result.
    // A float subclass's instance may divide by its own __truediv__.
    if (__pyIsFloatBox(a)) return __pyF(a.valueOf() / b);
  } else if (__pyBoxPair(a, b) && b.valueOf() !== 0) {
    return __pyF(__pyNumVal(a) / b.valueOf());
  }
  if (typeof a === "boolean" && __arithNumOk(b)) a = __boolNum(a);
  if (typeof b === "boolean" && __arithNumOk(a)) b = __boolNum(b);
  if (!(__numeric(a) && __numeric(b))) {
    const d = __dunderPair(a, b, "__truediv__", "__rtruediv__", pyDiv);
    if (d !== undefined) return d;
  }
  __reqArithNum("/", a, b);
  // Two ints, one past the doubles' exact range: the quotient rounded once,
  // as CPython gives it, not the quotient of two rounded doubles.
  if ((typeof a === "bigint" || typeof b === "bigint") && (typeof a === "bigint" || Number.isInteger(a)) &&
      (typeof b === "bigint" || Number.isInteger(b))) {
    if (b == 0) throw new ZeroDivisionError("division by zero");
    return __pyF(__intTrueDiv(BigInt(a), BigInt(b)));
  }
  const d = __reqNum(b);
  if (d === 0) throw new ZeroDivisionError(__isFloat(a) || __isFloat(b) ? "float division by zero" : "division by zero");
  return __pyF(__reqNum(a) / d);
}

// a / b of two BigInts (b not 0), correctly rounded: an integer quotient of
// at least 55 bits with the remainder kept as a sticky last bit, which the
// exact BigInt-to-Number conversion rounds to nearest even; scaled by a
// power of two, exact for a normal result. A result below the normal range
// is rounded at its own last place instead.
function __intTrueDiv(a, b) {
  const negative = (a < 0n) !== (b < 0n);
  const n = a < 0n ? -a : a;
  const d = b < 0n ? -b : b;
  if (n === 0n) return negative ? -0 : 0;
  const e = n.toString(2).length - d.toString(2).length;  // the quotient lies in (2**(e-1), 2**(e+1))
  let r;
  if (e <= -1022) {
    const scaled = n << 1074n;
    let q = scaled / d;
    const twice = (scaled % d) * 2n;
    if (twice > d || (twice === d && (q & 1n) === 1n)) q += 1n;
    r = Number(q) * 2 ** -1074;
  } else {
    const shift = 55 - e;
    let q = shift >= 0 ? (n << BigInt(shift)) / d : n / (d << BigInt(-shift));
    const rest = shift >= 0 ? (n << BigInt(shift)) % d : n % (d << BigInt(-shift));
    if (rest !== 0n) q |= 1n;
    r = -shift >= -1000 ? Number(q) * 2 ** -shift : Number(q) * 2 ** (100 - shift) * 2 ** -100;
  }
  if (r === Infinity) throw new OverflowError("integer division result too large for a float");
  return negative ? -r : r;
}

function __floatFloorDiv(x, y) {
  const mod = x % y;
  let div = (x - mod) / y;
  if (mod !== 0 && (y < 0) !== (mod < 0)) div -= 1;
  if (div === 0) return x / y < 0 || Object.is(x / y, -0) ? -0 : 0;
  let fd = Math.floor(div);
  if (div - fd > 0.5) fd += 1;
  return fd;
}

export function pyFloorDiv(a, b) {
  if (typeof a === "number" && typeof b === "number" && Number.isSafeInteger(a) && Number.isSafeInteger(b)) {
    if (b !== 0) return Math.floor(a / b) + 0;
    // Two ints, the divisor zero: raised at once (a zero divisor caught as
    // control flow is common), not after every other kind was ruled out.
    throw __pyRaised(ZeroDivisionError, "integer division or modulo by zero");
  }
  if (typeof a === "boolean" && __arithNumOk(b)) a = __boolNum(a);
  if (typeof b === "boolean" && __arithNumOk(a)) b = __boolNum(b);
  if (!(__numeric(a) && __numeric(b))) {
    const d = __dunderPair(a, b, "__floordiv__", "__rfloordiv__", pyFloorDiv);
    if (d !== undefined) return d;
  }
  __reqArithNum("//", a, b);
  if (__isFloat(a) || __isFloat(b)) {
    const x = __reqNum(a);
    const y = __reqNum(b);
    if (y === 0) throw new ZeroDivisionError("float floor division by zero");
    return __pyF(__floatFloorDiv(x, y));
  }
  if (b == 0) throw new ZeroDivisionError("integer division or modulo by zero");
  return __intBin(a, b, (x, y) => Math.floor(x / y) + 0, (x, y) => {
    const q = x / y;
    return x % y !== 0n && (x < 0n) !== (y < 0n) ? q - 1n : q;
  });
}

// a // b, a % b or a / b (op 0, 1, 2) in a `try` whose one clause takes
// ZeroDivisionError: a number divided by the int zero gives `none` (the
// caller's no-item mark) instead of the error made and thrown; any other
// pair is the operator's, which raises what it raises.
export function __pyDivOr(a, b, op, none) {
  if (b === 0 && typeof a === "number") return none;
  return op === 0 ? pyFloorDiv(a, b) : op === 1 ? pyMod(a, b) : pyDiv(a, b);
}

// The ZeroDivisionError that operation raises, for a clause run in its
// place that raises in turn and names it as its context.
export function __pyDivMissed(a, b, op) {
  try {
    if (op === 0) pyFloorDiv(a, b);
    else if (op === 1) pyMod(a, b);
    else pyDiv(a, b);
  } catch (e) {
    return e;
  }
  return null;
}

export function pyMod(a, b) {
  // Two ints held as plain numbers (safe, so the remainder is exact): the
  // result takes the divisor's sign. Small enough to inline; the rest is in
  // __pyModAny.
  if (typeof a === "number" && typeof b === "number" && Number.isSafeInteger(a) && Number.isSafeInteger(b) && b !== 0) {
    const m = a % b;
    return m !== 0 && (m < 0) !== (b < 0) ? m + b : m + 0;
  }
  return __pyModAny(a, b);
}

function __pyModAny(a, b) {
  if (b === 0 && typeof a === "number" && Number.isSafeInteger(a)) throw __pyRaised(ZeroDivisionError, "integer modulo by zero");
  if (typeof a === "boolean" && __arithNumOk(b)) a = __boolNum(a);
  if (typeof b === "boolean" && __arithNumOk(a)) b = __boolNum(b);
  if (!(__numeric(a) && __numeric(b))) {
    // The values to a template keep their class: the messages name it.
    if (typeof __pyBaseValue(a) === "string" && !__hasFn(a, "__mod__") && !__hasFn(b, "__rmod__")) {
      return pyStrMod(__pyBaseValue(a), b);
    }
    const d = __dunderPair(a, b, "__mod__", "__rmod__", pyMod);
    if (d !== undefined) return d;
    if (typeof a === "string") return pyStrMod(a, b);
  }
  __reqArithNum("%", a, b);
  if (__isFloat(a) || __isFloat(b)) {
    const x = __reqNum(a);
    const y = __reqNum(b);
    if (y === 0) throw new ZeroDivisionError("float modulo");
    let m = x % y;
    if (m !== 0 && (m < 0) !== (y < 0)) m += y;
    else if (m === 0) m = y < 0 ? -0 : 0;
    return __pyF(m);
  }
  if (b == 0) throw new ZeroDivisionError("integer modulo by zero");
  return __intBin(a, b, (x, y) => {
    const m = x % y;
    return m !== 0 && (m < 0) !== (y < 0) ? m + y : m + 0;
  }, (x, y) => {
    const m = x % y;
    return m !== 0n && (m < 0n) !== (y < 0n) ? m + y : m;
  });
}

// The float power as CPython gives it. JavaScript's ** says nan for 1 to
// a nan or infinite power and for -1 to an infinite one (1.0 here), and an
// infinite exponent is decided before a zero base is an error.
function __floatPow(x, y) {
  if (y === 0) return 1;
  if (x !== x) return x;
  if (y !== y) return x === 1 ? 1 : y;
  if (y === Infinity || y === -Infinity) {
    const ax = Math.abs(x);
    if (ax === 1) return 1;
    return (y > 0) === (ax > 1) ? Infinity : 0;
  }
  if (x === 0 && y < 0) throw new ZeroDivisionError("0.0 cannot be raised to a negative power");
  // A finite negative base to a fractional power: the answer is complex.
  if (x < 0 && x !== -Infinity && !Number.isInteger(y)) return __floatPowComplex(x, y);
  const r = __pyPowF(x, y);
  if ((r === Infinity || r === -Infinity) && Number.isFinite(x)) throw new OverflowError("(34, 'Numerical result out of range')");
  return r;
}

// A finite non-integral power of two raw numbers, a float among them (or a
// float context): small enough for the engine to inline into the caller.
// A box, an error or an int power is left to __pyPowAny.
export function pyPow(a, b, fctx) {
  if (typeof a === "number" && typeof b === "number" && (fctx || !Number.isInteger(a) || !Number.isInteger(b))) {
    const r = __pyPowF(a, b);
    if (!Number.isInteger(r) && r - r === 0) return r;
  }
  return __pyPowAny(a, b, fctx);
}

function __pyPowAny(a, b, fctx) {
  // Two raw numbers: the float power with its errors.
  if (typeof a === "number" && typeof b === "number" && (fctx || !Number.isInteger(a) || !Number.isInteger(b))) {
    return __pyF(__floatPow(a, b));
  }
  if (typeof a === "boolean" && __arithNumOk(b)) a = __boolNum(a);
  if (typeof b === "boolean" && __arithNumOk(a)) b = __boolNum(b);
  if (__numeric(a) && __numeric(b)) {
    const negExp = typeof b === "bigint" ? b < 0n : __reqNum(b) < 0;
    if (fctx || __isFloat(a) || __isFloat(b) || negExp) {
      return __pyF(__floatPow(__reqNum(a), __reqNum(b)));
    }
    return __intBin(a, b, (x, y) => __smallPow(x, y), (x, y) => x ** y);
  }
  const d = __dunderPair(a, b, "__pow__", "__rpow__", pyPow);
  if (d !== undefined) return d;
  __reqArithNum("** or pow()", a, b);
}

// Native ** is exact only while the result stays small; beyond, BigInt.
function __smallPow(x, y) {
  const r = x ** y;
  return r < 4294967296 && r > -4294967296 ? r + 0 : NaN;
}

// No builtin type multiplies matrices: only the operands' own methods.
export function pyMatMul(a, b) {
  const d = __dunderPair(a, b, "__matmul__", "__rmatmul__", null);
  if (d !== undefined) return d;
  throw new TypeError_("unsupported operand type(s) for @: '" + __pyTypeName(a) + "' and '" + __pyTypeName(b) + "'");
}

// In-place forms: the value to bind back to the target.

// An augmented assignment names its own operator in the operand-type error
// ("for -=:"), where the binary helper it falls back to says "for -:". Only
// that error, for these very operand types, is renamed: one raised inside a
// dunder the operator called passes through as it is.
function __augOp(a, b, op, binary, fctx) {
  try {
    return binary(a, b, fctx);
  } catch (err) {
    throw __augTypeError(err, a, b, op);
  }
}

function __augTypeError(err, a, b, op) {
  if (err instanceof TypeError_) {
    const types = ": '" + __pyTypeName(a) + "' and '" + __pyTypeName(b) + "'";
    const binary = op === "**" ? "** or pow()" : op;
    if (err.message === "unsupported operand type(s) for " + binary + types) {
      return new TypeError_("unsupported operand type(s) for " + op + "=" + types);
    }
  }
  return err;
}
function __inplace(a, name, b) {
  // Only objects carry in-place dunders; numbers and strings go straight on.
  if (typeof a !== "object" && typeof a !== "function") return undefined;
  if (__hasFn(a, name)) return a[name](b);
  return undefined;
}

function __isDictForm(v) {
  return v instanceof Map || (v !== null && typeof v === "object" && Object.getPrototypeOf(v) === Object.prototype);
}

export function pyIAdd(a, b, fctx) {
  if (typeof a === "number" && typeof b === "number") return pyAdd(a, b, fctx);
  if (!fctx && __bigPair(a, b)) return __bigAddSub(a, b, false);
  // A float has no in-place method: an exact box takes the binary path.
  if (__pyBoxPair(a, b)) return __pyF(__pyNumVal(a) + __pyNumVal(b));
  const r = __inplace(a, "__iadd__", b);
  if (r !== undefined) return r;
  if (Array.isArray(a) && a[__PY_TUPLE] !== true) {
    const items = Array.from(pyForIter(b));
    for (const x of items) a.push(x);
    return a;
  }
  return __augOp(a, b, "+", pyAdd, fctx);
}

export function pyISub(a, b) {
  if (typeof a === "number" && typeof b === "number") return pySub(a, b);
  if (__bigPair(a, b)) return __bigAddSub(a, b, true);
  if (__pyBoxPair(a, b)) return __pyF(__pyNumVal(a) - __pyNumVal(b));
  const r = __inplace(a, "__isub__", b);
  if (r !== undefined) return r;
  if (a instanceof Set && b instanceof Set) {
    if (a[__PY_FROZEN] === true) return pyFrozensetOf(pySub(a, b));
    // The set's own delete: a program class deriving from set may define
    // a method of that name.
    const del = __pyHostOf(a).delete;
    for (const x of [...b]) del.call(a, x);
    return a;
  }
  return __augOp(a, b, "-", pySub);
}

export function pyIMul(a, b, fctx) {
  if (typeof a === "number" && typeof b === "number") return pyMul(a, b, fctx);
  if (__pyBoxPair(a, b)) return __pyF(__pyNumVal(a) * __pyNumVal(b));
  const r = __inplace(a, "__imul__", b);
  if (r !== undefined) return r;
  if (Array.isArray(a) && a[__PY_TUPLE] !== true) {
    const n = __mulRepCount(b);
    if (n !== null) {
      // Checked before the list is emptied: a failed repeat leaves it whole.
      const total = n > 0 ? a.length * n : 0;
      __pyReserveItems(total);
      const snap = a.slice();
      a.length = 0;
      if (total > 0) for (let i = 0; i < n; i++) for (const x of snap) a.push(x);
      return a;
    }
  }
  return __augOp(a, b, "*", pyMul, fctx);
}

export function pyIMatMul(a, b) {
  const r = __inplace(a, "__imatmul__", b);
  if (r !== undefined) return r;
  return __augOp(a, b, "@", pyMatMul);
}

export function pyIBitOr(a, b, fctx) {
  const r = __inplace(a, "__ior__", b);
  if (r !== undefined) return r;
  if (a instanceof Set && b instanceof Set) {
    if (a[__PY_FROZEN] === true) return pyFrozensetOf(pyBitOr(a, b));
    const add = __pyHostOf(a).add;
    for (const x of [...b]) add.call(a, x);
    return a;
  }
  // A dict's `|=` takes what update() takes: a mapping or pairs.
  if (__isDictForm(a) && (__isDictForm(b) || typeof b === "string" ||
      (b !== null && typeof b === "object" && typeof b[Symbol.iterator] === "function"))) {
    pyUpdate(a, b);
    return a;
  }
  return __augOp(a, b, "|", pyBitOr, fctx);
}

function __refill(a, fresh) {
  const items = [...fresh];
  const m = __pyHostOf(a);
  m.clear.call(a);
  for (const x of items) m.add.call(a, x);
  return a;
}

export function pyIBitAnd(a, b, fctx) {
  const r = __inplace(a, "__iand__", b);
  if (r !== undefined) return r;
  if (a instanceof Set && b instanceof Set) {
    if (a[__PY_FROZEN] === true) return pyFrozensetOf(pyBitAnd(a, b));
    return __refill(a, pyBitAnd(a, b));
  }
  return __augOp(a, b, "&", pyBitAnd, fctx);
}

export function pyIBitXor(a, b, fctx) {
  const r = __inplace(a, "__ixor__", b);
  if (r !== undefined) return r;
  if (a instanceof Set && b instanceof Set) {
    if (a[__PY_FROZEN] === true) return pyFrozensetOf(pyBitXor(a, b));
    return __refill(a, pyBitXor(a, b));
  }
  return __augOp(a, b, "^", pyBitXor, fctx);
}

// The operators without a container form of their own: an in-place dunder
// first, then the binary operator.
export function pyIDiv(a, b) {
  if (typeof a === "number" && typeof b === "number") return pyDiv(a, b);
  const r = __inplace(a, "__itruediv__", b);
  if (r !== undefined) return r;
  return __augOp(a, b, "/", pyDiv);
}

export function pyIFloorDiv(a, b) {
  if (typeof a === "number" && typeof b === "number") return pyFloorDiv(a, b);
  const r = __inplace(a, "__ifloordiv__", b);
  if (r !== undefined) return r;
  return __augOp(a, b, "//", pyFloorDiv);
}

export function pyIMod(a, b) {
  if (typeof a === "number" && typeof b === "number") return pyMod(a, b);
  const r = __inplace(a, "__imod__", b);
  if (r !== undefined) return r;
  return __augOp(a, b, "%", pyMod);
}

export function pyIPow(a, b, fctx) {
  if (typeof a === "number" && typeof b === "number") return pyPow(a, b, fctx);
  const r = __inplace(a, "__ipow__", b);
  if (r !== undefined) return r;
  return __augOp(a, b, "**", pyPow, fctx);
}

export function pyIShiftLeft(a, b, fctx) {
  const r = __inplace(a, "__ilshift__", b);
  if (r !== undefined) return r;
  return __augOp(a, b, "<<", pyShiftLeft, fctx);
}

export function pyIShiftRight(a, b, fctx) {
  const r = __inplace(a, "__irshift__", b);
  if (r !== undefined) return r;
  return __augOp(a, b, ">>", pyShiftRight, fctx);
}
