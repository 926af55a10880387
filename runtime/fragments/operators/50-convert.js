import { __isPlainObj, OverflowError, TypeError as TypeError_, ValueError, ZeroDivisionError, __pyRaised, __pyBytesKind, __pyTypeName, pyForIter, __PY_FLOAT, __PY_FLOAT_SUB, __PY_BASE } from "./runtime.js";

// Unary operators, numeric builtins and conversions.
function __unaryTypeGuard(op, a) {
  if (!__arithNumOk(a)) throw new TypeError_("bad operand type for " + op + ": '" + __pyTypeName(a) + "'");
}

export function pyAbs(x) {
  if (__hasFn(x, "__abs__")) return x.__abs__();
  if (typeof x === "bigint") return x < 0n ? -x : x;
  __unaryTypeGuard("abs()", x);
  return Math.abs(x);
}
pyAbs.__name__ = "abs";
pyAbs.__module__ = "builtins";

export function pyNeg(a) {
  // A raw number (an int, or a float that is not whole) has no __neg__ of
  // its own: its negation at once, with no dunder lookup (a key lambda's
  // `-e.salary` runs this once per item, often before it is optimised).
  if (typeof a === "number") return 0 - a;
  if (__hasFn(a, "__neg__")) return a.__neg__();
  if (typeof a === "bigint") return __norm(-a);
  __unaryTypeGuard("unary -", a);
  return 0 - a;
}

export function pyPos(a) {
  if (__hasFn(a, "__pos__")) return a.__pos__();
  if (typeof a === "bigint" || (typeof a === "number" && Number.isInteger(a))) return a;
  if (typeof a === "boolean") return a ? 1 : 0;
  __unaryTypeGuard("unary +", a);
  return +a;
}

function __intResult(r) {
  if (typeof r === "boolean") return r ? 1 : 0;
  if (typeof r === "bigint" || (typeof r === "number" && Number.isInteger(r))) return r;
  return undefined;
}

export function __pyAsIndexInt(v) {
  if (typeof v === "boolean") return v ? 1 : 0;
  if (typeof v === "bigint" || (typeof v === "number" && Number.isInteger(v))) return v;
  if (typeof v === "number") throw new TypeError_("'float' object cannot be interpreted as an integer");
  if (v !== null && typeof v === "object" && v[__PY_FLOAT] !== true && typeof v.__index__ === "function" && !__isPlainObj(v)) {
    const r = v.__index__();
    const n = __intResult(r);
    if (n === undefined) throw new TypeError_("__index__ returned non-int (type " + __pyTypeName(r) + ")");
    return n;
  }
  throw new TypeError_("'" + __pyTypeName(v) + "' object cannot be interpreted as an integer");
}

function __kwArg(v, name) {
  return v !== null && typeof v === "object" && Object.getPrototypeOf(v) === Object.prototype && Object.prototype.hasOwnProperty.call(v, name) ? v[name] : v;
}

// A builtin whose parameters may be named (`round(x, ndigits=2)`, and a
// `partial(pow, exp=2)` called later) receives the keywords as one trailing
// plain object. Binds them to `names` as CPython binds them; `args` is the
// call's own argument list, returned unchanged when no keywords came.
export function __pyBuiltinKw(fname, args, names, required) {
  const n = args.length;
  const kw = n > 0 ? args[n - 1] : undefined;
  if (kw === null || typeof kw !== "object" || Object.getPrototypeOf(kw) !== Object.prototype) return args;
  const out = Array.prototype.slice.call(args, 0, n - 1);
  if (out.length > names.length) {
    throw new TypeError_(fname + "() takes at most " + names.length + " arguments (" + (n - 1) + " given)");
  }
  for (const k of Object.keys(kw)) {
    const i = names.indexOf(k);
    if (i < 0) throw new TypeError_("'" + k + "' is an invalid keyword argument for " + fname + "()");
    if (i < n - 1) throw new TypeError_("argument for " + fname + "() given by name ('" + k + "') and position (" + (i + 1) + ")");
    out[i] = kw[k];
  }
  for (let i = 0; i < required; i++) {
    if (out[i] === undefined) throw new TypeError_(fname + "() missing required argument '" + names[i] + "' (pos " + (i + 1) + ")");
  }
  return out;
}

function __bytesText(b) {
  let s = "";
  for (const x of b) s += String.fromCharCode(x);
  return s;
}

function __digitVal(c) {
  if (c >= 48 && c <= 57) return c - 48;
  if (c >= 97 && c <= 122) return c - 87;
  if (c >= 65 && c <= 90) return c - 55;
  return 99;
}

