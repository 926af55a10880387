// ---------------------------------------------------------------------------
// The float power. Python's is the C library's pow, which rounds as good as
// correctly; the engine's `**` is one unit in the last place off for about
// one power in ten (2.5 ** 2.5, 0.1 ** 17). __pyPowF gives the correctly
// rounded power of two numbers: the squares and square roots every program
// writes at once, an integer power by multiplying in double-double
// arithmetic, any other through a double-double logarithm and exponential
// (about 2**-100 relative error before the one rounding).
// ---------------------------------------------------------------------------

// The last double-double result: high and low parts, in a typed array so
// that storing one boxes no number.
const __dd = new Float64Array(2);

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
  __dd[0] = p + e;
  __dd[1] = e - (__dd[0] - p);
}

function __ddAdd(ah, al, bh, bl) {
  const s = ah + bh;
  const v = s - ah;
  const e = (ah - (s - v)) + (bh - v) + al + bl;
  __dd[0] = s + e;
  __dd[1] = e - (__dd[0] - s);
}

// (nh, nl) / (dh, dl), left in __dd[0], __dd[1].
function __ddDiv(nh, nl, dh, dl) {
  const q = nh / dh;
  __ddMul(q, 0, dh, dl);
  __ddAdd(nh, nl, -__dd[0], -__dd[1]);
  const q2 = __dd[0] / dh;
  __dd[0] = q + q2;
  __dd[1] = q2 - (__dd[0] - q);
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
  __POW_ODD.push(__dd[0], __dd[1]);
}
{
  let fh = 1;
  let fl = 0;
  for (let j = 1; j <= 16; j++) {
    __ddDiv(fh, fl, j, 0);
    fh = __dd[0];
    fl = __dd[1];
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

// 2 atanh(s) of a double-double s, by `terms` terms of its series in s**2,
// left in __dd.
function __ddAtanh2(sh, sl, terms) {
  __ddMul(sh, sl, sh, sl);
  const zh = __dd[0];
  const zl = __dd[1];
  let th = __POW_ODD[2 * terms - 2];
  let tl = __POW_ODD[2 * terms - 1];
  for (let j = terms - 2; j >= 0; j--) {
    __ddMul(th, tl, zh, zl);
    __ddAdd(__dd[0], __dd[1], __POW_ODD[2 * j], __POW_ODD[2 * j + 1]);
    th = __dd[0];
    tl = __dd[1];
  }
  __ddMul(th, tl, 2 * sh, 2 * sl);
}

// ln(j / 64) for 45 <= j <= 91 as double-doubles, each made when first
// needed: ln(c) = 2 atanh((c - 1) / (c + 1)), |s| < 0.18, 25 terms.
const __LOG_TABLE = new Float64Array(2 * 92);
const __LOG_MADE = new Uint8Array(92);

function __ddLogOfNode(j) {
  if (__LOG_MADE[j] === 0) {
    const c = j / 64;
    const dh = c + 1;
    __ddDiv(c - 1, 0, dh, c - (dh - 1));
    __ddAtanh2(__dd[0], __dd[1], 25);
    __LOG_TABLE[2 * j] = __dd[0];
    __LOG_TABLE[2 * j + 1] = __dd[1];
    __LOG_MADE[j] = 1;
  }
}

// ln(x) of a finite x > 0: x = m * 2**k with m in [sqrt(1/2), sqrt(2)),
// c = j / 64 the nearest node to m, ln(m) = ln(c) + 2 atanh(s) for
// s = (m - c) / (m + c), |s| < 1/179: nine terms of the series.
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
  const j = Math.round(m * 64);
  const c = j / 64;
  __ddLogOfNode(j);
  // m - c is exact (the two are within a factor of two); m + c is dh + dl.
  const dh = m + c;
  const v = dh - m;
  __ddDiv(m - c, 0, dh, (m - (dh - v)) + (c - v));
  __ddAtanh2(__dd[0], __dd[1], 9);
  __ddAdd(__dd[0], __dd[1], __LOG_TABLE[2 * j], __LOG_TABLE[2 * j + 1]);
  const lh = __dd[0];
  const ll = __dd[1];
  __ddMul(k, 0, __LN2_HI, __LN2_LO);
  __ddAdd(lh, ll, __dd[0], __dd[1]);
}

// r/1! + r**2/2! + ... + r**n/n! (n <= 16), left in __dd, by Horner's rule
// from the highest term.
function __ddExpSeries(rh, rl, n) {
  let sh = __POW_FACT[2 * n - 2];
  let sl = __POW_FACT[2 * n - 1];
  for (let j = n - 1; j >= 1; j--) {
    __ddMul(sh, sl, rh, rl);
    __ddAdd(__dd[0], __dd[1], __POW_FACT[2 * j - 2], __POW_FACT[2 * j - 1]);
    sh = __dd[0];
    sl = __dd[1];
  }
  __ddMul(sh, sl, rh, rl);
}

// exp(th + tl) - 1 of |th| < 0.7, left in __dd: from r / 256 by its series,
// squared eight times (as 1 + u, so no digit of u is lost to the 1).
function __ddExpm1Small(th, tl) {
  __ddExpSeries(th / 256, tl / 256, 16);
  let uh = __dd[0];
  let ul = __dd[1];
  for (let j = 0; j < 8; j++) {
    __ddMul(uh, ul, uh, ul);
    __ddAdd(2 * uh, 2 * ul, __dd[0], __dd[1]);
    uh = __dd[0];
    ul = __dd[1];
  }
  __dd[0] = uh;
  __dd[1] = ul;
}

// 2**(i / 64) for 0 <= i < 64 as double-doubles, each made when first
// needed.
const __EXP_TABLE = new Float64Array(128);
const __EXP_MADE = new Uint8Array(64);

function __ddExpNode(i) {
  if (__EXP_MADE[i] === 0) {
    __ddMul(i, 0, __LN2_HI / 64, __LN2_LO / 64);
    __ddExpm1Small(__dd[0], __dd[1]);
    __ddAdd(__dd[0], __dd[1], 1, 0);
    __EXP_TABLE[2 * i] = __dd[0];
    __EXP_TABLE[2 * i + 1] = __dd[1];
    __EXP_MADE[i] = 1;
  }
}

// exp(th + tl) = (__dd[0] + __dd[1]) * 2**n, n returned: t = (64 n + i) ln 2
// / 64 + r with |r| < 0.0055, exp(t) = 2**n 2**(i / 64) (1 + u) for u =
// exp(r) - 1 by eleven terms of its series.
function __ddExp(th, tl) {
  const big = Math.round(th * (64 / __LN2_HI));
  const n = Math.floor(big / 64);
  const i = big - 64 * n;
  __ddMul(-big, 0, __LN2_HI / 64, __LN2_LO / 64);
  __ddAdd(th, tl, __dd[0], __dd[1]);
  __ddExpSeries(__dd[0], __dd[1], 11);
  const uh = __dd[0];
  const ul = __dd[1];
  __ddExpNode(i);
  const ch = __EXP_TABLE[2 * i];
  const cl = __EXP_TABLE[2 * i + 1];
  __ddMul(ch, cl, uh, ul);
  __ddAdd(ch, cl, __dd[0], __dd[1]);
  return n;
}

// (h + l) brought near 1 by a power of two, left in __dd; the exponent
// taken out is returned, so squaring can go on without leaving the range.
function __ddRescale(h, l) {
  const s = Math.floor(Math.log2(h));
  const f = 2 ** -s;
  __dd[0] = h * f;
  __dd[1] = l * f;
  return s;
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
      ah = __dd[0];
      al = __dd[1];
      ae += be;
      if (ah > 1e150 || ah < 1e-150) {
        ae += __ddRescale(ah, al);
        ah = __dd[0];
        al = __dd[1];
      }
    }
    k = Math.floor(k / 2);
    if (k === 0) break;
    __ddMul(bh, bl, bh, bl);
    bh = __dd[0];
    bl = __dd[1];
    be *= 2;
    if (bh > 1e150 || bh < 1e-150) {
      be += __ddRescale(bh, bl);
      bh = __dd[0];
      bl = __dd[1];
    }
  }
  if (neg) {
    __ddDiv(1, 0, ah, al);
    ae = -ae;
  } else {
    __dd[0] = ah;
    __dd[1] = al;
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
    bh = __dd[0];
    bl = __dd[1];
    k >>= 1;
  }
  let ah = bh;
  let al = bl;
  for (k >>= 1; k !== 0; k >>= 1) {
    __ddMul(bh, bl, bh, bl);
    bh = __dd[0];
    bl = __dd[1];
    if (k & 1) {
      __ddMul(ah, al, bh, bl);
      ah = __dd[0];
      al = __dd[1];
    }
  }
  if (n > 0) return ah;
  __ddDiv(1, 0, ah, al);
  return __dd[0];
}

// (__dd[0] + __dd[1]) * 2**n rounded once where the result is a normal double;
// past the range, the engine's own power (an infinity the caller reports as
// an overflow, or a result among the subnormals).
function __ddScaled(n, x, y) {
  if (n > 4000 || n < -4000) return x ** y;
  // In two steps, each exact: 2**n alone leaves the range past +-1023.
  const half = n >> 1;
  const r = __dd[0] * 2 ** half * 2 ** (n - half);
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
    __ddMul(__dd[0], __dd[1], x, 0);
    return __dd[0];
  }
  if (Number.isInteger(y) && y < 2147483648 && y > -2147483648) {
    if (y <= 16 && y >= -16 && x <= 1e15 && x >= 1e-15) return __ddPowSmall(x, y);
    return __ddScaled(__ddPowInt(x, y), x, y);
  }
  __ddLog(x);
  __ddMul(__dd[0], __dd[1], y, 0);
  if (!(__dd[0] < 710 && __dd[0] > -746)) return x ** y;
  return __ddScaled(__ddExp(__dd[0], __dd[1]), x, y);
}
