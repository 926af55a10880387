// The Python `functools` module.
import { NotImplemented, TypeError, ValueError, PyDict, pyForIter, pyCallable, __pyCallee, __pyCallKw, __pyTakeKw, __pyMarkKw, __pyKeywordArg as keyword } from "../runtime.js";
import { pyTuple, pyEq, pyLt, pyGt } from "../operators.js";
import { pyBool } from "../types.js";
import { namedtuple } from "./collections.js";

export function reduce(func, iterable, initializer) {
  func = __pyCallee(func);
  let acc = initializer;
  let empty = initializer === undefined;
  for (const x of pyForIter(iterable)) {
    if (empty) {
      acc = x;
      empty = false;
    } else {
      acc = func(acc, x);
    }
  }
  if (empty) throw new TypeError("reduce() of empty iterable with no initial value");
  return acc;
}

// The keyword metadata of the call protocol: keyword calls of `fn` deliver
// their keywords as one marked object after the positional values.
function takesKeywords(fn, params) {
  fn.__pyparams__ = params;
  fn.__pyva__ = true;
  fn.__pykw__ = true;
  return fn;
}

export function partial(func, ...args) {
  const frozenKw = __pyTakeKw(args);
  const frozen = args;
  const hasFrozenKw = Object.keys(frozenKw).length > 0;
  const call = __pyCallee(func);
  const bound = takesKeywords(function (...callArgs) {
    const callKw = __pyTakeKw(callArgs);
    const pos = [...frozen, ...callArgs];
    if (!hasFrozenKw && Object.keys(callKw).length === 0) return call(...pos);
    return __pyCallKw(func, pos, { ...frozenKw, ...callKw });
  }, []);
  bound.func = func;
  bound.args = pyTuple(...frozen);
  bound.keywords = { ...frozenKw };
  return bound;
}
takesKeywords(partial, ["func"]);

const CacheInfo = namedtuple("CacheInfo", ["hits", "misses", "maxsize", "currsize"]);

// The marker between the positional values and the keyword pairs of a key.
const KW_MARK = Symbol("functools.kwmark");

// Cached calls are keyed by their arguments as dict keys are: equal tuples
// share an entry, and an unhashable argument (a list, a dict) raises
// TypeError as it does in Python.
function cachedCall(user, maxsize) {
  // A callable object is cached through its __call__, whose parameters
  // the keyword metadata describe.
  const func = __pyCallee(user);
  const store = new PyDict();
  let hits = 0;
  let misses = 0;
  let oldest = null;
  const wrapper = function (...args) {
    // A `**kwargs` function gets its keywords as one object after the
    // positional values; the key lists them as name/value pairs.
    let kw = null;
    if (func.__pykw__ === true) {
      if (func.__pyva__ === true) {
        kw = __pyTakeKw(args);
        args.push(__pyMarkKw(kw));
      } else if (args.length > func.__pyparams__.length) {
        kw = args[func.__pyparams__.length];
      }
    }
    const names = kw === null ? [] : Object.keys(kw);
    let key;
    if (names.length > 0) {
      key = pyTuple(...args.slice(0, args.length - 1), KW_MARK, ...names.flatMap((n) => [n, kw[n]]));
    } else {
      const n = kw === null ? args.length : args.length - 1;
      // A lone int or str is its own key, as in Python's fast path.
      key = n === 1 && (typeof args[0] === "number" || typeof args[0] === "string") ? args[0] : pyTuple(...args.slice(0, n));
    }
    const held = store.get(key);
    if (held !== undefined || store.has(key)) {
      hits++;
      // A bounded cache keeps its keys from the least recently used on; an
      // unbounded one never evicts, so their order does not matter.
      if (maxsize !== null) {
        store.delete(key);
        store.set(key, held);
      }
      return held;
    }
    misses++;
    const v = func.apply(this, args);
    store.set(key, v);
    if (maxsize !== null && store.size > maxsize) {
      // One walk of the keys from the oldest on, kept across calls: every
      // key it passed was evicted or moved to the end (where the walk meets
      // it again), so its next key is the oldest. A fresh walk from the
      // start would step over every removed entry again on each eviction.
      if (oldest === null) oldest = store.keys();
      store.delete(oldest.next().value);
    }
    return v;
  };
  // Keyword calls bind against the cached function's own parameters; its
  // names and docstring are the function's, as functools.wraps gives them.
  for (const meta of [
    "__pyparams__", "__pykw__", "__pyva__", "__pyposonly__", "__pyposkw__", "__name__", "__qualname__", "__doc__", "__module__",
  ]) {
    if (func[meta] !== undefined) wrapper[meta] = func[meta];
  }
  Object.defineProperty(wrapper, "length", { value: func.length });
  Object.defineProperty(wrapper, "name", { value: func.name });
  wrapper.__wrapped__ = user;
  wrapper.cache_info = () => new CacheInfo(hits, misses, maxsize, store.size);
  wrapper.cache_clear = () => {
    store.clear();
    oldest = null;
    hits = 0;
    misses = 0;
    return null;
  };
  return wrapper;
}