// Exact int of a text in a base (0 reads decimal), or undefined.
function __parseIntText(text, base) {
  const m = /^([+-]?)([A-Za-z0-9_]+)$/.exec(text);
  if (m === null) return undefined;
  let body = m[2];
  let b = base === 0 ? 10 : base;
  // "0x", "0o" and "0b" name the base: allowed with that base, and with base
  // 0, where they choose it (as in int("0b101", 0)); one "_" may follow.
  const mark = body.length > 2 && body[0] === "0" ? body[1].toLowerCase() : "";
  const marked = mark === "x" ? 16 : mark === "o" ? 8 : mark === "b" ? 2 : 0;
  if (marked !== 0 && (base === 0 || base === marked)) {
    body = body.slice(body[2] === "_" ? 3 : 2);
    b = marked;
    if (body.length === 0) return undefined;
  } else if (base === 0 && body[0] === "0" && !/^[0_]+$/.test(body)) {
    // Base 0 reads a decimal literal, and those have no leading zeros.
    return undefined;
  }
  if (body[0] === "_" || body[body.length - 1] === "_" || body.includes("__")) return undefined;
  const digits = body.replaceAll("_", "");
  for (let i = 0; i < digits.length; i++) if (__digitVal(digits.charCodeAt(i)) >= b) return undefined;
  let big;
  if (b === 10) big = BigInt(digits);
  else if (b === 16) big = BigInt("0x" + digits);
  else if (b === 8) big = BigInt("0o" + digits);
  else if (b === 2) big = BigInt("0b" + digits);
  else {
    big = 0n;
    const bb = BigInt(b);
    for (let i = 0; i < digits.length; i++) big = big * bb + BigInt(__digitVal(digits.charCodeAt(i)));
  }
  return __norm(m[1] === "-" ? -big : big);
}

function __stripBytesSpace(s) {
  return s.replace(/^[\t\n\v\f\r ]+|[\t\n\v\f\r ]+$/g, "");
}

// int() and float() read any Unicode decimal digit ("\u0661\u0662" is 12):
// each digit run holds the values 0..9 in order, from a zero.
function __asciiDigits(s) {
  if (!/[^\x00-\x7f]/.test(s)) return s;
  return s.replace(/\p{Nd}/gu, (c) => {
    const cp = c.codePointAt(0);
    let zero = cp;
    while (/\p{Nd}/u.test(String.fromCodePoint(zero - 1))) zero--;
    return String((cp - zero) % 10);
  });
}

// A short plain decimal ("42", "-7", "007"): its value, read without the
// general parser's regular expressions and BigInt; anything else (spaces,
// underscores, other digits, sixteen digits or more) is undefined and goes
// the general way, which also gives the errors.
function __pyShortDecimal(s) {
  const len = s.length;
  let i = 0;
  const c0 = len > 0 ? s.charCodeAt(0) : 0;
  if (c0 === 43 || c0 === 45) i = 1;
  if (len === i || len - i > 15) return undefined;
  let v = 0;
  for (; i < len; i++) {
    const d = s.charCodeAt(i) - 48;
    if (d < 0 || d > 9) return undefined;
    v = v * 10 + d;
  }
  return c0 === 45 ? 0 - v : v;
}

// A text holding an ASCII character that no decimal int literal holds,
// even among spaces (a letter, a point, a comma): int() of it fails, so the
// failure needs none of the general parser's work. Other characters, which
// may be Unicode digits or spaces, answer false.
function __pyNotDecimalText(s) {
  for (let i = 0; i < s.length; i++) {
    const c = s.charCodeAt(i);
    if ((c >= 48 && c <= 57) || c === 43 || c === 45 || c === 95 || c === 32 || (c >= 9 && c <= 13) ||
        (c >= 28 && c <= 31) || c >= 128) {
      continue;
    }
    return true;
  }
  return false;
}

// int() of a short plain decimal str in a body small enough for the engine
// to inline where it is called; everything else, and every error, below.
export function pyInt(x, base) {
  const argc = arguments.length;
  if (typeof x === "string" && argc === 1) {
    const n = __pyShortDecimal(x);
    if (n !== undefined) return n;
  }
  return __pyIntGeneral(x, base, argc);
}

