// The common reads stay small enough for the engine to inline at each call
// site; everything else, errors included, is the outlined slow path.
function pyGetItem(obj, key, own) {
  if (typeof key === "number") {
    if (Array.isArray(obj)) {
      if ((obj.__getitem__ === undefined || own === true) && Number.isInteger(key)) {
        const i = key < 0 ? key + obj.length : key;
        if (i >= 0 && i < obj.length) return obj[i];
      }
    } else if (typeof obj === "string" && Number.isInteger(key)) {
      const cps = __pyCodePoints(obj);
      const len = cps === null ? obj.length : cps.length;
      const i = key < 0 ? key + len : key;
      if (i >= 0 && i < len) return cps === null ? obj[i] : cps[i];
    }
  }
  // Every dict stores str and number keys as themselves; a dict subclass's
  // own __getitem__ is asked first, and an absent key may have __missing__.
  if ((typeof key === "string" || typeof key === "number") && obj instanceof Map && obj.__getitem__ === undefined) {
    const v = __mapGet.call(obj, key);
    if (v !== undefined) return v;
  }
  return __pyGetItemSlow(obj, key, own);
}

function __pyGetItemSlow(obj, key, own) {
  // A dict written as a plain object, read at a str key it holds.
  if (typeof key === "string" && obj !== null && typeof obj === "object" &&
      Object.getPrototypeOf(obj) === Object.prototype && Object.prototype.hasOwnProperty.call(obj, key)) {
    return obj[key];
  }
  const seqName = (o) => (typeof o === "string" ? "string" : Array.isArray(o) ? (o[__PY_TUPLE] === true ? "tuple" : "list") : "sequence");
  if (typeof key === "number" && Array.isArray(obj) && Number.isInteger(key) &&
      (obj.__getitem__ === undefined || own === true)) {
    const i = key < 0 ? key + obj.length : key;
    if (i >= 0 && i < obj.length) return obj[i];
    throw new IndexError(seqName(obj) + " index out of range");
  }
  if (obj === null || obj === undefined) throw new TypeError_("'NoneType' object is not subscriptable");
  // A list or dict subclass's own __getitem__ takes the read.
  if (own !== true && typeof obj.__getitem__ === "function" && (Array.isArray(obj) || obj instanceof Map)) {
    return obj.__getitem__(key);
  }
  const isSlice = key !== null && typeof key === "object" && key[__PY_SLICE] === true;
  // Hot path: a dict read at a present key.
  if (obj instanceof Map && typeof key !== "boolean" && !isSlice) {
    const m = __pyHostOf(obj);
    const v = m.get.call(obj, key);
    if (v !== undefined || m.has.call(obj, key)) return v;
  }
  if (isSlice) {
    if (typeof obj === "string" || Array.isArray(obj) || obj instanceof Uint8Array) {
      return pySlice(obj, key.start, key.stop, key.step, own);
    }
    if (typeof obj.__getitem__ === "function" && !__isPlainObj(obj)) return obj.__getitem__(key);
    throw new TypeError_("unhashable type: 'slice'");
  }
  const t = typeof obj;
  if (t === "number" || t === "bigint" || t === "boolean" || obj[__PY_FLOAT] === true) {
    throw new TypeError_("'" + __pyTypeName(obj) + "' object is not subscriptable");
  }
  if (obj instanceof Set) throw new TypeError_("'set' object is not subscriptable");
  if (typeof key === "boolean") key = key ? 1 : 0;
  // An int subclass's instance indexes as its int.
  else if (key !== null && typeof key === "object" && key[__PY_BASE] === true) key = key.valueOf();
  if (t === "string" || Array.isArray(obj)) {
    if (typeof key === "bigint") {
      if (key > 9007199254740991n || key < -9007199254740991n) throw new IndexError(seqName(obj) + " index out of range");
      key = Number(key);
    }
    if (typeof key === "number") {
      if (!Number.isInteger(key)) {
        if (t === "string") throw new TypeError_("string indices must be integers");
        throw new TypeError_(seqName(obj) + " indices must be integers or slices, not float");
      }
    } else if (typeof key === "string") {
      if (t === "string") throw new TypeError_("string indices must be integers");
      throw new TypeError_(seqName(obj) + " indices must be integers or slices, not str");
    } else {
      const kn = key === null || key === undefined ? "NoneType"
        : typeof key === "object" && key[__PY_FLOAT] === true ? "float"
        : Array.isArray(key) ? (key[__PY_TUPLE] === true ? "tuple" : "list")
        : key instanceof Set ? "set" : __pyTypeName(key);
      if (t === "string") throw new TypeError_("string indices must be integers, not '" + kn + "'");
      throw new TypeError_(seqName(obj) + " indices must be integers or slices, not " + kn);
    }
    if (t === "string") {
      const cps = __pyCodePoints(obj);
      const len = cps === null ? obj.length : cps.length;
      const i = key < 0 ? key + len : key;
      if (i < 0 || i >= len) throw new IndexError("string index out of range");
      return cps === null ? obj[i] : cps[i];
    }
    const i = key < 0 ? key + obj.length : key;
    if (i < 0 || i >= obj.length) throw new IndexError(seqName(obj) + " index out of range");
    return obj[i];
  }
  if (obj instanceof Uint8Array && typeof obj.__getitem__ !== "function") {
    const bytes = (__pyBytesKind(obj) ?? "bytes") === "bytes";
    if (typeof key === "bigint") key = key >= -9007199254740991n && key <= 9007199254740991n ? Number(key) : Infinity;
    if (typeof key !== "number" || (!Number.isInteger(key) && Number.isFinite(key))) {
      throw new TypeError_((bytes ? "byte" : "bytearray") + " indices must be integers or slices, not " + __pyTypeName(key));
    }
    const i = key < 0 ? key + obj.length : key;
    if (!(i >= 0 && i < obj.length)) throw new IndexError(bytes ? "index out of range" : "bytearray index out of range");
    return obj[i];
  }
  const missing = () => new KeyError(key);
  if (obj instanceof Map) {
    const m = __pyHostOf(obj);
    if (m.has.call(obj, key)) return m.get.call(obj, key);
    if (typeof obj.__missing__ === "function") return obj.__missing__(key);
    throw missing();
  }
  if (typeof obj.__getitem__ === "function" && !__isPlainObj(obj)) return obj.__getitem__(key);
  const proto = Object.getPrototypeOf(obj);
  if (proto !== Object.prototype && proto !== null) {
    // An instance's attributes are no items; a host object's are. A str
    // subclass's instance reads its text.
    if (__pyIsPyInstance(obj)) {
      if (obj instanceof String && obj[__PY_BASE] === true) return pyGetItem(obj.valueOf(), key);
      throw new TypeError_("'" + __pyTypeName(obj) + "' object is not subscriptable");
    }
    return obj[key];
  }
  const pk = __pyPropKey(key);
  if (!Object.prototype.hasOwnProperty.call(obj, pk)) throw missing();
  return obj[pk];
}
