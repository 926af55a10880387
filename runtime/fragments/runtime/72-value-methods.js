import { PyFloat, __pyAsIndexInt, __pyF, __norm, pyBytes, pyTuple } from "./operators.js";
import { pyBool } from "./types.js";
// ---------------------------------------------------------------------------
// Methods of int, float and bytes values (`n.bit_length()`, `b.decode()`).
//
// Numbers are host primitives and bytes are byte arrays: neither has Python's
// methods, so a call is written as a helper taking the receiver first. A
// receiver of another type answers with its own method of that name (a class
// that defines `hex` or `decode`, or a type: `int.bit_length(5)`), so each
// helper passes on every argument it was given.
// ---------------------------------------------------------------------------

// The int value of an int receiver (bool counts), as a BigInt; else null.
function __pyIntRecv(v) {
  if (typeof v === "number") return Number.isInteger(v) ? BigInt(v) : null;
  if (typeof v === "bigint") return v;
  if (typeof v === "boolean") return v ? 1n : 0n;
  return null;
}

// Positional arguments of a method plus an optional trailing keyword object,
// spread over the method's parameter names. (No parameter of these methods
// takes a dict, so a trailing plain object is always the keywords.)
function __pyMethodArgs(fname, args, names) {
  const out = args.slice(0, names.length);
  const hasKw = args.length > 0 && __isPlainObj(args[args.length - 1]);
  if (hasKw) {
    const kw = args[args.length - 1];
    out.length = Math.min(args.length - 1, names.length);
    for (const k of Object.keys(kw)) {
      const i = names.indexOf(k);
      if (i < 0) throw new TypeError_("'" + k + "' is an invalid keyword argument for " + fname + "()");
      if (i < out.length) throw new TypeError_("argument for " + fname + "() given by name ('" + k + "') and position (" + (i + 1) + ")");
      out[i] = kw[k];
    }
  }
  if (args.length > names.length + (hasKw ? 1 : 0)) {
    throw new TypeError_(fname + "() takes at most " + names.length + " arguments (" + args.length + " given)");
  }
  return out;
}

export function pyIntBitLength(n, ...rest) {
  if (typeof n === "number" && Number.isInteger(n)) {
    const a = Math.abs(n);
    return a < 0x80000000 ? 32 - Math.clz32(a) : a.toString(2).length;
  }
  const b = __pyIntRecv(n);
  if (b === null) return __pyStrOther(n, "bit_length", rest);
  return b === 0n ? 0 : (b < 0n ? -b : b).toString(2).length;
}

export function pyIntBitCount(n, ...rest) {
  const b = __pyIntRecv(n);
  if (b === null) return __pyStrOther(n, "bit_count", rest);
  let c = 0;
  for (const d of (b < 0n ? -b : b).toString(2)) if (d === "1") c++;
  return c;
}

function __pyByteOrder(order) {
  if (typeof order !== "string") {
    throw new TypeError_("to_bytes() argument 'byteorder' must be str, not " + __pyTypeName(order));
  }
  if (order !== "big" && order !== "little") throw new ValueError("byteorder must be either 'little' or 'big'");
  return order;
}

export function pyIntToBytes(n, ...rest) {
  const b = __pyIntRecv(n);
  if (b === null) return __pyStrOther(n, "to_bytes", rest);
  const [lengthArg, orderArg, signed] = __pyMethodArgs("to_bytes", rest, ["length", "byteorder", "signed"]);
  const length = lengthArg === undefined ? 1 : Number(__pyAsIndexInt(lengthArg));
  if (length < 0) throw new ValueError("length argument must be non-negative");
  const order = __pyByteOrder(orderArg === undefined ? "big" : orderArg);
  const isSigned = signed === undefined ? false : pyBool(signed);
  if (b < 0n && !isSigned) throw new OverflowError("can't convert negative int to unsigned");
  const bits = BigInt(length * 8);
  const lo = isSigned ? -(1n << (bits - 1n)) : 0n;
  const hi = isSigned ? (1n << (bits - 1n)) - 1n : (1n << bits) - 1n;
  if (length === 0 ? b !== 0n : b < lo || b > hi) throw new OverflowError("int too big to convert");
  let v = b < 0n ? (1n << bits) + b : b;
  const out = new Array(length);
  for (let i = length - 1; i >= 0; i--) {
    out[i] = Number(v & 0xffn);
    v >>= 8n;
  }
  if (order === "little") out.reverse();
  return pyBytes(out);
}

// int.from_bytes(bytes, byteorder="big", *, signed=False)
function __pyIntFromBytes(...args) {
  const [src, orderArg, signed] = __pyMethodArgs("from_bytes", args, ["bytes", "byteorder", "signed"]);
  if (src === undefined) throw new TypeError_("from_bytes() missing required argument 'bytes' (pos 1)");
  if (typeof src === "string") throw new TypeError_("cannot convert 'str' object to bytes");
  const raw = Array.from(src instanceof Uint8Array ? src : pySeq(src), (x) => {
    const k = __pyIntRecv(x);
    if (k === null || k < 0n || k > 255n) throw new ValueError("bytes must be in range(0, 256)");
    return Number(k);
  });
  const order = __pyByteOrder(orderArg === undefined ? "big" : orderArg);
  if (order === "little") raw.reverse();
  let v = 0n;
  for (const byte of raw) v = (v << 8n) | BigInt(byte);
  if (signed !== undefined && pyBool(signed) && raw.length > 0 && raw[0] >= 0x80) v -= 1n << BigInt(raw.length * 8);
  return __norm(v);
}

