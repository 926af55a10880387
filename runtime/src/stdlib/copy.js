// The Python `copy` module: the run-time's containers (lists, tuples, sets,
// frozensets, dicts as plain objects and Maps), instances of the program's
// classes (a new instance of the same class holding the same, or deeply
// copied, attributes) and any object's own __copy__ / __deepcopy__. Other
// run-time objects copy themselves where they can (a deque) and are
// otherwise returned themselves, as Python does for immutable values.
import { __pyHookedInstance, __pyIsPyInstance, __PY_TUPLE, __PY_FROZEN } from "../runtime.js";
import { __tupMark } from "../operators.js";

function isPlainObject(x) {
  const p = Object.getPrototypeOf(x);
  return p === Object.prototype || p === null;
}

function markTuple(from, to) {
  if (from[__PY_TUPLE] === true) __tupMark(to);
  return to;
}

// A new container of the same run-time class as `x`, empty or filled from it.
function sameKind(x, fill) {
  const C = x.constructor;
  if (typeof C === "function" && C !== Set && C !== Map) return fill ? new C(x) : new C();
  if (x instanceof Set) return fill ? new Set(x) : new Set();
  return fill ? new Map(x) : new Map();
}

// Own enumerable keys of a plain object; "__proto__" stays an own key.
function putKey(o, k, v) {
  if (k === "__proto__") Object.defineProperty(o, k, { value: v, writable: true, enumerable: true, configurable: true });
  else o[k] = v;
}

function ownKeys(o) {
  const ks = Object.keys(o);
  for (const s of Object.getOwnPropertySymbols(o)) {
    if (Object.prototype.propertyIsEnumerable.call(o, s)) ks.push(s);
  }
  return ks;
}

// A new object of x's class whose own properties are x's (copyOwn defines
// them, so a class's own __setattr__ is not called, as in Python); an
// instance of a class with such hooks calls them afterwards, as x does.
function shellOf(x) {
  const made = Object.create(Object.getPrototypeOf(x));
  return made[Symbol.for("norva.attrHooks")] === true ? __pyHookedInstance(made) : made;
}

// An instance of the program's classes, data classes included (a data class
// is a class of its own kind, known by the toDict/fromDict pair the compiler
// gives it).
function isInstance(x) {
  if (__pyIsPyInstance(x)) return true;
  const C = x.constructor;
  return typeof C === "function" && typeof C.fromDict === "function" && typeof x.toDict === "function";
}

// A frozen data class instance's copy is frozen too.
function sealedLike(x, out) {
  return Object.isFrozen(x) ? Object.freeze(out) : out;
}

function copyOwn(from, to, value) {
  for (const k of Reflect.ownKeys(from)) {
    const d = Object.getOwnPropertyDescriptor(from, k);
    if ("value" in d) d.value = value(d.value);
    Object.defineProperty(to, k, d);
  }
  return to;
}

export function copy(x) {
  if (x === null || typeof x !== "object") return x;
  if (typeof x.__copy__ === "function" && !isPlainObject(x)) return x.__copy__();
  if (Array.isArray(x)) return x[__PY_TUPLE] === true ? x : x.slice();
  if (x instanceof Set) return x[__PY_FROZEN] === true ? x : sameKind(x, true);
  if (x instanceof Map) return typeof x.copy === "function" ? x.copy() : sameKind(x, true);
  if (isPlainObject(x)) return { ...x };
  if (isInstance(x)) return sealedLike(x, copyOwn(x, shellOf(x), (v) => v));
  if (typeof x.copy === "function") return x.copy();
  return x;
}

export function deepcopy(x, memo) {
  if (x === null || typeof x !== "object") return x;
  const seen = memo instanceof Map ? memo : new Map();
  if (seen.has(x)) return seen.get(x);
  if (typeof x.__deepcopy__ === "function" && !isPlainObject(x)) {
    const out = x.__deepcopy__(seen);
    seen.set(x, out);
    return out;
  }
  if (Array.isArray(x)) {
    const out = markTuple(x, new Array(x.length));
    seen.set(x, out);
    for (let i = 0; i < x.length; i++) out[i] = deepcopy(x[i], seen);
    return out;
  }
  if (x instanceof Set) {
    const out = sameKind(x, false);
    seen.set(x, out);
    for (const v of x) out.add(deepcopy(v, seen));
    if (x[__PY_FROZEN] === true) {
      // The run-time's frozensets are marked by their prototype, others by
      // their own properties.
      if (Object.getPrototypeOf(out) !== Object.getPrototypeOf(x)) Object.setPrototypeOf(out, Object.getPrototypeOf(x));
      for (const k of ["__pyfrozen__", __PY_FROZEN, "add"]) {
        const d = Object.getOwnPropertyDescriptor(x, k);
        if (d) Object.defineProperty(out, k, d);
      }
    }
    return out;
  }
  if (x instanceof Map) {
    const out = sameKind(x, false);
    seen.set(x, out);
    for (const [k, v] of x.entries()) out.set(deepcopy(k, seen), deepcopy(v, seen));
    return out;
  }
  if (isPlainObject(x)) {
    const out = Object.getPrototypeOf(x) === null ? Object.create(null) : {};
    seen.set(x, out);
    for (const k of ownKeys(x)) putKey(out, k, deepcopy(x[k], seen));
    return out;
  }
  if (isInstance(x)) {
    const out = shellOf(x);
    seen.set(x, out);
    return sealedLike(x, copyOwn(x, out, (v) => deepcopy(v, seen)));
  }
  // A run-time container of its own kind (a deque): a copy refilled with
  // copies of the items.
  if (typeof x.copy === "function" && typeof x.clear === "function" && typeof x.append === "function" &&
      typeof x[Symbol.iterator] === "function") {
    const out = x.copy();
    seen.set(x, out);
    out.clear();
    for (const v of x) out.append(deepcopy(v, seen));
    return out;
  }
  return x;
}

//# sourceMappingURL=copy.js.map
