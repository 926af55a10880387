// ---------------------------------------------------------------------------
// The float power. Python's is the C library's pow, which rounds as good as
// correctly; the engine's `**` is one unit in the last place off for about
// one power in ten (2.5 ** 2.5, 0.1 ** 17). __pyPowF gives the correctly
// rounded power of two numbers: the squares and square roots every program
// writes at once, an integer power by multiplying in double-double
// arithmetic, any other through a double-double logarithm and exponential
// (about 2**-100 relative error before the one rounding).
// ---------------------------------------------------------------------------

// The last double-double result: high and low parts.
let __ddH = 0;
let __ddL = 0;

// 2**27 + 1: splits a double into two halves whose products are exact.
const __DD_SPLIT = 134217729;

function __ddMul(ah, al, bh, bl) {
  const p = ah * bh;
  let t = __DD_SPLIT * ah;
  const a1 = t - (t - ah);
  const a2 = ah - a1;
  t = __DD_SPLIT * bh;
  const b1 = t - (t - bh);
  const b2 = bh - b1;
  const e = ((a1 * b1 - p) + a1 * b2 + a2 * b1) + a2 * b2 + (ah * bl + al * bh);
  __ddH = p + e;
  __ddL = e - (__ddH - p);
}

function __ddAdd(ah, al, bh, bl) {
  const s = ah + bh;
  const v = s - ah;
  const e = (ah - (s - v)) + (bh - v) + al + bl;
  __ddH = s + e;
  __ddL = e - (__ddH - s);
}

// (nh, nl) / (dh, dl), left in __ddH, __ddL.
function __ddDiv(nh, nl, dh, dl) {
  const q = nh / dh;
  __ddMul(q, 0, dh, dl);
  __ddAdd(nh, nl, -__ddH, -__ddL);
  const q2 = __ddH / dh;
  __ddH = q + q2;
  __ddL = q2 - (__ddH - q);
}

const __LN2_HI = 0.6931471805599453;
const __LN2_LO = 2.3190468138462996e-17;
const __DBL_MIN = 2.2250738585072014e-308;

// 1/(2j+1) for the logarithm's series and 1/j! for the exponential's, as
// double-doubles (high, low pairs).
const __POW_ODD = [];
const __POW_FACT = [];
for (let j = 0; j <= 24; j++) {
  __ddDiv(1, 0, 2 * j + 1, 0);
  __POW_ODD.push(__ddH, __ddL);
}
{
  let fh = 1;
  let fl = 0;
  for (let j = 1; j <= 16; j++) {
    __ddDiv(fh, fl, j, 0);
    fh = __ddH;
    fl = __ddL;
    __POW_FACT.push(fh, fl);
  }
}

// The exponent __ddFrexp leaves.
let __ddE = 0;

// x = m * 2**__ddE with m in [1, 2), m returned, of a finite x > 0: log2
// may round across a power of two, which the one step each way mends.
function __ddFrexp(x) {
  let e = Math.floor(Math.log2(x));
  let m = x / 2 ** e;
  if (m < 1) {
    m *= 2;
    e--;
  } else if (m >= 2) {
    m /= 2;
    e++;
  }
  __ddE = e;
  return m;
}

// ln(x) of a finite x > 0: x = m * 2**k with m in [sqrt(1/2), sqrt(2)),
// ln(m) = 2 atanh(s) for s = (m - 1) / (m + 1), |s| < 0.172.
function __ddLog(x) {
  let k = 0;
  if (x < __DBL_MIN) {
    x *= 18014398509481984;
    k = -54;
  }
  let m = __ddFrexp(x);
  let e = __ddE;
  if (m > Math.SQRT2) {
    m /= 2;
    e++;
  }
  k += e;
  // m - 1 is exact; m + 1 is dh + dl exactly.
  const dh = m + 1;
  __ddDiv(m - 1, 0, dh, m - (dh - 1));
  const sh = __ddH;
  const sl = __ddL;
  __ddMul(sh, sl, sh, sl);
  const zh = __ddH;
  const zl = __ddL;
  let th = __POW_ODD[48];
  let tl = __POW_ODD[49];
  for (let j = 23; j >= 0; j--) {
    __ddMul(th, tl, zh, zl);
    __ddAdd(__ddH, __ddL, __POW_ODD[2 * j], __POW_ODD[2 * j + 1]);
    th = __ddH;
    tl = __ddL;
  }
  __ddMul(th, tl, 2 * sh, 2 * sl);
  const lh = __ddH;
  const ll = __ddL;
  __ddMul(k, 0, __LN2_HI, __LN2_LO);
  __ddAdd(lh, ll, __ddH, __ddL);
}

