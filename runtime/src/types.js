import { __isPlainObj, __pyBytesKind, __pyOwnKeys, pyForIter } from "./runtime.js";
export { PyDict, PySet } from "./runtime.js";

// Python truthiness, any/all and the short-circuit operators.
export function pyBool(x) {
  if (x === null || x === undefined) return false;
  const t = typeof x;
  if (t === "boolean") return x;
  if (t === "number") return x !== 0;
  if (t === "string") return x.length > 0;
  if (t === "bigint") return x !== 0n;
  // A list, set or dict of a class with its own __bool__ or __len__ answers
  // by them, below.
  if (Array.isArray(x)) {
    if (x.__bool__ === undefined && x.__len__ === undefined) return x.length > 0;
  } else if (x instanceof Set || x instanceof Map) {
    if (x.__bool__ === undefined && x.__len__ === undefined) return x.size > 0;
  } else if (__pyBytesKind(x) !== null) {
    return x.length > 0;
  }
  if (t === "object" || t === "function") {
    // A dict written as a plain object: its own properties are items, never methods.
    if (typeof x.__bool__ === "function" && !__isPlainObj(x)) return x.__bool__();
    if (typeof x.__len__ === "function" && !__isPlainObj(x)) return x.__len__() > 0;
    if (t === "object" && Object.getPrototypeOf(x) === Object.prototype) return __pyOwnKeys(x).length > 0;
  }
  return true;
}

// An iterator the caller holds (`held` 1, from the compiler) is left where
// the first deciding element leaves it, so the program may resume it; one
// made for the call alone is closed then, as Python drops it.
export function pyAny(iterable, held) {
  for (const x of pyForIter(iterable, held)) if (pyBool(x)) return true;
  return false;
}
pyAny.__name__ = "any";
pyAny.__module__ = "builtins";

export function pyAll(iterable, held) {
  for (const x of pyForIter(iterable, held)) if (!pyBool(x)) return false;
  return true;
}
pyAll.__name__ = "all";
pyAll.__module__ = "builtins";

export function pyAnd(a, b) {
  return pyBool(a) ? b() : a;
}

export function pyOr(a, b) {
  return pyBool(a) ? a : b();
}

// A stand-alone immutable sequence; tuple values are marked arrays instead.
export class PyTuple {
  constructor(iterable) {
    this.items = Object.freeze(iterable === undefined ? [] : [...iterable]);
    Object.freeze(this);
  }
  __getitem__(index) {
    const i = index < 0 ? this.items.length + index : index;
    if (i < 0 || i >= this.items.length) throw new Error("IndexError: tuple index out of range");
    return this.items[i];
  }
  __contains__(x) {
    return this.items.includes(x);
  }
  __len__() {
    return this.items.length;
  }
  __bool__() {
    return this.items.length > 0;
  }
  get length() {
    return this.items.length;
  }
  [Symbol.iterator]() {
    return this.items[Symbol.iterator]();
  }
  toString() {
    return "(" + this.items.map((x) => JSON.stringify(x)).join(", ") + ")";
  }
}

//# sourceMappingURL=types.js.map
