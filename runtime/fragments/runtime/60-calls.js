import { __pyF, __pyIsFloatBox, __tupMark, pyPrint, pyStr } from "./operators.js";
import { pyBool } from "./types.js";
// ---------------------------------------------------------------------------
// The call protocol: keyword binding against the metadata that generated
// functions carry (__pyparams__, __pykw__, __pyva__), bound methods,
// attribute builtins, decorators on methods, and small host glue (print with
// keywords, React effect callbacks, style objects).
// ---------------------------------------------------------------------------

// Shared through the host's symbol registry, so an inlined copy of the
// run-time and the package copy recognise each other's keyword carriers.
const __PY_KW_MARK = Symbol.for("norva.kwargs");

function __pyKwEntries(kw) {
  if (kw === null || kw === undefined) return [];
  if (kw instanceof Map) {
    for (const k of kw.keys()) if (typeof k !== "string") throw new TypeError_("keywords must be strings");
    return Array.from(kw.entries());
  }
  for (const k of __pyOwnKeys(kw)) if (typeof k !== "string") throw new TypeError_("keywords must be strings");
  return Object.entries(kw);
}

function __pyKwHolder(fn) {
  if (fn === null || fn === undefined) return null;
  if (fn.__pyparams__ !== undefined) return fn;
  if (fn.prototype !== undefined && fn.prototype !== null) {
    const chain = Array.isArray(fn.__mro__) ? fn.__mro__ : [fn];
    for (const c of chain) {
      if (c === null || c === undefined || !c.prototype) continue;
      if (Object.prototype.hasOwnProperty.call(c.prototype, "__init__")) {
        const init = c.prototype.__init__;
        if (typeof init === "function" && init.__pyparams__ !== undefined) return init;
      }
    }
    // Without an __init__ that names its parameters, the call binds through
    // the class's own __new__ (after its `cls`): `A(1, w=2)` of a class
    // whose `__new__(cls, x, *, w=1)` makes the instance.
    const make = fn.prototype.__new__;
    if (typeof make === "function" && make.__pyparams__ !== undefined) return __pyNewParams(make);
  }
  return null;
}

const __pyNewHolders = new WeakMap();

function __pyNewParams(make) {
  let holder = __pyNewHolders.get(make);
  if (holder === undefined) {
    holder = {
      __pyparams__: make.__pyparams__.slice(1), __pykw__: make.__pykw__, __pyva__: make.__pyva__,
      __pyposonly__: Math.max(0, (make.__pyposonly__ | 0) - 1), __pyposkw__: make.__pyposkw__,
    };
    __pyNewHolders.set(make, holder);
  }
  return holder;
}

// The name messages give a function or class: its qualified name when it
// was defined inside another (a class's own, never one its base holds).
function __pyQualName(fn) {
  if (!fn) return "";
  return Object.prototype.hasOwnProperty.call(fn, "__qualname__") ? fn.__qualname__ : fn.name;
}

// A keyword argument of a call into a run-time module: the keywords arrive as
// a trailing plain object; a missing name (or no such object) gives `fallback`.
export function __pyKeywordArg(options, name, fallback) {
  if (options !== null && typeof options === "object" && Object.getPrototypeOf(options) === Object.prototype &&
      Object.prototype.hasOwnProperty.call(options, name)) {
    return options[name];
  }
  return fallback;
}

export function __pyKwArgs(fn, pos, kw) {
  const entries = __pyKwEntries(kw);
  const holder = __pyKwHolder(fn);
  const args = Array.from(pos);
  if (holder === null) {
    // A callee that takes no keyword names gets the keywords as one last
    // object, and nothing when there are none (`f(*args, **{})` is `f(*args)`).
    if (entries.length === 0) return args;
    const bag = {};
    for (const [k, v] of entries) __pyDictWrite(bag, k, v);
    args.push(__pyMarkKw(bag));
    return args;
  }
  const names = holder.__pyparams__;
  // A class binds through its __init__, whose counts include self.
  const init = holder !== fn || __pyIsClassFn(fn);
  const fname = init ? (__pyQualName(fn) || "object") + ".__init__" : __pyQualName(fn) || "function";
  // Parameters before a `/` take no keywords: with a `**` parameter their
  // names are ordinary extra keywords.
  const posonly = holder.__pyposonly__ | 0;
  // With `*args`, the keyword carrier also holds the keyword-only values;
  // only a real `**` parameter takes a positional-only name as a keyword.
  const catchAll = holder.__pykw__ === true && (holder.__pyva__ !== true || holder.__pyposkw__ === true || posonly === 0);
  let rest = null;
  let posonlyNamed = null;
  for (const [k, v] of entries) {
    const i = names.indexOf(k);
    if (i >= posonly) {
      if (i < pos.length) throw new TypeError_(fname + "() got multiple values for argument '" + k + "'");
      args[i] = v;
    } else if (i < 0 ? holder.__pykw__ : catchAll) {
      if (rest === null) rest = {};
      __pyDictWrite(rest, k, v);
    } else if (i >= 0) {
      if (posonlyNamed === null) posonlyNamed = [];
      posonlyNamed.push(k);
    } else if (posonlyNamed === null) {
      throw new TypeError_(fname + "() got an unexpected keyword argument '" + k + "'");
    }
  }
  if (posonlyNamed !== null) {
    throw new TypeError_(fname + "() got some positional-only arguments passed as keyword arguments: '" +
      posonlyNamed.join(", ") + "'");
  }
  if (!holder.__pyva__ && pos.length > names.length) {
    const off = init ? 1 : 0;
    const lo = Math.min(typeof holder === "function" ? __pyInitOf(holder, init).length : 0, names.length);
    __pyTooManyArgs(fname, lo + off, names.length + off, pos.length + off, 0);
  }
  // The parameters without a default come first; JavaScript counts them in
  // the length of the function that receives them (a class's __init__
  // method when it has one). A hole among them was given no value.
  const required = typeof holder === "function" ? Math.min(__pyInitOf(holder, init).length, names.length) : 0;
  let missing = null;
  for (let i = 0; i < required; i++) {
    if (!(i in args)) {
      if (missing === null) missing = [];
      missing.push(names[i]);
    }
  }
  if (missing !== null) __pyMissingArgs(fname, missing, 0);
  if (holder.__pykw__) {
    if (holder.__pyva__) args[Math.max(args.length, names.length)] = __pyMarkKw(rest === null ? {} : rest);
    else args[names.length] = rest === null ? {} : rest;
  }
  return args;
}

// The function whose parameters a keyword call binds: a class's __init__
// method when it has one, else the function (or class constructor) itself.
function __pyInitOf(holder, init) {
  return init && holder.prototype && typeof holder.prototype.__init__ === "function" ? holder.prototype.__init__ : holder;
}

function __pyPlural(n, word) {
  return n + " " + word + (n === 1 ? "" : "s");
}

// "'a'", "'a' and 'b'", "'a', 'b', and 'c'", as Python lists missing names.
function __pyNameList(names) {
  const q = names.map((n) => "'" + n + "'");
  if (q.length <= 1) return q.join("");
  if (q.length === 2) return q[0] + " and " + q[1];
  return q.slice(0, -1).join(", ") + ", and " + q[q.length - 1];
}

// A call that gave fewer positional values than the function requires:
// `names` are the required names from the first one not given, or exactly
// the missing ones when `given` is 0 and they were picked out already.
export function __pyMissingArgs(fname, names, given) {
  const missing = names.slice(given);
  throw new TypeError_(fname + "() missing " + __pyPlural(missing.length, "required positional argument") + ": " +
    __pyNameList(missing));
}

// A call that gave more positional values than the function takes. `lo`
// and `hi` bound the positional count (with self for a method); `kwonly`
// is how many keyword-only values came with the call.
function __pyTooManyArgs(fname, lo, hi, given, kwonly) {
  const takes = lo === hi ? __pyPlural(hi, "positional argument") : "from " + lo + " to " + hi + " positional arguments";
  const gave = kwonly > 0
    ? __pyPlural(given, "positional argument") + " (and " + __pyPlural(kwonly, "keyword-only argument") + ") were"
    : given + (given === 1 ? " was" : " were");
  throw new TypeError_(fname + "() takes " + takes + " but " + gave + " given");
}

// A method that names no parameter, reached through an instance: the
// instance is one positional value too many, as in Python.
export function __pyTakesNoArgs(fname, given) {
  __pyTooManyArgs(fname, 0, 0, given, 0);
}

// The prologue of a function with a bare `*`: every positional value beyond
// the named ones is one too many.
export function __pyNoExtraPos(extra, kw, fname, lo, hi, kwonlyNames) {
  if (extra.length === 0) return;
  let kwonly = 0;
  for (const n of kwonlyNames) if (Object.prototype.hasOwnProperty.call(kw, n)) kwonly++;
  __pyTooManyArgs(fname, lo, hi, hi + extra.length, kwonly);
}

// A call the compiler proved wrong: the arguments are evaluated first, as
// Python evaluates them before it binds them.
export function __pyCallError(message) {
  throw new TypeError_(message);
}

export function __pyCallKw(fn, pos, kw) {
  // `print` reached through a value (`partial(print, sep="-")`, `out = print`)
  // takes its keywords as the compiler's direct keyword call does.
  if (fn === pyPrint) return pyPrintKw(kw, ...pos);
  if (typeof fn === "function") {
    const args = __pyKwArgs(fn, pos, kw);
    return __pyIsClassFn(fn) ? __pyNew(fn, args) : fn(...args);
  }
  if (fn !== null && fn !== undefined && typeof fn.__call__ === "function" && !__isPlainObj(fn)) {
    return fn.__call__(...__pyKwArgs(fn.__call__, pos, kw));
  }
  throw new TypeError_("'" + __pyTypeName(fn) + "' object is not callable");
}

export function __pyMarkKw(o) {
  Object.defineProperty(o, __PY_KW_MARK, { value: true, enumerable: false, configurable: true });
  return o;
}

export function __pyTakeKw(rest) {
  const last = rest.length > 0 ? rest[rest.length - 1] : undefined;
  if (last !== null && typeof last === "object" && last[__PY_KW_MARK] === true) {
    rest.pop();
    return last;
  }
  return {};
}

export function __pyKwPop(kw, name, fname, ...dflt) {
  if (Object.prototype.hasOwnProperty.call(kw, name)) {
    const v = kw[name];
    delete kw[name];
    return v;
  }
  if (dflt.length > 0) return dflt[0];
  throw new TypeError_(fname + "() missing 1 required keyword-only argument: '" + name + "'");
}

export function __pyNoExtraKw(kw, fname, allowed) {
  for (const k of Object.keys(kw)) {
    if (allowed === undefined || allowed === null || !allowed.includes(k)) {
      throw new TypeError_(fname + "() got an unexpected keyword argument '" + k + "'");
    }
  }
}

export function __pyMarkTuple(arr) {
  return arr[__PY_TUPLE] === true ? arr : __tupMark(arr);
}

export function __pyFnMeta(fn, names, hasKw, hasVa, qualname) {
  fn.__pyparams__ = names;
  if (qualname !== undefined) fn.__qualname__ = qualname;
  if (hasKw) fn.__pykw__ = true;
  if (hasVa) fn.__pyva__ = true;
  return fn;
}

