import { IndexError, OverflowError, TypeError as TypeError_, UnicodeDecodeError, UnicodeEncodeError, ValueError, __pyHostSize, __pyReserveBytes, __pyTypeName, pySeq, __PY_TUPLE } from "./runtime.js";

// bytes and bytearray: Uint8Array values.
function __bytesRepr(b) {
  let s = "b'";
  for (let i = 0; i < b.length; i++) {
    const c = b[i];
    if (c === 0x5c) s += "\\\\";
    else if (c === 0x27) s += "\\'";
    else if (c === 0x09) s += "\\t";
    else if (c === 0x0a) s += "\\n";
    else if (c === 0x0d) s += "\\r";
    else if (c >= 0x20 && c <= 0x7e) s += String.fromCharCode(c);
    else s += "\\x" + c.toString(16).padStart(2, "0");
  }
  return s + "'";
}

// A byte value: an int in 0..255 (booleans and BigInts count as ints).
function __byteVal(v, what) {
  let n = v;
  if (typeof n === "boolean") n = n ? 1 : 0;
  else if (typeof n === "bigint") n = n >= -0x100000000n && n <= 0x100000000n ? Number(n) : (n < 0n ? -1 : 256);
  if (typeof n !== "number" || !Number.isInteger(n)) throw new TypeError_("'" + __pyTypeName(v) + "' object cannot be interpreted as an integer");
  if (n < 0 || n > 255) throw new ValueError((what ?? "byte") + " must be in range(0, 256)");
  return n;
}

function __needle(sub) {
  if (sub instanceof Uint8Array) return sub;
  if (typeof sub === "boolean" || typeof sub === "bigint" || (typeof sub === "number" && Number.isInteger(sub))) {
    return Uint8Array.of(__byteVal(sub));
  }
  throw new TypeError_("argument should be integer or bytes-like object, not '" + __pyTypeName(sub) + "'");
}

function __winBound(v, len, dflt) {
  if (v === undefined || v === null) return dflt;
  let n = typeof v === "boolean" ? (v ? 1 : 0) : Number(v);
  if (n < 0) n = Math.max(0, n + len);
  return n;
}

function __matchAt(h, n, i) {
  for (let j = 0; j < n.length; j++) if (h[i + j] !== n[j]) return false;
  return true;
}

