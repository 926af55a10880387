import { OverflowError, TypeError as TypeError_, ValueError, ZeroDivisionError, __pyTypeName, __PY_FLOAT } from "./runtime.js";

// complex numbers: two native doubles.
function __complexFmtPart(x) {
  if (Number.isNaN(x)) return "nan";
  if (x === Infinity) return "inf";
  if (x === -Infinity) return "-inf";
  if (Number.isInteger(x)) return Object.is(x, -0) ? "-0" : Math.abs(x) <= 9007199254740991 ? String(x) : pyFormatFloat(x).replace(/\.0$/, "");
  return pyFormatFloat(x);
}

function __complexRepr(re, im) {
  const i = __complexFmtPart(im);
  if (re === 0 && !Object.is(re, -0)) return i + "j";
  return "(" + __complexFmtPart(re) + (i.startsWith("-") ? "" : "+") + i + "j)";
}

function __toComplex(v) {
  if (v instanceof PyComplex) return v;
  if (typeof v === "number") return new PyComplex(v, 0);
  if (typeof v === "boolean") return new PyComplex(v ? 1 : 0, 0);
  if (typeof v === "bigint") return new PyComplex(__reqNum(v), 0);
  if (v !== null && typeof v === "object") {
    if (v[__PY_FLOAT] === true) return new PyComplex(v.valueOf(), 0);
    if (typeof v.real === "number" && typeof v.imag === "number") return new PyComplex(v.real, v.imag);
  }
  return undefined;
}

function __cAdd(a, b) {
  return new PyComplex(a.real + b.real, a.imag + b.imag);
}

function __cSub(a, b) {
  return new PyComplex(a.real - b.real, a.imag - b.imag);
}

function __cMul(a, b) {
  return new PyComplex(a.real * b.real - a.imag * b.imag, a.real * b.imag + a.imag * b.real);
}

// Division scaled by the divisor's larger part (Smith's method, as CPython
// divides): no square of a part is formed, so a quotient of parts near the
// ends of the float range neither overflows nor vanishes on the way.
function __cDiv(a, b) {
  const absRe = Math.abs(b.real);
  const absIm = Math.abs(b.imag);
  if (absRe >= absIm) {
    if (absRe === 0) throw new ZeroDivisionError("complex division by zero");
    const ratio = b.imag / b.real;
    const denom = b.real + b.imag * ratio;
    return new PyComplex((a.real + a.imag * ratio) / denom, (a.imag - a.real * ratio) / denom);
  }
  if (absIm >= absRe) {
    const ratio = b.real / b.imag;
    const denom = b.real * ratio + b.imag;
    return new PyComplex((a.real * ratio + a.imag) / denom, (a.imag * ratio - a.real) / denom);
  }
  // A NaN part.
  return new PyComplex(NaN, NaN);
}

function __cPow(z, w) {
  if (w.real === 0 && w.imag === 0) return new PyComplex(1, 0);
  if (w.imag === 0 && Number.isInteger(w.real) && Math.abs(w.real) <= 100) {
    // Small integral powers by repeated squaring, exact where the parts are.
    let n = Math.abs(w.real);
    let acc = new PyComplex(1, 0);
    let base = z;
    while (n > 0) {
      if (n & 1) acc = __cMul(acc, base);
      base = __cMul(base, base);
      n >>= 1;
    }
    if (w.real < 0) {
      if ((z.real === 0 && z.imag === 0) || (acc.real === 0 && acc.imag === 0)) {
        throw new ZeroDivisionError("0.0 to a negative or complex power");
      }
      acc = __cDiv(new PyComplex(1, 0), acc);
    }
    return __cPowChecked(acc.real, acc.imag);
  }
  const r = Math.hypot(z.real, z.imag);
  if (r === 0) {
    if (w.imag !== 0 || w.real < 0) throw new ZeroDivisionError("0.0 to a negative or complex power");
    return new PyComplex(0, 0);
  }
  // The modulus to the real power and the angle times it, as CPython
  // computes them: the same steps give the same last digits.
  let len = __pyPowF(r, w.real);
  const at = Math.atan2(z.imag, z.real);
  let phase = at * w.real;
  if (w.imag !== 0) {
    len /= Math.exp(at * w.imag);
    phase += w.imag * Math.log(r);
  }
  return __cPowChecked(len * Math.cos(phase), len * Math.sin(phase));
}

// An infinite part of a power is an overflow, as in CPython.
function __cPowChecked(re, im) {
  if (re === Infinity || re === -Infinity || im === Infinity || im === -Infinity) {
    throw new OverflowError("complex exponentiation");
  }
  return new PyComplex(re, im);
}

// A float power whose answer is complex (a finite negative base, a
// fractional exponent).
function __floatPowComplex(x, y) {
  return __cPow(new PyComplex(x, 0), new PyComplex(y, 0));
}

