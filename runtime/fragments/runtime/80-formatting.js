import { __pyAsIndexInt, __pyF, pyFormatFloat, pyRepr, pyStr, __reqNum } from "./operators.js";
// ---------------------------------------------------------------------------
// Formatting: the format-spec mini-language (f-strings, format(), str.format),
// the replacement-field engine of str.format / format_map, printf-style `%`,
// ascii() and the fast exact `.Nf` path. Every decimal rounding here is exact
// with ties to even, as CPython does; the host's toFixed/toExponential
// rounding is never used.
// ---------------------------------------------------------------------------

// Exact fixed rendering of a finite non-negative double with prec fraction
// digits, ties to even.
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
function __fmtSigDigits(x, p) {
  const [mant, e] = __pyFrexpExact(x);
  let e10 = Math.floor(Math.log10(x));
  for (;;) {
    const shift = p - 1 - e10;
    let num = mant;
    let den = 1n;
    if (e >= 0) num <<= BigInt(e);
    else den <<= BigInt(-e);
    if (shift >= 0) num *= 10n ** BigInt(shift);
    else den *= 10n ** BigInt(-shift);
    let q = num / den;
    const twice = 2n * (num - q * den);
    if (twice > den || (twice === den && (q & 1n) === 1n)) q += 1n;
    const s = q.toString();
    if (s.length === p) return [s, e10];
    // Too many digits: the estimate was low or rounding carried (999.6 -> 1000);
    // one place up is right in both cases.
    if (s.length > p) {
      e10++;
    } else {
      e10--;
    }
  }
}

function __fmtExp(e) {
  const a = Math.abs(e);
  return (e < 0 ? "-" : "+") + (a < 10 ? "0" + a : String(a));
}

// Scientific text of |x| with p significant digits ("e" style).
function __fmtSci(x, p, alt) {
  if (x === 0) {
    return (p > 1 ? "0." + "0".repeat(p - 1) : alt ? "0." : "0") + "e+00";
  }
  const [d, e10] = __fmtSigDigits(x, p);
  const mant = d.length > 1 ? d[0] + "." + d.slice(1) : alt ? d + "." : d;
  return mant + "e" + __fmtExp(e10);
}

// "g" style text of |x| with p significant digits.
function __fmtGeneral(x, p, alt, addDot0) {
  let d, e10;
  if (x === 0) {
    d = "0".repeat(p);
    e10 = 0;
  } else {
    [d, e10] = __fmtSigDigits(x, p);
  }
  const sci = e10 < -4 || e10 >= p || (addDot0 && e10 + 2 > p);
  let text;
  if (sci) {
    let m = d;
    if (!alt) m = m.replace(/0+$/, "");
    if (m.length === 0) m = "0";
    text = (m.length > 1 ? m[0] + "." + m.slice(1) : alt ? m + "." : m) + "e" + __fmtExp(e10);
    return text;
  }
  if (e10 < 0) text = "0." + "0".repeat(-e10 - 1) + d;
  else if (e10 + 1 >= d.length) text = d + "0".repeat(e10 + 1 - d.length);
  else text = d.slice(0, e10 + 1) + "." + d.slice(e10 + 1);
  if (!alt && text.includes(".")) text = text.replace(/0+$/, "").replace(/\.$/, "");
  if (alt && !text.includes(".")) text += ".";
  if (addDot0 && !text.includes(".")) text += ".0";
  return text;
}

function __fmtGroup(digits, sep, size) {
  if (!sep) return digits;
  let out = "";
  let n = 0;
  for (let i = digits.length - 1; i >= 0; i--) {
    out = digits[i] + out;
    if (++n % size === 0 && i > 0) out = sep + out;
  }
  return out;
}

function __fmtPad(sign, body, o, numeric, defaultAlign) {
  const width = o.width || 0;
  const len = __pyStrCpLen(sign) + __pyStrCpLen(body);
  if (len >= width) return sign + body;
  const fill = o.fill !== undefined ? o.fill : o.zero ? "0" : " ";
  const align = o.align !== undefined ? o.align : numeric && o.zero ? "=" : defaultAlign;
  const need = width - len;
  try {
    if (align === "<") return sign + body + fill.repeat(need);
    if (align === "^") {
      const left = Math.floor(need / 2);
      return fill.repeat(left) + sign + body + fill.repeat(need - left);
    }
    if (align === "=") return sign + fill.repeat(need) + body;
    return fill.repeat(need) + sign + body;
  } catch (e) {
    throw __pyHostSize(e);
  }
}