export function pyAsIntegerRatio(x, ...rest) {
  const b = __pyIntRecv(x);
  if (b !== null) return pyTuple(__norm(b), 1);
  if (!(typeof x === "number" || x instanceof PyFloat)) return __pyStrOther(x, "as_integer_ratio", rest);
  const f = Number(x);
  if (!Number.isFinite(f)) {
    throw Number.isNaN(f) ? new ValueError("cannot convert NaN to integer ratio")
      : new OverflowError("cannot convert Infinity to integer ratio");
  }
  // Exact: scale by two until the value is an integer.
  let num = f;
  let exp = 0;
  while (!Number.isInteger(num)) {
    num *= 2;
    exp++;
  }
  let n = BigInt(num);
  let d = 1n << BigInt(exp);
  while (d > 1n && (n & 1n) === 0n) {
    n >>= 1n;
    d >>= 1n;
  }
  return pyTuple(__norm(n), __norm(d));
}

export function pyIsInteger(x, ...rest) {
  if (typeof x === "number" && !Number.isInteger(x)) return false;
  if (x instanceof PyFloat) return Number.isFinite(x.valueOf());
  return __pyStrOther(x, "is_integer", rest);
}

// float.hex(): "[-]0x1.<13 hex digits>p<exp>" ("0x0." for subnormals).
function __pyFloatHex(f) {
  if (Number.isNaN(f)) return "nan";
  if (!Number.isFinite(f)) return f > 0 ? "inf" : "-inf";
  const sign = f < 0 || Object.is(f, -0) ? "-" : "";
  if (f === 0) return sign + "0x0.0p+0";
  const view = new DataView(new ArrayBuffer(8));
  view.setFloat64(0, Math.abs(f));
  const bits = view.getBigUint64(0);
  let exp = Number(bits >> 52n);
  const mant = bits & ((1n << 52n) - 1n);
  let lead = "1";
  if (exp === 0) {
    lead = "0";
    exp = -1022;
  } else exp -= 1023;
  return sign + "0x" + lead + "." + mant.toString(16).padStart(13, "0") + "p" + (exp >= 0 ? "+" : "") + exp;
}

// float.fromhex(s): the inverse of float.hex, also without "0x" or a point.
function __pyFloatFromhex(s) {
  if (typeof s !== "string") throw new TypeError_("must be str, not " + __pyTypeName(s));
  const t = s.trim().toLowerCase();
  const special = /^([+-]?)(inf|infinity|nan)$/.exec(t);
  if (special) return __pyF(special[2] === "nan" ? NaN : special[1] === "-" ? -Infinity : Infinity);
  const m = /^([+-]?)(?:0x)?([0-9a-f]*)(?:\.([0-9a-f]*))?(?:p([+-]?\d+))?$/.exec(t);
  if (m === null || (m[2] === "" && (m[3] === undefined || m[3] === ""))) {
    throw new ValueError("invalid hexadecimal floating-point string");
  }
  const frac = m[3] ?? "";
  let mant = BigInt("0x" + ((m[2] + frac) || "0"));
  let exp = (m[4] === undefined ? 0 : Number(m[4])) - 4 * frac.length;
  // Scale in steps the host multiplies exactly, rounding once at the end.
  let v;
  if (mant === 0n) v = 0;
  else {
    const len = mant.toString(2).length;
    if (len > 64) {
      const drop = len - 64;
      const sticky = (mant & ((1n << BigInt(drop)) - 1n)) !== 0n ? 1n : 0n;
      mant = (mant >> BigInt(drop)) | sticky;
      exp += drop;
    }
    v = Number(mant);
    while (exp > 0 && Number.isFinite(v)) {
      const step = Math.min(exp, 1000);
      v *= 2 ** step;
      exp -= step;
    }
    while (exp < 0 && v !== 0) {
      const step = Math.min(-exp, 1000);
      v /= 2 ** step;
      exp += step;
    }
    if (!Number.isFinite(v)) throw new OverflowError("hexadecimal value too large to represent as a float");
  }
  return __pyF(m[1] === "-" ? -v : v);
}

export function pyValueHex(x, ...rest) {
  if (typeof x === "number" && !Number.isInteger(x)) return __pyFloatHex(x);
  if (x instanceof PyFloat) return __pyFloatHex(x.valueOf());
  return __pyStrOther(x, "hex", rest);
}

export function pyBytesDecode(b, ...rest) {
  return __pyStrOther(b, "decode", rest);
}

export function pyStrUpper(s, ...rest) {
  return typeof s === "string" && rest.length === 0 ? s.toUpperCase() : __pyStrOther(s, "upper", rest);
}

export function pyStrLower(s, ...rest) {
  return typeof s === "string" && rest.length === 0 ? s.toLowerCase() : __pyStrOther(s, "lower", rest);
}