export class PyBytes extends Uint8Array {
  count(sub, start, end) {
    const n = __needle(sub);
    const len = this.length;
    const s = __winBound(start, len, 0);
    const e = Math.min(__winBound(end, len, len), len);
    if (s > len) return 0;
    if (n.length === 0) return s > e ? 0 : e - s + 1;
    let c = 0;
    for (let i = s; i + n.length <= e; ) {
      if (__matchAt(this, n, i)) {
        c++;
        i += n.length;
      } else i++;
    }
    return c;
  }
  find(sub, start, end) {
    const n = __needle(sub);
    const len = this.length;
    const s = __winBound(start, len, 0);
    const e = Math.min(__winBound(end, len, len), len);
    if (s > len) return -1;
    if (n.length === 0) return s > e ? -1 : s;
    for (let i = s; i + n.length <= e; i++) if (__matchAt(this, n, i)) return i;
    return -1;
  }
  rfind(sub, start, end) {
    const n = __needle(sub);
    const len = this.length;
    const s = __winBound(start, len, 0);
    const e = Math.min(__winBound(end, len, len), len);
    if (s > len) return -1;
    if (n.length === 0) return s > e ? -1 : e;
    for (let i = e - n.length; i >= s; i--) if (__matchAt(this, n, i)) return i;
    return -1;
  }
  index(sub, start, end) {
    const r = this.find(sub, start, end);
    if (r < 0) throw new ValueError("subsection not found");
    return r;
  }
  rindex(sub, start, end) {
    const r = this.rfind(sub, start, end);
    if (r < 0) throw new ValueError("subsection not found");
    return r;
  }
  startswith(prefix, start, end) {
    return __affix(this, "startswith", prefix, start, end);
  }
  endswith(suffix, start, end) {
    return __affix(this, "endswith", suffix, start, end);
  }
  decode(encoding, errors) {
    return __bytesDecode(this, encoding, errors);
  }
  hex(sep, bytesPerSep) {
    return __bytesHex(this, sep, bytesPerSep);
  }
  upper() {
    return __bytesLike(this, Uint8Array.from(this, (c) => (c >= 0x61 && c <= 0x7a ? c - 32 : c)));
  }
  lower() {
    return __bytesLike(this, Uint8Array.from(this, (c) => (c >= 0x41 && c <= 0x5a ? c + 32 : c)));
  }
  split(sep, maxsplit) {
    return __bytesSplit(this, sep, maxsplit);
  }
  strip(chars) {
    return __bytesStrip(this, chars, true, true);
  }
  lstrip(chars) {
    return __bytesStrip(this, chars, true, false);
  }
  rstrip(chars) {
    return __bytesStrip(this, chars, false, true);
  }
  replace(old, repl, count) {
    const o = __needle(old);
    const r = __needle(repl);
    let left = count === undefined || count === null ? -1 : Number(count);
    const out = [];
    let i = 0;
    while (i <= this.length) {
      if (left !== 0 && i + o.length <= this.length && __matchAt(this, o, i)) {
        out.push(...r);
        left--;
        if (o.length === 0) {
          if (i < this.length) out.push(this[i]);
          i++;
        } else i += o.length;
      } else {
        if (i < this.length) out.push(this[i]);
        i++;
      }
    }
    return __bytesLike(this, Uint8Array.from(out));
  }
  isdigit() {
    return this.length > 0 && this.every((c) => c >= 0x30 && c <= 0x39);
  }
  isalpha() {
    return this.length > 0 && this.every(__isAsciiLetter);
  }
  isalnum() {
    return this.length > 0 && this.every((c) => __isAsciiLetter(c) || (c >= 0x30 && c <= 0x39));
  }
  isspace() {
    return this.length > 0 && this.every(__isAsciiSpace);
  }
  islower() {
    return this.some((c) => c >= 0x61 && c <= 0x7a) && !this.some((c) => c >= 0x41 && c <= 0x5a);
  }
  isupper() {
    return this.some((c) => c >= 0x41 && c <= 0x5a) && !this.some((c) => c >= 0x61 && c <= 0x7a);
  }
  __repr__() {
    return __bytesRepr(this);
  }
  __str__() {
    return this.__repr__();
  }
}

function __isAsciiLetter(c) {
  return (c >= 0x41 && c <= 0x5a) || (c >= 0x61 && c <= 0x7a);
}

function __isAsciiSpace(c) {
  return c === 0x20 || (c >= 0x09 && c <= 0x0d);
}

// bytes.join; not a method of the class: the host's toString calls join.
export function __bytesJoin(sep, iterable) {
  const parts = Array.from(pySeq(iterable));
  const out = [];
  for (let i = 0; i < parts.length; i++) {
    if (!(parts[i] instanceof Uint8Array)) {
      throw new TypeError_("sequence item " + i + ": expected a bytes-like object, " + __pyTypeName(parts[i]) + " found");
    }
    if (i > 0) out.push(...sep);
    out.push(...parts[i]);
  }
  return __bytesLike(sep, Uint8Array.from(out));
}

// A result of a bytes method has the receiver's type (bytearray stays bytearray).
function __bytesLike(recv, raw) {
  if (typeof recv.append === "function") return new PyByteArray(raw);
  const b = new PyBytes(raw.length);
  b.set(raw);
  return b;
}