function __fmtSpecEmpty(o) {
  if (o === null || o === undefined) return true;
  for (const k of Object.keys(o)) if (k !== "raw" && o[k] !== undefined) return false;
  return true;
}

function __fmtFloatBody(v, o, type) {
  // Returns [negative, lead digits, tail].
  let x = v;
  if (type === "%") x *= 100;
  const neg = x < 0 || Object.is(x, -0);
  const a = Math.abs(x);
  const upper = type === "E" || type === "F" || type === "G";
  if (!Number.isFinite(a)) {
    let t = Number.isNaN(a) ? "nan" : "inf";
    if (upper) t = t.toUpperCase();
    if (type === "%") t += "%";
    return [neg && !Number.isNaN(a), "", t];
  }
  const prec = o.precision === undefined ? 6 : o.precision;
  let text;
  if (type === "e" || type === "E") {
    text = __fmtSci(a, prec + 1, o.alt);
  } else if (type === undefined && o.precision === undefined) {
    text = pyFormatFloat(a);
  } else if (type === "g" || type === "G" || type === "n" || type === undefined) {
    const p = o.precision === undefined ? 6 : o.precision === 0 ? 1 : o.precision;
    text = __fmtGeneral(a, p, o.alt, type === undefined);
  } else {
    text = __fixedHalfEven(a, prec);
    if (o.alt && !text.includes(".")) text += ".";
    if (type === "%") text += "%";
  }
  if (upper) text = text.toUpperCase();
  // Split into the integer digits (for grouping) and the rest.
  const m = /^[0-9]*/.exec(text);
  let lead = m[0];
  let tail = text.slice(lead.length);
  if (o.fracGrouping && tail.startsWith(".")) {
    const fm = /^\.([0-9]*)/.exec(tail);
    let frac = "";
    for (let i = 0; i < fm[1].length; i++) {
      if (i > 0 && i % 3 === 0) frac += o.fracGrouping;
      frac += fm[1][i];
    }
    tail = "." + frac + tail.slice(fm[0].length);
  }
  let negative = neg;
  if (neg && o.z) {
    const mant = text.replace(/e.*$/i, "");
    if (!/[1-9]/.test(mant)) negative = false;
  }
  return [negative, lead, tail];
}

