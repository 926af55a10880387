import { __PY_FLOAT, __PY_BASE, __PY_FLOAT_SUB } from "./runtime.js";

// Numeric model: int is a safe-integer Number or a BigInt beyond +-(2**53-1);
// float is a non-integer Number or a PyFloat box for an integer value.
const __MAX_SAFE_N = 9007199254740991;
const __MAX_SAFE_B = 9007199254740991n;

export class PyFloat extends Number {
  get __pyfloat__() {
    return true;
  }
  get [Symbol.for("norva.float")]() {
    return true;
  }
  __repr__() {
    return pyFormatFloat(this.valueOf());
  }
  __str__() {
    return pyFormatFloat(this.valueOf());
  }
  __bool__() {
    return this.valueOf() !== 0;
  }
  __neg__() {
    return new PyFloat(-this.valueOf());
  }
  __pos__() {
    return this;
  }
  __abs__() {
    return new PyFloat(Math.abs(this.valueOf()));
  }
}

export function __isFloat(x) {
  if (typeof x === "number") return !Number.isInteger(x);
  return x !== null && typeof x === "object" && x[__PY_FLOAT] === true;
}

export function __reqNum(x) {
  if (typeof x === "bigint") {
    const d = Number(x);
    if (!Number.isFinite(d)) throw new OverflowError("int too large to convert to float");
    return d;
  }
  if (x !== null && typeof x === "object" && x[__PY_FLOAT] === true) return x.valueOf();
  return Number(x);
}

export function __toBig(x) {
  return typeof x === "bigint" ? x : BigInt(x);
}

export function __norm(big) {
  return big >= -__MAX_SAFE_B && big <= __MAX_SAFE_B ? Number(big) : big;
}

export function __intBin(a, b, numOp, bigOp) {
  if (typeof a === "number" && typeof b === "number" && Number.isSafeInteger(a) && Number.isSafeInteger(b)) {
    const r = numOp(a, b);
    if (Number.isSafeInteger(r)) return r;
  }
  // An int past the engine's BigInt size is MemoryError, as CPython raises
  // when it cannot make one.
  try {
    return __norm(bigOp(__toBig(a), __toBig(b)));
  } catch (e) {
    throw __pyHostSize(e);
  }
}

// A float box of the float type itself (a subclass's instance may answer
// its operators itself): its value is all there is to it.
// The box's `constructor` is read, not its prototype: the engine answers a
// property load from the object's map in a few instructions where
// Object.getPrototypeOf costs a call (a subclass's instance, a float a
// subclass made, has its own class there; a program's own attribute of that
// name is stored apart from the host's).
export function __pyIsFloatBox(x) {
  return x !== null && typeof x === "object" && x.constructor === PyFloat;
}

// One operand an exact float box and the other a number or such a box:
// the operator's result is the float of the two doubles, with no dunder
// to ask (a subclass's instance may define its own and stays out).
function __pyBoxPair(a, b) {
  if (typeof a === "number") return b !== null && typeof b === "object" && b.constructor === PyFloat;
  if (a === null || typeof a !== "object" || a.constructor !== PyFloat) return false;
  return typeof b === "number" || (b !== null && typeof b === "object" && b.constructor === PyFloat);
}

// The double of a number or of a float box.
function __pyNumVal(x) {
  return typeof x === "number" ? x : x.valueOf();
}

export function __pyF(v) {
  return Number.isInteger(v) ? new PyFloat(v) : v;
}

// A function returning floats may have a twin giving the float as its
// double, a whole value without its box, so that a caller computing with
// it stays on doubles. What the twin's general path gives is wrapped
// unless it is a non-integral number, so that a number from the twin is
// always a float and any other value (an int, a box a dunder method
// returned, ...) comes back as itself, the same object.
class __PyNotRaw {
  constructor(value) {
    this.value = value;
  }
}

export function __pyRawOf(v) {
  return typeof v === "number" && !Number.isInteger(v) ? v : new __PyNotRaw(v);
}

export function __pyFromRaw(r) {
  return typeof r === "number" ? (Number.isInteger(r) ? new PyFloat(r) : r) : r.value;
}

export function __pyJs(v) {
  return v !== null && typeof v === "object" && v[__PY_FLOAT] === true ? v.valueOf() : v;
}

function __arithNumOk(x) {
  const t = typeof x;
  return t === "number" || t === "bigint" || t === "boolean" || (x !== null && t === "object" && x[__PY_FLOAT] === true);
}

// A float subclass's instance is no plain number here: its class's own
// operator methods are asked first, and it is taken as its value after.
function __numeric(x) {
  const t = typeof x;
  return t === "number" || t === "bigint" ||
    (x !== null && t === "object" && x[__PY_FLOAT] === true && x[__PY_FLOAT_SUB] !== true);
}

function __boolNum(x) {
  return x ? 1 : 0;
}

// An instance of a program class derived from str or int (its type object
// marks it): an operator that neither operand defines is taken with the
// plain values.
export function __pyBaseOperand(a, b) {
  // A float subclass's instance is taken as its value with another number
  // only: with anything else the operator fails naming its class.
  const fa = a !== null && typeof a === "object" && a[__PY_FLOAT_SUB] === true;
  const fb = b !== null && typeof b === "object" && b[__PY_FLOAT_SUB] === true;
  if (fa || fb) return (fa || __arithNumOk(__pyBaseValue(a))) && (fb || __arithNumOk(__pyBaseValue(b)));
  return (a !== null && typeof a === "object" && a[__PY_BASE] === true) ||
    (b !== null && typeof b === "object" && b[__PY_BASE] === true);
}

export function __pyBaseValue(v) {
  if (v === null || typeof v !== "object") return v;
  if (v[__PY_FLOAT_SUB] === true) return __pyF(v.valueOf());
  return v[__PY_BASE] === true ? v.valueOf() : v;
}
