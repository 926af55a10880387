function __pyPropKey(key) {
  if (typeof key === "string" || typeof key === "symbol") return key;
  if ((typeof key === "object" && key !== null) || typeof key === "function") {
    return Reflect.ownKeys({ [key]: 0 })[0];
  }
  return String(key);
}