function __bytesSplit(b, sep, maxsplit) {
  if (sep !== null && typeof sep === "object" && !(sep instanceof Uint8Array)) {
    const kw = sep;
    sep = kw.sep;
    if ("maxsplit" in kw) maxsplit = kw.maxsplit;
  } else if (maxsplit !== null && typeof maxsplit === "object") maxsplit = maxsplit.maxsplit;
  let limit = maxsplit === undefined || maxsplit === null ? -1 : Number(maxsplit);
  if (limit < 0) limit = Infinity;
  const out = [];
  const n = b.length;
  if (sep === undefined || sep === null) {
    let i = 0;
    while (i < n && __isAsciiSpace(b[i])) i++;
    while (i < n) {
      if (out.length >= limit) {
        out.push(__bytesLike(b, b.slice(i)));
        return out;
      }
      let j = i;
      while (j < n && !__isAsciiSpace(b[j])) j++;
      out.push(__bytesLike(b, b.slice(i, j)));
      i = j;
      while (i < n && __isAsciiSpace(b[i])) i++;
    }
    return out;
  }
  const s = __needle(sep);
  if (s.length === 0) throw new ValueError("empty separator");
  let start = 0;
  for (let i = 0; i + s.length <= n && out.length < limit; ) {
    if (__matchAt(b, s, i)) {
      out.push(__bytesLike(b, b.slice(start, i)));
      i += s.length;
      start = i;
    } else i++;
  }
  out.push(__bytesLike(b, b.slice(start)));
  return out;
}

function __bytesStrip(b, chars, left, right) {
  const set = chars === undefined || chars === null ? null : __needle(chars);
  const drop = (c) => (set === null ? __isAsciiSpace(c) : set.includes(c));
  let s = 0;
  let e = b.length;
  if (left) while (s < e && drop(b[s])) s++;
  if (right) while (e > s && drop(b[e - 1])) e--;
  return __bytesLike(b, b.slice(s, e));
}

function __bytesHex(b, sep, bytesPerSep) {
  let digits = Array.from(b, (c) => c.toString(16).padStart(2, "0"));
  if (sep === undefined || sep === null) return digits.join("");
  const sp = typeof sep === "string" ? sep : String.fromCharCode(...__needle(sep));
  if (sp.length !== 1) throw new ValueError("sep must be length 1.");
  const per = bytesPerSep === undefined ? 1 : Number(bytesPerSep);
  if (per === 0) return digits.join("");
  const k = Math.abs(per);
  const groups = [];
  // A positive count groups from the right, a negative one from the left.
  if (per > 0) {
    for (let end = digits.length; end > 0; end -= k) groups.unshift(digits.slice(Math.max(0, end - k), end).join(""));
  } else {
    for (let i = 0; i < digits.length; i += k) groups.push(digits.slice(i, i + k).join(""));
  }
  digits = groups;
  return digits.join(sp);
}

function __decodeErr(enc, b, at, len, reason) {
  const what = len > 1 ? "bytes in position " + at + "-" + (at + len - 1)
    : "byte 0x" + b[at].toString(16).padStart(2, "0") + " in position " + at;
  return new UnicodeDecodeError("'" + enc + "' codec can't decode " + what + ": " + reason);
}

// UTF-8 with CPython's strict checks (no overlongs, no surrogates, nothing
// above U+10FFFF); "replace" writes U+FFFD per bad sequence, "ignore" drops it.
function __utf8Decode(b, errors) {
  let out = "";
  const n = b.length;
  let i = 0;
  while (i < n) {
    const c = b[i];
    if (c < 0x80) {
      out += String.fromCharCode(c);
      i++;
      continue;
    }
    let need = 0;
    let lo = 0x80;
    let hi = 0xbf;
    if (c >= 0xc2 && c <= 0xdf) need = 1;
    else if (c >= 0xe0 && c <= 0xef) {
      need = 2;
      if (c === 0xe0) lo = 0xa0;
      if (c === 0xed) hi = 0x9f;
    } else if (c >= 0xf0 && c <= 0xf4) {
      need = 3;
      if (c === 0xf0) lo = 0x90;
      if (c === 0xf4) hi = 0x8f;
    }
    let reason = null;
    let bad = 1;
    if (need === 0) reason = "invalid start byte";
    else {
      let cp = c & (0x3f >> need);
      for (let k = 1; k <= need; k++) {
        if (i + k >= n) {
          reason = "unexpected end of data";
          bad = k;
          break;
        }
        const d = b[i + k];
        if (d < (k === 1 ? lo : 0x80) || d > (k === 1 ? hi : 0xbf)) {
          reason = "invalid continuation byte";
          bad = k;
          break;
        }
        cp = (cp << 6) | (d & 0x3f);
      }
      if (reason === null) {
        out += String.fromCodePoint(cp);
        i += need + 1;
        continue;
      }
    }
    if (errors === "strict") throw __decodeErr("utf-8", b, i, reason === "unexpected end of data" ? bad : 1, reason);
    if (errors === "replace") out += "\ufffd";
    i += bad;
  }
  return out;
}

