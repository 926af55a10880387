// The Python `math` module. Number representation is left to the numeric
// helpers: arguments become doubles through __reqNum, float results are
// boxed by __pyF (so sqrt(16) is 4.0), int results are normalised.
// Arguments outside a function's domain raise ValueError("math domain
// error") and finite arguments whose result overflows raise
// OverflowError("math range error"), as CPython's math module does.
import { OverflowError, ValueError, ZeroDivisionError, pySeq, __pyKeywordArg as keyword } from "../runtime.js";
import { __pyF, __pyPowF, __reqNum, __toBig, __norm, __pyAsIndexInt, pySub, pyMul, pyFloorDiv, pyAbs } from "../operators.js";

export const pi = Math.PI;
export const e = Math.E;
export const tau = 2 * Math.PI;
export const inf = Infinity;
export const nan = NaN;

const DOMAIN = "math domain error";
const RANGE = "math range error";

// CPython's rule for the result r of a function of one double d: nan from
// a d that is not nan is a domain error; an infinity from a finite d is a
// range error where the function overflows, and a pole (a domain error)
// where it cannot (log(0), atanh(1)). Each function calls its own Math
// function and passes the result here, which keeps the calls monomorphic.
function checked(r, d, canOverflow) {
  if (r - r === 0) return __pyF(r); // finite: the common case
  if (Number.isNaN(r)) {
    if (!Number.isNaN(d)) throw new ValueError(DOMAIN);
  } else if (Number.isFinite(d)) {
    if (canOverflow) throw new OverflowError(RANGE);
    throw new ValueError(DOMAIN);
  }
  return __pyF(r);
}

// An integral double as a Python int: a BigInt beyond the safe range.
function integral(d) {
  if (Number.isSafeInteger(d)) return d + 0;
  if (Number.isNaN(d)) throw new ValueError("cannot convert float NaN to integer");
  if (!Number.isFinite(d)) throw new OverflowError("cannot convert float infinity to integer");
  return __norm(BigInt(d));
}

export function ceil(x) {
  return typeof x === "bigint" ? x : integral(Math.ceil(__reqNum(x)));
}

export function floor(x) {
  return typeof x === "bigint" ? x : integral(Math.floor(__reqNum(x)));
}

export function trunc(x) {
  return typeof x === "bigint" ? x : integral(Math.trunc(__reqNum(x)));
}

// The hottest of them, checked by its one domain rule (-0.0 and nan pass).
export function sqrt(x) {
  const d = __reqNum(x);
  if (d < 0) throw new ValueError(DOMAIN);
  return __pyF(Math.sqrt(d));
}

// C's pow: 1 ** y and (-1) ** +-inf are 1, where Math.pow gives nan; the
// power itself correctly rounded, as C's is.
export function pow(x, y) {
  const a = __reqNum(x);
  const b = __reqNum(y);
  if (a === 1 || ((a === -1) && !Number.isFinite(b) && !Number.isNaN(b))) return __pyF(1);
  const r = __pyPowF(a, b);
  if (Number.isFinite(a) && Number.isFinite(b)) {
    // A negative base with a fractional exponent, or zero to a negative power.
    if (Number.isNaN(r) || (!Number.isFinite(r) && a === 0)) throw new ValueError(DOMAIN);
    if (!Number.isFinite(r)) throw new OverflowError(RANGE);
  }
  return __pyF(r);
}

export function exp(x) {
  const d = __reqNum(x);
  return checked(Math.exp(d), d, true);
}

export function expm1(x) {
  const d = __reqNum(x);
  return checked(Math.expm1(d), d, true);
}

export function log1p(x) {
  const d = __reqNum(x);
  return checked(Math.log1p(d), d, false);
}

export function log(x, base) {
  const d = __reqNum(x);
  const l = Math.log(d);
  if (base === undefined || base === null) return checked(l, d, false);
  checked(l, d, false);
  const db = __reqNum(base);
  const b = Math.log(db);
  checked(b, db, false);
  if (b === 0) throw new ZeroDivisionError("float division by zero");
  return __pyF(l / b);
}