export function pyFormatSpec(value, opts, isFloat) {
  const o = opts === null || opts === undefined ? {} : opts;
  let v = value;
  let floatFlag = !!isFloat;
  if (v !== null && typeof v === "object" && v[__PY_FLOAT] === true) {
    v = v.valueOf();
    floatFlag = true;
  }
  let kind;
  let typeName;
  if (typeof v === "string") {
    kind = "str";
  } else if (typeof v === "bigint") {
    kind = "int";
    typeName = "int";
  } else if (typeof v === "boolean") {
    if (__fmtSpecEmpty(o)) return v ? "True" : "False";
    v = v ? 1 : 0;
    kind = "int";
    typeName = "bool";
  } else if (typeof v === "number") {
    kind = floatFlag || !Number.isInteger(v) ? "float" : "int";
    typeName = kind;
  } else {
    if (v !== null && v !== undefined && typeof v.__format__ === "function" && !__isPlainObj(v)) {
      return v.__format__(o.raw === undefined ? "" : o.raw);
    }
    if (__fmtSpecEmpty(o)) return pyStr(value);
    throw new TypeError_("unsupported format string passed to " + __pyTypeName(value) + ".__format__");
  }
  const type = o.type;
  // Fast path of the common f-string forms {n:d}, {n:5d}, {n:05d}: a
  // safe int with nothing but a width and the zero flag.
  if (kind === "int" && typeof v === "number" && (type === "d" || type === undefined) && o.sign === undefined &&
      o.grouping === undefined && o.align === undefined && o.fill === undefined && !o.alt && !o.z &&
      o.precision === undefined && Number.isSafeInteger(v)) {
    const w = o.width === undefined ? 0 : o.width;
    if (v < 0 && o.zero) return "-" + String(-v).padStart(w - 1, "0");
    return String(v).padStart(w, o.zero ? "0" : " ");
  }
  // Fast path of the common f-string form {x:.Nf}: nothing but a precision.
  if (kind === "float" && type === "f" && Number.isFinite(v) && o.width === undefined && o.sign === undefined &&
      o.grouping === undefined && o.fracGrouping === undefined && !o.alt && !o.z) {
    return (v < 0 || Object.is(v, -0) ? "-" : "") + __fixedHalfEven(Math.abs(v), o.precision === undefined ? 6 : o.precision);
  }
  if (o.grouping === "," && type !== undefined && "bcnosxX".includes(type)) {
    throw new ValueError("Cannot specify ',' with '" + type + "'.");
  }
  if (o.grouping === "_" && type !== undefined && "cns".includes(type)) {
    throw new ValueError("Cannot specify '_' with '" + type + "'.");
  }
  if (kind === "str") {
    if (o.grouping !== undefined && (type === undefined || type === "s")) {
      throw new ValueError("Cannot specify '" + o.grouping + "' with 's'.");
    }
    if (type !== undefined && type !== "s") {
      throw new ValueError("Unknown format code '" + type + "' for object of type '" + (o.ofType ?? "str") + "'");
    }
    if (o.sign === " ") throw new ValueError("Space not allowed in string format specifier");
    if (o.sign !== undefined) throw new ValueError("Sign not allowed in string format specifier");
    if (o.align === "=") throw new ValueError("'=' alignment not allowed in string format specifier");
    if (o.alt) throw new ValueError("Alternate form (#) not allowed in string format specifier");
    if (o.z) throw new ValueError("Negative zero coercion (z) not allowed in string format specifier");
    let body = v;
    if (o.precision !== undefined) {
      body = __HIGH_SURROGATE.test(v) ? Array.from(v).slice(0, o.precision).join("") : v.slice(0, o.precision);
    }
    return __fmtPad("", body, o, false, "<");
  }
  if (o.ofType !== undefined) typeName = o.ofType;
  const intCodes = "bcdnoxX";
  const floatCodes = "eEfFgGn%";
  if (type !== undefined && !intCodes.includes(type) && !floatCodes.includes(type)) {
    throw new ValueError("Unknown format code '" + type + "' for object of type '" + typeName + "'");
  }
  if (kind === "float" && type !== undefined && intCodes.includes(type) && type !== "n") {
    throw new ValueError("Unknown format code '" + type + "' for object of type '" + typeName + "'");
  }
  let negative;
  let prefix = "";
  let lead;
  let tail = "";
  const intPresentation = kind === "int" && (type === undefined || intCodes.includes(type));
  if (intPresentation) {
    if (o.precision !== undefined) throw new ValueError("Precision not allowed in integer format specifier");
    if (o.z) throw new ValueError("Negative zero coercion (z) not allowed in integer format specifier");
    const big = typeof v === "bigint" ? v : BigInt(v);
    if (type === "c") {
      if (o.sign !== undefined) throw new ValueError("Sign not allowed with integer format specifier 'c'");
      if (o.alt) throw new ValueError("Alternate form (#) not allowed with integer format specifier 'c'");
      if (big < -9223372036854775808n || big > 9223372036854775807n) {
        throw new OverflowError("Python int too large to convert to C long");
      }
      if (big < 0n || big >= 0x110000n) throw new OverflowError("%c arg not in range(0x110000)");
      return __fmtPad("", String.fromCodePoint(Number(big)), o, true, ">");
    }
    negative = big < 0n;
    const abs = negative ? -big : big;
    const base = type === "b" ? 2 : type === "o" ? 8 : type === "x" || type === "X" ? 16 : 10;
    lead = abs.toString(base);
    if (type === "X") lead = lead.toUpperCase();
    if (o.alt && base !== 10) prefix = { 2: "0b", 8: "0o", 16: type === "X" ? "0X" : "0x" }[base];
    const size = base === 10 ? 3 : 4;
    return __fmtFinish(negative, prefix, lead, tail, o, size);
  }
  const x = typeof v === "bigint" ? __reqNum(v) : v;
  [negative, lead, tail] = __fmtFloatBody(x, o, type);
  return __fmtFinish(negative, prefix, lead, tail, o, 3);
}

