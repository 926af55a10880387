// The Python `decimal` module: decimal floating point in one fixed context of
// 28 significant digits rounded half to even. A value is a sign (0 or 1), a
// BigInt coefficient and an exponent; trailing zeros of the coefficient are
// significant, as in Python.
import {
  ValueError, OverflowError, ZeroDivisionError, TypeError as TypeError_, __pyTypeName, pyAsIntegerRatio,
  __pyKeywordArg as keyword, parseFormatSpec,
  __PY_FLOAT,
} from "../runtime.js";
import { __pyF, __norm, pyStr } from "../operators.js";

export const ROUND_CEILING = "ROUND_CEILING";
export const ROUND_DOWN = "ROUND_DOWN";
export const ROUND_FLOOR = "ROUND_FLOOR";
export const ROUND_HALF_EVEN = "ROUND_HALF_EVEN";
export const ROUND_HALF_UP = "ROUND_HALF_UP";
export const ROUND_UP = "ROUND_UP";

const MODES = new Set([ROUND_CEILING, ROUND_DOWN, ROUND_FLOOR, ROUND_HALF_EVEN, ROUND_HALF_UP, ROUND_UP]);
const PREC = 28;

// The parts of a value built inside this module, taken by the constructor as is.
class Parts {
  constructor(sign, coefficient, exponent) {
    // An exponent the host cannot hold exactly would silently change the value.
    if (!Number.isSafeInteger(exponent)) throw new OverflowError("exponent out of range for Decimal");
    this.sign = sign;
    this.coefficient = coefficient;
    this.exponent = exponent;
  }
}

function isBox(v) {
  return v !== null && typeof v === "object" && v[__PY_FLOAT] === true;
}

function isKeywords(v) {
  return v !== null && typeof v === "object" && Object.getPrototypeOf(v) === Object.prototype;
}

function digits(c) {
  return c.toString().length;
}

function pow10(n) {
  return 10n ** BigInt(n);
}

// Whether a quotient q with the non-zero remainder r of divisor D rounds away
// from zero under `mode`, for a value of sign `sign`.
function roundsUp(mode, sign, q, r, D) {
  switch (mode) {
    case ROUND_DOWN:
      return false;
    case ROUND_UP:
      return true;
    case ROUND_CEILING:
      return sign === 0;
    case ROUND_FLOOR:
      return sign === 1;
    case ROUND_HALF_UP:
      return 2n * r >= D;
    case ROUND_HALF_EVEN:
      return 2n * r > D || (2n * r === D && (q & 1n) === 1n);
    default:
      throw new TypeError_("invalid rounding mode: " + pyStr(mode));
  }
}

// The exact value sign, c, e rounded to the context's 28 digits.
function fit(sign, c, e) {
  const n = digits(c);
  if (n <= PREC) return Decimal._fromParts(sign, c, e);
  const drop = n - PREC;
  const D = pow10(drop);
  let q = c / D;
  const r = c % D;
  if (r !== 0n && roundsUp(ROUND_HALF_EVEN, sign, q, r, D)) q += 1n;
  e += drop;
  if (digits(q) > PREC) {
    q /= 10n;
    e += 1;
  }
  return Decimal._fromParts(q === 0n ? 0 : sign, q, e);
}

const LITERAL = /^([+-]?)(\d*)(?:\.(\d*))?(?:[eE]([+-]?\d+))?$/;

function parseText(text) {
  const m = LITERAL.exec(text.trim());
  const frac = m === null ? "" : m[3] ?? "";
  if (m === null || m[2] + frac === "") throw new ValueError("Invalid literal for Decimal: '" + text + "'");
  const exp = (m[4] === undefined ? 0n : BigInt(m[4])) - BigInt(frac.length);
  if (exp < -9007199254740991n || exp > 9007199254740991n) throw new ValueError("Invalid literal for Decimal: '" + text + "'");
  return new Parts(m[1] === "-" ? 1 : 0, BigInt(m[2] + frac), Number(exp));
}

// The exact decimal expansion of a double: n / 2^k is n * 5^k / 10^k.
function floatParts(f) {
  if (!Number.isFinite(f)) throw new ValueError("cannot construct a Decimal from a non-finite float in this subset");
  const sign = f < 0 || Object.is(f, -0) ? 1 : 0;
  const [n, d] = pyAsIntegerRatio(Math.abs(f));
  const k = BigInt(d).toString(2).length - 1;
  return new Parts(sign, BigInt(n) * 5n ** BigInt(k), -k);
}

