// The Python `fractions` module: exact rationals kept as two BigInts, always
// reduced, the sign on the numerator.
import { OverflowError, ValueError, ZeroDivisionError, TypeError as TypeError_, __pyTypeName, pyAsIntegerRatio, __PY_FLOAT } from "../runtime.js";
import { __pyF, __norm, pyAdd, pySub, pyMul, pyDiv } from "../operators.js";

// Handed to the constructor by this module alone: the parts are already reduced.
const REDUCED = Symbol("reduced");

function isBox(v) {
  return v !== null && typeof v === "object" && v[__PY_FLOAT] === true;
}

function isInt(v) {
  return typeof v === "bigint" || (typeof v === "number" && Number.isInteger(v));
}

function gcd(a, b) {
  if (a < 0n) a = -a;
  if (b < 0n) b = -b;
  while (b !== 0n) [a, b] = [b, a % b];
  return a;
}

function isKeywords(v) {
  return v !== null && typeof v === "object" && Object.getPrototypeOf(v) === Object.prototype;
}

function make(n, d) {
  if (d < 0n) {
    n = -n;
    d = -d;
  }
  const g = gcd(n, d);
  if (g > 1n) {
    n /= g;
    d /= g;
  }
  return new Fraction(n, d, REDUCED);
}

// Sums and products of reduced parts, reduced through gcds of the smaller
// factors (the denominators, the cross terms) instead of one gcd of the
// full result: a long sum of fractions keeps its gcds cheap.
function sum(na, da, nb, db) {
  const g = gcd(da, db);
  if (g === 1n) return new Fraction(na * db + nb * da, da * db, REDUCED);
  const s = da / g;
  const t = na * (db / g) + nb * s;
  const g2 = gcd(t, g);
  return new Fraction(t / g2, s * (db / g2), REDUCED);
}

function product(na, da, nb, db) {
  const g1 = gcd(na, db);
  const g2 = gcd(nb, da);
  let n = (na / g1) * (nb / g2);
  let d = (da / g2) * (db / g1);
  if (d < 0n) {
    n = -n;
    d = -d;
  }
  return new Fraction(n, d, REDUCED);
}

// The exact ratio of a finite double, as BigInt parts.
function floatRatio(f) {
  if (!Number.isFinite(f)) throw new ValueError("cannot convert non-finite float to a ratio");
  const [n, d] = pyAsIntegerRatio(f);
  return [BigInt(n), BigInt(d)];
}

const DECIMAL_LITERAL = /^([+-]?)(\d*)(?:\.(\d*))?(?:[eE]([+-]?\d+))?$/;

function parseText(text) {
  const s = text.trim();
  const ratio = /^([+-]?\d+)\/(\d+)$/.exec(s);
  if (ratio !== null) {
    const d = BigInt(ratio[2]);
    if (d === 0n) throw new ZeroDivisionError("Fraction(" + BigInt(ratio[1]) + ", 0)");
    return [BigInt(ratio[1]), d];
  }
  const m = DECIMAL_LITERAL.exec(s);
  if (m === null || m[2] + (m[3] ?? "") === "") throw new ValueError("Invalid literal for Fraction: '" + text + "'");
  const frac = m[3] ?? "";
  let n = BigInt(m[2] + frac);
  let d = 1n;
  // The exponent is reduced against the fraction digits first, so a written
  // power of ten costs no more than the digits it moves.
  const exp = (m[4] === undefined ? 0n : BigInt(m[4])) - BigInt(frac.length);
  if (n !== 0n) {
    if (exp >= 0n) n *= 10n ** exp;
    else d = 10n ** -exp;
  }
  return [m[1] === "-" ? -n : n, d];
}