function __fmtFinish(negative, prefix, lead, tail, o, size) {
  const sign = (negative ? "-" : o.sign === "+" ? "+" : o.sign === " " ? " " : "") + prefix;
  // Zeros go between the groups only when the fill is "0" and the padding
  // sits after the sign ("=", also implied by a bare "0" flag); "=" with a
  // space fill pads with spaces as usual.
  const zeroFill = (o.fill === "0" || (o.fill === undefined && o.zero)) &&
    (o.align === "=" || (o.align === undefined && o.zero));
  // Zero fill between grouped digits; nan and inf have no digits to group.
  if (o.grouping && zeroFill && o.width && lead !== "") {
    let digits = lead;
    let grouped = __fmtGroup(digits, o.grouping, size) + tail;
    while (__pyStrCpLen(sign) + grouped.length < o.width) {
      digits = "0" + digits;
      grouped = __fmtGroup(digits, o.grouping, size) + tail;
    }
    return sign + grouped;
  }
  const body = __fmtGroup(lead, o.grouping, size) + tail;
  return __fmtPad(sign, body, o, true, ">");
}

function __fmtDigitRun(cps, i) {
  let j = i;
  while (j < cps.length && cps[j] >= "0" && cps[j] <= "9") j++;
  const text = cps.slice(i, j).join("");
  if (text.length >= 19 && BigInt(text) > 9223372036854775807n) {
    throw new ValueError("Too many decimal digits in format string");
  }
  return [j, text.length > 0 ? Number(text) : undefined];
}

export function parseFormatSpec(s, forValue) {
  const hasValue = arguments.length > 1;
  const v = forValue;
  const plain = !hasValue || typeof v === "string" || typeof v === "number" || typeof v === "bigint" ||
    typeof v === "boolean" || (v !== null && typeof v === "object" && (v[__PY_FLOAT] === true || v[__PY_BASE] === true));
  try {
    return __fmtParse(s, hasValue, v);
  } catch (e) {
    if (!plain && e instanceof ValueError) {
      throw new TypeError_("unsupported format string passed to " + __pyTypeName(v) + ".__format__");
    }
    throw e;
  }
}

function __fmtParse(s, hasValue, v) {
  const o = { raw: s };
  const cps = Array.from(s);
  const typeName = hasValue ? __pyTypeName(v) : null;
  const invalid = () =>
    new ValueError("Invalid format specifier '" + s + "'" + (hasValue ? " for object of type '" + typeName + "'" : ""));
  let i = 0;
  const isAlign = (c) => c === "<" || c === ">" || c === "=" || c === "^";
  if (cps.length > 1 && isAlign(cps[1])) {
    o.fill = cps[0];
    o.align = cps[1];
    i = 2;
  } else if (cps.length > 0 && isAlign(cps[0])) {
    o.align = cps[0];
    i = 1;
  }
  if (cps[i] === "+" || cps[i] === "-" || cps[i] === " ") o.sign = cps[i++];
  if (cps[i] === "z") {
    o.z = true;
    i++;
  }
  if (cps[i] === "#") {
    o.alt = true;
    i++;
  }
  if (cps[i] === "0") {
    o.zero = true;
    i++;
  }
  let w;
  [i, w] = __fmtDigitRun(cps, i);
  if (w !== undefined) o.width = w;
  const grouping = (field) => {
    if (cps[i] === "," || cps[i] === "_") {
      o[field] = cps[i++];
      if (cps[i] === "," || cps[i] === "_") {
        if (cps[i] !== o[field]) throw new ValueError("Cannot specify both ',' and '_'.");
        throw invalid();
      }
    }
  };
  grouping("grouping");
  if (cps[i] === ".") {
    i++;
    let p;
    [i, p] = __fmtDigitRun(cps, i);
    if (p === undefined && cps[i] !== "," && cps[i] !== "_") throw new ValueError("Format specifier missing precision");
    if (p !== undefined) o.precision = p;
    grouping("fracGrouping");
  }
  const rest = cps.length - i;
  if (rest > 1) throw invalid();
  if (rest === 1) {
    const t = cps[i];
    if (!"bcdeEfFgGnosxX%".includes(t)) {
      throw new ValueError("Unknown format code '" + t + "'" + (hasValue ? " for object of type '" + typeName + "'" : ""));
    }
    o.type = t;
  }
  return o;
}

