function pyTupleOf(iterable) {
  const mark = (arr) => Object.setPrototypeOf(arr, __TupleArray.prototype);
  if (arguments.length === 0) return mark([]);
  if (Array.isArray(iterable)) return mark(iterable.slice());
  if (iterable === null || iterable === undefined || (typeof iterable !== "string" && typeof iterable !== "object" && typeof iterable !== "function")) {
    throw new TypeError_("'" + __pyTypeName(iterable) + "' object is not iterable");
  }
  if (iterable instanceof Map) return mark([...__pyHostOf(iterable).keys.call(iterable)]);
  if (typeof iterable[Symbol.iterator] !== "function") {
    if (Object.getPrototypeOf(iterable) === Object.prototype) return mark(__pyOwnKeys(iterable));
    throw new TypeError_("'" + __pyTypeName(iterable) + "' object is not iterable");
  }
  const out = [];
  const it = iterable[Symbol.iterator]();
  for (let r = it.next(); !r.done; r = it.next()) out.push(r.value);
  return mark(out);
}
