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
  if (x === 0 && y < 0) throw __zde("0.0 cannot be raised to a negative power");
  // A finite negative base to a fractional power: the answer is complex.
  if (x < 0 && x !== -Infinity && !Number.isInteger(y)) return __floatPowComplex(x, y);
  const r = x ** y;
  if ((r === Infinity || r === -Infinity) && Number.isFinite(x)) throw __ofe("(34, 'Numerical result out of range')");
  return r;
}

// A finite non-integral power of two raw numbers, a float among them (or a
// float context): small enough for the engine to inline into the caller.
// A box, an error or an int power is left to __pyPowAny.
function pyPow(a, b, fctx) {
  if (typeof a === "number" && typeof b === "number" && (fctx || !Number.isInteger(a) || !Number.isInteger(b))) {
    const r = a ** b;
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
    // Native ** is exact only while the result stays small; beyond, BigInt.
    return __intBin(a, b, (x, y) => {
      const r = x ** y;
      return r < 4294967296 && r > -4294967296 ? r + 0 : NaN;
    }, (x, y) => x ** y);
  }
  if (a !== null && a !== undefined && typeof a.__pow__ === "function" && !__isPlainObj(a)) {
    const r = a.__pow__(b);
    if (r !== undefined && r !== NotImplemented) return r;
  }
  if (b !== null && b !== undefined && typeof b.__rpow__ === "function" && !__isPlainObj(b)) {
    const r = b.__rpow__(a);
    if (r !== undefined && r !== NotImplemented) return r;
  }
  if (__pyBaseOperand(a, b)) return pyPow(__pyBaseValue(a), __pyBaseValue(b), fctx);
  __reqArithNum("** or pow()", a, b);
}