// An instance of a str or int subclass formats as its value; the messages
// name its own class.
function __pyFormatAs(self, text) {
  const o = parseFormatSpec(text, self);
  o.ofType = __pyTypeName(self);
  return pyFormatSpec(self.valueOf(), o);
}

export function pyFormatDynamic(value, spec) {
  if (value !== null && value !== undefined && typeof value === "object" && typeof value.__format__ === "function" && !__isPlainObj(value)) {
    return value.__format__(spec);
  }
  return pyFormatSpec(value, parseFormatSpec(spec, value));
}

export function pyFormat(value, spec) {
  if (spec === undefined || spec === null) spec = "";
  if (typeof spec !== "string") throw new TypeError_("format() argument 2 must be str, not " + __pyTypeName(spec));
  if (spec === "" && (value === null || value === undefined || typeof value.__format__ !== "function")) {
    return pyStr(value);
  }
  return pyFormatDynamic(value, spec);
}
pyFormat.__name__ = "format";
pyFormat.__module__ = "builtins";

export function pyFixed(x, prec) {
  if (typeof x === "string") {
    throw new ValueError("Unknown format code 'f' for object of type 'str'");
  }
  // Anything but a number (None, an instance, a Decimal) formats itself or
  // refuses the format; Number() would make it 0 or nan.
  if (typeof x !== "number" && typeof x !== "bigint" && typeof x !== "boolean" &&
      (x === null || x === undefined || (x[__PY_FLOAT] !== true && !(x instanceof Number && x[__PY_BASE] === true)))) {
    return pyFormatDynamic(x, "." + Math.trunc(Number(prec)) + "f");
  }
  const n = Number(x);
  if (Number.isNaN(n)) return "nan";
  if (n === Infinity) return "inf";
  if (n === -Infinity) return "-inf";
  return (n < 0 || Object.is(n, -0) ? "-" : "") + __fixedHalfEven(Math.abs(n), Math.trunc(Number(prec)));
}

// --- str.format ------------------------------------------------------------------

function __fmtKwHas(src, name) {
  if (src instanceof Map) return src.has(name);
  return src !== null && typeof src === "object" && name in src;
}

function __fmtKwGet(src, name) {
  return src instanceof Map ? src.get(name) : src[name];
}

function __fmtFieldValue(field, st) {
  // field: the name part, e.g. "0", "", "name.attr[key]".
  let i = 0;
  while (i < field.length && field[i] !== "." && field[i] !== "[") i++;
  const head = field.slice(0, i);
  let value;
  if (head === "") {
    if (st.mode === "manual") {
      throw new ValueError("cannot switch from manual field specification to automatic field numbering");
    }
    st.mode = "auto";
    const idx = st.next++;
    if (idx >= st.pos.length) {
      throw new IndexError("Replacement index " + idx + " out of range for positional args tuple");
    }
    value = st.pos[idx];
  } else if (/^[0-9]+$/.test(head)) {
    if (st.mode === "auto") {
      throw new ValueError("cannot switch from automatic field numbering to manual field specification");
    }
    st.mode = "manual";
    const idx = Number(head);
    if (idx >= st.pos.length) {
      throw new IndexError("Replacement index " + idx + " out of range for positional args tuple");
    }
    value = st.pos[idx];
  } else {
    if (st.kw === undefined || !__fmtKwHas(st.kw, head)) throw new KeyError(head);
    value = __fmtKwGet(st.kw, head);
  }
  while (i < field.length) {
    if (field[i] === ".") {
      let j = i + 1;
      while (j < field.length && field[j] !== "." && field[j] !== "[") j++;
      // An attribute as Python reads it: int.real, a missing name raises
      // (2: also on a plain object, which may be an object of the host).
      // The compiler sees the template and holds builtin values' attributes
      // for a module whose template is not a literal free of such fields.
      value = pyBoundMethod(value, field.slice(i + 1, j), 2);
      i = j;
    } else {
      const j = field.indexOf("]", i);
      if (j < 0) throw new ValueError("Missing ']' in format string");
      const key = field.slice(i + 1, j);
      value = pyGetItem(value, /^[0-9]+$/.test(key) ? Number(key) : key);
      i = j + 1;
    }
  }
  return value;
}

