function pyTupleOf(iterable) {
  const mark = (arr) => Object.setPrototypeOf(arr, __TupleArray.prototype);
  if (arguments.length === 0) return mark([]);
  if (Array.isArray(iterable) && iterable.__iter__ === undefined) return __tupCopy(iterable);
  if (iterable === null || iterable === undefined || (typeof iterable !== "string" && typeof iterable !== "object" && typeof iterable !== "function")) {
    throw new TypeError_("'" + __pyTypeName(iterable) + "' object is not iterable");
  }
  if (iterable instanceof Map && iterable.__iter__ === undefined) return mark([...__pyHostOf(iterable).keys.call(iterable)]);
  if (typeof iterable[Symbol.iterator] !== "function") {
    if (Object.getPrototypeOf(iterable) === Object.prototype) return mark(__pyOwnKeys(iterable));
    throw new TypeError_("'" + __pyTypeName(iterable) + "' object is not iterable");
  }
  const out = __tupItems();
  // A dict or set of a class with its own __iter__ is walked through it.
  const walk = iterable.__iter__ !== undefined && (iterable instanceof Map || iterable instanceof Set);
  const it = (walk ? pyForIter(iterable) : iterable)[Symbol.iterator]();
  for (let r = it.next(); !r.done; r = it.next()) out.push(r.value);
  return mark(out);
}
