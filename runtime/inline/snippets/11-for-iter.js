function pyForIter(x, held) {
  if (x === null || x === undefined) throw new TypeError_("'NoneType' object is not iterable");
  if (typeof x === "string" || Array.isArray(x)) return x;
  if (x.__iter__ !== undefined && (x instanceof Map || x instanceof Set)) return __pyClassWalk(x);
  if (x instanceof Set) return x[__PY_FROZEN] === true ? x : new __PySizedIter(x, x[Symbol.iterator](), 0);
  if (x instanceof Map) return new __PySizedIter(x, __pyHostOf(x).keys.call(x), 1);
  if (typeof x[Symbol.iterator] === "function") {
    return held === 1 && typeof x.return === "function" && typeof x.next === "function" ? new __PyOpenIter(x) : x;
  }
  if (typeof x[Symbol.asyncIterator] === "function") return x;
  if (typeof x === "object" && x[__PY_FLOAT] === true) throw new TypeError_("'float' object is not iterable");
  if (typeof x === "object" && !__pyNotIterableInstance(x)) return new __PyObjDictIter(x, 0);
  throw __pyNotIterable(x);
}