function __fmtRender(fmt, st, depth) {
  let out = "";
  let i = 0;
  const n = fmt.length;
  while (i < n) {
    const c = fmt[i];
    if (c === "{") {
      if (fmt[i + 1] === "{") {
        out += "{";
        i += 2;
        continue;
      }
      let j = i + 1;
      let level = 1;
      let bracket = false;
      for (; j < n; j++) {
        const d = fmt[j];
        if (d === "[") bracket = true;
        else if (d === "]") bracket = false;
        else if (!bracket && d === "{") level++;
        else if (!bracket && d === "}") {
          level--;
          if (level === 0) break;
        }
      }
      if (j >= n) throw new ValueError("Single '{' encountered in format string");
      out += __fmtField(fmt.slice(i + 1, j), st, depth);
      i = j + 1;
    } else if (c === "}") {
      if (fmt[i + 1] === "}") {
        out += "}";
        i += 2;
        continue;
      }
      throw new ValueError("Single '}' encountered in format string");
    } else {
      out += c;
      i++;
    }
  }
  return out;
}

function __fmtField(text, st, depth) {
  // Split at bracket depth 0 into name, conversion and spec.
  let k = 0;
  let bracket = false;
  while (k < text.length) {
    const d = text[k];
    if (d === "[") bracket = true;
    else if (d === "]") bracket = false;
    else if (!bracket && (d === "!" || d === ":")) break;
    k++;
  }
  const name = text.slice(0, k);
  let conv = null;
  let spec = "";
  if (text[k] === "!") {
    const colon = text.indexOf(":", k);
    conv = colon < 0 ? text.slice(k + 1) : text.slice(k + 1, colon);
    if (conv.length !== 1 || !"rsa".includes(conv)) throw new ValueError("Unknown conversion specifier " + conv);
    spec = colon < 0 ? "" : text.slice(colon + 1);
  } else if (text[k] === ":") {
    spec = text.slice(k + 1);
  }
  let value = __fmtFieldValue(name, st);
  if (conv === "r") value = pyRepr(value);
  else if (conv === "s") value = pyStr(value);
  else if (conv === "a") value = pyAscii(value);
  if (spec === "") return conv !== null ? value : pyStr(value);
  if (spec.includes("{")) {
    if (depth >= 1) throw new ValueError("Max string recursion exceeded");
    spec = __fmtRender(spec, st, depth + 1);
  }
  if (value !== null && value !== undefined && typeof value === "object" && typeof value.__format__ === "function" && !__isPlainObj(value)) {
    return value.__format__(spec);
  }
  return pyFormatSpec(value, parseFormatSpec(spec, value));
}

export function pyStrFormat(recv, ...args) {
  if (typeof recv !== "string") return __pyStrOther(recv, "format", args);
  const kw = args.length > 0 ? args[args.length - 1] : undefined;
  return __fmtRender(recv, { pos: args, kw, mode: null, next: 0 }, 0);
}

export function pyStrFormatMap(s, mapping) {
  if (typeof s !== "string") return __pyStrOther(s, "format_map", [mapping]);
  return __fmtRender(s, { pos: [], kw: mapping, mode: null, next: 0 }, 0);
}

export function pyAscii(v) {
  const r = pyRepr(v);
  let out = "";
  for (const ch of r) {
    const c = ch.codePointAt(0);
    out += c > 0x7f ? __pyEscapeCp(c) : ch;
  }
  return out;
}
pyAscii.__name__ = "ascii";
pyAscii.__module__ = "builtins";

// --- printf-style ------------------------------------------------------------------

function __modInt(v, conv, named) {
  if (typeof v === "boolean") return v ? 1 : 0;
  if (v !== null && typeof v === "object" && v[__PY_FLOAT] === true) v = v.valueOf();
  if (typeof v === "number" || typeof v === "bigint") return v;
  if (v !== null && v !== undefined && typeof v === "object" && !__isPlainObj(v)) {
    let r;
    if (typeof v.__int__ === "function") r = v.__int__();
    else if (typeof v.__index__ === "function") r = v.__index__();
    if (typeof r === "boolean") return r ? 1 : 0;
    if (typeof r === "bigint" || (typeof r === "number" && Number.isInteger(r))) return r;
  }
  throw new TypeError_("%" + conv + " format: a real number is required, not " + __pyTypeName(named));
}

