const __MAX_SAFE = 9007199254740991n;

function __isFloat(x) {
  if (typeof x === "number") return !Number.isInteger(x);
  return x !== null && typeof x === "object" && x[__PY_FLOAT] === true;
}

function __toBig(x) {
  return typeof x === "bigint" ? x : BigInt(x);
}

function __norm(big) {
  return big >= -__MAX_SAFE && big <= __MAX_SAFE ? Number(big) : big;
}

function __intBin(a, b, numOp, bigOp) {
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

function __zde(message) {
  return new ZeroDivisionError(message);
}

function __ofe(message) {
  return new OverflowError(message);
}

function __reqNum(x) {
  if (typeof x === "bigint") {
    const d = Number(x);
    if (!Number.isFinite(d)) throw __ofe("int too large to convert to float");
    return d;
  }
  if (x !== null && typeof x === "object" && x[__PY_FLOAT] === true) return x.valueOf();
  return Number(x);
}

function __numeric(x) {
  const t = typeof x;
  return t === "number" || t === "bigint" || (x !== null && t === "object" && x[__PY_FLOAT] === true);
}

function __arithTypeErr(message) {
  return new TypeError_(message);
}

function __binOpTypeError(op, a, b) {
  if (op === "+") {
    const kind = __pyBytesKind(a);
    if (kind !== null) throw __arithTypeErr("can't concat " + __pyTypeName(b) + " to " + kind);
    if (typeof a === "string") throw __arithTypeErr('can only concatenate str (not "' + __pyTypeName(b) + '") to str');
    if (Array.isArray(a)) {
      const l = a[__PY_TUPLE] === true ? "tuple" : "list";
      throw __arithTypeErr("can only concatenate " + l + ' (not "' + __pyTypeName(b) + '") to ' + l);
    }
  }
  if (op === "*") {
    const seqA = typeof a === "string" || Array.isArray(a) || a instanceof Uint8Array;
    const seqB = typeof b === "string" || Array.isArray(b) || b instanceof Uint8Array;
    if (seqA) throw __arithTypeErr("can't multiply sequence by non-int of type '" + __pyTypeName(b) + "'");
    if (seqB) throw __arithTypeErr("can't multiply sequence by non-int of type '" + __pyTypeName(a) + "'");
  }
  throw __arithTypeErr("unsupported operand type(s) for " + op + ": '" + __pyTypeName(a) + "' and '" + __pyTypeName(b) + "'");
}

function __mulRepCount(v) {
  if (typeof v === "boolean") return v ? 1 : 0;
  if (typeof v === "bigint") {
    if (v < -9223372036854775808n || v > 9223372036854775807n) throw __ofe("cannot fit 'int' into an index-sized integer");
    return Number(v);
  }
  if (typeof v === "number" && Number.isInteger(v)) {
    if (v >= 9223372036854775808 || v < -9223372036854775808) throw __ofe("cannot fit 'int' into an index-sized integer");
    return v;
  }
  return null;
}

function __arithNumOk(x) {
  const t = typeof x;
  return t === "number" || t === "bigint" || t === "boolean" || (x !== null && t === "object" && x[__PY_FLOAT] === true);
}

function __reqArithNum(op, a, b) {
  if (!__arithNumOk(a) || !__arithNumOk(b)) __binOpTypeError(op, a, b);
}

function __boolNum(x) {
  return x ? 1 : 0;
}

// Bytes repetition: a bytearray-like operand is copied and extended.
function __pyBytesRep(seq, n) {
  const count = n > 0 && seq.length > 0 ? n : 0;
  if (typeof seq.copy === "function" && typeof seq.clear === "function" && typeof seq.extend === "function") {
    __bytesRepeatLength(seq, count, true);
    const c = seq.copy();
    const part = c.copy();
    c.clear();
    for (let i = 0; i < count; i++) c.extend(part);
    return c;
  }
  let out;
  try {
    out = new PyBytes(__bytesRepeatLength(seq, count, false));
  } catch (e) {
    throw __pyHostSize(e);
  }
  for (let i = 0; i < count; i++) out.set(seq, i * seq.length);
  return out;
}

// Two raw numbers whose result needs no box nor BigInt: small enough for
// the engine to inline into the caller; everything else in __pyAddAny.
function pyAdd(a, b, fctx) {
  if (typeof a === "number" && typeof b === "number") {
    const r = a + b;
    if (!Number.isInteger(r)) return r;
    if (fctx) return __pyF(r);
    if (Number.isSafeInteger(r) && Number.isSafeInteger(a) && Number.isSafeInteger(b)) return r;
  }
  return __pyAddAny(a, b, fctx);
}

function __pyAddAny(a, b, fctx) {
  if (typeof a === "number" && typeof b === "number") {
    if (fctx) return __pyF(a + b);
    if ((a | 0) === a && (b | 0) === b) return a + b;
    const r = a + b;
    if (Number.isSafeInteger(r) && Number.isSafeInteger(a) && Number.isSafeInteger(b)) return r;
    if (!Number.isInteger(r)) return r;
  }
  if (typeof a === "boolean" && __arithNumOk(b)) a = __boolNum(a);
  if (typeof b === "boolean" && __arithNumOk(a)) b = __boolNum(b);
  if (__numeric(a) && __numeric(b)) {
    if (fctx || __isFloat(a) || __isFloat(b)) return __pyF(__reqNum(a) + __reqNum(b));
    return __intBin(a, b, (x, y) => x + y, (x, y) => x + y);
  }
  if (a !== null && a !== undefined && typeof a.__add__ === "function" && !__isPlainObj(a)) {
    const r = a.__add__(b);
    if (r !== undefined && r !== NotImplemented) return r;
  }
  if (b !== null && b !== undefined && typeof b.__radd__ === "function" && !__isPlainObj(b)) {
    const r = b.__radd__(a);
    if (r !== undefined && r !== NotImplemented) return r;
  }
  if (__pyBaseOperand(a, b)) return pyAdd(__pyBaseValue(a), __pyBaseValue(b), fctx);
  if (a instanceof Uint8Array && b instanceof Uint8Array) {
    if (typeof a.copy === "function" && typeof a.extend === "function") {
      const c = a.copy();
      c.extend(b);
      return c;
    }
    const out = new PyBytes(a.length + b.length);
    out.set(a, 0);
    out.set(b, a.length);
    return out;
  }
  if (Array.isArray(a) && Array.isArray(b)) {
    const ta = a[__PY_TUPLE] === true;
    if (ta !== (b[__PY_TUPLE] === true)) {
      const l = ta ? "tuple" : "list";
      throw new TypeError("can only concatenate " + l + ' (not "' + (ta ? "list" : "tuple") + '") to ' + l);
    }
    const out = a.concat(b);
    if (ta) Object.setPrototypeOf(out, __TupleArray.prototype);
    return out;
  }
  if (typeof a === "string" && typeof b === "string") return a + b;
  return __binOpTypeError("+", a, b);
}

// Two raw numbers whose result needs no box nor BigInt: small enough for
// the engine to inline into the caller; everything else in __pySubAny.
function pySub(a, b) {
  if (typeof a === "number" && typeof b === "number") {
    const r = a - b;
    if (!Number.isInteger(r)) return r;
    if (Number.isSafeInteger(r) && Number.isSafeInteger(a) && Number.isSafeInteger(b)) return r;
  }
  return __pySubAny(a, b);
}

function __pySubAny(a, b) {
  if (typeof a === "number" && typeof b === "number") {
    const r = a - b;
    if (Number.isSafeInteger(r) && Number.isSafeInteger(a) && Number.isSafeInteger(b)) return r;
    if (!Number.isInteger(r)) return r;
  }
  if (typeof a === "boolean" && __arithNumOk(b)) a = __boolNum(a);
  if (typeof b === "boolean" && __arithNumOk(a)) b = __boolNum(b);
  if (__numeric(a) && __numeric(b)) {
    if (__isFloat(a) || __isFloat(b)) return __pyF(__reqNum(a) - __reqNum(b));
    return __intBin(a, b, (x, y) => x - y, (x, y) => x - y);
  }
  if (a instanceof Set && b instanceof Set) {
    const out = new a.constructor();
    for (const x of a) if (!b.has(x)) out.add(x);
    return __pySetResult(a, out);
  }
  if (a !== null && a !== undefined && typeof a.__sub__ === "function" && !__isPlainObj(a)) {
    const r = a.__sub__(b);
    if (r !== undefined && r !== NotImplemented) return r;
  }
  if (b !== null && b !== undefined && typeof b.__rsub__ === "function" && !__isPlainObj(b)) {
    const r = b.__rsub__(a);
    if (r !== undefined && r !== NotImplemented) return r;
  }
  if (__pyBaseOperand(a, b)) return pySub(__pyBaseValue(a), __pyBaseValue(b));
  __reqArithNum("-", a, b);
}

// Two raw numbers whose result needs no box nor BigInt: small enough for
// the engine to inline into the caller; everything else in __pyMulAny.
function pyMul(a, b, fctx) {
  if (typeof a === "number" && typeof b === "number") {
    const r = a * b;
    if (!Number.isInteger(r)) return r;
    if (fctx) return __pyF(r);
    if (Number.isSafeInteger(r) && Number.isSafeInteger(a) && Number.isSafeInteger(b)) return r + 0;
  }
  return __pyMulAny(a, b, fctx);
}

function __pyMulAny(a, b, fctx) {
  if (typeof a === "number" && typeof b === "number") {
    if (fctx) return __pyF(a * b);
    const r = a * b;
    if (Number.isSafeInteger(r) && Number.isSafeInteger(a) && Number.isSafeInteger(b)) return r + 0;
    if (!Number.isInteger(r)) return r;
  }
  if (typeof a === "boolean" && __arithNumOk(b)) a = __boolNum(a);
  if (typeof b === "boolean" && __arithNumOk(a)) b = __boolNum(b);
  if (__numeric(a) && __numeric(b)) {
    if (fctx || __isFloat(a) || __isFloat(b)) return __pyF(__reqNum(a) * __reqNum(b));
    return __intBin(a, b, (x, y) => x * y + 0, (x, y) => x * y);
  }
  if (a !== null && a !== undefined && typeof a.__mul__ === "function" && !__isPlainObj(a)) {
    const r = a.__mul__(b);
    if (r !== undefined && r !== NotImplemented) return r;
  }
  if (b !== null && b !== undefined && typeof b.__rmul__ === "function" && !__isPlainObj(b)) {
    const r = b.__rmul__(a);
    if (r !== undefined && r !== NotImplemented) return r;
  }
  if (__pyBaseOperand(a, b)) return pyMul(__pyBaseValue(a), __pyBaseValue(b), fctx);
  const seqA = typeof a === "string" || Array.isArray(a) || a instanceof Uint8Array;
  const seqB = typeof b === "string" || Array.isArray(b) || b instanceof Uint8Array;
  if (seqA !== seqB) {
    const seq = seqA ? a : b;
    const n = __mulRepCount(seqA ? b : a);
    if (n !== null) {
      if (seq instanceof Uint8Array) return __pyBytesRep(seq, n);
      if (typeof seq === "string") return __pyStrRepeat(seq, n);
      const out = __seqRepeat(seq, n);
      return seq[__PY_TUPLE] === true ? Object.setPrototypeOf(out, __TupleArray.prototype) : out;
    }
  }
  return __binOpTypeError("*", a, b);
}

function pyDiv(a, b) {
  if (typeof b === "number" && b !== 0) {
    if (typeof a === "number") return __pyF(a / b);
    // A float box over a raw number (`1.0 / n`): the general path's result.
    if (a !== null && typeof a === "object" && a[__PY_FLOAT] === true) return __pyF(a.valueOf() / b);
  }
  if (typeof a === "boolean" && __arithNumOk(b)) a = __boolNum(a);
  if (typeof b === "boolean" && __arithNumOk(a)) b = __boolNum(b);
  if (!(__numeric(a) && __numeric(b))) {
    if (a !== null && a !== undefined && typeof a.__truediv__ === "function" && !__isPlainObj(a)) {
      const r = a.__truediv__(b);
      if (r !== undefined && r !== NotImplemented) return r;
    }
    if (b !== null && b !== undefined && typeof b.__rtruediv__ === "function" && !__isPlainObj(b)) {
      const r = b.__rtruediv__(a);
      if (r !== undefined && r !== NotImplemented) return r;
    }
    if (__pyBaseOperand(a, b)) return pyDiv(__pyBaseValue(a), __pyBaseValue(b));
  }
  __reqArithNum("/", a, b);
  const d = __reqNum(b);
  if (d === 0) throw __zde(__isFloat(a) || __isFloat(b) ? "float division by zero" : "division by zero");
  return __pyF(__reqNum(a) / d);
}

function pyFloorDiv(a, b) {
  if (typeof a === "number" && typeof b === "number" && Number.isSafeInteger(a) && Number.isSafeInteger(b) && b !== 0) {
    return Math.floor(a / b) + 0;
  }
  if (typeof a === "boolean" && __arithNumOk(b)) a = __boolNum(a);
  if (typeof b === "boolean" && __arithNumOk(a)) b = __boolNum(b);
  if (!(__numeric(a) && __numeric(b))) {
    if (a !== null && a !== undefined && typeof a.__floordiv__ === "function" && !__isPlainObj(a)) {
      const r = a.__floordiv__(b);
      if (r !== undefined && r !== NotImplemented) return r;
    }
    if (b !== null && b !== undefined && typeof b.__rfloordiv__ === "function" && !__isPlainObj(b)) {
      const r = b.__rfloordiv__(a);
      if (r !== undefined && r !== NotImplemented) return r;
    }
    if (__pyBaseOperand(a, b)) return pyFloorDiv(__pyBaseValue(a), __pyBaseValue(b));
  }
  __reqArithNum("//", a, b);
  if (__isFloat(a) || __isFloat(b)) {
    const x = __reqNum(a);
    const y = __reqNum(b);
    if (y === 0) throw __zde("float floor division by zero");
    // Floor division as CPython computes it from fmod.
    const mod = x % y;
    let div = (x - mod) / y;
    if (mod !== 0 && (y < 0) !== (mod < 0)) div -= 1;
    if (div === 0) return __pyF(x / y < 0 || Object.is(x / y, -0) ? -0 : 0);
    let fd = Math.floor(div);
    if (div - fd > 0.5) fd += 1;
    return __pyF(fd);
  }
  if (b == 0) throw __zde("integer division or modulo by zero");
  return __intBin(a, b, (x, y) => Math.floor(x / y) + 0, (x, y) => {
    const q = x / y;
    return x % y !== 0n && (x < 0n) !== (y < 0n) ? q - 1n : q;
  });
}

function pyMod(a, b) {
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
  if (typeof a === "boolean" && __arithNumOk(b)) a = __boolNum(a);
  if (typeof b === "boolean" && __arithNumOk(a)) b = __boolNum(b);
  if (!(__numeric(a) && __numeric(b))) {
    if (a !== null && a !== undefined && typeof a.__mod__ === "function" && !__isPlainObj(a)) {
      const r = a.__mod__(b);
      if (r !== undefined && r !== NotImplemented) return r;
    }
    if (b !== null && b !== undefined && typeof b.__rmod__ === "function" && !__isPlainObj(b)) {
      const r = b.__rmod__(a);
      if (r !== undefined && r !== NotImplemented) return r;
    }
    // The values to a template keep their class: the messages name it.
    if (typeof __pyBaseValue(a) === "string") return pyStrMod(__pyBaseValue(a), b);
    if (__pyBaseOperand(a, b)) return pyMod(__pyBaseValue(a), __pyBaseValue(b));
  }
  __reqArithNum("%", a, b);
  if (__isFloat(a) || __isFloat(b)) {
    const x = __reqNum(a);
    const y = __reqNum(b);
    if (y === 0) throw __zde("float modulo");
    let m = x % y;
    if (m !== 0 && (m < 0) !== (y < 0)) m += y;
    else if (m === 0) m = y < 0 ? -0 : 0;
    return __pyF(m);
  }
  if (b == 0) throw __zde("integer modulo by zero");
  return __intBin(a, b, (x, y) => {
    const m = x % y;
    return m !== 0 && (m < 0) !== (y < 0) ? m + y : m + 0;
  }, (x, y) => {
    const m = x % y;
    return m !== 0n && (m < 0n) !== (y < 0n) ? m + y : m;
  });
}
