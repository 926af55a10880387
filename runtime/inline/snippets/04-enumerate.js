function pyEnumerate(iterable, start) {
  if (start !== null && typeof start === "object" && Object.getPrototypeOf(start) === Object.prototype) {
    start = start.start === undefined ? 0 : start.start;
  }
  let i = start === undefined || start === null ? 0 : typeof start === "boolean" ? +start : start;
  const step = typeof i === "bigint" ? 1n : 1;
  if (iterable === null || iterable === undefined) throw new TypeError("'NoneType' object is not iterable");
  // A dict gives its keys: a Map's, or a plain object's own.
  const src = iterable instanceof Map ? iterable.keys()
    : typeof iterable[Symbol.iterator] === "function" ? iterable : Object.keys(iterable);
  const out = [];
  for (const x of src) {
    const pair = [i, x];
    Object.defineProperty(pair, "__pytuple__", { value: true, enumerable: false, configurable: true });
    out.push(pair);
    i += step;
  }
  return out;
}
