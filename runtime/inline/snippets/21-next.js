function pyNext(it, ...rest) {
  if (it === null || it === undefined || typeof it.next !== "function" ||
      (__isPlainObj(it) && typeof it[Symbol.iterator] !== "function")) {
    throw new TypeError_("'" + __pyTypeName(it) + "' object is not an iterator");
  }
  const r = it.next();
  if (r.done) {
    if (rest.length > 0) return rest[0];
    throw __pyStopIteration(r.value);
  }
  return r.value;
}
pyNext.__name__ = "next";
pyNext.__module__ = "builtins";
