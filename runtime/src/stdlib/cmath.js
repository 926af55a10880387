// The Python `cmath` module: complex results as PyComplex values, computed
// from the real and imaginary parts by the textbook formulas.
import { TypeError as TypeError_, __pyKeywordArg as keyword, __PY_FLOAT } from "../runtime.js";
import { PyComplex, __pyF, __reqNum, pyTuple } from "../operators.js";

export const pi = Math.PI;
export const e = Math.E;
export const tau = 2 * Math.PI;
export const inf = Infinity;
export const nan = NaN;

// Any number as a complex; a complex of another copy of the run-time is
// recognised by its two Number parts.
function toC(z) {
  if (z instanceof PyComplex) return z;
  if (z !== null && typeof z === "object") {
    if (z[__PY_FLOAT] === true) return new PyComplex(z.valueOf(), 0);
    if (typeof z.real === "number" && typeof z.imag === "number") return new PyComplex(z.real, z.imag);
  }
  const t = typeof z;
  if (t === "bigint" || t === "boolean" || t === "number") return new PyComplex(__reqNum(z), 0);
  throw new TypeError_("must be a number");
}

function C(re, im) {
  return new PyComplex(re, im);
}

function add(a, b) {
  return C(a.real + b.real, a.imag + b.imag);
}

function sub(a, b) {
  return C(a.real - b.real, a.imag - b.imag);
}

function mul(a, b) {
  return C(a.real * b.real - a.imag * b.imag, a.real * b.imag + a.imag * b.real);
}

// Smith's division: no overflow from squaring, and exact for a real divisor.
function div(a, b) {
  if (Math.abs(b.real) >= Math.abs(b.imag)) {
    const r = b.imag / b.real;
    const d = b.real + b.imag * r;
    return C((a.real + a.imag * r) / d, (a.imag - a.real * r) / d);
  }
  const r = b.real / b.imag;
  const d = b.real * r + b.imag;
  return C((a.real * r + a.imag) / d, (a.imag * r - a.real) / d);
}

const ONE = C(1, 0);
const I = C(0, 1);

function ln(z) {
  return C(Math.log(Math.hypot(z.real, z.imag)), Math.atan2(z.imag, z.real));
}

// The principal square root, without the rounding error of the polar form
// (so sqrt(-1) is exactly 1j).
function root(z) {
  const a = z.real;
  const b = z.imag;
  if (a === 0 && b === 0) return C(0, b);
  if (!Number.isFinite(a) || !Number.isFinite(b)) {
    const r = Math.sqrt(Math.hypot(a, b));
    const h = Math.atan2(b, a) / 2;
    return C(r * Math.cos(h), r * Math.sin(h));
  }
  const t = Math.sqrt((Math.abs(a) + Math.hypot(a, b)) / 2);
  if (a >= 0) return C(t, b / (2 * t));
  return C(Math.abs(b) / (2 * t), b < 0 || Object.is(b, -0) ? -t : t);
}

function csin(z) {
  return C(Math.sin(z.real) * Math.cosh(z.imag), Math.cos(z.real) * Math.sinh(z.imag));
}

function ccos(z) {
  return C(Math.cos(z.real) * Math.cosh(z.imag), -Math.sin(z.real) * Math.sinh(z.imag));
}

function csinh(z) {
  return C(Math.sinh(z.real) * Math.cos(z.imag), Math.cosh(z.real) * Math.sin(z.imag));
}

function ccosh(z) {
  return C(Math.cosh(z.real) * Math.cos(z.imag), Math.sinh(z.real) * Math.sin(z.imag));
}

export function phase(z) {
  const c = toC(z);
  return __pyF(Math.atan2(c.imag, c.real));
}

export function polar(z) {
  const c = toC(z);
  return pyTuple(__pyF(Math.hypot(c.real, c.imag)), __pyF(Math.atan2(c.imag, c.real)));
}

export function rect(r, phi) {
  const m = __reqNum(r);
  const p = __reqNum(phi);
  return C(m * Math.cos(p), m * Math.sin(p));
}

export function exp(z) {
  const c = toC(z);
  const m = Math.exp(c.real);
  return C(m * Math.cos(c.imag), m * Math.sin(c.imag));
}

export function log(z, base) {
  const l = ln(toC(z));
  return base === undefined || base === null ? l : div(l, ln(toC(base)));
}

export function log10(z) {
  return div(ln(toC(z)), C(Math.LN10, 0));
}

export function sqrt(z) {
  return root(toC(z));
}

export function sin(z) {
  return csin(toC(z));
}

export function cos(z) {
  return ccos(toC(z));
}

export function tan(z) {
  const c = toC(z);
  return div(csin(c), ccos(c));
}

export function sinh(z) {
  return csinh(toC(z));
}

export function cosh(z) {
  return ccosh(toC(z));
}

export function tanh(z) {
  const c = toC(z);
  return div(csinh(c), ccosh(c));
}

// asin z = -i ln(iz + sqrt(1 - z^2))
export function asin(z) {
  const c = toC(z);
  const w = ln(add(mul(I, c), root(sub(ONE, mul(c, c)))));
  return C(w.imag, 0 - w.real);
}

// acos z = -i ln(z + i sqrt(1 - z^2))
export function acos(z) {
  const c = toC(z);
  const w = ln(add(c, mul(I, root(sub(ONE, mul(c, c))))));
  return C(w.imag, 0 - w.real);
}

// atan z = (i / 2) ln((i + z) / (i - z))
export function atan(z) {
  const c = toC(z);
  const w = ln(div(add(I, c), sub(I, c)));
  return C((0 - w.imag) / 2, w.real / 2);
}

// asinh z = ln(z + sqrt(z^2 + 1))
export function asinh(z) {
  const c = toC(z);
  return ln(add(c, root(add(mul(c, c), ONE))));
}

// acosh z = ln(z + sqrt(z - 1) sqrt(z + 1))
export function acosh(z) {
  const c = toC(z);
  return ln(add(c, mul(root(sub(c, ONE)), root(add(c, ONE)))));
}

// atanh z = ln((1 + z) / (1 - z)) / 2
export function atanh(z) {
  const c = toC(z);
  const w = ln(div(add(ONE, c), sub(ONE, c)));
  return C(w.real / 2, w.imag / 2);
}


// Equal values are close; an infinite part is close to nothing else.
export function isclose(a, b, options) {
  const x = toC(a);
  const y = toC(b);
  const relTol = __reqNum(keyword(options, "rel_tol", 1e-9));
  const absTol = __reqNum(keyword(options, "abs_tol", 0));
  if (x.real === y.real && x.imag === y.imag) return true;
  if (isinf(x) || isinf(y)) return false;
  const diff = Math.hypot(x.real - y.real, x.imag - y.imag);
  return diff <= Math.max(relTol * Math.max(Math.hypot(x.real, x.imag), Math.hypot(y.real, y.imag)), absTol);
}

export function isnan(z) {
  const c = toC(z);
  return Number.isNaN(c.real) || Number.isNaN(c.imag);
}

export function isinf(z) {
  const c = toC(z);
  return Math.abs(c.real) === Infinity || Math.abs(c.imag) === Infinity;
}

export function isfinite(z) {
  const c = toC(z);
  return Number.isFinite(c.real) && Number.isFinite(c.imag);
}

//# sourceMappingURL=cmath.js.map