// exp(th + tl) = (__ddH + __ddL) * 2**n, n returned: t = n ln 2 + r, and
// exp(r) from r / 256 by its series, squared eight times (as 1 + u, so no
// digit of u is lost to the 1).
function __ddExp(th, tl) {
  const n = Math.round(th / __LN2_HI);
  __ddMul(-n, 0, __LN2_HI, __LN2_LO);
  __ddAdd(th, tl, __ddH, __ddL);
  const rh = __ddH / 256;
  const rl = __ddL / 256;
  let sh = __POW_FACT[30];
  let sl = __POW_FACT[31];
  for (let j = 14; j >= 1; j--) {
    __ddMul(sh, sl, rh, rl);
    __ddAdd(__ddH, __ddL, __POW_FACT[2 * j - 2], __POW_FACT[2 * j - 1]);
    sh = __ddH;
    sl = __ddL;
  }
  __ddMul(sh, sl, rh, rl);
  let uh = __ddH;
  let ul = __ddL;
  for (let j = 0; j < 8; j++) {
    __ddMul(uh, ul, uh, ul);
    __ddAdd(2 * uh, 2 * ul, __ddH, __ddL);
    uh = __ddH;
    ul = __ddL;
  }
  __ddAdd(uh, ul, 1, 0);
  return n;
}

// x ** n of a finite x > 0 and an integer 2 < |n| < 2**31, by squaring in
// double-double; the scale is kept apart (as a power of two) so that no
// partial product overflows or loses digits below the normal range.
function __ddPowInt(x, n) {
  const neg = n < 0;
  let k = neg ? -n : n;
  // x = m * 2**be with m in [1, 2): m**k and be * k apart.
  let bh = __ddFrexp(x);
  let be = __ddE;
  let bl = 0;
  let ah = 1;
  let al = 0;
  let ae = 0;
  for (;;) {
    if (k & 1) {
      __ddMul(ah, al, bh, bl);
      ah = __ddH;
      al = __ddL;
      ae += be;
      if (ah > 1e150 || ah < 1e-150) {
        const s = Math.floor(Math.log2(ah));
        const f = 2 ** -s;
        ah *= f;
        al *= f;
        ae += s;
      }
    }
    k = Math.floor(k / 2);
    if (k === 0) break;
    __ddMul(bh, bl, bh, bl);
    bh = __ddH;
    bl = __ddL;
    be *= 2;
    if (bh > 1e150 || bh < 1e-150) {
      const s = Math.floor(Math.log2(bh));
      const f = 2 ** -s;
      bh *= f;
      bl *= f;
      be += s;
    }
  }
  if (neg) {
    __ddDiv(1, 0, ah, al);
    ae = -ae;
  } else {
    __ddH = ah;
    __ddL = al;
  }
  return ae;
}

// x ** n of x in [1e-15, 1e15] and an integer 2 < |n| <= 16, by squaring in
// double-double as __ddPowInt does: every partial product and its error
// stay normal (|log2| below 800), so no scale need be kept apart and the
// digits are the same as that path gives. The rounded result returned.
function __ddPowSmall(x, n) {
  let k = n < 0 ? -n : n;
  let bh = x;
  let bl = 0;
  while ((k & 1) === 0) {
    __ddMul(bh, bl, bh, bl);
    bh = __ddH;
    bl = __ddL;
    k >>= 1;
  }
  let ah = bh;
  let al = bl;
  for (k >>= 1; k !== 0; k >>= 1) {
    __ddMul(bh, bl, bh, bl);
    bh = __ddH;
    bl = __ddL;
    if (k & 1) {
      __ddMul(ah, al, bh, bl);
      ah = __ddH;
      al = __ddL;
    }
  }
  if (n > 0) return ah;
  __ddDiv(1, 0, ah, al);
  return __ddH;
}

// (__ddH + __ddL) * 2**n rounded once where the result is a normal double;
// past the range, the engine's own power (an infinity the caller reports as
// an overflow, or a result among the subnormals).
function __ddScaled(n, x, y) {
  if (n > 4000 || n < -4000) return x ** y;
  // In two steps, each exact: 2**n alone leaves the range past +-1023.
  const half = n >> 1;
  const r = __ddH * 2 ** half * 2 ** (n - half);
  if (r === Infinity || (r < __DBL_MIN && r > -__DBL_MIN)) return x ** y;
  return r;
}

export function __pyPowF(x, y) {
  if (y === 2) return x * x;
  // sqrt(-0) is -0, but Python's power of -0.0 is 0.0.
  if (y === 0.5 && x > 0) return Math.sqrt(x);
  if (y === 1 || y === 0 || y === -1 || x === 1 || x !== x || y !== y || x === 0 ||
      x === Infinity || x === -Infinity || y === Infinity || y === -Infinity) {
    return y === -1 ? 1 / x : x ** y;
  }
  if (x < 0) {
    // A fractional power of a negative base has no float answer (the
    // caller makes it complex); an integer one is the base's magnitude's.
    if (!Number.isInteger(y)) return NaN;
    const r = __pyPowF(-x, y);
    return y % 2 === 0 ? r : -r;
  }
  // A cube of a number far from the ends of the range: two exact products.
  if (y === 3 && x < 1e100 && x > 1e-100) {
    __ddMul(x, 0, x, 0);
    __ddMul(__ddH, __ddL, x, 0);
    return __ddH;
  }
  if (Number.isInteger(y) && y < 2147483648 && y > -2147483648) {
    if (y <= 16 && y >= -16 && x <= 1e15 && x >= 1e-15) return __ddPowSmall(x, y);
    return __ddScaled(__ddPowInt(x, y), x, y);
  }
  __ddLog(x);
  __ddMul(__ddH, __ddL, y, 0);
  if (!(__ddH < 710 && __ddH > -746)) return x ** y;
  return __ddScaled(__ddExp(__ddH, __ddL), x, y);
}
