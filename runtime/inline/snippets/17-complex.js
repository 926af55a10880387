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
    if (v.__pyfloat__ === true) return new PyComplex(v.valueOf(), 0);
    if (typeof v.real === "number" && typeof v.imag === "number") return new PyComplex(v.real, v.imag);
  }
  return undefined;
}

class PyComplex {
  static __name__ = "complex";
  constructor(re, im) {
    this.real = re !== null && typeof re === "object" && re.__pyfloat__ === true ? re.valueOf() : Number(re);
    this.imag = im !== null && typeof im === "object" && im.__pyfloat__ === true ? im.valueOf() : Number(im ?? 0);
  }
  get __pycomplex__() {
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

function pyComplex(re, im) {
  return new PyComplex(re, im);
}
