function __reqBitInt(op, a, b, fctx) {
  if (!fctx && __bitIntOk(a) && __bitIntOk(b)) return;
  const l = fctx & 1 ? "float" : __pyTypeName(a);
  const r = fctx & 2 ? "float" : __pyTypeName(b);
  throw new TypeError_("unsupported operand type(s) for " + op + ": '" + l + "' and '" + r + "'");
}

// The operand's special method, then the other's reflected one; a method
// returning NotImplemented declines, as if absent.
function __bitPair(a, b, own, refl) {
  if (a !== null && a !== undefined && typeof a[own] === "function" && !__isPlainObj(a)) {
    const r = a[own](b);
    if (r !== undefined && r !== NotImplemented) return r;
  }
  if (b !== null && b !== undefined && typeof b[refl] === "function" && !__isPlainObj(b)) {
    const r = b[refl](a);
    if (r !== NotImplemented) return r;
  }
  if (__pyBaseOperand(a, b)) {
    const op = own === "__or__" ? pyBitOr : own === "__and__" ? pyBitAnd : pyBitXor;
    return op(__pyBaseValue(a), __pyBaseValue(b));
  }
  return undefined;
}

function pyBitOr(a, b, fctx) {
  if (a instanceof Set && b instanceof Set) {
    const out = new a.constructor(a);
    for (const x of b) out.add(x);
    return __pySetResult(a, out);
  }
  const r = __bitPair(a, b, "__or__", "__ror__");
  if (r !== undefined) return r;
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
  const r = __bitPair(a, b, "__and__", "__rand__");
  if (r !== undefined) return r;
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
  const r = __bitPair(a, b, "__xor__", "__rxor__");
  if (r !== undefined) return r;
  __reqBitInt("^", a, b, fctx);
  if (__fits32(a) && __fits32(b)) return a ^ b;
  if (typeof a === "boolean" && typeof b === "boolean") return a !== b;
  return __bigNorm(__asBig(a) ^ __asBig(b));
}