function __pyIntGeneral(x, base, argc) {
  if (typeof x === "string" && argc === 1 && __pyNotDecimalText(x)) {
    throw __pyRaised(ValueError, "invalid literal for int() with base 10: " + pyRepr(x));
  }
  if (argc === 0) return 0;
  let b;
  if (argc > 1) {
    b = __kwArg(base, "base");
    if (base === b && x !== null && typeof x === "object" && Object.getPrototypeOf(x) === Object.prototype && Object.prototype.hasOwnProperty.call(x, "base")) b = undefined;
  }
  const isText = typeof x === "string" || x instanceof String;
  const bytesKind = __pyBytesKind(x);
  if (b !== undefined) {
    b = Number(__pyAsIndexInt(b));
    if (b !== 0 && (b < 2 || b > 36)) throw new ValueError("int() base must be >= 2 and <= 36, or 0");
    if (!isText && bytesKind === null) throw new TypeError_("int() can't convert non-string with explicit base");
  }
  if (typeof x === "boolean") return x ? 1 : 0;
  if (typeof x === "bigint") return x;
  if (x !== null && typeof x === "object" && x[__PY_FLOAT] === true) x = x.valueOf();
  if (typeof x === "number") {
    if (Number.isNaN(x)) throw new ValueError("cannot convert float NaN to integer");
    if (!Number.isFinite(x)) throw new OverflowError("cannot convert float infinity to integer");
    const t = Math.trunc(x) + 0;
    return Number.isSafeInteger(t) ? t : BigInt(t);
  }
  if (isText || bytesKind !== null) {
    const text = isText ? __asciiDigits(String(x).trim()) : __stripBytesSpace(__bytesText(x));
    const base0 = b === undefined ? 10 : b;
    const r = __parseIntText(text, base0);
    if (r === undefined) throw new ValueError("invalid literal for int() with base " + base0 + ": " + pyRepr(isText ? String(x) : x));
    return r;
  }
  if (__hasFn(x, "__int__")) {
    const r = x.__int__();
    const n = __intResult(r);
    if (n === undefined) throw new TypeError_("__int__ returned non-int (type " + __pyTypeName(r) + ")");
    return n;
  }
  if (x !== null && typeof x === "object" && __hasFn(x, "__index__")) return __pyAsIndexInt(x);
  throw new TypeError_("int() argument must be a string, a bytes-like object or a real number, not '" + __pyTypeName(x) + "'");
}

// int(x) in a `try` whose one clause takes ValueError: a str that is no
// int literal gives `none` (the caller's no-item mark) instead of a
// ValueError made and thrown; every other value is int()'s.
export function __pyIntOr(x, none) {
  if (typeof x === "string") {
    const n = __pyShortDecimal(x);
    if (n !== undefined) return n;
    if (__pyNotDecimalText(x)) return none;
  }
  return pyInt(x);
}

// The ValueError int(x) raises, for a clause run in its place that raises
// in turn and names it as its context.
export function __pyIntMissed(x) {
  try {
    pyInt(x);
  } catch (e) {
    return e;
  }
  return null;
}

export function pyFloat(x) {
  if (arguments.length === 0) return __pyF(0);
  if (typeof x === "boolean") return __pyF(x ? 1 : 0);
  if (typeof x === "number") return __pyF(x);
  if (x !== null && typeof x === "object" && x[__PY_FLOAT] === true) {
    // A float subclass's instance gives a plain float.
    return x[__PY_FLOAT_SUB] === true ? __pyF(x.valueOf()) : x;
  }
  if (typeof x === "bigint") return __pyF(__reqNum(x));
  const isText = typeof x === "string" || x instanceof String;
  if (isText || __pyBytesKind(x) !== null) {
    let text = isText ? __asciiDigits(String(x).trim()) : __stripBytesSpace(__bytesText(x));
    const fail = () => new ValueError("could not convert string to float: " + pyRepr(isText ? String(x) : x));
    const special = /^([+-]?)(inf|infinity|nan)$/i.exec(text);
    if (special) {
      if (special[2].toLowerCase() === "nan") return NaN;
      return special[1] === "-" ? -Infinity : Infinity;
    }
    if (text.includes("_")) {
      if (/(^|[^0-9])_|_($|[^0-9])/.test(text)) throw fail();
      text = text.replaceAll("_", "");
    }
    if (!/^[+-]?(\d+\.?\d*|\.\d+)([eE][+-]?\d+)?$/.test(text)) throw fail();
    return __pyF(Number(text));
  }
  if (__hasFn(x, "__float__")) {
    const r = x.__float__();
    if (!((typeof r === "number" && !Number.isInteger(r)) || (r !== null && typeof r === "object" && r[__PY_FLOAT] === true))) {
      throw new TypeError_(__pyTypeName(x) + ".__float__ returned non-float (type " + __pyTypeName(r) + ")");
    }
    return r;
  }
  if (x !== null && typeof x === "object" && __hasFn(x, "__index__")) return __pyF(__reqNum(__pyAsIndexInt(x)));
  throw new TypeError_("float() argument must be a string or a real number, not '" + __pyTypeName(x) + "'");
}