// Nearest double to n / d (d > 0), correctly rounded even when the parts
// are beyond the range of a double.
function ratioToNumber(n, d) {
  const LIMIT = 9007199254740992n;
  const neg = n < 0n;
  let a = neg ? -n : n;
  if (a <= LIMIT && d <= LIMIT) return Number(n) / Number(d);
  // Take at least 55 significant bits of the quotient plus a sticky bit,
  // convert once, then scale by a power of two.
  const shift = d.toString(2).length - a.toString(2).length + 55;
  let q;
  let exact;
  if (shift >= 0) {
    const num = a << BigInt(shift);
    q = num / d;
    exact = q * d === num;
  } else {
    const den = d << BigInt(-shift);
    q = a / den;
    exact = q * den === a;
  }
  if (!exact) q |= 1n;
  let v = Number(q);
  let s = shift;
  while (s > 0 && v !== 0) {
    const step = Math.min(s, 1000);
    v /= 2 ** step;
    s -= step;
  }
  while (s < 0 && Number.isFinite(v)) {
    const step = Math.min(-s, 1000);
    v *= 2 ** step;
    s += step;
  }
  return neg ? -v : v;
}

export class Fraction {
  #n;
  #d;

  constructor(numerator = 0, denominator, token) {
    if (token === REDUCED) {
      this.#n = numerator;
      this.#d = denominator;
      return;
    }
    if (isKeywords(denominator)) {
      const kw = denominator;
      denominator = Object.prototype.hasOwnProperty.call(kw, "denominator") ? kw.denominator : undefined;
      if (Object.prototype.hasOwnProperty.call(kw, "numerator")) numerator = kw.numerator;
    } else if (isKeywords(numerator)) {
      const kw = numerator;
      numerator = Object.prototype.hasOwnProperty.call(kw, "numerator") ? kw.numerator : 0;
      if (Object.prototype.hasOwnProperty.call(kw, "denominator")) denominator = kw.denominator;
    }
    let n;
    let d;
    if (denominator !== undefined && denominator !== null) {
      if (!isInt(numerator)) throw new TypeError_("Fraction numerator should be an int, got " + __pyTypeName(numerator));
      if (!isInt(denominator)) throw new TypeError_("Fraction denominator should be an int, got " + __pyTypeName(denominator));
      n = BigInt(numerator);
      d = BigInt(denominator);
      if (d === 0n) throw new ZeroDivisionError("Fraction(" + n + ", 0)");
    } else if (numerator instanceof Fraction) {
      n = numerator.#n;
      d = numerator.#d;
    } else if (typeof numerator === "bigint") {
      n = numerator;
      d = 1n;
    } else if (typeof numerator === "number" || isBox(numerator)) {
      [n, d] = floatRatio(Number(numerator));
    } else if (typeof numerator === "string") {
      [n, d] = parseText(numerator);
    } else {
      throw new TypeError_("argument should be a string or a Rational instance");
    }
    const r = make(n, d);
    this.#n = r.#n;
    this.#d = r.#d;
  }