export class PyComplex {
  static __name__ = "complex";
  constructor(re, im) {
    this.real = re !== null && typeof re === "object" && re[__PY_FLOAT] === true ? re.valueOf() : Number(re);
    this.imag = im !== null && typeof im === "object" && im[__PY_FLOAT] === true ? im.valueOf() : Number(im ?? 0);
  }
  get __pycomplex__() {
    return true;
  }
  get [Symbol.for("norva.complex")]() {
    return true;
  }
  __add__(o) {
    const c = __toComplex(o);
    return c === undefined ? undefined : __cAdd(this, c);
  }
  __radd__(o) {
    const c = __toComplex(o);
    return c === undefined ? undefined : __cAdd(c, this);
  }
  __sub__(o) {
    const c = __toComplex(o);
    return c === undefined ? undefined : __cSub(this, c);
  }
  __rsub__(o) {
    const c = __toComplex(o);
    return c === undefined ? undefined : __cSub(c, this);
  }
  __mul__(o) {
    const c = __toComplex(o);
    return c === undefined ? undefined : __cMul(this, c);
  }
  __rmul__(o) {
    const c = __toComplex(o);
    return c === undefined ? undefined : __cMul(c, this);
  }
  __truediv__(o) {
    const c = __toComplex(o);
    return c === undefined ? undefined : __cDiv(this, c);
  }
  __rtruediv__(o) {
    const c = __toComplex(o);
    return c === undefined ? undefined : __cDiv(c, this);
  }
  __pow__(o) {
    const c = __toComplex(o);
    return c === undefined ? undefined : __cPow(this, c);
  }
  __rpow__(o) {
    const c = __toComplex(o);
    return c === undefined ? undefined : __cPow(c, this);
  }
  __bool__() {
    return this.real !== 0 || this.imag !== 0;
  }
  __neg__() {
    return new PyComplex(-this.real, -this.imag);
  }
  __pos__() {
    return new PyComplex(this.real, this.imag);
  }
  __abs__() {
    return __pyF(Math.hypot(this.real, this.imag));
  }
  __eq__(o) {
    const c = __toComplex(o);
    return c !== undefined && c.real === this.real && c.imag === this.imag;
  }
  conjugate() {
    return new PyComplex(this.real, -this.imag);
  }
  __repr__() {
    return __complexRepr(this.real, this.imag);
  }
  __str__() {
    return this.__repr__();
  }
}

export function pyComplex(re, im) {
  return new PyComplex(re, im);
}

const __CNUM = "(?:(?:\\d+\\.?\\d*|\\.\\d+)(?:[eE][+-]?\\d+)?|inf|infinity|nan)";

function __cnum(s) {
  const t = s.toLowerCase();
  if (t.endsWith("nan")) return NaN;
  if (t.endsWith("inf") || t.endsWith("infinity")) return t.startsWith("-") ? -Infinity : Infinity;
  return Number(s);
}

function __parseComplex(text) {
  let t = text.trim();
  if (t.startsWith("(") && t.endsWith(")")) t = t.slice(1, -1).trim();
  let m = new RegExp("^([+-]?" + __CNUM + ")([+-])(" + __CNUM + ")?[jJ]$", "i").exec(t);
  if (m) {
    const im = m[3] === undefined ? 1 : __cnum(m[3]);
    return new PyComplex(__cnum(m[1]), m[2] === "-" ? -im : im);
  }
  m = new RegExp("^([+-]?)(" + __CNUM + ")?[jJ]$", "i").exec(t);
  if (m) {
    const im = m[2] === undefined ? 1 : __cnum(m[2]);
    return new PyComplex(0, m[1] === "-" ? -im : im);
  }
  m = new RegExp("^[+-]?" + __CNUM + "$", "i").exec(t);
  if (m) return new PyComplex(__cnum(t), 0);
  throw new ValueError("complex() arg is a malformed string");
}

export function pyComplexOf(re, im) {
  if (arguments.length === 0) return new PyComplex(0, 0);
  if (typeof re === "string") {
    if (arguments.length > 1) throw new TypeError_("complex() can't take second arg if first is a string");
    return __parseComplex(re);
  }
  const a = __toComplex(re);
  const b = arguments.length > 1 ? __toComplex(im) : new PyComplex(0, 0);
  if (a === undefined || b === undefined) throw new TypeError_("complex() argument must be a string or a number");
  return new PyComplex(a.real - b.imag, a.imag + b.real);
}
pyComplexOf.__name__ = "complex";
pyComplexOf.__module__ = "builtins";
pyComplexOf.__pytype__ = true;
// type() of a complex number is `complex`.
Object.defineProperty(PyComplex, Symbol.for("norva.typeObject"), { value: pyComplexOf });

export function pyConjugate(recv) {
  const t = typeof recv;
  if (t === "number" || t === "bigint" || t === "boolean") return recv;
  if (recv !== null && recv !== undefined && typeof recv.conjugate === "function") return recv.conjugate();
  const e = new Error("'" + __pyTypeName(recv) + "' object has no attribute 'conjugate'");
  e.name = "AttributeError";
  throw e;
}
