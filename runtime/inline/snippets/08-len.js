function pyLen(obj) {
  if (typeof obj === "string") {
    // Code points: a surrogate pair counts once.
    const cps = __pyCodePoints(obj);
    return cps === null ? obj.length : cps.length;
  }
  if (Array.isArray(obj)) return obj.length;
  if (obj === null || obj === undefined) throw new TypeError("object of type 'NoneType' has no len()");
  const t = typeof obj;
  if (t === "number" || t === "bigint" || t === "boolean" || obj[__PY_FLOAT] === true) {
    throw new TypeError("object of type '" + __pyTypeName(obj) + "' has no len()");
  }
  if (obj instanceof Set || obj instanceof Map) return obj.size;
  if (typeof obj.__len__ === "function" && !__isPlainObj(obj)) return obj.__len__();
  // A class or a function has no items (its host length counts parameters).
  if (t === "function") throw new TypeError("object of type '" + __pyTypeName(obj) + "' has no len()");
  // A dict written as a plain object counts its items, whatever their names.
  if (__isPlainObj(obj)) return __pyOwnKeys(obj).length;
  if (typeof obj.next === "function" && typeof obj[Symbol.iterator] === "function") {
    throw new TypeError("object of type '" + __pyTypeName(obj) + "' has no len()");
  }
  // An instance's attributes (even one named length) are no items.
  if (__pyIsPyInstance(obj)) throw new TypeError("object of type '" + __pyTypeName(obj) + "' has no len()");
  if (typeof obj.length === "number") return obj.length;
  if (typeof obj.size === "number") return obj.size;
  return __pyOwnKeys(obj).length;
}
pyLen.__name__ = "len";
pyLen.__module__ = "builtins";
