function pyNext(it, ...rest) {
  if (it === null || it === undefined || typeof it.next !== "function") {
    const e = new Error("object is not an iterator");
    e.name = "TypeError";
    throw e;
  }
  const r = it.next();
  if (r.done) {
    if (rest.length > 0) return rest[0];
    const e = new Error("");
    e.name = "StopIteration";
    e.value = r.value === undefined ? null : r.value;
    e.args = r.value === undefined ? [] : [r.value];
    Object.defineProperty(e.args, "__pytuple__", { value: true, enumerable: false });
    throw e;
  }
  return r.value;
}
