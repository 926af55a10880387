// The Python `copy` module over the run-time's containers: lists, tuples,
// sets, frozensets, dicts (plain objects and Maps). Other objects, class
// instances included, are returned themselves; there is no __copy__ or
// __deepcopy__ protocol.

function isPlainObject(x) {
  const p = Object.getPrototypeOf(x);
  return p === Object.prototype || p === null;
}

function markTuple(from, to) {
  if (from.__pytuple__ === true) Object.defineProperty(to, "__pytuple__", { value: true, enumerable: false });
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

export function copy(x) {
  if (x === null || typeof x !== "object") return x;
  if (Array.isArray(x)) return x.__pytuple__ === true ? x : x.slice();
  if (x instanceof Set) return x.__pyfrozen__ === true ? x : sameKind(x, true);
  if (x instanceof Map) return sameKind(x, true);
  if (isPlainObject(x)) return { ...x };
  return x;
}

export function deepcopy(x, memo) {
  if (x === null || typeof x !== "object") return x;
  const seen = memo instanceof Map ? memo : new Map();
  if (seen.has(x)) return seen.get(x);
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
    if (x.__pyfrozen__ === true) {
      for (const k of ["__pyfrozen__", "add"]) {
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
  return x;
}

//# sourceMappingURL=copy.js.map
