function __pyOwnKeys(o) {
  const ks = Object.keys(o);
  const syms = Object.getOwnPropertySymbols(o);
  for (let i = 0; i < syms.length; i++) {
    if (Object.prototype.propertyIsEnumerable.call(o, syms[i])) ks.push(syms[i]);
  }
  return ks;
}

// The one write into a plain-object dict. "__proto__" is stored as an own
// data property: a key that came from data must never replace the prototype.