function __bytesDecode(b, encoding, errors) {
  if (encoding !== null && typeof encoding === "object") {
    const kw = encoding;
    encoding = kw.encoding;
    if ("errors" in kw) errors = kw.errors;
  } else if (errors !== null && typeof errors === "object") errors = errors.errors;
  const enc = encoding === undefined ? "utf8" : String(encoding).toLowerCase().replace(/[-_\s]/g, "");
  const mode = errors === undefined ? "strict" : String(errors);
  if (mode !== "strict" && mode !== "replace" && mode !== "ignore") {
    const e = new Error("unknown error handler name '" + mode + "'");
    e.name = "LookupError";
    throw e;
  }
  if (enc === "utf8" || enc === "u8" || enc === "utf") return __utf8Decode(b, mode);
  if (enc === "latin1" || enc === "iso88591" || enc === "l1") return String.fromCharCode(...b);
  if (enc === "ascii" || enc === "usascii") {
    let out = "";
    for (let i = 0; i < b.length; i++) {
      if (b[i] < 0x80) out += String.fromCharCode(b[i]);
      else if (mode === "strict") throw __decodeErr("ascii", b, i, 1, "ordinal not in range(128)");
      else if (mode === "replace") out += "\ufffd";
    }
    return out;
  }
  const e = new Error("unknown encoding: " + encoding);
  e.name = "LookupError";
  throw e;
}

// bytes.fromhex: pairs of hex digits, whitespace allowed between pairs.
export function __bytesFromhex(s) {
  if (typeof s !== "string") throw new TypeError_("fromhex() argument must be str, not " + __pyTypeName(s));
  const out = [];
  let i = 0;
  while (i < s.length) {
    if (/\s/.test(s[i])) {
      i++;
      continue;
    }
    const pair = s.slice(i, i + 2);
    if (!/^[0-9a-fA-F]{2}$/.test(pair)) {
      const at = /^[0-9a-fA-F]$/.test(s[i]) ? i + 1 : i;
      throw new ValueError("non-hexadecimal number found in fromhex() arg at position " + at);
    }
    out.push(parseInt(pair, 16));
    i += 2;
  }
  return pyBytes(out);
}

function __affix(b, method, arg, start, end) {
  let cands;
  if (arg instanceof Uint8Array) cands = [arg];
  else if (Array.isArray(arg) && arg[__PY_TUPLE] === true) {
    cands = arg;
    for (const c of cands) if (!(c instanceof Uint8Array)) throw new TypeError_("a bytes-like object is required, not '" + __pyTypeName(c) + "'");
  } else throw new TypeError_(method + " first arg must be bytes or a tuple of bytes, not " + __pyTypeName(arg));
  const len = b.length;
  const s = __winBound(start, len, 0);
  const e = Math.min(__winBound(end, len, len), len);
  if (s > len) return false;
  for (const c of cands) {
    const at = method === "startswith" ? s : e - c.length;
    if (at >= s && at + c.length <= e && __matchAt(b, c, at)) return true;
  }
  return false;
}

// A bytearray is a proxy over a backing store that grows by copying, so
// its identity survives any growth and no reserved address space is used.
const __baStore = new WeakMap();
const __TA_PROTO = Object.getPrototypeOf(Uint8Array.prototype);

function __baIndex(key) {
  if (typeof key !== "string") return -1;
  const n = Number(key);
  return Number.isInteger(n) && n >= 0 && String(n) === key ? n : -1;
}

function __baView(st) {
  return st.buf.subarray(0, st.len);
}

