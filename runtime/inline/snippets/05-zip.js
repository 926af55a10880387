function* pyZip(...iterables) {
  let strict = false;
  const lastArg = iterables[iterables.length - 1];
  if (iterables.length > 0 && lastArg !== null && typeof lastArg === "object" &&
      Object.getPrototypeOf(lastArg) === Object.prototype && Object.prototype.hasOwnProperty.call(lastArg, "strict")) {
    iterables.pop();
    strict = !!lastArg.strict;
  }
  if (iterables.length === 0) return;
  const its = iterables.map((x) => x instanceof Map ? x.keys()
    : x !== null && x !== undefined && typeof x[Symbol.iterator] === "function" ? x[Symbol.iterator]()
    : __pyOwnKeys(x)[Symbol.iterator]());
  const argName = (i) => (i === 1 ? "argument 1" : "arguments 1-" + i);
  const mismatch = (message) => Object.assign(new Error(message), { name: "ValueError" });
  for (;;) {
    const row = [];
    for (let i = 0; i < its.length; i++) {
      const r = its[i].next();
      if (r.done) {
        if (strict) {
          if (i > 0) throw mismatch("zip() argument " + (i + 1) + " is shorter than " + argName(i));
          for (let j = 1; j < its.length; j++) {
            if (!its[j].next().done) throw mismatch("zip() argument " + (j + 1) + " is longer than " + argName(j));
          }
        }
        return;
      }
      row.push(r.value);
    }
    yield pyTuple(...row);
  }
}
