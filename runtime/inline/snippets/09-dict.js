const __TUPKEY = "\u0000pytuple\u0000";

let __objIdCounter = 0;

const __objIds = new WeakMap();

function __objId(o) {
  let id = __objIds.get(o);
  if (id === undefined) {
    id = ++__objIdCounter;
    __objIds.set(o, id);
  }
  return id;
}

function __isPlainObj(o) {
  if (o === null || typeof o !== "object") return false;
  const p = Object.getPrototypeOf(o);
  return p === Object.prototype || p === null;
}

// The TypeError of a key that cannot be hashed, for the type name n.
function __unhashable(n) {
  return new TypeError_("unhashable type: '" + n + "'");
}

function __encodeTupleKey(t) {
  let out = "(";
  for (const e of t) {
    if (e === null || e === undefined) out += "N;";
    else if (typeof e === "boolean") out += e ? "n:1;" : "n:0;";
    else if (typeof e === "number" || typeof e === "bigint") out += "n:" + String(e) + ";";
    else if (typeof e === "string") out += "s:" + e.length + ":" + e + ";";
    else if (typeof e === "object" && e.__pyfloat__ === true) out += "n:" + String(e.valueOf()) + ";";
    else if (Array.isArray(e) && e.__pytuple__ === true) out += __encodeTupleKey(e) + ";";
    else {
      const bad = typeof e !== "object" ? null : Array.isArray(e) ? "list" : e instanceof Set ? "set" : e instanceof Map || __isPlainObj(e) ? "dict" : null;
      if (bad !== null) throw __unhashable(bad);
      out += "o:" + __objId(e) + ";";
    }
  }
  return out + ")";
}

function __pyKey(k) {
  switch (typeof k) {
    case "string":
    case "number":
    case "undefined":
    case "symbol":
    case "function":
      return k;
    case "boolean":
      return k ? 1 : 0;
    case "bigint": {
      const n = Number(k);
      return Number.isFinite(n) && BigInt(n) === k ? n : k;
    }
  }
  if (k === null) return k;
  if (k.__pyfloat__ === true) return k.valueOf();
  if (Array.isArray(k)) {
    if (k.__pytuple__ === true) return __TUPKEY + __encodeTupleKey(k);
    throw __unhashable("list");
  }
  const bad = k instanceof Set ? "set" : k instanceof Map || __isPlainObj(k) ? "dict" : null;
  if (bad !== null) throw __unhashable(bad);
  return k;
}

// Container -> (canonical key -> key object as first inserted).

const __pyKeyObjs = new WeakMap();

class PyDict extends Map {
  constructor(src) {
    super();
    if (src === null || src === undefined) return;
    if (src instanceof Map) {
      for (const [k, v] of src.entries()) this.set(k, v);
    } else if (typeof src[Symbol.iterator] === "function") {
      for (const p of src) this.set(p[0], p[1]);
    } else if (typeof src === "object") {
      for (const k of __pyOwnKeys(src)) this.set(k, src[k]);
    }
  }
  set(k, v) {
    const c = __pyKey(k);
    if (c !== k && typeof k !== "bigint" && !super.has(c)) {
      let rec = __pyKeyObjs.get(this);
      if (rec === undefined) __pyKeyObjs.set(this, (rec = new Map()));
      rec.set(c, k);
    }
    return super.set(c, v);
  }
  get(k) {
    return super.get(__pyKey(k));
  }
  has(k) {
    return super.has(__pyKey(k));
  }
  delete(k) {
    const c = __pyKey(k);
    const rec = __pyKeyObjs.get(this);
    if (rec !== undefined) rec.delete(c);
    return super.delete(c);
  }
  clear() {
    __pyKeyObjs.delete(this);
    super.clear();
  }
  keys() {
    const it = super.keys();
    const rec = __pyKeyObjs.get(this);
    if (rec === undefined || rec.size === 0) return it;
    return (function* () {
      for (const c of it) yield rec.has(c) ? rec.get(c) : c;
    })();
  }
  entries() {
    const it = super.entries();
    const rec = __pyKeyObjs.get(this);
    if (rec === undefined || rec.size === 0) return it;
    return (function* () {
      for (const [c, v] of it) yield [rec.has(c) ? rec.get(c) : c, v];
    })();
  }
  [Symbol.iterator]() {
    return this.keys();
  }
  forEach(fn, thisArg) {
    for (const [k, v] of this.entries()) fn.call(thisArg, v, k, this);
  }
}