const __PY_CLASS_SRC = /^class[\s{(]/;
// Whether a function with a prototype is a class, by its source text: read
// once per function, since a call through a variable asks on every call.
const __PY_CLASS_FNS = new WeakMap();

// A function with a prototype found to be no class (a `def`, a closure it
// made) carries this mark once __pyCall has called it: a call site holding
// the function in a variable tests the mark and calls it directly, as
// __pyCall would, instead of asking again on every call.
export const __PY_PLAIN_FN = Symbol.for("norva.plainFn");

function __pyIsClassFn(f) {
  // A builtin type object (int, str, list) is a plain function.
  if (f.__mro__ !== undefined) return !Object.prototype.hasOwnProperty.call(f, "__pytype__");
  if (f.prototype === undefined) return false;
  // The mark is read as the function's own: a class deriving from a plain
  // function of the run-time (deque, defaultdict) inherits it as a static.
  if (f[__PY_PLAIN_FN] === true && Object.prototype.hasOwnProperty.call(f, __PY_PLAIN_FN)) return false;
  let known = __PY_CLASS_FNS.get(f);
  if (known === undefined) {
    known = __PY_CLASS_SRC.test(Function.prototype.toString.call(f));
    __PY_CLASS_FNS.set(f, known);
    if (!known && Object.isExtensible(f)) {
      Object.defineProperty(f, __PY_PLAIN_FN, { value: true, enumerable: false, configurable: true });
    }
  }
  return known;
}

// A class's own __new__ may give any value, but a JavaScript constructor
// gives an object: the class construction puts any other value in a box,
// and calling the class opens it.
const __PY_NEW_VALUE = Symbol.for("norva.newValue");

export function __pyNewBox(value) {
  return { [__PY_NEW_VALUE]: value };
}

// An async function's result with a callable `then` (an instance of a class
// defining `then`, say) would be taken by the host for a promise and
// followed: its `then` would run and the coroutine might never finish. Such
// a result travels boxed, and every `await` of compiled code takes the value
// back out (__pyAwaited), as Python gives the object itself. A promise (a
// coroutine returned unawaited) is left to the host as before.
const __PY_AWAITED = Symbol.for("norva.awaited");

export function __pyAsyncReturn(v) {
  if (v !== null && (typeof v === "object" || typeof v === "function") && !(v instanceof Promise) &&
      typeof v.then === "function") {
    return { [__PY_AWAITED]: v };
  }
  return v;
}

export function __pyAwaited(v) {
  return v !== null && typeof v === "object" && Object.prototype.hasOwnProperty.call(v, __PY_AWAITED) ? v[__PY_AWAITED] : v;
}

// An `await` of a coroutine (__pyCoroBack), unboxed as __pyAwaited does.
export function __pyCoroAwaited(v, co) {
  return __pyAwaited(__pyCoroBack(v, co));
}

export function __pyNew(cls, args) {
  const names = cls.__pyparams__;
  if (names !== undefined && args.length > names.length) __pyCheckConstructorArgs(cls, args);
  const made = new cls(...args);
  return Object.prototype.hasOwnProperty.call(made, __PY_NEW_VALUE) ? made[__PY_NEW_VALUE] : made;
}

export function __pyCall(callee, args) {
  if (typeof callee === "function") {
    if (__pyIsClassFn(callee)) return __pyNew(callee, args);
    // A call the compiler could not bind: one too many positional values is
    // refused here, as the function's own prologue refuses one too few.
    const names = callee.__pyparams__;
    if (names !== undefined && args.length > names.length && callee.__pyva__ !== true) __pyCheckPositional(callee, args, 0);
    return callee(...args);
  }
  if (callee !== null && callee !== undefined && typeof callee.__call__ === "function" && !__isPlainObj(callee)) {
    const call = callee.__call__;
    const names = call.__pyparams__;
    if (names !== undefined && args.length > names.length && call.__pyva__ !== true) __pyCheckPositional(call, args, 1);
    return call.apply(callee, args);
  }
  throw new TypeError_("'" + __pyTypeName(callee) + "' object is not callable");
}

// `obj.m(a, b)` bound by name: the method found is called with `n`
// positional values and no keywords. More than it names raise TypeError
// before it runs, as in Python, instead of the extra values being dropped.
// A function read from the class counts its receiver; a static method or
// a function stored on the instance itself does not.
export function __pyArgc(fn, obj, n) {
  const names = fn?.__pyparams__;
  if (names !== undefined && n > names.length && fn.__pyva__ !== true) __pyArgcRefused(fn, obj, n);
  return fn;
}

function __pyArgcRefused(fn, obj, n) {
  if (fn.__pynoself__ === true) __pyTakesNoArgs(__pyQualName(fn) || "function", n + 1);
  const own = obj !== null && typeof obj === "object" && Object.values(obj).includes(fn);
  const cls = obj?.constructor;
  const chain = typeof cls === "function" && Array.isArray(cls.__mro__) ? cls.__mro__ : [];
  const isStatic = chain.some((c) => typeof c === "function" && Object.getOwnPropertyDescriptor(c, fn.name)?.value === fn);
  __pyCheckPositional(fn, new Array(n), own || isStatic ? 0 : 1);
}

// `fn` received more positional values than it names. `self` is 1 where the
// receiver came apart from `args` (a method called through its class or an
// instance's __call__), which Python counts. A bound method counts its
// receiver too; a method read through its class names it among its own.
// The one value more a function with `**` takes is its keywords, when the
// call was bound by name before it came here.
export function __pyCheckPositional(fn, args, self) {
  let target = fn;
  if (fn.__pyboundfunc__ !== undefined) {
    target = fn.__pyboundfunc__;
    self = 1;
  } else if (fn.__pymethod__ !== undefined) {
    target = fn.__pymethod__;
    self = 1;
  }
  const names = target.__pyparams__;
  if (names === undefined || target.__pyva__ === true) return;
  const given = fn === target ? args.length : args.length - (fn.__pymethod__ !== undefined ? 1 : 0);
  if (given <= names.length) return;
  if (target.__pykw__ === true && given === names.length + 1 && __isPlainObj(args[args.length - 1])) return;
  const lo = Math.min(target.length, names.length);
  __pyTooManyArgs(__pyQualName(target) || "function", lo + self, names.length + self, given + self, 0);
}

// `f(*xs)` of a module function taking at most `n` positional values, none
// by `*args`: the values it is given, counted, as an array the call spreads
// (a str by its characters, any other iterable walked once). More than `n`
// raise Python's TypeError; a spread call would drop them.
export function __pyStarCount(fn, n, values) {
  if (!Array.isArray(values)) values = Array.from(values);
  if (values.length > n) __pyCheckPositional(fn, values, 0);
  return values;
}

// A class deriving from a builtin type, an exception or a run-time class
// (a deque) has its __init__ as its constructor, which names its
// parameters (`__pyparams__` of the class that defined it) and refuses too
// few; too many, in a call the compiler could not count (the class held in a
// variable, `type(self)(...)` in a copy), are refused here as Python
// refuses them. A class with an __init__ method counts in __pyRunInit; a
// run-time class deriving from nothing counts its own arguments.
function __pyCheckConstructorArgs(cls, args) {
  if (typeof cls.prototype?.__init__ === "function" || cls.__pyva__ === true) return;
  let owner = cls;
  while (!Object.prototype.hasOwnProperty.call(owner, "__pyparams__")) owner = Object.getPrototypeOf(owner);
  if (Object.getPrototypeOf(owner) === Function.prototype) return;
  const names = owner.__pyparams__;
  if (owner.__pykw__ === true && args.length === names.length + 1 && __isPlainObj(args[args.length - 1])) return;
  const lo = Math.min(owner.length, names.length);
  const qual = Object.prototype.hasOwnProperty.call(owner, "__qualname__") ? owner.__qualname__ : owner.__name__ ?? owner.name;
  __pyTooManyArgs(qual + ".__init__", lo + 1, names.length + 1, args.length + 1, 0);
}

// The JavaScript function that calling a Python value runs: a function is
// itself, a class its construction, an instance with __call__ that method.
// A value that cannot be called gives a function raising Python's TypeError
// when it is called, after the arguments were evaluated, as in Python. None
// stays None, so a caller may go on looking for the attribute.
export function __pyCallee(v) {
  if (typeof v === "function" && (v.prototype === undefined || !__pyIsClassFn(v))) return v;
  if (v === null || v === undefined) return v;
  return __pyCalleeOf(v);
}

// What a keyword call reads from the function it binds against.
const __PY_CALL_META = ["__pyparams__", "__pykw__", "__pyva__", "__pyposonly__", "__pyposkw__"];

function __pyCalleeOf(v) {
  if (typeof v === "function") return (...args) => __pyNew(v, args);
  if (typeof v.__call__ === "function" && !__isPlainObj(v)) {
    const call = (...args) => v.__call__(...args);
    // Keyword calls bind against __call__'s own parameters.
    if (v.__call__.__pyparams__ !== undefined) {
      for (const meta of __PY_CALL_META) {
        if (v.__call__[meta] !== undefined) call[meta] = v.__call__[meta];
      }
    }
    return call;
  }
  return () => {
    throw new TypeError_("'" + __pyTypeName(v) + "' object is not callable");
  };
}

// Values whose method calls the run-time's helpers serve: a class of the
// program never is one, even when it defines a method of a builtin's name.
function __pyIsBuiltinValue(o) {
  if (o === null || (typeof o !== "object" && typeof o !== "function")) return true;
  return Array.isArray(o) || o instanceof Map || o instanceof Set || o instanceof Uint8Array || __isPlainObj(o) ||
    o[__PY_FLOAT] === true || o[__PY_COMPLEX] === true;
}

// A value's own method reached through the helper of a builtin method of its
// name (`obj.find(x)` on an instance of a class of the program): it gets the
// arguments the call gave, not the helper's unfilled optional slots. No
// Python value is undefined, so trailing undefined slots were never given.
function __pyOwnMethod(obj, name, args) {
  let n = args.length;
  while (n > 0 && args[n - 1] === undefined) n--;
  return obj[name](...(n === args.length ? args : args.slice(0, n)));
}

// The value the i-th positional sub-pattern of `case Cls(...)` is matched
// against: the attribute named by the class's __match_args__ (data classes
// and named tuples set it); a class without one gives its instance's own
// attributes in the order they were first set.
export function __pyMatchArg(obj, cls, i) {
  const names = cls.__match_args__;
  if (Array.isArray(names)) return i < names.length ? obj[names[i]] : undefined;
  return Object.values(obj)[i];
}

// `recv.name(*pos, **kw)` where the compiler could not tell the receiver's
// type: a builtin value takes `helper` with the keywords as one last object;
// any other object's own method binds the keywords by its parameter names.
export function __pyMethodKw(obj, name, pos, kw, helper) {
  if (!__pyIsBuiltinValue(obj) || __pyOverrides(obj, name)) {
    const m = obj[name];
    if (typeof m === "function") return m.apply(obj, __pyKwArgs(m, pos, kw));
  }
  return helper(obj, ...pos, kw);
}

// The function a method call `obj.name(...)` runs, with `obj` as `this`:
// the method the object has (a class or an instance with __call__ held in
// the attribute is called as Python calls it); on a Python value the
// method its Python type has, never one the host gives the value's JS
// form (a list's `map`, a str's `at`, a function's `bind`), which is an
// AttributeError as in Python; on a host object (a DOM node, a fetched
// Response, a module's exports) its own JavaScript method.
// `strict` is 1 where the compiler has proven the receiver a dict: a dict
// whose keys are all strings is a plain object, and its keys are items,
// never attributes.
export function __pyMethod(obj, name, strict) {
  if (strict === 1 && __isPlainObj(obj)) return __pyDictAttr(obj, name);
  return __pyMethodOf(obj, name, obj?.[name]);
}

// __pyMethod's answer from `v`, the value `obj?.[name]` the call site has
// read already (a getter runs once). On None the site read nothing, and `v`
// is whatever its temporary held.
export function __pyMethodOf(obj, name, v) {
  if (obj === null || obj === undefined) return pyBoundMethod(obj, name);
  if (typeof v === "function") {
    if (!__pyIsHostMember(obj, name, v)) return __pyCallee(v);
    return pyBoundMethod(obj, name);
  }
  return __pyCallee(v) ?? pyBoundMethod(obj, name) ?? __pyAttrCall(obj, name, []);
}

// A mark on a class's prototype that its instances, and its subclasses'
// instances, find by a plain read: the compiler's guarded attribute reads
// test it where `instanceof` would walk the prototype chain each time.
export function __pyClassMark(cls) {
  const mark = Symbol(cls.name);
  Object.defineProperty(cls.prototype, mark, { value: true });
  return mark;
}

// Float fields: an attribute the compiler saw given only floats lives on
// each instance as two own slots, "__pyf_NAME" holding the float's double
// (a number there is always a float, a whole one too) and "__pyo_NAME"
// holding any other value, or the box a whole float came in (so that
// `o.x is o.x` holds). The double's slot only ever holds numbers, so the
// engine keeps it unboxed and the compiled code reads it without a box
// test. An accessor of the attribute's own name on the class's prototype
// reads and writes the slots for every other reader (getattr, vars,
// copies, code compiled elsewhere), which see the attribute as stored. A
// field with neither slot set is missing.
const __PY_FLOAT_FIELDS = Symbol("pyFloatFields");
const __PY_FLOAT_GETTERS = new WeakSet();

// Whether a prototype's property descriptor is a float field's accessor
// (no member of the class's namespace: the attribute is the instances').
export function __pyIsFloatAccessor(d) {
  return d !== undefined && d.get !== undefined && __PY_FLOAT_GETTERS.has(d.get);
}

export function __pyFloatFields(cls, names) {
  const proto = cls.prototype;
  const fields = new Set(proto[__PY_FLOAT_FIELDS] ?? []);
  for (const name of names) {
    fields.add(name);
    const f = "__pyf_" + name;
    const o = "__pyo_" + name;
    Object.defineProperty(proto, name, {
      get() {
        const r = this[f];
        if (typeof r === "number") {
          if (!Number.isInteger(r)) return r;
          const box = this[o];
          if (__pyIsFloatBox(box) && Object.is(box.valueOf(), r)) return box;
          return (this[o] = __pyF(r));
        }
        const v = this[o];
        if (v !== undefined) return v;
        // Read through the prototype (a class-level lookup) there is nothing.
        if (Object.prototype.hasOwnProperty.call(this, "constructor")) return undefined;
        if (typeof this.__getattr__ === "function") return this.__getattr__(name);
        throw __pyNoAttr(this, name);
      },
      set(v) {
        if (typeof v === "number" && !Number.isInteger(v)) {
          this[f] = v;
          this[o] = undefined;
        } else if (__pyIsFloatBox(v)) {
          this[f] = v.valueOf();
          this[o] = v;
        } else {
          this[f] = undefined;
          this[o] = v;
        }
      },
      configurable: true,
    });
    __PY_FLOAT_GETTERS.add(Object.getOwnPropertyDescriptor(proto, name).get);
    // `del o.x` (pyDelattr calls a prototype accessor's deleter): the slots
    // go, so a later store puts the name last in `vars(o)`, as in Python.
    Object.defineProperty(proto, "__pydel__" + name, {
      value() {
        if (!__pyHasFloatField(this, name)) throw __pyNoAttr(this, name);
        delete this[f];
        delete this[o];
      },
      writable: true,
      configurable: true,
    });
  }
  Object.defineProperty(proto, __PY_FLOAT_FIELDS, { value: fields, writable: true, configurable: true });
}

// Whether `name` is a float field of instances whose prototype is `proto`
// (or inherits from it), and not shadowed by a later definition.
export function __pyIsFloatField(proto, name) {
  const fields = proto !== null && proto !== undefined ? proto[__PY_FLOAT_FIELDS] : undefined;
  return fields !== undefined && fields.has(name);
}

// Whether the instance holds a value in the float field `name`.
export function __pyHasFloatField(obj, name) {
  return typeof obj["__pyf_" + name] === "number" || obj["__pyo_" + name] !== undefined;
}

// Whether the function `v`, read as `obj[name]`, is a member the host
// gives the JS form of a Python value (a str, number, bool, list, tuple,
// dict, set, bytes, function, class or generator) rather than one of its
// Python attributes: found on one of the host's own prototypes, it is not
// the value's; found on the value itself or on a class (of the program or
// of the run-time's modules), it is. Host objects keep every member they
// have.
export function __pyIsHostMember(obj, name, v) {
  const t = typeof obj;
  if (t === "object" && obj !== null) {
    // An instance of a class of the program not derived from a builtin
    // type: everything above Object's own members is the program's.
    const cls = obj.constructor;
    // A class derived from a run-time dict or set class (Counter,
    // OrderedDict) holds the host's Map or Set methods on its chain too.
    if (typeof cls === "function" && Array.isArray(cls.__mro__) && cls.__pytype__ !== true &&
        !(obj instanceof Map) && !(obj instanceof Set)) {
      return v === Object.prototype[name];
    }
  }
  // Only a name one of the host's prototypes holds can be found on one: any
  // other (a deque's popleft) is no host member wherever the walk below
  // would find it, and the walk's prototype reads are calls into the
  // engine's runtime until the code is optimised.
  if (!__pyHostProtoNames().has(name)) return false;
  // A generator is told by the tag Object.prototype.toString would read.
  if (!__pyIsModelValue(obj) && !(t === "object" && __pyIsGenTag(obj[Symbol.toStringTag]))) return false;
  for (let p = t === "object" || t === "function" ? obj : Object.getPrototypeOf(Object(obj)); p !== null;
    p = Object.getPrototypeOf(p)) {
    if (Object.prototype.hasOwnProperty.call(p, name)) return __pyIsHostProto(p);
  }
  return false;
}

function __pyIsGenTag(tag) {
  return tag === "Generator" || tag === "AsyncGenerator";
}

// The host's prototypes behind the JS forms of Python values, and the
// run-time's dict and set classes, whose JS methods (set, has, forEach)
// serve the run-time, not the program.
let __PY_HOST_PROTOS = null;

// The names the host's prototypes (those of __pyIsHostProto) hold as their
// own, gathered once.
let __PY_HOST_PROTO_NAMES = null;

function __pyHostProtoNames() {
  if (__PY_HOST_PROTO_NAMES === null) {
    __pyIsHostProto(null);
    const names = new Set();
    for (const p of __PY_HOST_PROTOS) for (const n of Object.getOwnPropertyNames(p)) names.add(n);
    __PY_HOST_PROTO_NAMES = names;
  }
  return __PY_HOST_PROTO_NAMES;
}

function __pyIsHostProto(p) {
  if (__PY_HOST_PROTOS === null) {
    const generator = Object.getPrototypeOf(function* () {}).prototype;
    const asyncGenerator = Object.getPrototypeOf(async function* () {}).prototype;
    __PY_HOST_PROTOS = new Set([Object.prototype, Function.prototype, Array.prototype, String.prototype,
      Number.prototype, BigInt.prototype, Boolean.prototype, Symbol.prototype, Map.prototype, Set.prototype,
      Error.prototype, Uint8Array.prototype, Object.getPrototypeOf(Uint8Array.prototype), generator,
      Object.getPrototypeOf(generator), asyncGenerator, Object.getPrototypeOf(asyncGenerator), PyDict.prototype,
      PySet.prototype]);
  }
  return __PY_HOST_PROTOS.has(p);
}

export function __pyAttrCall(obj, name, args) {
  if (obj === null || obj === undefined) {
    throw new AttributeError("'NoneType' object has no attribute '" + name + "'");
  }
  const v = obj[name];
  if (typeof v === "function") {
    if (v.prototype !== undefined && __PY_CLASS_SRC.test(Function.prototype.toString.call(v))) return __pyNew(v, args);
    return v.apply(obj, args);
  }
  if (v === undefined && !(name in Object(obj))) throw __pyNoAttr(obj, name);
  return __pyCall(v, args);
}

// A list's bound `sort`: its arguments are keywords only, as in Python (a
// comparison function given by position is an error, not a comparator).
function __pyListSortMethod(xs) {
  const sort = (...args) => {
    const kw = __pyTakeKw(args);
    if (args.length > 0) throw new TypeError_("sort() takes no positional arguments");
    return pyListSort(xs, kw);
  };
  sort.__pyparams__ = [];
  sort.__pykw__ = true;
  sort.__pyva__ = true;
  return sort;
}

// A method read through its class (`f = Holder.pick`, `map(Holder.pick, hs)`)
// or by its name inside its class body (`handlers = {"a": method}`,
// `property(get_x, set_x)`) is, as in Python, a plain function taking the
// instance first; stored as a class attribute it is a method again
// (`__radd__ = __add__`). One function per method, so it compares equal to
// itself.
const __PY_SELF_FIRST = new WeakMap();

export function __pySelfFirst(method) {
  if (typeof method !== "function") return method;
  let fn = __PY_SELF_FIRST.get(method);
  if (fn === undefined) {
    fn = function (self, ...args) {
      return method.apply(self, args);
    };
    if (method.__pyparams__ !== undefined) {
      fn.__pyparams__ = ["self", ...method.__pyparams__];
      if (method.__pykw__) fn.__pykw__ = true;
      if (method.__pyva__) fn.__pyva__ = true;
    }
    Object.defineProperty(fn, "name", { value: method.name, configurable: true });
    Object.defineProperty(fn, "__pymethod__", { value: method, configurable: true });
    // Any other attribute (its documentation, what a decorator gave it) is
    // the method's: the function reads it through its own prototype.
    if (method.__pyposonly__ !== undefined) fn.__pyposonly__ = method.__pyposonly__ + 1;
    Object.setPrototypeOf(fn, method);
    // It is the method as Python sees it: one qualified name, read and written.
    Object.defineProperty(fn, "__qualname__", {
      get: () => __pyQualName(method),
      set: (v) => void (method.__qualname__ = v),
      configurable: true,
    });
    __PY_SELF_FIRST.set(method, fn);
  }
  return fn;
}

function __pyBind(fn, self) {
  const b = fn.bind(self);
  Object.defineProperty(b, "__pyboundfunc__", { value: fn, enumerable: false, configurable: true });
  Object.defineProperty(b, "__pyboundself__", { value: self, enumerable: false, configurable: true });
  // A bound method is named as its function is (the host says "bound f").
  Object.defineProperty(b, "__name__", { value: fn.__name__ ?? fn.name, enumerable: false, configurable: true });
  // Its docstring and module are its function's.
  Object.defineProperty(b, "__doc__", { get: () => fn.__doc__, enumerable: false, configurable: true });
  Object.defineProperty(b, "__module__", { get: () => fn.__module__, enumerable: false, configurable: true });
  // Keyword calls through the bound method bind against its function's
  // parameters, and name it as the function is named in messages.
  if (fn.__pyparams__ !== undefined) {
    for (const meta of __PY_CALL_META) if (fn[meta] !== undefined) b[meta] = fn[meta];
    Object.defineProperty(b, "__qualname__", { get: () => __pyQualName(fn), enumerable: false, configurable: true });
  }
  return b;
}

const __PY_DICT_METHODS = {
  get: (d) => (...a) => pyDictGet(d, ...a),
  keys: (d) => () => pyDictKeysView(d),
  values: (d) => () => pyDictValuesView(d),
  items: (d) => () => pyDictItemsView(d),
  pop: (d) => (...a) => pyPop(d, ...a),
  fromkeys: () => (...a) => __pyDictFromkeys(...a),
  update: (d) => (...a) => pyUpdate(d, ...a),
  setdefault: (d) => (...a) => pyDictSetdefault(d, ...a),
  popitem: (d) => (...a) => pyDictPopitem(d, ...a),
  clear: (d) => () => pyClear(d),
  copy: (d) => () => pyCopy(d),
};

const __PY_LIST_METHODS = {
  append: (x) => (v) => pyAppend(x, v),
  extend: (x) => (v) => pyExtend(x, v),
  insert: (x) => (i, v) => pyInsert(x, i, v),
  remove: (x) => (v) => pyRemove(x, v),
  clear: (x) => () => pyClear(x),
  copy: (x) => () => pyCopy(x),
};

const __PY_SET_METHODS = {
  discard: (s) => (v) => pyDiscard(s, v),
  remove: (s) => (v) => pyRemove(s, v),
  pop: (s) => (...a) => pyPop(s, ...a),
  copy: (s) => () => pyCopy(s),
  update: (s) => (...a) => pyUpdate(s, ...a),
  union: (s) => (...a) => pySetUnion(s, ...a),
  intersection: (s) => (...a) => pySetIntersection(s, ...a),
  difference: (s) => (...a) => pySetDifference(s, ...a),
  symmetric_difference: (s) => (o) => pySetSymmetricDifference(s, o),
  intersection_update: (s) => (...a) => pySetIntersectionUpdate(s, ...a),
  difference_update: (s) => (...a) => pySetDifferenceUpdate(s, ...a),
  symmetric_difference_update: (s) => (o) => pySetSymmetricDifferenceUpdate(s, o),
  isdisjoint: (s) => (o) => pySetIsdisjoint(s, o),
  issubset: (s) => (o) => pySetIssubset(s, o),
  issuperset: (s) => (o) => pySetIssuperset(s, o),
};

// The set methods that change the set: a frozenset has none of them.
const __PY_SET_MUTATORS = new Set(["add", "remove", "discard", "pop", "clear", "update", "intersection_update",
  "difference_update", "symmetric_difference_update"]);

// An attribute of a dict the compiler has proven one, held as a plain
// object: its Python methods only; a key is no attribute.
function __pyDictAttr(d, name) {
  const r = __pyBuiltinAttrHook === null ? __PY_ABSENT : __pyBuiltinAttrHook(d, name, undefined, true);
  if (r !== __PY_ABSENT) return r;
  throw __pyNoAttr(d, name);
}

// The attributes builtin values have of their own (a str's, a list's or a
// dict's methods, a number's parts) are answered by the reader set here
// when its declaration loads. A program reading no such name holds neither
// the reader nor the method tables it names, nor every helper those reach.
// (The reader's name stays out of this comment: the inliner follows every
// word.)
let __pyBuiltinAttrHook = null;

function __pyIsNumLike(v) {
  const t = typeof v;
  return t === "number" || t === "bigint" || t === "boolean" || (t === "object" && v !== null && v[__PY_FLOAT] === true);
}

// `strict`: 1 where the compiler has proven the receiver a dict (a plain
// object's keys are then no attributes), 2 where a missing attribute of a
// plain object raises all the same.
export function pyBoundMethod(obj, name, strict) {
  if (obj === null || obj === undefined) {
    throw new AttributeError("'NoneType' object has no attribute '" + name + "'");
  }
  if (strict === 1 && __isPlainObj(obj)) return __pyDictAttr(obj, name);
  // The attribute is read once, here: a property getter runs once. The
  // common case, a data attribute of an object, needs nothing more.
  if (__PY_HOST_NAMES.has(name) && __pyIsModelValue(obj)) return __pyModelHostAttr(obj, name, true);
  const v = obj[name];
  if (v !== undefined && typeof v !== "function" && typeof obj === "object" && obj[__PY_COMPLEX] !== true &&
      !__pyIsHostData(obj, name)) {
    return v;
  }
  if (__pyIsHostData(obj, name)) {
    const kept = __pyHostNameAttrs.get(obj);
    if (kept !== undefined && kept.has(name)) return kept.get(name);
  }
  return __pyAttrValue(obj, name, strict, v);
}

// The data members the host gives the JS forms of Python's containers and
// strings: an array's or a str's `length`, a Map's or a Set's `size`, a
// byte array's `buffer` (the way to the host's ArrayBuffer). None is a
// Python attribute.
function __pyIsHostData(obj, name) {
  switch (name) {
    case "length":
      if (typeof obj === "string" || Array.isArray(obj)) return true;
      return obj instanceof Uint8Array && __pyOwnerIsHostProto(obj, name);
    case "size":
      return (obj instanceof Map || obj instanceof Set) && __pyOwnerIsHostProto(obj, name);
    case "buffer":
    case "byteLength":
    case "byteOffset":
      return obj instanceof Uint8Array && __pyOwnerIsHostProto(obj, name);
    default:
      return false;
  }
}

function __pyOwnerIsHostProto(obj, name) {
  for (let p = obj; p !== null; p = Object.getPrototypeOf(p)) {
    if (Object.prototype.hasOwnProperty.call(p, name)) return __pyIsHostProto(p);
  }
  return false;
}

// The host's own object machinery: a constructor leads to the Function
// constructor (any code), a prototype or __proto__ to every object's
// methods. On values of the Python model these are no attributes unless
// the program gave them, and writing them never reaches the host's slots.
const __PY_HOST_NAMES = new Set(["constructor", "prototype", "__proto__", "toString", "toLocaleString", "valueOf",
  "hasOwnProperty", "isPrototypeOf", "propertyIsEnumerable", "__defineGetter__", "__defineSetter__",
  "__lookupGetter__", "__lookupSetter__"]);

// What a program stores under those names, kept beside the value.
const __pyHostNameAttrs = new WeakMap();

// A class attribute of such a name (`constructor = "x"` in a class body):
// kept beside the class, where its instances and subclasses read it; the
// class's own `prototype` or `constructor` is never replaced. False for any
// other name, which the class holds itself.
export function __pyKeepHostName(cls, name, value) {
  if (!__PY_HOST_NAMES.has(name) && !__pyIsMarkName(name)) return false;
  let kept = __pyHostNameAttrs.get(cls);
  if (kept === undefined) __pyHostNameAttrs.set(cls, (kept = new Map()));
  kept.set(name, value);
  return true;
}

// The run-time's own marks on functions, classes and values (`__pyparams__`,
// `__pykw__`, `__pytype__`, `__pydel__NAME`, ...): how a call binds its
// arguments, what a value is. They are no attributes of the program: a name
// of that form reads what the program stored under it, kept beside the value
// as for the host's names, and writing it never changes how a value is
// called or what it is.
function __pyIsMarkName(name) {
  return typeof name === "string" && name.length > 6 && name.startsWith("__py") && name.indexOf("__", 4) > 4;
}

// The value stored on the object itself, else on its class or a base (an
// instance sees its class's, a class its bases').
function __pyKeptMark(obj, name) {
  let kept = __pyHostNameAttrs.get(obj);
  if (kept !== undefined && kept.has(name)) return [true, kept.get(name), null];
  const t = typeof obj;
  const cls = t === "function" ? obj : t === "object" && obj !== null ? Object.getPrototypeOf(obj)?.constructor : undefined;
  if (typeof cls === "function") {
    const chain = Array.isArray(cls.__mro__) ? cls.__mro__ : [];
    if (chain.length === 0) for (let c = cls; c && c !== Function.prototype; c = Object.getPrototypeOf(c)) chain.push(c);
    for (const c of chain) {
      if (c === obj) continue;
      kept = __pyHostNameAttrs.get(c);
      if (kept !== undefined && kept.has(name)) return [true, kept.get(name), null];
    }
  }
  return [false, undefined, null];
}

// Numbers, strings, functions and classes, the builtin containers, dicts
// and instances of Python classes; not the host's own objects (a DOM node,
// a fetched Response, a module's exports), whose attributes stay the
// host's. The class is read from the prototype: an instance attribute
// cannot change it.
function __pyIsModelValue(obj) {
  const t = typeof obj;
  if (t !== "object") return t !== "undefined";
  if (obj === null) return false;
  if (Array.isArray(obj) || obj instanceof Map || obj instanceof Set || obj instanceof Uint8Array ||
      obj instanceof BaseException || obj[__PY_FLOAT] === true || obj[__PY_COMPLEX] === true) return true;
  const proto = Object.getPrototypeOf(obj);
  if (proto === null || proto === Object.prototype) return true;
  const cls = proto.constructor;
  return typeof cls === "function" && (Array.isArray(cls.__mro__) || cls.__pytype__ === true);
}

// A guarded name on a model value: what the program stored under it, an
// own data property (a dict key, a class attribute), or a method its class
// defines; otherwise absent (AttributeError when `raise` is set).
function __pyModelHostAttr(obj, name, raise) {
  const kept = __pyHostNameAttrs.get(obj);
  if (kept !== undefined && kept.has(name)) return kept.get(name);
  // A class attribute of the name, on the value's class or a base.
  const [inherited, value] = __pyKeptMark(obj, name);
  if (inherited) return value;
  const t = typeof obj;
  if ((t === "object" || t === "function") && !(t === "function" && name === "prototype")) {
    const own = Object.getOwnPropertyDescriptor(obj, name);
    if (own !== undefined && "value" in own) return own.value;
  }
  if (name !== "constructor" && name !== "prototype" && name !== "__proto__") {
    const holder = t === "function" ? obj.prototype : t === "object" ? Object.getPrototypeOf(obj) : null;
    const cls = t === "function" ? obj : holder ? holder.constructor : undefined;
    if (holder && Object.prototype.hasOwnProperty.call(holder, name) && typeof cls === "function" &&
        Array.isArray(cls.__mro__)) {
      const v = holder[name];
      return typeof v === "function" && t === "object" ? __pyBind(v, obj) : v;
    }
  }
  if (!raise) return __PY_ABSENT;
  throw __pyIsPyClassObj(obj) ? __pyNoTypeAttr(obj, name) : __pyNoAttr(obj, name);
}
const __PY_ABSENT = Symbol("absent");

// The rest of the attribute read: methods bound to their receiver, the
// builtin values' own attributes, missing names.
function __pyAttrValue(obj, name, strict, v) {
  if (name === "constructor") return obj.constructor;  // a host object's: model values never get here
  const builtin = __pyBuiltinAttrHook;
  if (builtin !== null) {
    const r = builtin(obj, name, v, false);
    if (r !== __PY_ABSENT) return r;
  }
  // A member the host gives the value's JS form is no Python attribute:
  // the value's Python methods below, or AttributeError.
  // So are the read-only `name` and `length` the host gives every function
  // and class (a class attribute of either name is the program's own).
  const hidden = (typeof v === "function" ? __pyIsHostMember(obj, name, v) : __pyIsHostData(obj, name)) ||
    ((name === "name" || name === "length") && typeof obj === "function" &&
      Object.getOwnPropertyDescriptor(obj, name)?.writable === false && __pyIsModelValue(obj));
  if (hidden) v = undefined;
  if (typeof v === "function") {
    // A class method is bound to the class it was read from, or to the
    // instance's class; a class's own static method is a plain function.
    if (v.__pyclassmethod__ === true) {
      return typeof obj === "function" ? __pyBind(v, obj) : __pyBind(obj.constructor[name], obj.constructor);
    }
    if ((typeof obj === "object" || typeof obj === "function") && Object.prototype.hasOwnProperty.call(obj, name)) return v;
    return __pyBind(v, obj);
  }
  if (v === undefined && typeof obj === "function" && (name === "__name__" || name === "__qualname__")) {
    // A function's or class's names are the host's `name` unless set.
    return name === "__name__" ? obj.name : obj.__name__ ?? obj.name;
  }
  if (v === undefined && typeof obj === "function" && obj.prototype && name !== "constructor" &&
      typeof obj.prototype[name] === "function" && !__pyIsHostMember(obj.prototype, name, obj.prototype[name])) {
    return __pySelfFirst(obj.prototype[name]);
  }
  if (v === undefined) {
    if (builtin !== null) {
      const r = builtin(obj, name, undefined, true);
      if (r !== __PY_ABSENT) return r;
    }
    // A special method no class of the method order defines is object's:
    // the function taking the instance first through the class, bound
    // through an instance.
    const inherited = name.startsWith("__") ? __pyObjectMethod(name) : undefined;
    if (inherited !== undefined && !hidden) {
      if (__pyIsPyClassObj(obj) && obj.__pytype__ !== true) return inherited;
      if (__pyIsPyInstance(obj)) return __pyBind((...args) => inherited(obj, ...args), obj);
    }
    // An own property holding nothing is an empty slot (stored, never
    // defined: the instance takes no new property).
    if (hidden || !(name in Object(obj)) || (Object.prototype.hasOwnProperty.call(obj, name) && __pyIsPyInstance(obj))) {
      // An instance of a Python class has no attribute it was not given,
      // unless its class answers for missing names with __getattr__.
      if (__pyIsPyInstance(obj)) {
        const held = hidden ? __PY_ABSENT : __pyStoredClassAttr(obj.constructor, name);
        if (held !== __PY_ABSENT) {
          // A function is a method of the instances: it takes the instance first.
          if (typeof held !== "function" || __pyIsClassFn(held) || held.__module__ === "builtins") return held;
          return (...args) => held(obj, ...args);
        }
        if (typeof obj.__getattr__ === "function") return obj.__getattr__(name);
        throw __pyNoAttr(obj, name);
      }
      if (__pyIsPyClassObj(obj) && (hidden || !(obj.prototype && name in obj.prototype) ||
          __pyIsFloatField(obj.prototype, name))) {
        throw __pyNoTypeAttr(obj, name);
      }
      const t = typeof obj;
      if (t === "number" || t === "bigint" || t === "boolean" || t === "string" || __pyIsNumLike(obj) ||
          Array.isArray(obj) || obj instanceof Map || obj instanceof Set || obj instanceof Uint8Array ||
          (strict > 0 && __isPlainObj(obj)) || (t === "function" && obj.__module__ === "builtins") || hidden) {
        throw __pyNoAttr(obj, name);
      }
    }
  }
  return v;
}

// A value stored on a class after it was made by a plain store the
// compiler could not tell was a class's (`cls.registered = True` in a class
// decorator, `klass.count = 0` in a function): a class attribute its
// instances read, as in Python. The names only a class has stay its own.
const __PY_CLASS_ONLY = new Set(["__name__", "__qualname__", "__mro__", "__bases__", "__base__", "__dict__", "__new__",
  "__subclasses__", "mro", "name", "length", "prototype", "caller", "arguments"]);

function __pyStoredClassAttr(cls, name) {
  if (typeof cls !== "function" || __PY_CLASS_ONLY.has(name) || name.startsWith("__py")) return __PY_ABSENT;
  for (let c = cls; typeof c === "function" && c !== Function.prototype; c = Object.getPrototypeOf(c)) {
    const d = Object.getOwnPropertyDescriptor(c, name);
    if (d !== undefined) return "value" in d ? d.value : __PY_ABSENT;
  }
  return __PY_ABSENT;
}

// A class attribute holding a descriptor (an object whose class defines
// __get__) is an accessor of the class, so that a read through the class
// or a subclass gives `__get__(None, cls)`; its getter holds the descriptor
// itself, which the class's namespace, its instances' reads and stores and
// `del` reach through this. Any other class attribute is the value stored.
export const __PY_HELD_DESCRIPTOR = Symbol("pyHeldDescriptor");

export function __pyRawClassAttr(cls, name) {
  for (let c = cls; typeof c === "function" && c !== Function.prototype; c = Object.getPrototypeOf(c)) {
    const d = Object.getOwnPropertyDescriptor(c, name);
    if (d === undefined) continue;
    if ("value" in d) return d.value;
    return d.get !== undefined && Object.prototype.hasOwnProperty.call(d.get, __PY_HELD_DESCRIPTOR) ? d.get[__PY_HELD_DESCRIPTOR] : c[name];
  }
  return undefined;
}

// The accessor of a class attribute on its class's prototype names the
// class (its instances' `del obj.name` asks the value held there).
export const __PY_CLASS_ATTR_OF = Symbol("pyClassAttrOf");

// object's own methods by name (`object.__eq__`, ...), or undefined. The
// table registers itself here where a program may read one (it comes with
// `object` as a value or a read of a special method), so a program that
// reads none carries neither it nor the type objects.
export function __pyObjectMethod(name) {
  const table = __pyObjectMethod.table;
  return table !== undefined && Object.prototype.hasOwnProperty.call(table, name) ? table[name] : undefined;
}

// A generator's methods read as values (`f = gen.send`, `getattr(gen,
// "close")`): the host's generator has none of these names.
const __PY_GEN_METHODS = {
  send: (g) => (...a) => pyGenSend(g, ...a),
  throw: (g) => (...a) => pyGenThrow(g, ...a),
  close: (g) => (...a) => pyGenClose(g, ...a),
  __next__: (g) => () => pyNext(g),
};

// Every name a builtin value answers for itself: a read of any other name
// passes __pyBuiltinAttr by.
const __PY_BUILTIN_ATTR_NAMES = new Set(["real", "imag", "conjugate", "numerator", "denominator", "sort", "index",
  "count", ...__PY_SET_MUTATORS, ...Object.keys(__PY_DICT_METHODS), ...Object.keys(__PY_LIST_METHODS),
  ...Object.keys(__PY_SET_METHODS), ...Object.keys(__PY_GEN_METHODS), ...Object.keys(__pyTypeStr.__pymethods__),
  ...Object.keys(__pyTypeList.__pymethods__), ...Object.keys(__pyTypeInt.__pymethods__),
  ...Object.keys(__pyTypeFloat.__pymethods__), ...Object.keys(__pyTypeBytes.__pymethods__),
  ...Object.keys(__pyTypeSet.__pymethods__), ...Object.keys(__pyTypeTuple.__pymethods__),
  ...Object.keys(__pyTypeFrozenset.__pymethods__), ...Object.keys(__pyTypeDict.__pymethods__)]);

// A builtin value's own attribute `name` (`v` is what the value holds under
// it), or __PY_ABSENT. `missing`: asked again for a name the value does not
// hold once the host's members are set aside.
export function __pyBuiltinAttr(obj, name, v, missing) {
  if (!__PY_BUILTIN_ATTR_NAMES.has(name)) return __PY_ABSENT;
  if (missing) {
    const isDict = obj instanceof Map || (typeof obj === "object" && !Array.isArray(obj) &&
      Object.getPrototypeOf(obj) === Object.prototype);
    // A dict's dunders (`d.__getitem__(k)`) for a dict held as a plain object.
    if (isDict && name.startsWith("__") && Object.prototype.hasOwnProperty.call(__pyTypeDict.__pymethods__, name)) {
      return __pyBoundBuiltin("dict", name, __pyTypeDict.__pymethods__[name], obj);
    }
    if (isDict && Object.prototype.hasOwnProperty.call(__PY_DICT_METHODS, name)) {
      const own = __pyTypeDict.__pymethods__;
      return Object.prototype.hasOwnProperty.call(own, name) ? __pyBoundBuiltin("dict", name, own[name], obj)
        : __pyArityGuard("dict", name, __PY_DICT_METHODS[name](obj));
    }
    if (Array.isArray(obj)) {
      const type = obj[__PY_TUPLE] === true ? "tuple" : "list";
      if (name === "index") return __pyBoundBuiltin(type, name, pyIndex, obj);
      if (name === "count") return __pyBoundBuiltin(type, name, pyCount, obj);
      if (obj[__PY_TUPLE] !== true && Object.prototype.hasOwnProperty.call(__PY_LIST_METHODS, name)) {
        return __pyArityGuard("list", name, __PY_LIST_METHODS[name](obj));
      }
    }
    if (obj instanceof Set && Object.prototype.hasOwnProperty.call(__PY_SET_METHODS, name)) {
      return __pyArityGuard(obj[__PY_FROZEN] === true ? "frozenset" : "set", name, __PY_SET_METHODS[name](obj));
    }
    if (Object.prototype.hasOwnProperty.call(__PY_GEN_METHODS, name) && __pyIsGenerator(obj)) return __PY_GEN_METHODS[name](obj);
    return __PY_ABSENT;
  }
  if (obj instanceof Set && obj[__PY_FROZEN] === true && __PY_SET_MUTATORS.has(name)) throw __pyNoAttr(obj, name);
  if (__pyIsNumLike(obj)) {
    const isFloat = typeof obj === "object" || (typeof obj === "number" && !Number.isInteger(obj));
    const val = typeof obj === "boolean" ? (obj ? 1 : 0) : obj;
    if (name === "real") return val;
    if (name === "imag") return isFloat ? __pyF(0) : 0;
    if (name === "conjugate") return __pyBoundBuiltin(isFloat ? "float" : "int", name, () => val, null);
    if (!isFloat && name === "numerator") return val;
    if (!isFloat && name === "denominator") return 1;
  }
  if (typeof obj === "object" && obj[__PY_COMPLEX] === true && (name === "real" || name === "imag")) {
    return __pyF(v);
  }
  // A method of a str, list, int, float or bytes read from its value: the
  // host's own methods of the same name (split, replace, pop, reverse, join,
  // ...) behave differently or are missing.
  // An instance of a str or int subclass takes them with its plain value.
  const prim = typeof obj === "object" && obj[__PY_BASE] === true ? obj.valueOf() : obj;
  const methods = typeof prim === "string" ? __pyTypeStr.__pymethods__
    : Array.isArray(obj) && obj[__PY_TUPLE] !== true ? __pyTypeList.__pymethods__
    : __pyIntRecv(prim) !== null ? __pyTypeInt.__pymethods__
    : __pyIsNumLike(obj) ? __pyTypeFloat.__pymethods__
    : obj instanceof Uint8Array ? __pyTypeBytes.__pymethods__ : null;
  if (methods !== null && Object.prototype.hasOwnProperty.call(methods, name)) {
    const type = methods === __pyTypeStr.__pymethods__ ? "str" : methods === __pyTypeList.__pymethods__ ? "list"
      : methods === __pyTypeInt.__pymethods__ ? "int" : methods === __pyTypeFloat.__pymethods__ ? "float" : "bytes";
    return __pyBoundBuiltin(type, name, methods[name], prim);
  }
  // The dunder methods of a tuple, set, frozenset or dict that its class
  // does not define itself (`fs.__contains__(x)`, `d.__len__()`).
  if (v === undefined && name.startsWith("__")) {
    const type = Array.isArray(obj) ? __pyTypeTuple
      : obj instanceof Set ? (obj[__PY_FROZEN] === true ? __pyTypeFrozenset : __pyTypeSet)
      : obj instanceof Map || __isPlainObj(obj) ? __pyTypeDict : null;
    const table = type === null ? null : type.__pymethods__;
    if (table !== null && Object.prototype.hasOwnProperty.call(table, name)) return (...args) => table[name](obj, ...args);
  }
  // The host's own sort of a list and add/clear of a set give the container
  // back where Python's methods give None; a class's own method of the same
  // name is its own.
  if (name === "sort" && v === Array.prototype.sort && Array.isArray(obj) && obj[__PY_TUPLE] !== true) {
    return __pyListSortMethod(obj);
  }
  if (obj instanceof Set && typeof v === "function" && (v === Set.prototype[name] || v === PySet.prototype[name]) &&
      Object.prototype.hasOwnProperty.call(__pyTypeSet.__pymethods__, name)) {
    const table = __pyTypeSet.__pymethods__;
    return __pyBoundBuiltin(obj[__PY_FROZEN] === true ? "frozenset" : "set", name, table[name], obj);
  }
  return __PY_ABSENT;
}
__pyBuiltinAttrHook = __pyBuiltinAttr;

// The operator methods of the builtin types read by name (`(1).__add__(2)`,
// `int.__mul__`, `getattr(x, "__lt__")`, `dir(int)`) are installed apart
// from the types: the compiler asks for them where a program reads such a
// name or reads names given at run time, so a program that only uses `int`
// or `list` as a value carries neither the tables nor every operator
// helper they name.
export const __PY_BUILTIN_OPERATORS = __pyInstallOperators();

function __pyInstallOperators() {
  const isList = (v) => Array.isArray(v) && v[__PY_TUPLE] !== true;
  const isTuple = (v) => Array.isArray(v) && v[__PY_TUPLE] === true;
  // An instance of a str subclass is a str to str's methods.
  const isStr = (v) => typeof v === "string" || (v instanceof String && v[__PY_BASE] === true);
  const rows = [
    [__pyTypeInt, (v) => __pyIntRecv(v) !== null, __pyIntOperators, false],
    [__pyTypeFloat, (v) => (typeof v === "number" && !Number.isInteger(v)) || v instanceof PyFloat, __pyFloatOperators,
      false],
    [__pyTypeStr, isStr, __pySequenceOperators(isStr, "str"), false],
    [__pyTypeList, isList, { ...__pySequenceOperators(isList, "list"), ...__pyListOperators() }, true],
    [__pyTypeTuple, isTuple, { ...__pySequenceOperators(isTuple, "tuple"), ...__pyReprMethods() }, true],
    [__pyTypeDict, (v) => v instanceof Map || __isPlainObj(v), __pyDictOperators(), true],
    [__pyTypeSet, (v) => v instanceof Set, __pySetOperators(false), true],
    [__pyTypeFrozenset, (v) => v instanceof Set && v[__PY_FROZEN] === true, __pySetOperators(true), false],
  ];
  for (const [type, accepts, table, own] of rows) {
    __pyUnboundMethods(type, accepts, table, own);
    for (const name of Object.keys(table)) __PY_BUILTIN_ATTR_NAMES.add(name);
  }
  return true;
}

// Objects made by a class of the program (or an exception class): a missing
// attribute is an error there. Plain JavaScript objects (DOM nodes, parsed
// JSON, imported modules) answer undefined, as the host does.
export function __pyIsPyInstance(obj) {
  return typeof obj === "object" && (obj instanceof BaseException ||
    (typeof obj.constructor === "function" && Array.isArray(obj.constructor.__mro__) && !__isPlainObj(obj)));
}

// A class of the program, an exception class or a builtin type object.
function __pyIsPyClassObj(obj) {
  return typeof obj === "function" && (Array.isArray(obj.__mro__) || obj.__pytype__ === true ||
    obj === BaseException || obj.prototype instanceof BaseException);
}

function __pyNoTypeAttr(cls, name) {
  const n = Object.prototype.hasOwnProperty.call(cls, "__name__") ? cls.__name__ : cls.name;
  return new AttributeError("type object '" + n + "' has no attribute '" + name + "'");
}

// Attribute lookup for getattr/hasattr: [found, value, error]. It reads
// as an attribute read does (builtin methods, methods through a class), but
// answers "absent" instead of raising; a missing name of an instance costs
// no exception unless its class has __getattr__, whose AttributeError is
// kept for getattr to raise.
function __pyLookupAttr(obj, name) {
  if (obj === null || obj === undefined) return [false, undefined, null];
  // The name comes from data: it may be any builtin value's own attribute.
  __pyBuiltinAttrHook ??= __pyBuiltinAttr;
  if (__pyIsBareDict(obj)) {
    return Object.prototype.hasOwnProperty.call(__PY_DICT_METHODS, name)
      ? [true, Object.prototype.hasOwnProperty.call(__pyTypeDict.__pymethods__, name)
        ? __pyBoundBuiltin("dict", name, __pyTypeDict.__pymethods__[name], obj)
        : __pyArityGuard("dict", name, __PY_DICT_METHODS[name](obj)), null]
      : [false, undefined, null];
  }
  if (__pyIsMarkName(name)) return __pyKeptMark(obj, name);
  if (__PY_HOST_NAMES.has(name) && __pyIsModelValue(obj)) {
    const v = __pyModelHostAttr(obj, name, false);
    return v === __PY_ABSENT ? [false, undefined, null] : [true, v, null];
  }
  let v;
  try {
    v = obj[name];
  } catch (e) {
    // A getter's AttributeError (a property, a float field never stored)
    // means the attribute is missing, as for hasattr and getattr's default.
    if (e instanceof AttributeError) return [false, undefined, e];
    throw e;
  }
  if (v !== undefined && typeof v !== "function" && typeof obj === "object" && obj[__PY_COMPLEX] !== true &&
      !__pyIsHostData(obj, name)) {
    return [true, v, null];
  }
  if (__pyIsHostData(obj, name)) {
    const kept = __pyHostNameAttrs.get(obj);
    if (kept !== undefined && kept.has(name)) return [true, kept.get(name), null];
  }
  const missing = v === undefined && !(name in Object(obj));
  try {
    if (missing && __pyIsPyInstance(obj)) {
      return typeof obj.__getattr__ === "function" ? [true, obj.__getattr__(name), null] : [false, undefined, null];
    }
    const r = __pyAttrValue(obj, name, 0, v);
    return missing && r === undefined ? [false, undefined, null] : [true, r, null];
  } catch (e) {
    if (e instanceof AttributeError) return [false, undefined, e];
    throw e;
  }
}

// A dict itself (a plain object or a PyDict, not an instance of a class
// derived from dict): its keys are items, never attributes, so a name that
// comes from data (a request field, a JSON key) can neither read nor write
// them through getattr and its kin. Its attributes are the dict methods and
// it takes no new ones. A module (tagged "Module": an import, a dotted
// import's package object, an inlined module) and a frozen record a module
// exports (sys.float_info) are not dicts.
function __pyIsBareDict(obj) {
  if (typeof obj !== "object" || obj === null) return false;
  const proto = Object.getPrototypeOf(obj);
  if (proto === PyDict.prototype) return true;
  if (proto !== Object.prototype && proto !== null) return false;
  return obj[Symbol.toStringTag] !== "Module" && !Object.isFrozen(obj);
}

// A value of a builtin type itself, not of a class derived from one: a
// str, a number, a list or tuple, a set, bytes. Like a dict, it takes no
// attributes.
function __pyTakesNoAttributes(obj) {
  const t = typeof obj;
  if (t === "string" || t === "number" || t === "bigint" || t === "boolean") return true;
  if (t !== "object" || obj === null) return false;
  if (obj[__PY_FLOAT] === true || obj[__PY_COMPLEX] === true) return true;
  const proto = Object.getPrototypeOf(obj);
  if (Array.isArray(obj)) return proto === Array.prototype;
  if (obj instanceof Set) {
    return proto === PySet.prototype || proto === Set.prototype ||
      (proto !== null && proto[__PY_FROZEN] === true && Object.getPrototypeOf(proto) === PySet.prototype);
  }
  if (obj instanceof Map) return proto === PyDict.prototype || proto === Map.prototype;
  return obj instanceof Uint8Array && !__pyIsPyInstance(obj);
}

function __pyBareDictNoWrite(obj, name) {
  return Object.prototype.hasOwnProperty.call(__PY_DICT_METHODS, name)
    ? new AttributeError("'dict' object attribute '" + name + "' is read-only") : __pyNoAttr(obj, name);
}

// The attribute name given to getattr() and its kin: a str (or an instance
// of a str subclass, taken as its text).
function __pyAttrName(name) {
  if (typeof name === "string") return name;
  if (name instanceof String && name[__PY_BASE] === true) return name.valueOf();
  throw new TypeError_("attribute name must be string, not '" + __pyTypeName(name) + "'");
}

export function pyGetattr(obj, name, ...dflt) {
  // The name comes from data: it may be a builtin type's operator method,
  // or one of object's that a class inherits.
  void __PY_BUILTIN_OPERATORS;
  void __PY_OBJECT_METHODS;
  return __pyGetattrAny(obj, name, dflt);
}
pyGetattr.__name__ = "getattr";
pyGetattr.__module__ = "builtins";

// getattr() itself; `object.__getattribute__` reads by it too, whose
// callers the compiler sees by that name.
function __pyGetattrAny(obj, name, dflt) {
  name = __pyAttrName(name);
  const [found, v, err] = __pyLookupAttr(obj, name);
  if (found) return v;
  if (dflt.length > 0) return dflt[0];
  if (err !== null) throw err;
  throw __pyIsPyClassObj(obj) ? __pyNoTypeAttr(obj, name) : __pyNoAttr(obj, name);
}

export function pySetattr(obj, name, value) {
  name = __pyAttrName(name);
  if (obj === null || obj === undefined) {
    throw new AttributeError("'NoneType' object has no attribute '" + name + "'");
  }
  if (__pyIsBareDict(obj)) throw __pyBareDictNoWrite(obj, name);
  if (__pyTakesNoAttributes(obj)) throw __pyNoAttr(obj, name);
  // The name may come from data: on a model value a host slot is never
  // written (nor a prototype or a type changed); the value is kept beside
  // the object. "__proto__" on a host object becomes an own property and
  // never replaces the object's prototype.
  if ((__PY_HOST_NAMES.has(name) && __pyIsModelValue(obj)) || __pyIsMarkName(name)) {
    if (typeof obj !== "object" && typeof obj !== "function") throw __pyNoAttr(obj, name);
    let kept = __pyHostNameAttrs.get(obj);
    if (kept === undefined) __pyHostNameAttrs.set(obj, (kept = new Map()));
    kept.set(name, value);
  } else if (name === "__proto__") {
    Object.defineProperty(obj, name, { value, writable: true, enumerable: true, configurable: true });
  } else if (__pyIsHostData(obj, name)) {
    // A list's `length`, a dict's or a set's `size`, a bytearray's
    // `buffer`: writing the host's member would cut the list short or
    // throw. An instance of a class derived from one keeps the value
    // beside it.
    let kept = __pyHostNameAttrs.get(obj);
    if (kept === undefined) __pyHostNameAttrs.set(obj, (kept = new Map()));
    kept.set(name, value);
  } else if (typeof obj === "function" && __pyClassWriter.fn !== undefined &&
      (!name.startsWith("__") || (typeof value === "function" && !__PY_CLASS_DATA_NAMES.has(name))) &&
      __pyIsPyClassObj(obj) && !Object.prototype.hasOwnProperty.call(obj, "__pytype__")) {
    // A class of the program: a function given to it is a method of its
    // instances and of its subclasses' that inherit the name, as with
    // `C.name = f`; a special method (`__eq__`, `__repr__`, ...) set this
    // way is the one its operators and builtins call.
    __pyClassWriter.fn(obj, name, value);
  } else if (typeof obj === "object" && !Object.isExtensible(obj) && !Object.prototype.hasOwnProperty.call(obj, name)) {
    __pyStoreOnClosed(obj, name, value);
  } else {
    obj[name] = value;
  }
  return null;
}

// A store on an instance that takes no new attribute (a slotted class's):
// a setter of its class runs; any other name is refused as in Python.
function __pyStoreOnClosed(obj, name, value) {
  for (let p = Object.getPrototypeOf(obj); p !== null; p = Object.getPrototypeOf(p)) {
    const d = Object.getOwnPropertyDescriptor(p, name);
    if (d === undefined) continue;
    if (d.set !== undefined) {
      obj[name] = value;
      return;
    }
    throw new AttributeError("'" + __pyTypeName(obj) + "' object attribute '" + name + "' is read-only");
  }
  throw __pyNoAttr(obj, name);
}
pySetattr.__name__ = "setattr";

// A class's own data under dunder names: stored on the class alone, never
// read through its instances as a method.
const __PY_CLASS_DATA_NAMES = new Set(["__name__", "__qualname__", "__module__", "__doc__", "__dict__", "__class__",
  "__bases__", "__mro__", "__annotations__", "__slots__", "__match_args__", "__init_subclass__", "__class_getitem__",
  "__new__"]);

// The class-attribute writer of classes.js, which this module does not
// import; classes.js sets `fn` when it is loaded (or inlined).
export function __pyClassWriter(cls, name, value) {
  return __pyClassWriter.fn(cls, name, value);
}
pySetattr.__module__ = "builtins";

export function pyHasattr(obj, name) {
  void __PY_BUILTIN_OPERATORS;
  void __PY_OBJECT_METHODS;
  return __pyLookupAttr(obj, __pyAttrName(name))[0];
}
pyHasattr.__name__ = "hasattr";
pyHasattr.__module__ = "builtins";

export function pyDelattr(obj, name) {
  name = __pyAttrName(name);
  if (__pyOwnDelattr(obj)) {
    obj.__delattr__(name);
    return null;
  }
  if (__pyIsBareDict(obj)) throw __pyBareDictNoWrite(obj, name);
  if (__pyIsMarkName(name)) {
    const kept = __pyHostNameAttrs.get(obj);
    if (kept !== undefined && kept.delete(name)) return null;
    throw __pyNoAttr(obj, name);
  }
  if (__PY_HOST_NAMES.has(name) && __pyIsModelValue(obj)) {
    const kept = __pyHostNameAttrs.get(obj);
    if (kept !== undefined && kept.delete(name)) return null;
    if (__pyModelHostAttr(obj, name, false) === __PY_ABSENT) throw __pyNoAttr(obj, name);
  }
  if (__pyIsHostData(obj, name)) {
    const kept = __pyHostNameAttrs.get(obj);
    if (kept !== undefined && kept.delete(name)) return null;
    throw __pyNoAttr(obj, name);
  }
  if (obj === null || obj === undefined || !(name in Object(obj))) throw __pyNoAttr(obj, name);
  if (typeof obj === "object" && __pyIsPyInstance(obj)) {
    // A slot (an own property of an instance that takes no new one, or one
    // kept out of its __dict__) stays, emptied, so it may be stored again.
    const d = Object.getOwnPropertyDescriptor(obj, name);
    if (d !== undefined && "value" in d && (!Object.isExtensible(obj) || !d.enumerable)) {
      if (d.value === undefined) throw new AttributeError(name);
      obj[name] = undefined;
      return null;
    }
  }
  if (typeof obj === "object" && !Object.prototype.hasOwnProperty.call(obj, name)) {
    // Not the instance's own: a property runs its deleter; a class
    // attribute is no attribute of the instance.
    const d = __pyFindProperty(obj, name);
    const owner = d !== undefined && d.get !== undefined ? d.get[__PY_CLASS_ATTR_OF] : undefined;
    if (owner !== undefined && typeof obj[__PY_DELETER_PREFIX + name] !== "function") {
      // A class attribute (not a float field of the instances, whose
      // deleter is below): a data descriptor's __delete__ removes the
      // name, as Python's `del` asks it; anything else there is no
      // attribute of the instance.
      const held = __pyRawClassAttr(owner, name);
      if (held !== null && typeof held === "object" && !__isPlainObj(held)) {
        if (typeof held.__delete__ === "function") {
          held.__delete__(obj);
          return null;
        }
        if (typeof held.__set__ === "function") throw new AttributeError("__delete__");
      }
      throw __pyNoAttr(obj, name);
    }
    if (d === undefined || d.get === undefined) {
      if (__pyIsPyInstance(obj)) throw __pyNoAttr(obj, name);
    } else {
      const deleter = obj[__PY_DELETER_PREFIX + name];
      if (typeof deleter !== "function") throw __pyPropertyError(obj, name, "deleter");
      deleter.call(obj);
      return null;
    }
  }
  delete obj[name];
  return null;
}

// A property's deleter is the method of this name on the class.
const __PY_DELETER_PREFIX = "__pydel__";

function __pyFindProperty(obj, name) {
  for (let p = Object.getPrototypeOf(obj); p !== null; p = Object.getPrototypeOf(p)) {
    const d = Object.getOwnPropertyDescriptor(p, name);
    if (d !== undefined) return d;
  }
  return undefined;
}

export function __pyPropertyError(obj, name, part) {
  return new AttributeError("property '" + name + "' of '" + __pyTypeName(obj) + "' object has no " + part);
}
pyDelattr.__name__ = "delattr";
pyDelattr.__module__ = "builtins";

const __PY_DIR_SKIP = new Set(["length", "name", "prototype", "constructor", "arguments", "caller", "toString"]);

export function pyDir(x) {
  if (x === null || x === undefined) return [];
  // A builtin type lists its operator methods too.
  void __PY_BUILTIN_OPERATORS;
  const names = new Set();
  const addAll = (o) => {
    for (const n of Object.getOwnPropertyNames(o)) if (!__PY_DIR_SKIP.has(n) && !__pyIsMarkName(n)) names.add(n);
  };
  if (typeof x === "function") {
    for (let f = x; f !== null && f !== Function.prototype; f = Object.getPrototypeOf(f)) {
      addAll(f);
      if (f.prototype) addAll(f.prototype);
    }
  } else if (typeof x === "object") {
    addAll(x);
    for (let p = Object.getPrototypeOf(x); p !== null && p !== Object.prototype; p = Object.getPrototypeOf(p)) {
      addAll(p);
      if (p.constructor && p.constructor !== Object) addAll(p.constructor);
    }
  } else {
    addAll(Object.getPrototypeOf(Object(x)));
  }
  // What the program stored under a host's name or a run-time mark's.
  const kept = __pyHostNameAttrs.get(x);
  if (kept !== undefined) for (const n of kept.keys()) names.add(n);
  return Array.from(names).sort();
}
pyDir.__name__ = "dir";
pyDir.__module__ = "builtins";

export function pyVars(obj) {
  // A class's namespace: program classes read it from their `__dict__`.
  if (typeof obj === "function" && Array.isArray(obj.__mro__)) {
    const ns = obj.__dict__;
    if (ns !== null && typeof ns === "object") return ns;
  }
  if (obj === null || typeof obj !== "object" || Array.isArray(obj) || obj instanceof Map || obj instanceof Set ||
      Object.getPrototypeOf(obj) === Object.prototype || !Object.isExtensible(obj)) {
    throw new TypeError_("vars() argument must have __dict__ attribute");
  }
  return __pyInstanceDict(obj);
}

// An instance's attributes as a dict (`obj.__dict__`, `vars(obj)`): a plain
// object whose keys are the instance's own attributes, read and written
// through to the instance. One per instance, so it is itself each time.
const __PY_INSTANCE_DICTS = new WeakMap();

function __pyIsAttrName(k) {
  return typeof k === "string" && !k.startsWith("__py");
}

export function __pyInstanceDict(obj) {
  let d = __PY_INSTANCE_DICTS.get(obj);
  if (d !== undefined) return d;
  // A float field (__pyFloatFields) is the instance's attribute while its
  // slots hold a value; it is read and written through its accessor, and
  // listed where its first slot stands, which is where it was first stored.
  const floatField = (k) => __pyIsAttrName(k) && __pyIsFloatField(Object.getPrototypeOf(obj), k) &&
    !Object.prototype.hasOwnProperty.call(obj, k);
  const visible = (k) => __pyIsAttrName(k) && (Object.prototype.propertyIsEnumerable.call(obj, k) ||
    (floatField(k) && __pyHasFloatField(obj, k)));
  const store = (k, v) => {
    if (floatField(k)) obj[k] = v;
    else Object.defineProperty(obj, k, { value: v, writable: true, enumerable: true, configurable: true });
  };
  d = new Proxy({}, {
    get: (t, k) => (visible(k) ? obj[k] : t[k]),
    set: (t, k, v) => {
      if (!__pyIsAttrName(k)) return Reflect.set(t, k, v);
      store(k, v);
      return true;
    },
    has: (t, k) => visible(k) || k in t,
    deleteProperty: (t, k) => {
      if (!visible(k)) return Reflect.deleteProperty(t, k);
      if (!floatField(k)) return delete obj[k];
      obj["__pydel__" + k]();
      return true;
    },
    ownKeys: () => {
      const keys = [];
      for (const k of Object.keys(obj)) {
        if (__pyIsAttrName(k)) keys.push(k);
        else if (k.startsWith("__pyf_") && visible(k.slice(6))) keys.push(k.slice(6));
      }
      return keys;
    },
    getOwnPropertyDescriptor: (t, k) => {
      if (!visible(k)) return undefined;
      return { value: obj[k], writable: true, enumerable: true, configurable: true };
    },
    defineProperty: (t, k, desc) => {
      if (!__pyIsAttrName(k)) return false;
      store(k, desc.value);
      return true;
    },
  });
  __PY_INSTANCE_DICTS.set(obj, d);
  return d;
}
pyVars.__name__ = "vars";
pyVars.__module__ = "builtins";

export function pyCallable(v) {
  return typeof v === "function" || (v !== null && typeof v === "object" && typeof v.__call__ === "function" && !__isPlainObj(v));
}
pyCallable.__name__ = "callable";
pyCallable.__module__ = "builtins";

function __pyDecorateWith(dec, orig, first) {
  const asFn = function (self, ...a) {
    return orig.apply(self, a);
  };
  if (orig.__pyparams__ !== undefined) {
    asFn.__pyparams__ = [first, ...orig.__pyparams__];
    if (orig.__pykw__) asFn.__pykw__ = true;
    if (orig.__pyva__) asFn.__pyva__ = true;
  }
  // The decorator sees the method under its own names (a registry keyed by
  // `fn.__name__`, `functools.wraps`).
  Object.defineProperty(asFn, "name", { value: orig.name, configurable: true });
  Object.defineProperty(asFn, "__qualname__", { get: () => __pyQualName(orig), configurable: true });
  Object.defineProperty(asFn, "__doc__", {
    get: () => orig.__doc__,
    set: (v) => void Object.defineProperty(asFn, "__doc__", { value: v, writable: true, configurable: true }),
    configurable: true,
  });
  return __pyCall(dec, [asFn]);
}

// `f(*x)`, `[*x]`: the walk of `x`, or CPython's TypeError where `x` is not
// iterable, naming the called function as CPython does ("print()",
// "__main__.f()"; `module` is the calling module's name, which a function of
// the program does not carry) or the display. A builtin comes as its name.
// A method called by name (`obj.m(*x)`) comes as its receiver and the
// method's name, looked up again only for the message.
export function __pyStarArg(x, fn, module, method) {
  if (!__pyNotIterableValue(x)) return pyForIter(x);
  if (method !== undefined) fn = pyBoundMethod(fn, method);
  const what = fn === undefined ? "Value" : __pyFunctionStr(fn, module) + " argument";
  throw new TypeError_(what + " after * must be an iterable, not " + __pyTypeName(x));
}

function __pyNotIterableValue(x) {
  if (x === null || x === undefined) return true;
  const t = typeof x;
  if (t === "string") return false;
  if (t !== "object") return typeof x[Symbol.iterator] !== "function";
  if (Array.isArray(x) || x instanceof Map || x instanceof Set) return false;
  if (typeof x[Symbol.iterator] === "function" || typeof x[Symbol.asyncIterator] === "function") return false;
  return x[__PY_FLOAT] === true || __pyNotIterableInstance(x);
}

function __pyFunctionStr(fn, module) {
  if (typeof fn === "string") return fn + "()";
  const name = fn?.__qualname__ ?? (fn?.__name__ || fn?.name || "<lambda>");
  const own = typeof fn === "function" && typeof fn.__module__ === "string" ? fn.__module__ : module;
  return (own === "builtins" || typeof own !== "string" ? "" : own + ".") + name + "()";
}

// Methods a decorator made: their class's parameter list (that of the
// function as written) does not count their arguments.
const __PY_DECORATED_METHODS = new WeakSet();

// More positional values than the __init__ a construction runs names raise
// as in Python: a call the compiler could not count (the class held in a
// variable, or its __init__ replaced by a function of the program). `meta`
// holds the parameter list: the function stored on the class, or the class
// for the method its body defines.
export function __pyCheckInitArgs(self, init, meta, args) {
  if (init.__pyboundfunc__ !== undefined) return __pyCheckPositional(init.__pyboundfunc__, [self, ...args], 0);
  if (meta !== init && __PY_DECORATED_METHODS.has(init)) return;
  const names = meta.__pyparams__;
  if (meta.__pyva__ === true) return;
  if (meta.__pykw__ === true && args.length === names.length + 1 && __isPlainObj(args[args.length - 1])) return;
  const lo = Math.min(init.length, names.length);
  __pyTooManyArgs(__pyQualName(init) || "__init__", lo + 1, names.length + 1, args.length + 1, 0);
}

// Stores on `cls` what a decorator made of the method `name`. A function
// it gave back is a method of the instances, called with them first; any
// other value (an object whose class defines __get__, as a hand-written
// `cached_property`; a callable instance) is a class attribute, which the
// instances read as Python reads one: through its __get__ if it has one,
// else as it is.
export function __pyDecorateMethod(dec, orig, cls, name) {
  const made = typeof orig === "function" ? __pyDecorateWith(dec, orig, "self") : __pyCall(dec, [orig]);
  if (typeof made === "function") {
    Object.defineProperty(cls.prototype, name, { value: __pyAsMethod(made), writable: true, configurable: true });
  } else {
    __pyClassWriter.fn(cls, name, made);
  }
}

function __pyAsMethod(wrapper) {
  const method = function (...a) {
    return __pyCall(wrapper, [this, ...a]);
  };
  __PY_DECORATED_METHODS.add(method);
  // Named as what the decorator gave back is named; read through the class,
  // the method is that value, so its attributes (what `functools.wraps`
  // copied, a counter the wrapper keeps) are read from it.
  const named = wrapper !== null && wrapper !== undefined ? wrapper.__name__ ?? wrapper.name : undefined;
  if (typeof named === "string") Object.defineProperty(method, "name", { value: named, configurable: true });
  if (typeof wrapper === "function") {
    // Keywords bind as the decorator's result binds them, after the
    // receiver it takes first: `obj.m(k=1)` and `Cls.m(obj, k=1)` of a
    // method a registry decorator marked, or of a `*args, **kwargs` wrapper.
    if (Array.isArray(wrapper.__pyparams__)) {
      method.__pyparams__ = wrapper.__pyparams__.slice(1);
      if (wrapper.__pykw__) method.__pykw__ = true;
      if (wrapper.__pyva__) method.__pyva__ = true;
      if (wrapper.__pyposkw__) method.__pyposkw__ = true;
      if (wrapper.__pyposonly__ > 1) method.__pyposonly__ = wrapper.__pyposonly__ - 1;
    }
    const names = new Set(["__qualname__", "__doc__", "__module__", "__wrapped__", ...Object.keys(wrapper)]);
    for (const key of names) {
      if (key.startsWith("__py")) continue;
      Object.defineProperty(method, key, {
        get: () => wrapper[key],
        set: (v) => void (wrapper[key] = v),
        enumerable: false,
        configurable: true,
      });
    }
  }
  return method;
}

// Marks `cls[name]`, a class method, and gives the class's instances a
// member of that name calling it on their own class. Both carry the call
// metadata, so keyword calls through either bind as the method does.
export function __pyClassMethod(cls, name) {
  const fn = cls[name];
  const onInstance = function (...a) {
    return this.constructor[name](...a);
  };
  for (const meta of __PY_CALL_META) if (fn[meta] !== undefined) onInstance[meta] = fn[meta];
  for (const f of [fn, onInstance]) {
    Object.defineProperty(f, "__pyclassmethod__", { value: true, enumerable: false, configurable: true });
  }
  Object.defineProperty(onInstance, "name", { value: fn.name, configurable: true });
  Object.defineProperty(onInstance, "__qualname__", { get: () => __pyQualName(fn), configurable: true });
  cls.prototype[name] = onInstance;
}

export function __pyDecorateClassMethod(dec, orig, cls) {
  const wrapper = __pyDecorateWith(dec, orig, "cls");
  return function (...a) {
    return __pyCall(wrapper, [typeof this === "function" ? this : cls, ...a]);
  };
}

export function pyPrintKw(kw, ...args) {
  const k = kw === null || kw === undefined ? {} : kw;
  let sep = k.sep;
  let end = k.end;
  if (sep === null || sep === undefined) sep = " ";
  else if (typeof sep !== "string") throw new TypeError_("sep must be None or a string, not " + __pyTypeName(sep));
  if (end === null || end === undefined) end = "\n";
  else if (typeof end !== "string") throw new TypeError_("end must be None or a string, not " + __pyTypeName(end));
  const file = k.file;
  if (file !== null && file !== undefined) {
    // Any object with a write method, given each piece as Python gives it.
    const write = pyBoundMethod(file, "write");
    for (let i = 0; i < args.length; i++) {
      if (i > 0) __pyCall(write, [sep]);
      __pyCall(write, [pyStr(args[i])]);
    }
    __pyCall(write, [end]);
    if (pyBool(k.flush)) __pyCall(pyBoundMethod(file, "flush"), []);
    return null;
  }
  const body = args.map((a) => pyStr(a)).join(sep);
  if (end === "\n") {
    console.log(body);
  } else if (typeof process !== "undefined" && process.stdout && typeof process.stdout.write === "function") {
    process.stdout.write(body + end);
  } else {
    console.log(body + end);
  }
  return null;
}

export function __pyEffect(fn) {
  return function (...a) {
    const r = fn.apply(this, a);
    return typeof r === "function" ? r : undefined;
  };
}

export function __pyEffectArgs(...values) {
  if (values.length > 0 && typeof values[0] === "function") values[0] = __pyEffect(values[0]);
  return values;
}

export function pyNormalizeStyle(style) {
  if (style === null || typeof style !== "object") return style;
  let out = null;
  const keys = Object.keys(style);
  for (let i = 0; i < keys.length; i++) {
    const k = keys[i];
    let v = style[k];
    const nk = k.includes("_") ? k.replace(/_([a-z])/g, (_, c) => c.toUpperCase()) : k;
    if (v !== null && typeof v === "object" && v[__PY_FLOAT] === true) v = v.valueOf();
    if (out === null && (nk !== k || v !== style[k])) {
      out = {};
      for (let j = 0; j < i; j++) __pyDictWrite(out, keys[j], style[keys[j]]);
    }
    if (out !== null) __pyDictWrite(out, nk, v);
  }
  return out === null ? style : out;
}
