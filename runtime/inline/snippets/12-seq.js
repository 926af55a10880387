function pySeq(it, live) {
  if (Array.isArray(it) && it.__iter__ === undefined) return it;
  if (live === true && it !== null && typeof it === "object") return new __PyLiveSeq(it);
  if (it === null || it === undefined) throw new TypeError_("'NoneType' object is not iterable");
  if (typeof it === "string") return /[\uD800-\uDBFF]/.test(it) ? Array.from(it) : it.split("");
  if (it instanceof Map && it.__iter__ === undefined) return Array.from(__pyHostOf(it).keys.call(it));
  if (typeof it[Symbol.iterator] === "function") return [...(__pyClassWalk(it) ?? it)];
  if (typeof it === "object" && it[__PY_FLOAT] === true) throw new TypeError_("'float' object is not iterable");
  if (typeof it === "object" && !__pyNotIterableInstance(it)) return __pyOwnKeys(it);
  throw __pyNotIterable(it);
}
