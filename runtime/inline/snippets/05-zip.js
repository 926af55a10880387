function* pyZip(...iterables) {
  let strict = false;
  const lastArg = iterables[iterables.length - 1];
  if (iterables.length > 0 && lastArg !== null && typeof lastArg === "object" &&
      Object.getPrototypeOf(lastArg) === Object.prototype && Object.prototype.hasOwnProperty.call(lastArg, "strict")) {
    iterables.pop();
    strict = pyBool(lastArg.strict);
  }
  if (iterables.length === 0) return;
  const its = iterables.map(__pyIterOf);
  for (;;) {
    const row = [];
    for (let i = 0; i < its.length; i++) {
      const r = its[i].next();
      if (r.done) {
        if (strict) {
          if (i > 0) {
            throw new ValueError("zip() argument " + (i + 1) + " is shorter than " + __pyZipArgName(i));
          }
          for (let j = 1; j < its.length; j++) {
            if (!its[j].next().done) {
              throw new ValueError("zip() argument " + (j + 1) + " is longer than " + __pyZipArgName(j));
            }
          }
        }
        return;
      }
      row.push(r.value);
    }
    yield __pyMarkTuple(row);
  }
}
