function pyDictKeys(d) {
  if (d === null || d === undefined) throw new TypeError_("'NoneType' object is not iterable");
  if (!Array.isArray(d) && typeof d.keys === "function") return Array.from(d.keys());
  return __pyOwnKeys(d);
}
