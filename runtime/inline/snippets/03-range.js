function __pyRangeNorm(a, b, c) {
  // An int subclass's instance counts as its int.
  if (__pyBaseOperand(a, b) || __pyBaseOperand(c, null)) [a, b, c] = [__pyBaseValue(a), __pyBaseValue(b), __pyBaseValue(c)];
  if (typeof a === "boolean") a = a ? 1 : 0;
  if (typeof b === "boolean") b = b ? 1 : 0;
  if (typeof c === "boolean") c = c ? 1 : 0;
  let start, stop, step;
  if (b === undefined && c === undefined) {
    start = 0;
    stop = a;
    step = 1;
  } else {
    start = a;
    stop = b;
    step = c === undefined ? 1 : c;
    if (step === 0 || step === 0n) throw new ValueError("range() arg 3 must not be zero");
  }
  const parts = [start, stop, step];
  for (const v of parts) {
    if (v !== null && typeof v === "object" && v[__PY_FLOAT] === true) {
      throw new TypeError_("'float' object cannot be interpreted as an integer");
    }
  }
  for (const v of parts) {
    if (typeof v !== "number" && typeof v !== "bigint") {
      const t = v === null || v === undefined ? "NoneType" : typeof v === "string" ? "str"
        : Array.isArray(v) ? (v[__PY_TUPLE] === true ? "tuple" : "list") : typeof v === "object" ? "dict" : typeof v;
      throw new TypeError_("'" + t + "' object cannot be interpreted as an integer");
    }
  }
  for (const v of parts) {
    if (typeof v === "number" && !Number.isInteger(v)) {
      throw new TypeError_("'float' object cannot be interpreted as an integer");
    }
  }
  return [start, stop, step];
}

function __pyRangeLen(start, stop, step) {
  const a = BigInt(start), b = BigInt(stop), s = BigInt(step);
  if (s > 0n) return b > a ? (b - a + s - 1n) / s : 0n;
  return a > b ? (a - b - s - 1n) / -s : 0n;
}

const __MAX_SAFE_BIG = 9007199254740991n;

// Python iteration of a value as a host iterator (used by zip and the eager
// generator-expression bridge).

function __pyRangeUseBig(start, stop, step, len) {
  if (typeof start === "bigint" || typeof stop === "bigint" || typeof step === "bigint") return true;
  if (len === 0n) return false;
  const a = BigInt(start);
  const last = a + (len - 1n) * BigInt(step);
  const abs = (v) => (v < 0n ? -v : v);
  return abs(a) > __MAX_SAFE_BIG || abs(last) > __MAX_SAFE_BIG || abs(last - a) > __MAX_SAFE_BIG;
}

function* __pyRangeIter(a, b, c) {
  const [start, stop, step] = __pyRangeNorm(a, b, c);
  const len = __pyRangeLen(start, stop, step);
  if (__pyRangeUseBig(start, stop, step, len)) {
    const s = BigInt(step);
    let v = BigInt(start);
    for (let i = 0n; i < len; i++, v += s) yield v;
    return;
  }
  if (step > 0) for (let v = start; v < stop; v += step) yield v;
  else for (let v = start; v > stop; v += step) yield v;
}

// The bounds of a counted loop over range(a, b, c) that are not all safe
// ints: checked as range() checks them, then given as Numbers, or as BigInts
// when the values leave the safe range (the loop counts over either kind).
function __pyRangeBounds(a, b, c) {
  const [start, stop, step] = __pyRangeNorm(a, b, c);
  if (!__pyRangeUseBig(start, stop, step, __pyRangeLen(start, stop, step))) return [start, stop, step];
  return [BigInt(start), BigInt(stop), BigInt(step)];
}

function pyRange(a, b, c) {
  const [start, stop, step] = __pyRangeNorm(a, b, c);
  const len = __pyRangeLen(start, stop, step);
  if (len > 4294967295n) throw new OverflowError("range() result has too many items");
  const n = Number(len);
  const out = new Array(n);
  if (__pyRangeUseBig(start, stop, step, len)) {
    const s = BigInt(step);
    let v = BigInt(start);
    for (let i = 0; i < n; i++, v += s) out[i] = v;
    return out;
  }
  for (let i = 0; i < n; i++) out[i] = start + i * step;
  return out;
}
pyRange.__name__ = "range";
pyRange.__module__ = "builtins";
pyRange.__pytype__ = true;
