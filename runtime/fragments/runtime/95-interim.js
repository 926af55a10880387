// Interim stand-ins for helpers whose own fragments have not landed yet.
// Each is deleted when its real declaration lands.

class BaseException extends Error {
  constructor(...args) {
    super(args.length === 0 ? "" : args.length === 1 ? (typeof args[0] === "string" ? args[0] : pyStr(args[0])) : pyRepr(args));
    this.name = new.target.__name__ || new.target.name;
    this.args = pyTuple(...args);
  }
}

class Exception extends BaseException {
  static __name__ = "Exception";
}

class ValueError extends Exception {
  static __name__ = "ValueError";
}

class TypeError_ extends Exception {
  static __name__ = "TypeError";
}

class AttributeError extends Exception {
  static __name__ = "AttributeError";
}

class StopIteration extends Exception {
  static __name__ = "StopIteration";
  constructor(...args) {
    super(...args);
    this.value = args.length > 0 ? args[0] : null;
  }
}

class StopAsyncIteration extends Exception {
  static __name__ = "StopAsyncIteration";
}

class LookupError extends Exception {
  static __name__ = "LookupError";
}

class IndexError extends LookupError {
  static __name__ = "IndexError";
}

class KeyError extends LookupError {
  static __name__ = "KeyError";
  constructor(...args) {
    super(...args);
    if (args.length === 1) this.message = pyRepr(args[0]);
  }
}

class OverflowError extends Exception {
  static __name__ = "OverflowError";
}

class UnicodeEncodeError extends ValueError {
  static __name__ = "UnicodeEncodeError";
}

function __pyTypeName(o) {
  if (o === null || o === undefined) return "NoneType";
  if (typeof o === "boolean") return "bool";
  if (typeof o === "number") return Number.isInteger(o) ? "int" : "float";
  if (typeof o === "bigint") return "int";
  if (typeof o === "string") return "str";
  if (typeof o === "function") return "function";
  if (o.__pyfloat__ === true) return "float";
  if (Array.isArray(o)) return o.__pytuple__ === true ? "tuple" : "list";
  if (o instanceof Set) return o.__pyfrozen__ === true ? "frozenset" : "set";
  if (o instanceof Map) return "dict";
  if (o instanceof Uint8Array) return __pyBytesName(o);
  const p = Object.getPrototypeOf(o);
  if (p === Object.prototype || p === null) return "dict";
  return o.constructor.__name__ || o.constructor.name || typeof o;
}

function __pyBytesKind(v) {
  if (!(v instanceof Uint8Array)) return null;
  return typeof v.append === "function" ? "bytearray" : "bytes";
}

function __pyBytesName(v) {
  return __pyBytesKind(v) || "bytes";
}

function __pyDictFromkeys(iterable, value) {
  const out = {};
  for (const k of pySeq(iterable)) __pyDictWrite(out, k, value === undefined ? null : value);
  return out;
}

function pyBool(v) {
  if (v === null || v === undefined) return false;
  if (typeof v === "object") {
    if (v.__pyfloat__ === true) return v.valueOf() !== 0;
    if (Array.isArray(v)) return v.length > 0;
    if (v instanceof Set || v instanceof Map) return v.size > 0;
    return true;
  }
  return !!v;
}

function pyEq(a, b) {
  if (a === b) return true;
  if (a === null || a === undefined || b === null || b === undefined) return (a ?? null) === (b ?? null);
  if (typeof a === "object" && a.__pyfloat__ === true) a = a.valueOf();
  if (typeof b === "object" && b.__pyfloat__ === true) b = b.valueOf();
  const num = (x) => typeof x === "number" || typeof x === "bigint" || typeof x === "boolean";
  if (num(a) && num(b)) return a == b;
  if (typeof a === "object" && typeof a.__eq__ === "function") return a.__eq__(b);
  if (Array.isArray(a) && Array.isArray(b)) {
    if ((a.__pytuple__ === true) !== (b.__pytuple__ === true) || a.length !== b.length) return false;
    for (let i = 0; i < a.length; i++) if (!pyEq(a[i], b[i])) return false;
    return true;
  }
  return a === b;
}

function pyLt(a, b) {
  if (typeof a === "object" && a !== null && a.__pyfloat__ === true) a = a.valueOf();
  if (typeof b === "object" && b !== null && b.__pyfloat__ === true) b = b.valueOf();
  if (Array.isArray(a) && Array.isArray(b)) {
    for (let i = 0; i < a.length && i < b.length; i++) {
      if (pyLt(a[i], b[i])) return true;
      if (pyLt(b[i], a[i])) return false;
    }
    return a.length < b.length;
  }
  const num = (x) => typeof x === "number" || typeof x === "bigint" || typeof x === "boolean";
  if (!((num(a) && num(b)) || (typeof a === "string" && typeof b === "string"))) {
    throw new TypeError_("'<' not supported between instances of '" + __pyTypeName(a) + "' and '" + __pyTypeName(b) + "'");
  }
  return a < b;
}

function pyGt(a, b) {
  return pyLt(b, a);
}

function __pyAsIndexInt(v) {
  if (typeof v === "boolean") return v ? 1 : 0;
  if (typeof v === "bigint") return v;
  if (typeof v === "number") {
    if (Number.isInteger(v)) return v;
    throw new TypeError_("'float' object cannot be interpreted as an integer");
  }
  if (v !== null && typeof v === "object" && v.__pyfloat__ !== true && typeof v.__index__ === "function") {
    return __pyAsIndexInt(v.__index__());
  }
  throw new TypeError_("'" + __pyTypeName(v) + "' object cannot be interpreted as an integer");
}

function pyTuple(...items) {
  return __pyMarkTuple(items);
}

function pyFormatFloat(n) {
  if (typeof n === "object") n = n.valueOf();
  if (Number.isInteger(n) && Math.abs(n) < 1e16) return (Object.is(n, -0) ? "-" : "") + Math.abs(n) + ".0";
  const s = String(n);
  return s.replace(/e([+-])(\d)$/, "e$10$2");
}

function pyRepr(o) {
  if (o === null || o === undefined) return "None";
  if (typeof o === "boolean") return o ? "True" : "False";
  if (typeof o === "string") return "'" + o + "'";
  if (typeof o === "number") return Number.isInteger(o) ? String(o) : pyFormatFloat(o);
  if (typeof o === "object" && o.__pyfloat__ === true) return pyFormatFloat(o);
  if (typeof o === "object" && typeof o.__repr__ === "function") return o.__repr__();
  if (Array.isArray(o)) {
    const items = o.map(pyRepr);
    if (o.__pytuple__ === true) return "(" + items.join(", ") + (items.length === 1 ? ",)" : ")");
    return "[" + items.join(", ") + "]";
  }
  return String(o);
}

function pyStr(o) {
  if (typeof o === "string") return o;
  if (o !== null && typeof o === "object" && typeof o.__str__ === "function") return o.__str__();
  return pyRepr(o);
}

function pyBytes(values) {
  return Uint8Array.from(values);
}

function pyBytesOf(src) {
  return Uint8Array.from(src);
}

function pyBytearrayOf(src) {
  const b = Uint8Array.from(src);
  b.append = function () {};
  return b;
}