const __baHandler = {
  get(target, key, receiver) {
    const st = __baStore.get(receiver);
    const i = __baIndex(key);
    if (i >= 0) return i < st.len ? st.buf[i] : undefined;
    if (key === "length" || key === "byteLength") return st.len;
    if (key === "buffer") return __baView(st).buffer;
    if (key === "byteOffset") return 0;
    const v = Reflect.get(target, key, receiver);
    if (typeof v === "function" && (__TA_PROTO[key] === v || Uint8Array.prototype[key] === v)) {
      return (...args) => v.apply(__baView(st), args);
    }
    return v;
  },
  set(target, key, value, receiver) {
    const i = __baIndex(key);
    if (i >= 0) {
      const st = __baStore.get(receiver);
      if (i < st.len) st.buf[i] = value;
      return true;
    }
    return Reflect.set(target, key, value, receiver);
  },
  has(target, key) {
    const i = __baIndex(key);
    if (i >= 0) return i < __baStore.get(target.__self).len;
    return Reflect.has(target, key);
  },
  ownKeys(target) {
    const st = __baStore.get(target.__self);
    const keys = [];
    for (let i = 0; i < st.len; i++) keys.push(String(i));
    return keys.concat(Reflect.ownKeys(target));
  },
  getOwnPropertyDescriptor(target, key) {
    const i = __baIndex(key);
    if (i >= 0) {
      const st = __baStore.get(target.__self);
      return i < st.len ? { value: st.buf[i], writable: true, enumerable: true, configurable: true } : undefined;
    }
    return Reflect.getOwnPropertyDescriptor(target, key);
  },
};

function __baGrowTo(st, n) {
  if (n > st.buf.length) {
    const bigger = new Uint8Array(Math.max(n, st.buf.length * 2, 16));
    bigger.set(st.buf.subarray(0, st.len));
    st.buf = bigger;
  }
}

// Byte values of a source, converted before any mutation.
function __byteSource(src) {
  if (src instanceof Uint8Array) return Uint8Array.from(src);
  return Uint8Array.from(pySeq(src), (v) => __byteVal(v));
}

export class PyByteArray extends PyBytes {
  constructor(src) {
    super(0);
    const init = src === undefined ? new Uint8Array(0) : typeof src === "number" ? new Uint8Array(src) : Uint8Array.from(src);
    Object.defineProperty(this, "__self", { value: undefined, writable: true });
    const proxy = new Proxy(this, __baHandler);
    this.__self = proxy;
    __baStore.set(proxy, { buf: init, len: init.length });
    return proxy;
  }
  __resize(n) {
    const st = __baStore.get(this);
    __baGrowTo(st, n);
    if (n < st.len) st.buf.fill(0, n, st.len);
    st.len = n;
  }
  append(v) {
    const b = __byteVal(v);
    const st = __baStore.get(this);
    this.__resize(st.len + 1);
    st.buf[st.len - 1] = b;
    return null;
  }
  extend(iter) {
    const add = __byteSource(iter);
    const st = __baStore.get(this);
    const at = st.len;
    this.__resize(at + add.length);
    st.buf.set(add, at);
    return null;
  }
  insert(i, v) {
    const b = __byteVal(v);
    const st = __baStore.get(this);
    let at = Number(__pyAsIndexInt(i));
    if (at < 0) at += st.len;
    at = Math.min(Math.max(at, 0), st.len);
    this.__resize(st.len + 1);
    st.buf.copyWithin(at + 1, at, st.len - 1);
    st.buf[at] = b;
    return null;
  }
  pop(i) {
    const st = __baStore.get(this);
    if (st.len === 0) throw new IndexError("pop from empty bytearray");
    let at = i === undefined ? -1 : Number(__pyAsIndexInt(i));
    if (at < 0) at += st.len;
    if (at < 0 || at >= st.len) throw new IndexError("pop index out of range");
    const v = st.buf[at];
    st.buf.copyWithin(at, at + 1, st.len);
    this.__resize(st.len - 1);
    return v;
  }
  remove(v) {
    const b = __byteVal(v);
    const st = __baStore.get(this);
    const at = __baView(st).indexOf(b);
    if (at < 0) throw new ValueError("value not found in bytearray");
    st.buf.copyWithin(at, at + 1, st.len);
    this.__resize(st.len - 1);
    return null;
  }
  clear() {
    this.__resize(0);
    return null;
  }
  copy() {
    return new PyByteArray(__baView(__baStore.get(this)));
  }
  __setitem__(key, value) {
    const st = __baStore.get(this);
    if (__isSliceKey(key)) return __baSetSlice(this, st, key, value);
    const at = __baPos(st, key);
    st.buf[at] = __byteVal(value);
    return null;
  }
  __delitem__(key) {
    const st = __baStore.get(this);
    if (__isSliceKey(key)) return __baDelSlice(this, st, key);
    const at = __baPos(st, key);
    st.buf.copyWithin(at, at + 1, st.len);
    this.__resize(st.len - 1);
    return null;
  }
  __repr__() {
    return "bytearray(" + __bytesRepr(this) + ")";
  }
  __str__() {
    return this.__repr__();
  }
}