export function log2(x) {
  const d = __reqNum(x);
  return checked(Math.log2(d), d, false);
}

export function log10(x) {
  const d = __reqNum(x);
  return checked(Math.log10(d), d, false);
}

export function sin(x) {
  const d = __reqNum(x);
  return checked(Math.sin(d), d, false);
}

export function cos(x) {
  const d = __reqNum(x);
  return checked(Math.cos(d), d, false);
}

export function tan(x) {
  const d = __reqNum(x);
  return checked(Math.tan(d), d, false);
}

export function asin(x) {
  const d = __reqNum(x);
  return checked(Math.asin(d), d, false);
}

export function acos(x) {
  const d = __reqNum(x);
  return checked(Math.acos(d), d, false);
}

export function atan(x) {
  const d = __reqNum(x);
  return checked(Math.atan(d), d, false);
}

export function atan2(y, x) {
  return __pyF(Math.atan2(__reqNum(y), __reqNum(x)));
}

export function sinh(x) {
  const d = __reqNum(x);
  return checked(Math.sinh(d), d, true);
}

export function cosh(x) {
  const d = __reqNum(x);
  return checked(Math.cosh(d), d, true);
}

export function tanh(x) {
  const d = __reqNum(x);
  return checked(Math.tanh(d), d, false);
}

export function asinh(x) {
  const d = __reqNum(x);
  return checked(Math.asinh(d), d, false);
}

export function acosh(x) {
  const d = __reqNum(x);
  return checked(Math.acosh(d), d, false);
}

export function atanh(x) {
  const d = __reqNum(x);
  return checked(Math.atanh(d), d, false);
}

export function degrees(x) {
  return __pyF(__reqNum(x) * (180 / Math.PI));
}

export function radians(x) {
  return __pyF(__reqNum(x) * (Math.PI / 180));
}

// Not in Python's math: the absolute value of the double, unboxed.
export function abs(x) {
  return Math.abs(__reqNum(x));
}

export function fabs(x) {
  return __pyF(Math.abs(__reqNum(x)));
}

export function factorial(n) {
  const k = __pyAsIndexInt(n);
  if (k < 0) throw new ValueError("factorial() not defined for negative values");
  if (k > 9223372036854775807n) throw new OverflowError("factorial() argument should not exceed 9223372036854775807");
  let r = 1n;
  for (let i = 2n, end = __toBig(k); i <= end; i++) r *= i;
  return __norm(r);
}

function gcd2(a, b) {
  if (typeof a === "bigint" || typeof b === "bigint") {
    let x = __toBig(a);
    let y = __toBig(b);
    if (x < 0n) x = -x;
    if (y < 0n) y = -y;
    while (y !== 0n) [x, y] = [y, x % y];
    return __norm(x);
  }
  let x = Math.abs(a);
  let y = Math.abs(b);
  while (y !== 0) [x, y] = [y, x % y];
  return x;
}

// Any number of integers, as in Python: gcd() is 0.
export function gcd(...args) {
  let g = 0;
  for (const a of args) g = gcd2(g, __pyAsIndexInt(a));
  return g;
}

// Any number of integers: lcm() is 1, and a zero among them gives 0.
export function lcm(...args) {
  let l = 1;
  for (const a of args) {
    const b = __pyAsIndexInt(a);
    const g = gcd2(l, b);
    l = g === 0 ? 0 : pyFloorDiv(pyAbs(pyMul(l, b)), g);
  }
  return l;
}


