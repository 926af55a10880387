// The Python `random` module on the mulberry32 generator: one 32-bit state
// word. A seed makes the sequence reproducible, but the numbers differ from
// CPython's Mersenne Twister.
import { IndexError, ValueError, TypeError as TypeError_, pyGetItem, pyLen, pyRange, pySeq, __pyTypeName,
  __pyKeywordArg as keyword } from "../runtime.js";
import { __pyF, __reqNum, __toBig, __norm, __pyAsIndexInt } from "../operators.js";


function seedWord(s) {
  if (s === undefined || s === null) {
    const c = globalThis.crypto;
    if (c && typeof c.getRandomValues === "function") return c.getRandomValues(new Uint32Array(1))[0];
    return Math.floor(Math.random() * 4294967296) >>> 0;
  }
  if (typeof s === "bigint") return Number(BigInt.asUintN(32, s));
  if (typeof s === "string") {
    let h = 0;
    for (let i = 0; i < s.length; i++) h = (Math.imul(h, 31) + s.charCodeAt(i)) >>> 0;
    return h;
  }
  const v = Math.floor(__reqNum(s));
  if (!Number.isFinite(v)) return 0;
  return ((v % 4294967296) + 4294967296) % 4294967296;
}

function bitLength(n) {
  return n.toString(2).length;
}

function emptyRange(start, stop, width) {
  return new ValueError("empty range for randrange() (" + start + ", " + stop + ", " + width + ")");
}

// a + k, where k is drawn below `count` (a Number or a BigInt).
function offset(rng, a, count, step) {
  if (typeof a !== "bigint" && typeof count === "number" && typeof step === "number") {
    const r = a + rng._randbelow(count) * step;
    if (Number.isSafeInteger(r)) return r;
  }
  return __norm(__toBig(a) + __toBig(rng._randbelow(__toBig(count))) * __toBig(step));
}

function gaussDraw(rng, mu, sigma) {
  let u1 = rng._next();
  while (u1 === 0) u1 = rng._next();
  const u2 = rng._next();
  const z = Math.sqrt(-2 * Math.log(u1)) * Math.cos(2 * Math.PI * u2);
  return __reqNum(mu) + z * __reqNum(sigma);
}

function gammaDraw(rng, alpha, beta) {
  if (alpha < 1) return gammaDraw(rng, alpha + 1, beta) * Math.pow(rng._next(), 1 / alpha);
  const d = alpha - 1 / 3;
  const c = 1 / Math.sqrt(9 * d);
  for (;;) {
    let x;
    let v;
    do {
      x = gaussDraw(rng, 0, 1);
      v = 1 + c * x;
    } while (v <= 0);
    v = v * v * v;
    const u = rng._next();
    if (u < 1 - 0.0331 * x * x * x * x || Math.log(u) < 0.5 * x * x + d * (1 - v + Math.log(v))) return d * v * beta;
  }
}

export function random() {
  return shared.random();
}

export function seed(s) {
  shared.seed(s);
  return null;
}

export function randint(a, b) {
  return shared.randint(a, b);
}

export function randrange(start, stop, step) {
  return shared.randrange(start, stop, step);
}

export function choice(seq) {
  return shared.choice(seq);
}

export function choices(population, options) {
  const items = pySeq(population);
  const weights = keyword(options, "weights", null);
  const k = Number(__pyAsIndexInt(keyword(options, "k", 1)));
  const out = [];
  if (weights === null || weights === undefined) {
    for (let i = 0; i < k; i++) out.push(items[Math.floor(shared._next() * items.length)]);
    return out;
  }
  const cumulative = [];
  let total = 0;
  for (const w of pySeq(weights)) cumulative.push((total += __reqNum(w)));
  if (cumulative.length !== items.length) throw new ValueError("The number of weights does not match the population");
  for (let i = 0; i < k; i++) {
    const r = shared._next() * total;
    let j = 0;
    while (j < cumulative.length - 1 && !(cumulative[j] > r)) j++;
    out.push(items[j]);
  }
  return out;
}

export function shuffle(arr) {
  return shared.shuffle(arr);
}

export function sample(population, k) {
  return shared.sample(population, k);
}

export function uniform(a, b) {
  return shared.uniform(a, b);
}

export function gauss(mu = 0, sigma = 1) {
  return __pyF(gaussDraw(shared, mu, sigma));
}

const normalvariate = gauss;
export { normalvariate };

export function expovariate(lambd) {
  return __pyF(-Math.log(1 - shared._next()) / __reqNum(lambd));
}

export function triangular(low = 0, high = 1, mode) {
  const lo = __reqNum(low);
  const hi = __reqNum(high);
  const m = mode === undefined || mode === null ? (lo + hi) / 2 : __reqNum(mode);
  if (hi === lo) return __pyF(lo);
  const c = (m - lo) / (hi - lo);
  const u = shared._next();
  if (u <= c) return __pyF(lo + Math.sqrt(u * (hi - lo) * (m - lo)));
  return __pyF(hi - Math.sqrt((1 - u) * (hi - lo) * (hi - m)));
}