function __modIndex(v, conv, named) {
  if (typeof v === "boolean") return v ? 1 : 0;
  if (typeof v === "bigint" || (typeof v === "number" && Number.isInteger(v))) return v;
  if (v !== null && typeof v === "object" && v[__PY_FLOAT] !== true && typeof v.__index__ === "function" && !__isPlainObj(v)) {
    return __pyAsIndexInt(v);
  }
  throw new TypeError_("%" + conv + " format: an integer is required, not " + __pyTypeName(named));
}

function __modStar(v) {
  const r = __pyAsIndexInt(v);
  return typeof r === "bigint" ? Number(r) : r;
}

export function pyStrMod(fmt, args) {
  const isTuple = Array.isArray(args) && args[__PY_TUPLE] === true;
  const isMapping = !isTuple && (args instanceof Map || __isPlainObj(args));
  const pos = isTuple ? args : [args];
  let next = 0;
  let usedKey = false;
  const take = () => {
    if (next >= pos.length) throw new TypeError_("not enough arguments for format string");
    return pos[next++];
  };
  let out = "";
  const n = fmt.length;
  let i = 0;
  while (i < n) {
    const c = fmt[i];
    if (c !== "%") {
      const j = fmt.indexOf("%", i);
      const stop = j < 0 ? n : j;
      out += fmt.slice(i, stop);
      i = stop;
      continue;
    }
    const start = i;
    i++;
    if (fmt[i] === "%") {
      out += "%";
      i++;
      continue;
    }
    let key = null;
    if (fmt[i] === "(") {
      let depth = 1;
      let j = i + 1;
      for (; j < n && depth > 0; j++) {
        if (fmt[j] === "(") depth++;
        else if (fmt[j] === ")") depth--;
      }
      if (depth > 0) throw new ValueError("incomplete format key");
      key = fmt.slice(i + 1, j - 1);
      i = j;
      if (!isMapping) throw new TypeError_("format requires a mapping");
      usedKey = true;
    }
    const flags = { left: false, plus: false, space: false, alt: false, zero: false };
    for (;;) {
      const f = fmt[i];
      if (f === "-") flags.left = true;
      else if (f === "+") flags.plus = true;
      else if (f === " ") flags.space = true;
      else if (f === "#") flags.alt = true;
      else if (f === "0") flags.zero = true;
      else break;
      i++;
    }
    let width = 0;
    if (fmt[i] === "*") {
      width = __modStar(take());
      if (width < 0) {
        flags.left = true;
        width = -width;
      }
      i++;
    } else {
      let j = i;
      while (j < n && fmt[j] >= "0" && fmt[j] <= "9") j++;
      if (j > i) {
        const t = fmt.slice(i, j);
        if (t.length >= 19 && BigInt(t) > 9223372036854775807n) throw new ValueError("width too big");
        width = Number(t);
      }
      i = j;
    }
    let prec;
    if (fmt[i] === ".") {
      i++;
      if (fmt[i] === "*") {
        prec = Math.max(0, __modStar(take()));
        i++;
      } else {
        let j = i;
        while (j < n && fmt[j] >= "0" && fmt[j] <= "9") j++;
        const t = fmt.slice(i, j);
        if (t.length >= 19 && BigInt(t) > 9223372036854775807n) throw new ValueError("precision too big");
        prec = t.length > 0 ? Number(t) : 0;
        i = j;
      }
    }
    while (fmt[i] === "h" || fmt[i] === "l" || fmt[i] === "L") i++;
    if (i >= n) throw new ValueError("incomplete format");
    const conv = fmt[i];
    i++;
    let value;
    if (key !== null) {
      if (args instanceof Map ? !args.has(key) : !Object.prototype.hasOwnProperty.call(args, key)) {
        throw new KeyError(key);
      }
      value = args instanceof Map ? args.get(key) : args[key];
    } else {
      value = take();
    }
    out += __modConvert(conv, value, flags, width, prec, fmt, start, i - 1);
  }
  if (!isMapping && next < pos.length) {
    throw new TypeError_("not all arguments converted during string formatting");
  }
  void usedKey;
  return out;
}

function __modPadText(text, flags, width) {
  const len = __pyStrCpLen(text);
  if (len >= width) return text;
  const pad = __pyStrRepeat(" ", width - len);
  return flags.left ? text + pad : pad + text;
}