function __isSliceKey(k) {
  return k !== null && typeof k === "object" && !Array.isArray(k) && "start" in k && "stop" in k && "step" in k;
}

function __baPos(st, key) {
  let k = key;
  if (typeof k === "boolean") k = k ? 1 : 0;
  else if (typeof k === "bigint") k = Number(k);
  if (typeof k !== "number" || !Number.isInteger(k)) throw new TypeError_("bytearray indices must be integers or slices, not " + __pyTypeName(key));
  if (k < 0) k += st.len;
  if (k < 0 || k >= st.len) throw new IndexError("bytearray index out of range");
  return k;
}

// Slice components: ints, None, or objects with __index__.
function __sliceComp(v) {
  if (v === null || v === undefined) return null;
  if (typeof v === "boolean" || typeof v === "bigint" || (typeof v === "number" && Number.isInteger(v)) || (typeof v === "object" && __hasFn(v, "__index__"))) {
    return Number(__pyAsIndexInt(v));
  }
  throw new TypeError_("slice indices must be integers or None or have an __index__ method");
}

// Positions a slice selects, as CPython's slice.indices walks them.
function __slicePositions(len, key) {
  const step = __sliceComp(key.step) ?? 1;
  const start0 = __sliceComp(key.start);
  const stop0 = __sliceComp(key.stop);
  if (step === 0) throw new ValueError("slice step cannot be zero");
  const lo = step < 0 ? -1 : 0;
  const hi = step < 0 ? len - 1 : len;
  const clamp = (v, d) => (v === null ? d : v < 0 ? Math.max(v + len, lo) : Math.min(v, hi));
  const start = clamp(start0, step < 0 ? hi : lo);
  const stop = clamp(stop0, step < 0 ? lo : hi);
  const out = [];
  if (step > 0) for (let i = start; i < stop; i += step) out.push(i);
  else for (let i = start; i > stop; i += step) out.push(i);
  return { step, start, stop, out };
}

function __baSetSlice(ba, st, key, value) {
  const sl = __slicePositions(st.len, key);
  if (typeof value === "string" || value === null || value === undefined || (!(value instanceof Uint8Array) && typeof value[Symbol.iterator] !== "function")) {
    throw new TypeError_("can assign only bytes, buffers, or iterables of ints in range(0, 256)");
  }
  const src = __byteSource(value);
  if (sl.step === 1) {
    const start = sl.start;
    const stop = Math.max(sl.stop, start);
    const tail = st.buf.slice(stop, st.len);
    const n = start + src.length + tail.length;
    ba.__resize(n);
    st.buf.set(src, start);
    st.buf.set(tail, start + src.length);
    return null;
  }
  if (src.length !== sl.out.length) {
    throw new ValueError("attempt to assign bytes of size " + src.length + " to extended slice of size " + sl.out.length);
  }
  sl.out.forEach((p, j) => (st.buf[p] = src[j]));
  return null;
}

function __baDelSlice(ba, st, key) {
  const sl = __slicePositions(st.len, key);
  const drop = new Set(sl.out);
  const kept = __baView(st).filter((_, i) => !drop.has(i));
  st.buf.set(kept, 0);
  ba.__resize(kept.length);
  return null;
}

function __encodeErr(enc, i, cp, limit) {
  const hex = cp.toString(16);
  const ch = cp < 0x100 ? "\\x" + hex.padStart(2, "0") : cp < 0x10000 ? "\\u" + hex.padStart(4, "0") : "\\U" + hex.padStart(8, "0");
  return new UnicodeEncodeError("'" + enc + "' codec can't encode character '" + ch + "' in position " + i + ": " + (limit ? "ordinal not in range(" + limit + ")" : "surrogates not allowed"));
}

