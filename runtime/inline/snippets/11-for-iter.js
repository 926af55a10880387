function pyForIter(x) {
  if (x === null || x === undefined) throw Object.assign(new Error("'NoneType' object is not iterable"), { name: "TypeError" });
  if (typeof x === "string" || Array.isArray(x) || x instanceof Set) return x;
  if (x instanceof Map) return x.keys();
  if (typeof x[Symbol.iterator] === "function" || typeof x[Symbol.asyncIterator] === "function") return x;
  if (typeof x === "object" && x.__pyfloat__ === true) throw Object.assign(new Error("'float' object is not iterable"), { name: "TypeError" });
  if (typeof x === "object") return __pyOwnKeys(x);
  throw Object.assign(new Error("'" + __pyTypeName(x) + "' object is not iterable"), { name: "TypeError" });
}
