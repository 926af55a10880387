function pyIter(obj, sentinel) {
  if (arguments.length === 2) return __pyCallIter(obj, sentinel);
  if (obj === null || obj === undefined) throw new TypeError_("'NoneType' object is not iterable");
  if (obj.__iter__ !== undefined && (obj instanceof Map || obj instanceof Set)) return __pyClassIter(obj);
  if (typeof obj[Symbol.iterator] === "function") return obj[Symbol.iterator]();
  if (typeof obj.__iter__ === "function" && !__isPlainObj(obj)) return obj.__iter__();
  if (typeof obj === "object" && obj[__PY_FLOAT] === true) throw new TypeError_("'float' object is not iterable");
  // A dict written as a plain object iterates its keys, as for-loops do.
  if (typeof obj === "object" && (Object.getPrototypeOf(obj) === Object.prototype || Object.getPrototypeOf(obj) === null)) {
    return __pyOwnKeys(obj)[Symbol.iterator]();
  }
  throw new TypeError_("'" + __pyTypeName(obj) + "' object is not iterable");
}
pyIter.__name__ = "iter";
pyIter.__module__ = "builtins";
