function pyTuple(...items) {
  const n = items.length;
  const t = new __TupleArray(n);
  for (let i = 0; i < n; i++) t[i] = items[i];
  return t;
}