  get numerator() {
    return __norm(this.#n);
  }

  get denominator() {
    return __norm(this.#d);
  }

  // An exact operand as [numerator, denominator], a float operand as its
  // Number, anything else as null.
  _pair(other) {
    if (other instanceof Fraction) return [other.#n, other.#d];
    if (typeof other === "bigint") return [other, 1n];
    if (typeof other === "number") return Number.isInteger(other) ? [BigInt(other), 1n] : other;
    if (isBox(other)) return other.valueOf();
    return null;
  }

  __add__(other) {
    const p = this._pair(other);
    if (p === null) return undefined;
    if (typeof p === "number") return pyAdd(this.__float__(), __pyF(p));
    return sum(this.#n, this.#d, p[0], p[1]);
  }

  __radd__(other) {
    return this.__add__(other);
  }

  __sub__(other) {
    const p = this._pair(other);
    if (p === null) return undefined;
    if (typeof p === "number") return pySub(this.__float__(), __pyF(p));
    return sum(this.#n, this.#d, -p[0], p[1]);
  }

  __rsub__(other) {
    const p = this._pair(other);
    if (p === null) return undefined;
    if (typeof p === "number") return pySub(__pyF(p), this.__float__());
    return sum(p[0], p[1], -this.#n, this.#d);
  }

  __mul__(other) {
    const p = this._pair(other);
    if (p === null) return undefined;
    if (typeof p === "number") return pyMul(this.__float__(), __pyF(p));
    return product(this.#n, this.#d, p[0], p[1]);
  }

  __rmul__(other) {
    return this.__mul__(other);
  }

  __truediv__(other) {
    const p = this._pair(other);
    if (p === null) return undefined;
    if (typeof p === "number") return pyDiv(this.__float__(), __pyF(p));
    if (p[0] === 0n) throw new ZeroDivisionError("Fraction(" + this.#n * p[1] + ", 0)");
    return product(this.#n, this.#d, p[1], p[0]);
  }

  __rtruediv__(other) {
    const p = this._pair(other);
    if (p === null) return undefined;
    if (typeof p === "number") return pyDiv(__pyF(p), this.__float__());
    if (this.#n === 0n) throw new ZeroDivisionError("Fraction(" + p[0] * this.#d + ", 0)");
    return product(p[0], p[1], this.#d, this.#n);
  }

  __pow__(exp) {
    if (!isInt(exp)) throw new TypeError_("Fraction ** only supports integer exponents in this subset");
    let k = BigInt(exp);
    let n = this.#n;
    let d = this.#d;
    if (k < 0n) {
      if (n === 0n) throw new ZeroDivisionError("0th power of 0 to a negative power");
      [n, d] = n < 0n ? [-d, -n] : [d, n];
      k = -k;
    }
    return new Fraction(n ** k, d ** k, REDUCED);
  }

  __neg__() {
    return new Fraction(-this.#n, this.#d, REDUCED);
  }

  __abs__() {
    return this.#n < 0n ? this.__neg__() : this;
  }

  __pos__() {
    return this;
  }

  __bool__() {
    return this.#n !== 0n;
  }

  __eq__(other) {
    const p = this._pair(other);
    if (p === null) return false;
    if (typeof p === "number") return this.valueOf() === p;
    return this.#n === p[0] && this.#d === p[1];
  }

  // Sign of this - other; null for an operand that cannot be ordered.
  #cmp(other) {
    const p = this._pair(other);
    if (p === null) return null;
    if (typeof p === "number") {
      const v = this.valueOf();
      return v < p ? -1 : v > p ? 1 : v === p ? 0 : NaN;
    }
    const l = this.#n * p[1];
    const r = p[0] * this.#d;
    return l < r ? -1 : l > r ? 1 : 0;
  }

  __lt__(other) {
    const c = this.#cmp(other);
    return c === null ? undefined : c < 0;
  }

  __le__(other) {
    const c = this.#cmp(other);
    return c === null ? undefined : c <= 0;
  }

  __gt__(other) {
    const c = this.#cmp(other);
    return c === null ? undefined : c > 0;
  }

  __ge__(other) {
    const c = this.#cmp(other);
    return c === null ? undefined : c >= 0;
  }

  valueOf() {
    return ratioToNumber(this.#n, this.#d);
  }

  // Also the float form of this value in arithmetic with a float operand.
  __float__() {
    const v = this.valueOf();
    if (!Number.isFinite(v)) throw new OverflowError("integer division result too large for a float");
    return __pyF(v);
  }

  __int__() {
    return __norm(this.#n / this.#d);
  }

  toString() {
    return this.#d === 1n ? String(this.#n) : this.#n + "/" + this.#d;
  }

  __str__() {
    return this.toString();
  }

  __repr__() {
    return "Fraction(" + this.#n + ", " + this.#d + ")";
  }
}

Fraction.__module__ = "fractions";

//# sourceMappingURL=fractions.js.map