export function pyDivmod(a, b) {
  // Other operands divide by their own __divmod__ / __rdivmod__, or not at all.
  if (!__arithNumOk(a) || !__arithNumOk(b)) {
    const d = __dunderPair(a, b, "__divmod__", "__rdivmod__", pyDivmod);
    if (d !== undefined) return d;
    __binOpTypeError("divmod()", a, b);
  }
  if ((__isFloat(a) || __isFloat(b)) && __numeric(a) && __numeric(b) && __reqNum(b) === 0) {
    throw new ZeroDivisionError("float divmod()");
  }
  return pyTuple(pyFloorDiv(a, b), pyMod(a, b));
}
pyDivmod.__name__ = "divmod";
pyDivmod.__module__ = "builtins";

export function pySum(iterable, start) {
  let acc = arguments.length > 1 ? __kwArg(start, "start") : 0;
  if (arguments.length === 2 && acc !== start) acc = acc === undefined ? 0 : acc;
  if (typeof acc === "string" || (acc instanceof String && acc[__PY_BASE] === true)) {
    throw new TypeError_("sum() can't sum strings [use ''.join(seq) instead]");
  }
  if (acc instanceof Uint8Array) {
    throw new TypeError_("sum() can't sum " + __pyBytesKind(acc) + " [use b''.join(seq) instead]");
  }
  // A container that can add its items itself (a deque of numbers) does.
  if (typeof acc === "number" && iterable !== null && typeof iterable === "object" &&
      typeof iterable.__pySumNumbers === "function") {
    const r = iterable.__pySumNumbers(acc);
    if (r !== undefined) return r;
  }
  // Two numbers whose sum is exact as a number (a float that is not whole,
  // or safe ints) add in place; anything else is pyAdd's. A list or tuple
  // iterated as the host iterates arrays is read by index, its length taken
  // at every step as its iterator would (an __add__ may change it): no
  // iterator and no step record per item.
  if (Array.isArray(iterable) && iterable[Symbol.iterator] === Array.prototype[Symbol.iterator]) {
    for (let i = 0; i < iterable.length; i++) acc = __sumStep(acc, iterable[i]);
    return acc;
  }
  for (const x of pyForIter(iterable)) acc = __sumStep(acc, x);
  return acc;
}

function __sumStep(acc, x) {
  if (typeof acc === "number" && typeof x === "number") {
    const s = acc + x;
    if (!Number.isInteger(s) || (Number.isSafeInteger(s) && Number.isSafeInteger(acc) && Number.isSafeInteger(x))) {
      return s;
    }
  }
  return pyAdd(acc, x);
}
pySum.__name__ = "sum";
pySum.__module__ = "builtins";

function __powIntArg(v) {
  if (typeof v === "boolean") return v ? 1n : 0n;
  if (typeof v === "bigint") return v;
  if (typeof v === "number" && Number.isSafeInteger(v)) return BigInt(v);
  throw new TypeError_("pow() 3rd argument not allowed unless all arguments are integers");
}

export function pyPowBuiltin(a, b, m) {
  const last = arguments[arguments.length - 1];
  if (last !== null && typeof last === "object" && Object.getPrototypeOf(last) === Object.prototype) {
    [a, b, m] = __pyBuiltinKw("pow", arguments, ["base", "exp", "mod"], 2);
  }
  if (m === undefined || m === null) return pyPow(a, b);
  let base = __powIntArg(a);
  let exp = __powIntArg(b);
  const mod = __powIntArg(m);
  if (mod === 0n) throw new ValueError("pow() 3rd argument cannot be 0");
  const am = mod < 0n ? -mod : mod;
  base = ((base % am) + am) % am;
  if (exp < 0n) {
    let [r0, r1, s0, s1] = [am, base, 0n, 1n];
    while (r1 !== 0n) {
      const q = r0 / r1;
      [r0, r1] = [r1, r0 - q * r1];
      [s0, s1] = [s1, s0 - q * s1];
    }
    if (r0 !== 1n) throw new ValueError("base is not invertible for the given modulus");
    base = ((s0 % am) + am) % am;
    exp = -exp;
  }
  let result = 1n % am;
  while (exp > 0n) {
    if (exp & 1n) result = (result * base) % am;
    base = (base * base) % am;
    exp >>= 1n;
  }
  if (mod < 0n && result !== 0n) result += mod;
  return __norm(result);
}
pyPowBuiltin.__name__ = "pow";
pyPowBuiltin.__module__ = "builtins";
