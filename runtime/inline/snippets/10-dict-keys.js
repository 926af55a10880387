function pyDictKeys(d) {
  if (d === null || d === undefined) throw Object.assign(new Error("'NoneType' object is not iterable"), { name: "TypeError" });
  if (!Array.isArray(d) && typeof d.keys === "function") return Array.from(d.keys());
  return __pyOwnKeys(d);
}
