function __fixedHalfEven(x, prec) {
  const p = prec > 0 ? Math.trunc(prec) : 0;
  if (x === 0) return p === 0 ? "0" : "0." + "0".repeat(p);
  // The host's toFixed rounds the exact binary value too, but breaks ties
  // upwards. A tie needs x * 2^(p+1) to be an integer while x * 2^p is not;
  // every other value below 1e21 can take the fast path.
  if (x < 1e21 && p <= 100 && (Number.isInteger(x * 2 ** p) || !Number.isInteger(x * 2 ** (p + 1)))) {
    return x.toFixed(p);
  }
  // x = mant * 2^e exactly (read from the bits, so the copy inlined into
  // programs needs no other helper).
  const dv = new DataView(new ArrayBuffer(8));
  dv.setFloat64(0, x);
  const bexp = (dv.getUint32(0) >>> 20) & 0x7ff;
  let mant = (BigInt(dv.getUint32(0) & 0xfffff) << 32n) | BigInt(dv.getUint32(4));
  if (bexp !== 0) mant |= 1n << 52n;
  const e = bexp === 0 ? -1074 : bexp - 1075;
  let n = mant * 10n ** BigInt(p);
  let q;
  if (e >= 0) {
    q = n << BigInt(e);
  } else {
    const sh = BigInt(-e);
    q = n >> sh;
    const rem = n - (q << sh);
    const half = 1n << (sh - 1n);
    if (rem > half || (rem === half && (q & 1n) === 1n)) q += 1n;
  }
  let digits = q.toString();
  if (p === 0) return digits;
  if (digits.length <= p) digits = "0".repeat(p - digits.length + 1) + digits;
  return digits.slice(0, digits.length - p) + "." + digits.slice(digits.length - p);
}

// x (finite, > 0) rounded half-to-even to p significant digits, exactly:
// [digit string of length p, decimal exponent of its first digit].
