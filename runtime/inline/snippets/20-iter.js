function pyIter(obj) {
  const fail = (message) => Object.assign(new Error(message), { name: "TypeError" });
  if (obj === null || obj === undefined) throw fail("'NoneType' object is not iterable");
  if (typeof obj[Symbol.iterator] === "function") return obj[Symbol.iterator]();
  if (typeof obj.__iter__ === "function") return obj.__iter__();
  if (typeof obj === "object" && obj.__pyfloat__ === true) throw fail("'float' object is not iterable");
  throw fail("'" + __pyTypeName(obj) + "' object is not iterable");
}
