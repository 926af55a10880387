function pyForIter(x) {
  if (x === null || x === undefined) throw new TypeError_("'NoneType' object is not iterable");
  if (typeof x === "string" || Array.isArray(x) || x instanceof Set) return x;
  if (x instanceof Map) return x.keys();
  if (typeof x[Symbol.iterator] === "function" || typeof x[Symbol.asyncIterator] === "function") return x;
  if (typeof x === "object" && x.__pyfloat__ === true) throw new TypeError_("'float' object is not iterable");
  if (typeof x === "object") return __pyOwnKeys(x);
  throw new TypeError_("'" + __pyTypeName(x) + "' object is not iterable");
}