// The parts of an operand of arithmetic or comparison, or null.
function operand(v) {
  if (v instanceof Decimal) return v._parts();
  if (typeof v === "bigint") return new Parts(v < 0n ? 1 : 0, v < 0n ? -v : v, 0);
  if (typeof v === "number" && Number.isInteger(v)) return new Parts(v < 0 ? 1 : 0, BigInt(Math.abs(v)), 0);
  return null;
}

function add(a, b) {
  if (a.coefficient === 0n && b.coefficient === 0n) {
    return Decimal._fromParts(a.sign & b.sign, 0n, Math.min(a.exponent, b.exponent));
  }
  // A zero operand only lowers the exponent, never below what rounding keeps.
  if (a.coefficient === 0n || b.coefficient === 0n) {
    const [z, x] = a.coefficient === 0n ? [a, b] : [b, a];
    const exp = Math.max(Math.min(z.exponent, x.exponent), x.exponent - PREC - 1);
    return fit(x.sign, x.coefficient * pow10(x.exponent - exp), exp);
  }
  let [hi, lo] = a.exponent >= b.exponent ? [a, b] : [b, a];
  // An operand wholly below the rounding position of the other acts only as
  // a sticky digit: one unit just beneath that position rounds the same way
  // and keeps the alignment shift small.
  const floor = hi.exponent + Math.min(-1, digits(hi.coefficient) - PREC - 2);
  if (digits(lo.coefficient) + lo.exponent - 1 < floor) lo = new Parts(lo.sign, 1n, floor);
  const exp = lo.exponent;
  const x = hi.coefficient * pow10(hi.exponent - exp) * (hi.sign ? -1n : 1n);
  const y = lo.coefficient * (lo.sign ? -1n : 1n);
  const sum = x + y;
  if (sum === 0n) return Decimal._fromParts(0, 0n, exp);
  return fit(sum < 0n ? 1 : 0, sum < 0n ? -sum : sum, exp);
}

function negated(p) {
  return new Parts(p.sign ^ 1, p.coefficient, p.exponent);
}

function mul(a, b) {
  return fit(a.sign ^ b.sign, a.coefficient * b.coefficient, a.exponent + b.exponent);
}

function div(a, b) {
  if (b.coefficient === 0n) throw new ZeroDivisionError("division by zero");
  const sign = a.sign ^ b.sign;
  const ideal = a.exponent - b.exponent;
  if (a.coefficient === 0n) return Decimal._fromParts(sign, 0n, ideal);
  const shift = digits(b.coefficient) - digits(a.coefficient) + PREC + 1;
  const num = shift >= 0 ? a.coefficient * pow10(shift) : a.coefficient;
  const den = shift >= 0 ? b.coefficient : b.coefficient * pow10(-shift);
  let q = num / den;
  let exp = ideal - shift;
  if (q * den !== num) {
    // A last digit of 0 or 5 would read as an exact tie or cut: nudge it.
    if (q % 5n === 0n) q += 1n;
  } else {
    while (exp < ideal && q % 10n === 0n) {
      q /= 10n;
      exp += 1;
    }
  }
  return fit(sign, q, exp);
}

// Sign of a - b.
function compare(a, b) {
  const az = a.coefficient === 0n;
  const bz = b.coefficient === 0n;
  if (az && bz) return 0;
  if (az) return b.sign ? 1 : -1;
  if (bz) return a.sign ? -1 : 1;
  if (a.sign !== b.sign) return a.sign ? -1 : 1;
  const adjA = a.exponent + digits(a.coefficient);
  const adjB = b.exponent + digits(b.coefficient);
  let r;
  if (adjA !== adjB) {
    r = adjA > adjB ? 1 : -1;
  } else {
    const m = Math.min(a.exponent, b.exponent);
    const x = a.coefficient * pow10(a.exponent - m);
    const y = b.coefficient * pow10(b.exponent - m);
    r = x > y ? 1 : x < y ? -1 : 0;
  }
  return a.sign ? -r : r;
}

export class Decimal {
  #sign;
  #coefficient;
  #exponent;

  constructor(value = "0") {
    if (isKeywords(value)) value = keyword(value, "value", "0");
    let p;
    if (value instanceof Parts) p = value;
    else if (value instanceof Decimal) p = value._parts();
    else if (isBox(value)) p = floatParts(value.valueOf());
    else if (typeof value === "string") p = parseText(value);
    else if (typeof value === "bigint") p = operand(value);
    else if (typeof value === "number") p = floatParts(value);
    else throw new TypeError_("conversion from " + __pyTypeName(value) + " to Decimal is not supported");
    this.#sign = p.sign;
    this.#coefficient = p.coefficient;
    this.#exponent = p.exponent;
  }