export function betavariate(alpha, beta) {
  const x = gammaDraw(shared, __reqNum(alpha), 1);
  const y = gammaDraw(shared, __reqNum(beta), 1);
  return __pyF(x / (x + y));
}

export function gammavariate(alpha, beta) {
  return __pyF(gammaDraw(shared, __reqNum(alpha), __reqNum(beta)));
}

export class Random {
  static __name__ = "Random";
  constructor(s) {
    this.state = 0;
    this.seed(s);
  }
  seed(s) {
    this.state = (seedWord(s) ^ 0x9e3779b9) >>> 0;
    return null;
  }
  // One draw in [0, 1).
  _next() {
    this.state = (this.state + 0x6d2b79f5) >>> 0;
    let t = this.state;
    t = Math.imul(t ^ (t >>> 15), t | 1);
    t ^= t + Math.imul(t ^ (t >>> 7), t | 61);
    return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
  }
  // A draw below n; a BigInt n takes whole 32-bit words, without bias.
  _randbelow(n) {
    if (typeof n !== "bigint") return Math.floor(this._next() * n);
    if (n <= 0n) return 0n;
    const k = bitLength(n);
    const words = Math.ceil(k / 32);
    const drop = BigInt(words * 32 - k);
    for (;;) {
      let v = 0n;
      for (let i = 0; i < words; i++) v = (v << 32n) | BigInt(Math.floor(this._next() * 4294967296));
      v >>= drop;
      if (v < n) return v;
    }
  }
  random() {
    return __pyF(this._next());
  }
  randint(a, b) {
    const lo = __pyAsIndexInt(a);
    const hi = __pyAsIndexInt(b);
    const span = __norm(__toBig(hi) - __toBig(lo) + 1n);
    if (span <= 0) throw emptyRange(lo, __norm(__toBig(hi) + 1n), span);
    return offset(this, lo, span, 1);
  }
  randrange(start, stop, step) {
    const a = __pyAsIndexInt(start);
    if (stop === undefined || stop === null) {
      if (a <= 0) throw new ValueError("empty range for randrange()");
      return offset(this, 0, a, 1);
    }
    const b = __pyAsIndexInt(stop);
    const s = step === undefined || step === null ? 1 : __pyAsIndexInt(step);
    const width = __norm(__toBig(b) - __toBig(a));
    if (s == 0) throw new ValueError("zero step for randrange()");
    if (s == 1) {
      if (width <= 0) throw emptyRange(a, b, width);
      return offset(this, a, width, 1);
    }
    const w = __toBig(width);
    const sb = __toBig(s);
    const count = __norm(sb > 0n ? (w + sb - 1n) / sb : (w + sb + 1n) / sb);
    if (count <= 0) throw new ValueError("empty range for randrange()");
    return offset(this, a, count, s);
  }
  uniform(a, b) {
    const lo = __reqNum(a);
    return __pyF(lo + this._next() * (__reqNum(b) - lo));
  }
  // A range is read by position: choosing from range(10**12) lists nothing.
  choice(seq) {
    const range = seq instanceof pyRange;
    const items = range ? seq : pySeq(seq);
    const n = range ? Number(pyLen(seq)) : items.length;
    if (n === 0) throw new IndexError("Cannot choose from an empty sequence");
    const i = Math.floor(this._next() * n);
    return range ? pyGetItem(seq, i) : items[i];
  }
  shuffle(arr) {
    if (!Array.isArray(arr)) throw new TypeError_("'" + __pyTypeName(arr) + "' object does not support item assignment");
    for (let i = arr.length - 1; i > 0; i--) {
      const j = Math.floor(this._next() * (i + 1));
      const t = arr[i];
      arr[i] = arr[j];
      arr[j] = t;
    }
    return arr;
  }
  sample(population, k) {
    if (population instanceof pyRange) return this._sampleRange(population, Number(__pyAsIndexInt(k)));
    const pool = pySeq(population).slice();
    const n = Number(__pyAsIndexInt(k));
    if (n > pool.length || n < 0) throw new ValueError("Sample larger than population or is negative");
    const out = [];
    for (let i = 0; i < n; i++) out.push(pool.splice(Math.floor(this._next() * pool.length), 1)[0]);
    return out;
  }
  // k distinct positions of a range, drawn until that many differ: the
  // items are read by position, so sample(range(10**12), 3) lists nothing.
  _sampleRange(r, k) {
    const n = Number(pyLen(r));
    if (k > n || k < 0) throw new ValueError("Sample larger than population or is negative");
    const seen = new Set();
    const out = [];
    while (out.length < k) {
      const i = Math.floor(this._next() * n);
      if (seen.has(i)) continue;
      seen.add(i);
      out.push(pyGetItem(r, i));
    }
    return out;
  }
}

const shared = new Random();

//# sourceMappingURL=random.js.map
