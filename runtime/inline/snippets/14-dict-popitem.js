function pyDictPopitem(d, last) {
  if (__pyOverrides(d, "popitem")) return d.popitem();
  if (d !== null && d !== undefined && !(typeof d.constructor === "function" && d.constructor.__pytype__ === true) &&
      typeof d.popitem === "function") {
    return d.popitem(last === undefined ? true : last);
  }
  if (d instanceof Map) {
    if (d.size === 0) throw new KeyError("popitem(): dictionary is empty");
    const m = __pyHostOf(d);
    let lastKey;
    for (const k of m.keys.call(d)) lastKey = k;
    const v = m.get.call(d, lastKey);
    m.delete.call(d, lastKey);
    return pyTuple(lastKey, v);
  }
  const ks = __pyOwnKeys(d);
  if (ks.length === 0) throw new KeyError("popitem(): dictionary is empty");
  const k = ks[ks.length - 1];
  const v = d[k];
  delete d[k];
  return pyTuple(k, v);
}
