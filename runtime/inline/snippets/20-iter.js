function pyIter(obj) {
  if (obj === null || obj === undefined) throw new TypeError_("'NoneType' object is not iterable");
  if (typeof obj[Symbol.iterator] === "function") return obj[Symbol.iterator]();
  if (typeof obj.__iter__ === "function") return obj.__iter__();
  if (typeof obj === "object" && obj.__pyfloat__ === true) throw new TypeError_("'float' object is not iterable");
  throw new TypeError_("'" + __pyTypeName(obj) + "' object is not iterable");
}