export function lru_cache(maxsize = 128) {
  // @lru_cache without parentheses decorates the function itself.
  if (typeof maxsize === "function" || (maxsize !== null && typeof maxsize === "object" && pyCallable(maxsize))) {
    return cachedCall(maxsize, 128);
  }
  if (maxsize !== null && typeof maxsize === "object" && Object.getPrototypeOf(maxsize) === Object.prototype) {
    maxsize = keyword(maxsize, "maxsize", 128);
  }
  if (maxsize === undefined) maxsize = 128;
  if (maxsize !== null) {
    if (typeof maxsize === "bigint") maxsize = Number(maxsize);
    if (typeof maxsize !== "number" || !Number.isInteger(maxsize)) throw new TypeError("Expected first argument to be an integer, a callable, or None");
    maxsize = Math.max(0, maxsize);
  }
  return (func) => cachedCall(func, maxsize);
}

export function cache(func) {
  return cachedCall(func, null);
}

// Carries the wrapped function's names over to its wrapper.
// The names `wraps` gives the wrapper from the wrapped function; its other
// attributes (its `__dict__`) are copied after them, then `__wrapped__` set.
const WRAPPER_ASSIGNMENTS = ["__module__", "__name__", "__qualname__", "__doc__"];

export function wraps(wrapped) {
  return (wrapper) => {
    const name = wrapped.__name__ || wrapped.name;
    wrapper.__module__ = wrapped.__module__ ?? null;
    wrapper.__name__ = name;
    wrapper.__qualname__ = wrapped.__qualname__ || name;
    wrapper.__doc__ = wrapped.__doc__ ?? null;
    // The run-time's own marks on a function (its parameter list) stay the
    // wrapper's: they describe how the wrapper itself is called.
    for (const key of Object.keys(wrapped)) {
      if (!key.startsWith("__py") && !WRAPPER_ASSIGNMENTS.includes(key)) wrapper[key] = wrapped[key];
    }
    wrapper.__wrapped__ = wrapped;
    return wrapper;
  };
}

// The key objects of cmp_to_key: every comparison asks the comparator of
// the left operand about the two wrapped values.
class KeyWrapper {
  static __name__ = "functools.KeyWrapper";
  constructor(obj, cmp) {
    this.obj = obj;
    Object.defineProperty(this, "cmp", { value: cmp, enumerable: false });
  }
  sign(other) {
    if (!(other instanceof KeyWrapper)) throw new TypeError("other argument must be K instance");
    const r = this.cmp(this.obj, other.obj);
    return pyLt(r, 0) ? -1 : pyGt(r, 0) ? 1 : 0;
  }
  __lt__(other) {
    return this.sign(other) < 0;
  }
  __le__(other) {
    return this.sign(other) <= 0;
  }
  __gt__(other) {
    return this.sign(other) > 0;
  }
  __ge__(other) {
    return this.sign(other) >= 0;
  }
  __eq__(other) {
    return other instanceof KeyWrapper && this.sign(other) === 0;
  }
}

export function cmp_to_key(mycmp) {
  const cmp = __pyCallee(mycmp);
  return (obj) => new KeyWrapper(obj, cmp);
}

// The comparisons a class lacks, derived from the first of <, <=, >, >= it
// defines itself, as Python's total_ordering derives them.
const ORDER_FILLS = {
  __lt__: {
    __gt__: (r, a, b) => !r && !pyEq(a, b),
    __le__: (r, a, b) => r || pyEq(a, b),
    __ge__: (r) => !r,
  },
  __le__: {
    __ge__: (r, a, b) => !r || pyEq(a, b),
    __lt__: (r, a, b) => r && !pyEq(a, b),
    __gt__: (r) => !r,
  },
  __gt__: {
    __lt__: (r, a, b) => !r && !pyEq(a, b),
    __ge__: (r, a, b) => r || pyEq(a, b),
    __le__: (r) => !r,
  },
  __ge__: {
    __le__: (r, a, b) => !r || pyEq(a, b),
    __gt__: (r, a, b) => r && !pyEq(a, b),
    __lt__: (r) => !r,
  },
};

export function total_ordering(cls) {
  const proto = cls.prototype;
  const own = (name) => Object.prototype.hasOwnProperty.call(proto, name) && typeof proto[name] === "function";
  const root = Object.keys(ORDER_FILLS).find(own);
  if (root === undefined) throw new ValueError("must define at least one ordering operation: < > <= >=");
  for (const [name, derive] of Object.entries(ORDER_FILLS[root])) {
    if (own(name)) continue;
    Object.defineProperty(proto, name, {
      value: function (other) {
        const r = this[root](other);
        // The defining method's NotImplemented passes on, as Python's does.
        return r === NotImplemented ? r : derive(pyBool(r), this, other);
      },
      writable: true,
      configurable: true,
      enumerable: false,
    });
  }
  return cls;
}

//# sourceMappingURL=functools.js.map