function __encodeText(s, encoding) {
  const enc = String(encoding).toLowerCase().replaceAll("-", "").replaceAll("_", "");
  if (enc !== "utf8" && enc !== "ascii" && enc !== "latin1") {
    const e = new Error("unknown encoding: " + encoding);
    e.name = "LookupError";
    throw e;
  }
  const cps = Array.from(s, (c) => c.codePointAt(0));
  const limit = enc === "ascii" ? 128 : enc === "latin1" ? 256 : 0;
  for (let i = 0; i < cps.length; i++) {
    if (limit && cps[i] >= limit) throw __encodeErr(enc === "ascii" ? "ascii" : "latin-1", i, cps[i], limit);
    if (!limit && cps[i] >= 0xd800 && cps[i] <= 0xdfff) throw __encodeErr("utf-8", i, cps[i], 0);
  }
  return limit ? Uint8Array.from(cps) : new TextEncoder().encode(s);
}

export function pyBytes(byteValues) {
  const b = new PyBytes(byteValues.length);
  b.set(byteValues);
  return b;
}

function __bytesFrom(src, encoding, nargs) {
  if (nargs === 0) return new Uint8Array(0);
  if (typeof src === "string") {
    if (encoding === undefined) throw new TypeError_("string argument without an encoding");
    return __encodeText(src, encoding);
  }
  if (typeof src === "boolean" || typeof src === "bigint" || (typeof src === "number" && Number.isInteger(src))) {
    if (src >= 2 ** 63 || src < -(2 ** 63)) throw new OverflowError("cannot fit 'int' into an index-sized integer");
    const n = Number(src);
    if (n < 0) throw new ValueError("negative count");
    __pyReserveBytes(n);
    try {
      return new Uint8Array(n);
    } catch (e) {
      throw __pyHostSize(e);
    }
  }
  if (src instanceof Uint8Array) return Uint8Array.from(src);
  if (src === null || src === undefined || (typeof src[Symbol.iterator] !== "function" && typeof src !== "object")) {
    throw new TypeError_("cannot convert '" + __pyTypeName(src) + "' object to bytes");
  }
  return Uint8Array.from(pySeq(src), (v) => __byteVal(v, "bytes"));
}

export function pyBytesOf(src, encoding) {
  const raw = __bytesFrom(src, encoding, arguments.length);
  const b = new PyBytes(raw.length);
  b.set(raw);
  return b;
}

export function pyBytearrayOf(src, encoding) {
  return new PyByteArray(__bytesFrom(src, encoding, arguments.length));
}

function __bytesConcat(a, b) {
  if (typeof a.copy === "function" && typeof a.extend === "function") {
    const c = a.copy();
    c.extend(b);
    return c;
  }
  const out = new PyBytes(a.length + b.length);
  out.set(a, 0);
  out.set(b, a.length);
  return out;
}

// The length of `a * k` (k >= 0) for bytes or a bytearray, checked before
// anything is made: past the index range bytes say so as CPython does, and
// a length the host cannot hold is MemoryError.
function __bytesRepeatLength(a, k, growable) {
  const total = a.length * k;
  if (!growable && total >= 2 ** 63) throw new OverflowError("repeated bytes are too long");
  __pyReserveBytes(total);
  return total;
}

function __bytesRepeat(a, n) {
  // Nothing repeated any number of times is nothing: no loop of n steps.
  const k = a.length === 0 ? 0 : Math.max(0, n);
  if (typeof a.copy === "function" && typeof a.clear === "function" && typeof a.extend === "function") {
    __bytesRepeatLength(a, k, true);
    const c = a.copy();
    const snap = Uint8Array.from(a);
    c.clear();
    for (let i = 0; i < k; i++) c.extend(snap);
    return c;
  }
  let out;
  try {
    out = new PyBytes(__bytesRepeatLength(a, k, false));
  } catch (e) {
    throw __pyHostSize(e);
  }
  for (let i = 0; i < k; i++) out.set(a, i * a.length);
  return out;
}
