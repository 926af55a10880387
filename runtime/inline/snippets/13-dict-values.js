function pyDictValues(d) {
  if (d === null || d === undefined) throw Object.assign(new Error("'NoneType' object is not iterable"), { name: "TypeError" });
  if (!Array.isArray(d) && typeof d.values === "function") return Array.from(d.values());
  return __pyOwnKeys(d).map((k) => d[k]);
}
