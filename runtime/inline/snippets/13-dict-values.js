function pyDictValues(d) {
  if (d === null || d === undefined) throw new TypeError_("'NoneType' object is not iterable");
  if (!Array.isArray(d) && typeof d.values === "function") return Array.from(d.values());
  return __pyOwnKeys(d).map((k) => d[k]);
}
