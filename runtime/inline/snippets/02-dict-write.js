function __pyDictWrite(o, key, value) {
  const pk = __pyPropKey(key);
  if (pk === "__proto__") {
    Object.defineProperty(o, pk, { value, writable: true, enumerable: true, configurable: true });
  } else {
    o[pk] = value;
  }
}