// Equal values (infinities included) are close; an infinity is close to
// nothing else.
export function isclose(a, b, options) {
  const x = __reqNum(a);
  const y = __reqNum(b);
  const relTol = __reqNum(keyword(options, "rel_tol", 1e-9));
  const absTol = __reqNum(keyword(options, "abs_tol", 0));
  if (x === y) return true;
  if (!Number.isFinite(x) || !Number.isFinite(y)) return false;
  const diff = Math.abs(x - y);
  return diff <= Math.max(relTol * Math.max(Math.abs(x), Math.abs(y)), absTol);
}

export function isfinite(x) {
  return typeof x === "bigint" || Number.isFinite(__reqNum(x));
}

export function isinf(x) {
  if (typeof x === "bigint") return false;
  const d = __reqNum(x);
  return d === Infinity || d === -Infinity;
}

export function isnan(x) {
  return typeof x !== "bigint" && Number.isNaN(__reqNum(x));
}

const signView = new DataView(new ArrayBuffer(8));

function signBit(d) {
  signView.setFloat64(0, d);
  return (signView.getUint8(0) & 0x80) !== 0;
}

export function copysign(x, y) {
  const m = Math.abs(__reqNum(x));
  return __pyF(signBit(__reqNum(y)) ? -m : m);
}

export function fmod(x, y) {
  const a = __reqNum(x);
  const b = __reqNum(y);
  const r = a % b;
  if (Number.isNaN(r) && !Number.isNaN(a) && !Number.isNaN(b)) throw new ValueError(DOMAIN);
  return __pyF(r);
}

export function hypot(...args) {
  return __pyF(Math.hypot(...args.map(__reqNum)));
}

export function comb(n, k) {
  const a = __pyAsIndexInt(n);
  const b = __pyAsIndexInt(k);
  if (b < 0 || b > a) return 0;
  if (b == 0 || b == a) return 1;
  const j = pySub(a, b) < b ? pySub(a, b) : b;
  let r = 1;
  for (let i = 0; i < j; i++) r = pyFloorDiv(pyMul(r, pySub(a, i)), i + 1);
  return r;
}

export function perm(n, k) {
  const a = __pyAsIndexInt(n);
  const b = k === undefined || k === null ? a : __pyAsIndexInt(k);
  if (b < 0 || b > a) return 0;
  let r = 1;
  for (let i = 0; i < b; i++) r = pyMul(r, pySub(a, i));
  return r;
}

export function prod(iterable, options) {
  let r = keyword(options, "start", 1);
  for (const v of pySeq(iterable)) r = pyMul(r, v);
  return r;
}

// Exactly rounded, as Python's fsum: the running sum is kept as a list of
// non-overlapping partial sums (Shewchuk), rounded once at the end.
export function fsum(iterable) {
  const partials = [];
  let special = 0;
  let specials = false;
  for (const v of pySeq(iterable)) {
    let x = __reqNum(v);
    if (!Number.isFinite(x)) {
      special += x;
      specials = true;
      continue;
    }
    let n = 0;
    for (let i = 0; i < partials.length; i++) {
      let y = partials[i];
      if (Math.abs(x) < Math.abs(y)) [x, y] = [y, x];
      const hi = x + y;
      if (!Number.isFinite(hi)) throw new OverflowError("intermediate overflow in fsum");
      const lo = y - (hi - x);
      if (lo !== 0) partials[n++] = lo;
      x = hi;
    }
    partials.length = n;
    partials.push(x);
  }
  if (specials) return __pyF(special);
  let n = partials.length;
  let hi = 0;
  if (n > 0) {
    hi = partials[--n];
    let lo = 0;
    while (n > 0) {
      const x = hi;
      const y = partials[--n];
      hi = x + y;
      lo = y - (hi - x);
      if (lo !== 0) break;
    }
    // Round half to even across the remaining partials.
    if (n > 0 && ((lo < 0 && partials[n - 1] < 0) || (lo > 0 && partials[n - 1] > 0))) {
      const y = lo * 2;
      const x = hi + y;
      if (y === x - hi) hi = x;
    }
  }
  return __pyF(hi);
}

//# sourceMappingURL=math.js.map
