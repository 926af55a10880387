import { TypeError as TypeError_, ValueError, __pyHostSize, __pyTypeName, pyDictMerge, __pySetOperator } from "./runtime.js";

// Bitwise operators and shifts over ints (booleans count as 0 and 1).
function __bitIntOk(x) {
  return typeof x === "bigint" || typeof x === "boolean" || (typeof x === "number" && Number.isInteger(x));
}

function __fits32(x) {
  return typeof x === "number" && Number.isInteger(x) && x <= 2147483647 && x >= -2147483647;
}

function __reqBitInt(op, a, b, fctx) {
  if (!fctx && __bitIntOk(a) && __bitIntOk(b)) return;
  const l = fctx & 1 ? "float" : __pyTypeName(a);
  const r = fctx & 2 ? "float" : __pyTypeName(b);
  throw new TypeError_("unsupported operand type(s) for " + op + ": '" + l + "' and '" + r + "'");
}

function __bitBig(x) {
  return typeof x === "boolean" ? (x ? 1n : 0n) : __toBig(x);
}


export function pyBitOr(a, b, fctx) {
  const r = __dunderPair(a, b, "__or__", "__ror__", pyBitOr);
  if (r !== undefined) return r;
  if (a instanceof Set && b instanceof Set) return __pySetOperator("|", a, b);
  if (__isDictForm(a) && __isDictForm(b)) return pyDictMerge(a, b);
  __reqBitInt("|", a, b, fctx);
  if (__fits32(a) && __fits32(b)) return a | b;
  if (typeof a === "boolean" && typeof b === "boolean") return a || b;
  return __norm(__bitBig(a) | __bitBig(b));
}

export function pyBitAnd(a, b, fctx) {
  const r = __dunderPair(a, b, "__and__", "__rand__", pyBitAnd);
  if (r !== undefined) return r;
  if (a instanceof Set && b instanceof Set) return __pySetOperator("&", a, b);
  __reqBitInt("&", a, b, fctx);
  if (__fits32(a) && __fits32(b)) return a & b;
  if (typeof a === "boolean" && typeof b === "boolean") return a && b;
  return __norm(__bitBig(a) & __bitBig(b));
}

export function pyBitXor(a, b, fctx) {
  const r = __dunderPair(a, b, "__xor__", "__rxor__", pyBitXor);
  if (r !== undefined) return r;
  if (a instanceof Set && b instanceof Set) return __pySetOperator("^", a, b);
  __reqBitInt("^", a, b, fctx);
  if (__fits32(a) && __fits32(b)) return a ^ b;
  if (typeof a === "boolean" && typeof b === "boolean") return a !== b;
  return __norm(__bitBig(a) ^ __bitBig(b));
}

export function pyBitNot(a, fctx) {
  if (__hasFn(a, "__invert__")) return a.__invert__();
  if (fctx || !__bitIntOk(a)) throw new TypeError_("bad operand type for unary ~: '" + (fctx ? "float" : __pyTypeName(a)) + "'");
  if (typeof a === "boolean") return a ? -2 : -1;
  if (__fits32(a)) return ~a;
  return __norm(-__toBig(a) - 1n);
}

function __shiftCount(b) {
  const n = __bitBig(b);
  if (n < 0n) throw new ValueError("negative shift count");
  return n;
}

// A shift of a safe int by at most 53 places needs no BigInt: a product or
// quotient by a power of two is exact in a double, and the product is
// taken only when it stays safe.
export function pyShiftLeft(a, b, fctx) {
  if (!fctx && typeof a === "number" && typeof b === "number" && Number.isSafeInteger(a) && b >= 0 && b <= 53 &&
      Number.isInteger(b)) {
    const v = a * 2 ** b;
    if (Number.isSafeInteger(v)) return v + 0;
  }
  const r = __dunderPair(a, b, "__lshift__", "__rlshift__", pyShiftLeft);
  if (r !== undefined) return r;
  __reqBitInt("<<", a, b, fctx);
  const n = __shiftCount(b);
  try {
    return __norm(__bitBig(a) << n);
  } catch (e) {
    throw __pyHostSize(e);
  }
}

export function pyShiftRight(a, b, fctx) {
  if (!fctx && typeof a === "number" && typeof b === "number" && Number.isSafeInteger(a) && b >= 0 &&
      Number.isInteger(b)) {
    if (b > 53) return a < 0 ? -1 : 0;
    return Math.floor(a / 2 ** b) + 0;
  }
  const r = __dunderPair(a, b, "__rshift__", "__rrshift__", pyShiftRight);
  if (r !== undefined) return r;
  __reqBitInt(">>", a, b, fctx);
  const n = __shiftCount(b);
  return __norm(__bitBig(a) >> n);
}
