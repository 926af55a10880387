function __reqBitInt(op, a, b, fctx) {
  if (!fctx && __bitIntOk(a) && __bitIntOk(b)) return;
  const l = fctx & 1 ? "float" : __pyTypeName(a);
  const r = fctx & 2 ? "float" : __pyTypeName(b);
  throw new TypeError_("unsupported operand type(s) for " + op + ": '" + l + "' and '" + r + "'");
}

function pyBitOr(a, b, fctx) {
  if (a instanceof Set && b instanceof Set) {
    const out = new a.constructor(a);
    for (const x of b) out.add(x);
    return __pySetResult(a, out);
  }
  if (a !== null && a !== undefined && typeof a.__or__ === "function") return a.__or__(b);
  if (b !== null && b !== undefined && typeof b.__ror__ === "function") return b.__ror__(a);
  const dictA = a instanceof Map || (a !== null && typeof a === "object" && Object.getPrototypeOf(a) === Object.prototype);
  const dictB = b instanceof Map || (b !== null && typeof b === "object" && Object.getPrototypeOf(b) === Object.prototype);
  if (dictA && dictB) return pyDictMerge(a, b);
  __reqBitInt("|", a, b, fctx);
  if (__fits32(a) && __fits32(b)) return a | b;
  if (typeof a === "boolean" && typeof b === "boolean") return a || b;
  return __bigNorm(__asBig(a) | __asBig(b));
}

function pyBitAnd(a, b, fctx) {
  if (a instanceof Set && b instanceof Set) {
    const [small, big] = a.size <= b.size ? [a, b] : [b, a];
    const out = new a.constructor();
    for (const x of small) if (big.has(x)) out.add(x);
    return __pySetResult(a, out);
  }
  if (a !== null && a !== undefined && typeof a.__and__ === "function") return a.__and__(b);
  if (b !== null && b !== undefined && typeof b.__rand__ === "function") return b.__rand__(a);
  __reqBitInt("&", a, b, fctx);
  if (__fits32(a) && __fits32(b)) return a & b;
  if (typeof a === "boolean" && typeof b === "boolean") return a && b;
  return __bigNorm(__asBig(a) & __asBig(b));
}

function pyBitXor(a, b, fctx) {
  if (a instanceof Set && b instanceof Set) {
    const out = new a.constructor();
    for (const x of a) if (!b.has(x)) out.add(x);
    for (const x of b) if (!a.has(x)) out.add(x);
    return __pySetResult(a, out);
  }
  if (a !== null && a !== undefined && typeof a.__xor__ === "function") return a.__xor__(b);
  if (b !== null && b !== undefined && typeof b.__rxor__ === "function") return b.__rxor__(a);
  __reqBitInt("^", a, b, fctx);
  if (__fits32(a) && __fits32(b)) return a ^ b;
  if (typeof a === "boolean" && typeof b === "boolean") return a !== b;
  return __bigNorm(__asBig(a) ^ __asBig(b));
}