function __modConvert(conv, value, flags, width, prec, fmt, start, at) {
  // An instance of a str or int subclass converts as its value; the
  // messages name its own class.
  const named = value;
  if (value !== null && typeof value === "object" && value[__PY_BASE] === true && conv !== "s" && conv !== "r" &&
      conv !== "a") {
    value = value.valueOf();
  }
  const signOpt = flags.plus ? "+" : flags.space ? " " : undefined;
  const padOpts = (o) => {
    if (width) o.width = width;
    if (flags.left) o.align = "<";
    else if (flags.zero) o.zero = true;
    return o;
  };
  switch (conv) {
    case "s":
    case "r":
    case "a": {
      let t = conv === "s" ? pyStr(value) : conv === "r" ? pyRepr(value) : pyAscii(value);
      if (prec !== undefined) t = Array.from(t).slice(0, prec).join("");
      return __modPadText(t, flags, width);
    }
    case "c": {
      let v = value;
      if (typeof v === "boolean") v = v ? 1 : 0;
      let cp;
      if (typeof v === "string") {
        if (__pyStrCpLen(v) !== 1) throw new TypeError_("%c requires int or char");
        return __modPadText(v, flags, width);
      } else if (typeof v === "bigint" || (typeof v === "number" && Number.isInteger(v))) {
        cp = v;
      } else if (v !== null && typeof v === "object" && v[__PY_FLOAT] !== true && typeof v.__index__ === "function" && !__isPlainObj(v)) {
        cp = __pyAsIndexInt(v);
      } else {
        throw new TypeError_("%c requires int or char");
      }
      if (cp < 0 || cp >= 0x110000) throw new OverflowError("%c arg not in range(0x110000)");
      return __modPadText(String.fromCodePoint(Number(cp)), flags, width);
    }
    case "d":
    case "i":
    case "u":
    case "o":
    case "x":
    case "X": {
      let v;
      if (conv === "o" || conv === "x" || conv === "X") {
        v = __modIndex(value, conv, named);
      } else {
        v = __modInt(value, conv, named);
        if (typeof v === "number" && !Number.isInteger(v)) {
          if (Number.isNaN(v)) throw new ValueError("cannot convert float NaN to integer");
          if (!Number.isFinite(v)) throw new OverflowError("cannot convert float infinity to integer");
          v = Math.trunc(v);
        }
        if (typeof v === "number" && !Number.isSafeInteger(v)) v = BigInt(v);
      }
      const type = conv === "o" ? "o" : conv === "x" ? "x" : conv === "X" ? "X" : "d";
      if (prec === undefined) {
        const o = padOpts({ type });
        if (signOpt !== undefined) o.sign = signOpt;
        if (flags.alt && type !== "d") o.alt = true;
        if (Object.is(v, -0)) v = 0;
        return pyFormatSpec(v, o);
      }
      const big = typeof v === "bigint" ? v : BigInt(v);
      const neg = big < 0n;
      let digits = (neg ? -big : big).toString(type === "d" ? 10 : type === "o" ? 8 : 16);
      if (type === "X") digits = digits.toUpperCase();
      if (digits.length < prec) digits = "0".repeat(prec - digits.length) + digits;
      const prefix = flags.alt && type !== "d" ? (type === "o" ? "0o" : type === "x" ? "0x" : "0X") : "";
      const sign = (neg ? "-" : signOpt !== undefined ? signOpt : "") + prefix;
      if (flags.zero && !flags.left && sign.length + digits.length < width) {
        digits = "0".repeat(width - sign.length - digits.length) + digits;
      }
      return __modPadText(sign + digits, flags, width);
    }
    case "e":
    case "E":
    case "f":
    case "F":
    case "g":
    case "G": {
      let v = value;
      if (typeof v === "boolean") v = v ? 1 : 0;
      else if (v !== null && typeof v === "object" && v[__PY_FLOAT] === true) v = v.valueOf();
      else if (typeof v === "bigint") v = __reqNum(v);
      if (typeof v !== "number") throw new TypeError_("must be real number, not " + __pyTypeName(named));
      const o = padOpts({ type: conv, precision: prec === undefined ? 6 : prec });
      if (signOpt !== undefined) o.sign = signOpt;
      if (flags.alt) o.alt = true;
      return pyFormatSpec(v, o, true);
    }
    default: {
      const cp = conv.codePointAt(0);
      throw new ValueError("unsupported format character '" + conv + "' (0x" + cp.toString(16) + ") at index " + at);
    }
  }
}