  static _fromParts(sign, coefficient, exponent) {
    return new Decimal(new Parts(sign, coefficient, exponent));
  }

  static _compare(a, b) {
    return compare(a._parts(), b._parts());
  }

  _parts() {
    return new Parts(this.#sign, this.#coefficient, this.#exponent);
  }

  __add__(other) {
    const o = operand(other);
    return o === null ? undefined : add(this._parts(), o);
  }

  __radd__(other) {
    return this.__add__(other);
  }

  __sub__(other) {
    const o = operand(other);
    return o === null ? undefined : add(this._parts(), negated(o));
  }

  __rsub__(other) {
    const o = operand(other);
    return o === null ? undefined : add(o, negated(this._parts()));
  }

  __mul__(other) {
    const o = operand(other);
    return o === null ? undefined : mul(this._parts(), o);
  }

  __rmul__(other) {
    return this.__mul__(other);
  }

  __truediv__(other) {
    const o = operand(other);
    return o === null ? undefined : div(this._parts(), o);
  }

  __rtruediv__(other) {
    const o = operand(other);
    return o === null ? undefined : div(o, this._parts());
  }

  __neg__() {
    if (this.#coefficient === 0n) return Decimal._fromParts(0, 0n, this.#exponent);
    return Decimal._fromParts(this.#sign ^ 1, this.#coefficient, this.#exponent);
  }

  __abs__() {
    return Decimal._fromParts(0, this.#coefficient, this.#exponent);
  }

  __pos__() {
    return this;
  }

  __bool__() {
    return this.#coefficient !== 0n;
  }

  __eq__(other) {
    const o = operand(other);
    return o !== null && compare(this._parts(), o) === 0;
  }

  #order(other) {
    const o = operand(other);
    return o === null ? null : compare(this._parts(), o);
  }

  __lt__(other) {
    const c = this.#order(other);
    return c === null ? undefined : c < 0;
  }

  __le__(other) {
    const c = this.#order(other);
    return c === null ? undefined : c <= 0;
  }

  __gt__(other) {
    const c = this.#order(other);
    return c === null ? undefined : c > 0;
  }

  __ge__(other) {
    const c = this.#order(other);
    return c === null ? undefined : c >= 0;
  }

  quantize(exp, rounding) {
    let mode = rounding;
    if (isKeywords(rounding)) mode = keyword(rounding, "rounding", null);
    if (mode === undefined || mode === null) mode = ROUND_HALF_EVEN;
    if (!MODES.has(mode)) throw new TypeError_("invalid rounding mode: " + pyStr(mode));
    const target = (exp instanceof Decimal ? exp : new Decimal(exp)).#exponent;
    const tooMany = () => new TypeError_("quantize result has too many digits for the default context");
    const c = this.#coefficient;
    if (c === 0n) return Decimal._fromParts(0, 0n, target);
    let q;
    if (this.#exponent >= target) {
      if (digits(c) + (this.#exponent - target) > PREC) throw tooMany();
      q = c * pow10(this.#exponent - target);
    } else {
      const drop = target - this.#exponent;
      const n = digits(c);
      // Beyond the coefficient's own length the quotient is 0 and the whole
      // coefficient is the remainder, below half of any such divisor.
      const D = drop > n ? pow10(n + 1) : pow10(drop);
      q = drop > n ? 0n : c / D;
      const r = drop > n ? c : c % D;
      if (r !== 0n && roundsUp(mode, this.#sign, q, r, D)) q += 1n;
      if (digits(q) > PREC) throw tooMany();
    }
    return Decimal._fromParts(q === 0n ? 0 : this.#sign, q, target);
  }

  valueOf() {
    return Number((this.#sign ? "-" : "") + this.#coefficient + "e" + this.#exponent);
  }

  __float__() {
    return __pyF(this.valueOf());
  }

  __int__() {
    const c = this.#coefficient;
    const e = this.#exponent;
    let v;
    if (e >= 0) v = c * pow10(e);
    else if (-e >= digits(c)) v = 0n;
    else v = c / pow10(-e);
    return __norm(this.#sign ? -v : v);
  }

  toString() {
    const s = this.#coefficient.toString();
    const e = this.#exponent;
    const left = e + s.length;
    const dot = e <= 0 && left > -6 ? left : 1;
    let text;
    if (dot <= 0) text = "0." + "0".repeat(-dot) + s;
    else if (dot >= s.length) text = s + "0".repeat(dot - s.length);
    else text = s.slice(0, dot) + "." + s.slice(dot);
    if (left !== dot) text += "E" + (left - dot >= 0 ? "+" : "") + (left - dot);
    return (this.#sign ? "-" : "") + text;
  }

  __str__() {
    return this.toString();
  }

  __repr__() {
    return "Decimal('" + this.toString() + "')";
  }

  // format(d, spec) and f"{d:spec}": the digits are the value's own, rounded
  // half to even where a precision asks; no type is "G", as in the default
  // context.
  __format__(spec) {
    const o = parseFormatSpec(spec, this);
    const type = o.type === undefined ? "G" : o.type === "n" ? "g" : o.type;
    if (!"eEfFgG%".includes(type) || o.fracGrouping !== undefined || o.grouping === "_" || o.alt) {
      throw new ValueError("invalid format string");
    }
    const p = o.precision;
    let sign = this.#sign;
    let c = this.#coefficient;
    let e = this.#exponent + (type === "%" ? 2 : 0);
    const round = (target) => {
      if (e >= target) {
        c *= pow10(e - target);
      } else {
        const D = pow10(target - e);
        let q = c / D;
        const r = c % D;
        if (r !== 0n && roundsUp(ROUND_HALF_EVEN, sign, q, r, D)) q += 1n;
        c = q;
      }
      e = target;
    };
    // Rounding (or, with `pad`, also extending) to `n` significant digits;
    // a carry may add a digit, which the exponent takes back.
    const significant = (n, pad) => {
      if (c === 0n || (!pad && digits(c) <= n)) return;
      round(e + digits(c) - n);
      if (digits(c) > n) round(e + 1);
    };
    if (p !== undefined) {
      if ("eE".includes(type)) significant(p + 1, true);
      else if ("fF%".includes(type)) round(-p);
      else significant(Math.max(p, 1));
    }
    if (c === 0n && e > 0 && "fF%".includes(type)) e = 0;
    if (c === 0n && o.z) sign = 0;
    const s = c.toString();
    const left = e + s.length;
    let dot;
    if ("eE".includes(type)) dot = c === 0n && p !== undefined ? 1 - p : 1;
    else if ("fF%".includes(type)) dot = left;
    else dot = e <= 0 && left > -6 ? left : 1;
    let int;
    let frac;
    if (dot < 0) {
      int = "0";
      frac = "0".repeat(-dot) + s;
    } else if (dot > s.length) {
      int = s + "0".repeat(dot - s.length);
      frac = "";
    } else {
      int = s.slice(0, dot) || "0";
      frac = s.slice(dot);
    }
    const exp = left - dot;
    if (frac !== "") frac = "." + frac;
    if (exp !== 0 || "eE".includes(type)) frac += ("eE".includes(type) ? type : type === "G" ? "E" : "e") + (exp < 0 ? "-" : "+") + Math.abs(exp);
    if (type === "%") frac += "%";
    const signText = sign ? "-" : o.sign === "+" ? "+" : o.sign === " " ? " " : "";
    const width = o.width ?? 0;
    const zero = o.zero && o.fill === undefined && o.align === undefined;
    int = groupDigits(int, o.grouping, zero ? width - frac.length - signText.length : 0);
    const body = int + frac;
    const padding = (o.fill ?? " ").repeat(Math.max(0, width - signText.length - body.length));
    switch (zero ? ">" : o.align ?? ">") {
      case "<":
        return signText + body + padding;
      case "=":
        return signText + padding + body;
      case "^": {
        const half = Math.floor(padding.length / 2);
        return padding.slice(0, half) + signText + body + padding.slice(half);
      }
      default:
        return padding + signText + body;
    }
  }
}

// The integer digits of a formatted Decimal with `sep` between groups of
// three, zero-padded to `minWidth` where the format's "0" flag asks.
function groupDigits(digitText, sep, minWidth) {
  let rest = digitText;
  let width = minWidth;
  if (sep === undefined) return "0".repeat(Math.max(0, width - rest.length)) + rest;
  const groups = [];
  for (;;) {
    const l = Math.min(Math.max(rest.length, width, 1), 3);
    groups.push("0".repeat(Math.max(0, l - rest.length)) + rest.slice(Math.max(0, rest.length - l)));
    rest = rest.slice(0, Math.max(0, rest.length - l));
    width -= l;
    if (rest === "" && width <= 0) break;
    width -= 1;
  }
  return groups.reverse().join(sep);
}

Decimal.__module__ = "decimal";

//# sourceMappingURL=decimal.js.map
