import { AttributeError, ValueError, pySeq, __pyCall, __pyCallKw, __pyIsFloatAccessor, __pyIsFloatField, __pyHasFloatField, BaseException, TypeError as TypeError_, __pyMarkTuple, __pyTakesNoArgs, __pyTypeName, __pyTypeObject, __PY_OBJECT_METHODS, __pyObjectMethod, __pyCheckInitArgs, __pyClassWriter, pyType, __pyBytesKind, __pyCheckPositional, __pyHookedInstance, __PY_HOOKED, __pyInstanceDict, __pyIsHostMember, __pyKeepHostName, __pyKwArgs, __pyRawClassAttr, __PY_HELD_DESCRIPTOR, __PY_CLASS_ATTR_OF, __pyNew, __pyNewBox, __pyPropertyError, __pySelfFirst, __PY_FLOAT, __PY_TUPLE, __PY_BASE, __PY_FROZEN, __PY_SLICE } from "./runtime.js";

// The class object model: C3 method order, flattened methods, super(),
// isinstance/issubclass, class attributes and calls through a class.
const __PY_MIXIN = Symbol("pyMixin");

export const __pyNoInit = Symbol("pyNoInit");

export class PyObject {
  static __name__ = "object";
  constructor(...args) {
    // A compiled class's own constructor that runs __init__ itself (see
    // __pyPlainNew) asks only for the bare instance.
    // A slotted class's instance gets its slots here (its __new__ is
    // __pySlottedNew, the only other one __pyPlainNew lets through).
    if (args[0] === __pyNoInit) {
      if (this.__new__ !== __pyObjectNew) __pySlotFill(this, new.target);
      return;
    }
    // A class's own __new__ decides what the call gives (one shared
    // instance, say); __init__ then runs on it only when it is an instance
    // of the class called, as in Python.
    if (this.__new__ !== __pyObjectNew) {
      const made = this.__new__(new.target, ...args);
      if (made instanceof new.target) __pyRunInit(made, new.target, args);
      return (made !== null && typeof made === "object") || typeof made === "function" ? made : __pyNewBox(made);
    }
    __pyRunInit(this, new.target, args);
  }
  __init__() {}
  // `super().__new__(cls)`: a bare instance of cls; its __init__ is not run.
  __new__(cls) {
    const made = Object.create(cls.prototype);
    return made[__PY_HOOKED] === true ? __pyHookedInstance(made) : made;
  }
  // An instance reads its class's module, as any class attribute.
  get __module__() {
    return this.constructor.__module__;
  }
  set __module__(value) {
    Object.defineProperty(this, "__module__", { value, writable: true, enumerable: true, configurable: true });
  }
  // The instance's attributes as a dict, written through to the instance.
  get __dict__() {
    // An instance of a slotted class has none.
    if (!Object.isExtensible(this)) throw __pyNoDict(this);
    return __pyInstanceDict(this);
  }
  // A class's own namespace (`vars(C)`, `C.__dict__`): what its body
  // defined, not what it inherits. A fresh dict each time, as a snapshot.
  static get __dict__() {
    return __pyClassNamespace(this);
  }
  // `C.mro()`: the method order as a fresh list; `C.__base__`: the first base.
  static mro() {
    return Array.from(this.__mro__);
  }
  static get __base__() {
    return this.__bases__[0];
  }
  // `cls.__new__(cls)` read through a class: a static method taking the
  // class first, the class's own __new__ or object's.
  static __new__(cls, ...args) {
    return cls.prototype.__new__(cls, ...args);
  }
}
PyObject.__mro__ = [PyObject];
const __pyObjectNew = PyObject.prototype.__new__;

// object's __new__ for such a class, under which the constructor makes its
// instances through __pyHookedInstance; no attribute of the class to the
// program (its namespace and dir() leave it out).
function __pyHookedNew(cls) {
  return __pyHookedInstance(Object.create(cls.prototype));
}

export function __pyPlainNew(cls) {
  // Whether `new cls(...)` may make a bare instance and call its __init__
  // with the arguments as they are: what PyObject's constructor does when
  // no class of cls's method order has its own __new__. A compiled class
  // whose __init__ has a fixed arity asks this in its own constructor and
  // then calls `super(__pyNoInit).__init__(...)` with its parameters: no
  // rest array of the arguments, no apply. An __init__ that is no function
  // (a class attribute stored over it) goes the general way, as it did.
  // A slotted class's __new__ only lays out the slots, which the bare
  // instance gets in PyObject's constructor.
  const proto = cls.prototype;
  const make = proto.__new__;
  return (make === __pyObjectNew || make === __pySlottedNew) && typeof proto.__init__ === "function";
}

export function __pyRunInit(self, cls, args) {
  // A class's own method table already holds the __init__ its method order
  // picks (a base's is copied in, a later class attribute is a getter), so
  // the ordinary lookup finds it; the engine can then inline the call.
  const init = self.__init__;
  if (typeof init === "function") {
    // More arguments than __init__ names raise as in Python (a call the
    // compiler could not count: the class held in a variable, or its
    // __init__ replaced by a function of the program).
    // The parameters of a method the class body defines are the class's.
    const meta = init.__pyparams__ !== undefined ? init : cls;
    const params = meta.__pyparams__;
    if (params !== undefined && args.length > params.length) __pyCheckInitArgs(self, init, meta, args);
    init.apply(self, args);
    return;
  }
  const mro = cls.__mro__ || [cls];
  for (const c of mro) {
    if (c && c.prototype && Object.prototype.hasOwnProperty.call(c.prototype, "__init__")) {
      c.prototype.__init__.apply(self, args);
      break;
    }
  }
}

function __pyNoDict(obj) {
  return new AttributeError("'" + __pyTypeName(obj) + "' object has no attribute '__dict__'");
}

function __pyObjectShown(c) {
  return c === PyObject ? __pyTypeObject : c;
}

function __pyMroError() {
  return new TypeError_("Cannot create a consistent method resolution order (MRO)");
}

export function __pyC3(cls, bases) {
  // A subclass of a builtin type made without __pyClass (`class A(str)`)
  // reads its base's method order through the prototype chain, which does
  // not start with the class itself: put it first.
  const seqs = bases.map((b) => {
    if (!Array.isArray(b.__mro__)) return [b];
    return b.__mro__[0] === b ? b.__mro__.slice() : [b, ...b.__mro__];
  });
  if (bases.length > 0) seqs.push(bases.slice());
  const out = [cls];
  for (;;) {
    const live = seqs.filter((s) => s.length > 0);
    if (live.length === 0) return out;
    let cand;
    for (const s of live) {
      const head = s[0];
      if (!live.some((t) => t.indexOf(head, 1) > 0)) {
        cand = head;
        break;
      }
    }
    if (cand === undefined) throw __pyMroError();
    out.push(cand);
    for (const s of live) if (s[0] === cand) s.shift();
  }
}

function __pyMixins(proto) {
  return Object.prototype.hasOwnProperty.call(proto, __PY_MIXIN) ? proto[__PY_MIXIN] : null;
}

const __PY_CLASS_HOST_NAMES = new Set(["name", "length", "prototype", "caller", "arguments"]);

// The classes made from each class (every class whose method order holds
// it): a method a class is given later reaches the subclasses that took
// their copy of that name from it.
const __pySubclassesOf = new WeakMap();

function __pyRefreshCopies(cls, name) {
  const subs = __pySubclassesOf.get(cls);
  if (subs === undefined) return;
  for (const sub of subs) {
    const mix = __pyMixins(sub.prototype);
    if (!mix || !mix.has(name)) continue;
    for (const c of sub.__mro__.slice(1)) {
      if (!c || !c.prototype || !Object.prototype.hasOwnProperty.call(c.prototype, name)) continue;
      const own = __pyMixins(c.prototype);
      if (own && own.has(name)) continue;
      Object.defineProperty(sub.prototype, name, Object.getOwnPropertyDescriptor(c.prototype, name));
      break;
    }
  }
}

function __pyOwnValue(obj, name, value) {
  Object.defineProperty(obj, name, { value, writable: true, enumerable: true, configurable: true });
}

export function __pyClass(cls, bases) {
  // Both are tuples to the program; a class with no base names object.
  // `object` to the program is the builtin type object: a class's bases and
  // method order name it (`C.__mro__[-1] is object`), while instances keep
  // PyObject's behaviour through the host's class chain.
  // Own data properties: a base such as str answers __bases__ and __mro__
  // through getters, and plain assignment would reach those setter-less
  // accessors (`class B(A)` with `class A(str)` failed to be made).
  __pyOwnValue(cls, "__bases__", __pyMarkTuple(bases.length > 0 ? bases.map(__pyObjectShown) : [__pyTypeObject]));
  const mro = __pyC3(cls, bases.map(__pyObjectShown)).map(__pyObjectShown);
  // A class with an exception base ends at object already.
  if (!mro.includes(__pyTypeObject)) mro.push(__pyTypeObject);
  __pyOwnValue(cls, "__mro__", __pyMarkTuple(mro));
  // The host gives every class its own `name` and `length`, which would hide
  // a base's class attributes of those names from the subclass.
  for (const key of ["name", "length"]) {
    if (Object.getOwnPropertyDescriptor(cls, key)?.writable === false &&
        mro.slice(1).some((c) => c && Object.getOwnPropertyDescriptor(c, key)?.writable === true)) {
      delete cls[key];
    }
  }
  const proto = cls.prototype;
  const final = new Set(Object.getOwnPropertyNames(proto).filter((n) => n !== "constructor"));
  __pyMethodQualNames(cls, final);
  // Read through the class, an accessor is the property object it is in
  // Python (`Book.title.__doc__`, `Book.title.fget`), not its getter run on
  // the prototype. The host's own names of a class stay its own.
  for (const name of final) {
    const d = Object.getOwnPropertyDescriptor(proto, name);
    if (d === undefined || (d.get === undefined && d.set === undefined) || __PY_CLASS_HOST_NAMES.has(name) ||
        Object.prototype.hasOwnProperty.call(cls, name)) {
      continue;
    }
    const p = pyProperty(d.get && ((self) => d.get.call(self)), d.set && ((self, v) => d.set.call(self, v)));
    Object.defineProperty(p, "__doc__", { get: () => d.get?.__doc__ ?? null, configurable: true, enumerable: true });
    Object.defineProperty(cls, name, { value: p, writable: true, configurable: true });
  }
  // A property without a setter refuses an assignment as Python does (the
  // host would throw its own TypeError in strict code).
  for (const name of final) {
    const d = Object.getOwnPropertyDescriptor(proto, name);
    if (d !== undefined && d.get !== undefined && d.set === undefined) {
      Object.defineProperty(proto, name, {
        get: d.get,
        set() {
          throw __pyPropertyError(this, name, "setter");
        },
        configurable: true,
        enumerable: d.enumerable,
      });
    }
  }
  // A class that defines __eq__ without __hash__ has __hash__ None, as in
  // Python: its instances cannot be dict keys or set members.
  if (final.has("__eq__") && !final.has("__hash__") && !Object.prototype.hasOwnProperty.call(cls, "__hash__")) {
    Object.defineProperty(proto, "__hash__", { value: null, writable: true, configurable: true, enumerable: false });
    final.add("__hash__");
  }
  const copied = new Set();
  for (const c of mro.slice(1)) {
    if (c === PyObject || !c || !c.prototype) continue;
    let subs = __pySubclassesOf.get(c);
    if (subs === undefined) __pySubclassesOf.set(c, (subs = []));
    subs.push(cls);
    const mix = __pyMixins(c.prototype);
    for (const name of Object.getOwnPropertyNames(c.prototype)) {
      if (name === "constructor" || final.has(name) || (mix && mix.has(name))) continue;
      Object.defineProperty(proto, name, Object.getOwnPropertyDescriptor(c.prototype, name));
      final.add(name);
      copied.add(name);
    }
  }
  Object.defineProperty(proto, __PY_MIXIN, { value: copied, writable: true, configurable: true, enumerable: false });
  // A class that defines __setattr__ or __delattr__, or takes one from a
  // base, makes instances that call them (a subclass takes the __new__
  // below with its base's other methods).
  if ((typeof proto.__setattr__ === "function" || typeof proto.__delattr__ === "function") && proto instanceof PyObject) {
    Object.defineProperty(proto, __PY_HOOKED, { value: true, configurable: true });
    if (proto.__new__ === __pyObjectNew) {
      Object.defineProperty(proto, "__new__", { value: __pyHookedNew, writable: true, configurable: true });
    }
  }
  // A class's docstring is its own (None without one, not a base's, which
  // the host's static inheritance would show), and its instances read it.
  if (!Object.prototype.hasOwnProperty.call(cls, "__doc__")) cls.__doc__ = null;
  if (!Object.prototype.hasOwnProperty.call(proto, "__doc__")) {
    Object.defineProperty(proto, "__doc__", {
      get() {
        return this.constructor.__doc__;
      },
      set(v) {
        Object.defineProperty(this, "__doc__", { value: v, writable: true, configurable: true, enumerable: true });
      },
      configurable: true,
      enumerable: false,
    });
  }
  // Without __iter__, __getitem__ at 0, 1, 2, ... until IndexError is the
  // iteration (checked per call: a subclass may add __iter__).
  if ((typeof proto.__iter__ === "function" || typeof proto.__getitem__ === "function") && !(Symbol.iterator in proto)) {
    Object.defineProperty(proto, Symbol.iterator, {
      value: function () {
        if (typeof this.__iter__ !== "function") return __pyItemIter(this);
        const it = this.__iter__();
        return it && typeof it.next === "function" ? it : it[Symbol.iterator]();
      },
      writable: true,
      configurable: true,
    });
  }
  if (typeof proto.__next__ === "function" && !("next" in proto)) {
    Object.defineProperty(proto, "next", { value: __pyHostNext, writable: true, configurable: true });
  }
  return cls;
}

// A class of very many methods is written as several class literals (the
// engine's parser overflows its stack on one with tens of thousands): the
// members of each further literal join the class. Their `super` reads the
// prototype of the object they were defined on when they run, which is made
// the class's own base first. A getter and a setter of one name may arrive
// in different literals.
export function __pyMoreMembers(cls, more) {
  Object.setPrototypeOf(more.prototype, Object.getPrototypeOf(cls.prototype));
  Object.setPrototypeOf(more, Object.getPrototypeOf(cls));
  for (const [from, to] of [[more.prototype, cls.prototype], [more, cls]]) {
    for (const key of Reflect.ownKeys(from)) {
      if (key === "constructor" || (from === more && (key === "prototype" || key === "length" || key === "name"))) continue;
      const d = Object.getOwnPropertyDescriptor(from, key);
      const old = Object.getOwnPropertyDescriptor(to, key);
      if (old !== undefined && !("value" in d) && !("value" in old)) {
        d.get ??= old.get;
        d.set ??= old.set;
      }
      Object.defineProperty(to, key, d);
    }
  }
}

// A class statement whose bases are values known only when it runs (a
// parameter, a variable: `def make(base): class Made(base): ...`) extends
// what the same statement naming those classes would: `object` is PyObject,
// whose constructor runs `__init__` and whose instances keep the class's
// methods, and an exception base comes first, as the host's class chain
// must end at Error for the value to be raised.
export function __pyHeldBase(bases) {
  for (const b of bases) {
    if (typeof b !== "function" || b.prototype === undefined) {
      throw new TypeError_("a class's bases must be classes, not " + __pyTypeName(b));
    }
  }
  const error = bases.find(__pyIsErrorClass);
  if (error !== undefined) return error;
  const first = bases.find((b) => b !== __pyTypeObject && b !== PyObject);
  return first === undefined ? PyObject : first;
}

function __pyIsErrorClass(b) {
  return b === BaseException || b.prototype instanceof BaseException;
}

// The same class registered as a class statement naming its bases would
// register it: a class of the program's own (object included) joins the
// cooperative class system; a subclass of a builtin type, of one exception
// class or of a host class keeps its host class chain.
export function __pyHeldClass(cls, bases) {
  const own = bases.filter((b) => b !== __pyTypeObject && b !== PyObject);
  if (own.some(__pyIsErrorClass)) return own.length >= 2 ? __pyClass(cls, own) : __pyUnregisteredClass(cls);
  if (own.length > 0) {
    const first = own[0];
    // A builtin type holds its own mark; a program class deriving from one
    // inherits it and is a program class.
    const builtin = first.__pytype__ === true && Object.prototype.hasOwnProperty.call(first, "__pytype__");
    if (builtin || !(first.prototype instanceof PyObject || first.__pytype__ === true)) return __pyUnregisteredClass(cls);
  }
  return __pyClass(cls, own);
}

// As for a class the class system leaves to its host class chain (a
// namedtuple's subclass, say): one that defines __eq__ without __hash__
// has __hash__ None, so its instances are no keys.
function __pyUnregisteredClass(cls) {
  const proto = cls.prototype;
  const own = (o, k) => Object.prototype.hasOwnProperty.call(o, k);
  if (own(proto, "__eq__") && !own(proto, "__hash__") && !own(cls, "__hash__")) {
    Object.defineProperty(proto, "__hash__", { value: null, writable: true, configurable: true });
  }
  return cls;
}

// `__slots__` in a class body: each slot must not also be a class
// attribute or a method, and when every class of the method order but
// object has slots (no "__dict__" among them), instances hold those
// attributes only: each made with every slot as its own property and no
// room for another, so reads stay plain property reads and a store of
// another name is refused (setattr gives AttributeError).
const __PY_SLOTS = Symbol("pySlots");
const __pySlotLayouts = new WeakMap();

export function __pySlots(cls) {
  const given = cls.__slots__;
  const names = typeof given === "string" ? [given] : pySeq(given).map(String);
  const own = (o, k) => Object.prototype.hasOwnProperty.call(o, k);
  const inherited = __pyMixins(cls.prototype);
  for (const name of names) {
    // The host's own read-only `name` and `length` of a class are no class variables.
    const classVariable = own(cls, name) && Object.getOwnPropertyDescriptor(cls, name).writable !== false;
    if (name !== "__dict__" && (classVariable || (own(cls.prototype, name) && !(inherited && inherited.has(name))))) {
      throw new ValueError("'" + name + "' in __slots__ conflicts with class variable");
    }
  }
  Object.defineProperty(cls.prototype, __PY_SLOTS, { value: names, configurable: true });
  const proto = cls.prototype;
  if (proto.__new__ === __pyObjectNew && proto[__PY_HOOKED] !== true) {
    Object.defineProperty(proto, "__new__", { value: __pySlottedNew, writable: true, configurable: true });
  }
  return null;
}

// The slots of cls's instances, and whether that is all they hold: not
// where a class of the order has no slots or names "__dict__" among them.
function __pySlotLayout(cls) {
  let layout = __pySlotLayouts.get(cls);
  if (layout === undefined) {
    layout = { names: [], closed: true };
    for (const c of cls.__mro__) {
      if (c === __pyTypeObject || c === PyObject) continue;
      const slots = c.prototype !== undefined && Object.prototype.hasOwnProperty.call(c.prototype, __PY_SLOTS)
        ? c.prototype[__PY_SLOTS] : null;
      if (slots === null || slots.includes("__dict__")) layout.closed = false;
      for (const name of slots ?? []) if (name !== "__dict__" && !layout.names.includes(name)) layout.names.push(name);
    }
    __pySlotLayouts.set(cls, layout);
  }
  return layout;
}

function __pySlottedNew(cls) {
  return __pySlotFill(Object.create(cls.prototype), cls);
}

function __pySlotFill(made, cls) {
  const layout = __pySlotLayout(cls);
  if (layout.closed) {
    // Stored, not defined: instances made alike share the engine's shapes.
    const names = layout.names;
    for (let i = 0; i < names.length; i++) made[names[i]] = undefined;
    return Object.preventExtensions(made);
  }
  // Beside a __dict__, the slots are no part of it (`vars()` leaves them out).
  for (const name of layout.names) {
    Object.defineProperty(made, name, { value: undefined, writable: true, enumerable: false, configurable: true });
  }
  return made;
}

// The host's iterator step over a class's __next__; no attribute of the
// class as Python sees it.
function __pyHostNext() {
  try {
    return { value: this.__next__(), done: false };
  } catch (e) {
    if (e && e.name === "StopIteration") return { value: undefined, done: true };
    throw e;
  }
}

// What the run-time itself keeps on a class object, apart from what its body
// defined.
const __PY_CLASS_BOOKKEEPING = new Set(["prototype", "__name__", "__qualname__", "__bases__", "__mro__", "__module__", "__doc__"]);

function __pyClassNamespace(cls) {
  const own = (o, k) => Object.prototype.hasOwnProperty.call(o, k);
  const ns = {};
  if (own(cls, "__module__")) ns.__module__ = cls.__module__;
  const hidden = (name) => name.startsWith("__py") || __PY_CLASS_BOOKKEEPING.has(name);
  const proto = cls.prototype;
  const inherited = __pyMixins(proto);
  for (const name of Object.getOwnPropertyNames(proto)) {
    if (name === "constructor" || hidden(name) || (inherited && inherited.has(name))) continue;
    // Class attributes, static and class methods live on the class itself;
    // the prototype only forwards to them.
    if (own(cls, name)) {
      ns[name] = __pyRawClassAttr(cls, name);
      continue;
    }
    const d = Object.getOwnPropertyDescriptor(proto, name);
    if (d.value === __pyHostNext || d.value === __pyHookedNew || d.value === __pySlottedNew || __pyIsFloatAccessor(d)) continue;
    if (d.get !== undefined) {
      const set = d.set;
      ns[name] = pyProperty((o) => d.get.call(o), set && ((o, v) => set.call(o, v)));
    } else {
      // A method in its class's namespace is the plain function taking the
      // instance first, as the class gives it (`vars(C)["m"] is C.m`).
      ns[name] = typeof d.value === "function" && !__pyIsClass(d.value) ? __pySelfFirst(d.value) : d.value;
    }
  }
  for (const name of Object.getOwnPropertyNames(cls)) {
    if (hidden(name) || own(ns, name)) continue;
    // The host's own read-only `name` and `length` of every class.
    if ((name === "name" || name === "length") && Object.getOwnPropertyDescriptor(cls, name).writable === false) continue;
    ns[name] = __pyRawClassAttr(cls, name);
  }
  ns.__doc__ = own(cls, "__doc__") ? cls.__doc__ : null;
  return ns;
}

// A method defined in the class body is named after the class ("C.m",
// "outer.<locals>.C.m"); read when asked, as a nested class is given its
// qualified name after this runs. A method taken over from a base keeps
// the base's name.
function __pyMethodQualNames(cls, names) {
  const proto = cls.prototype;
  const own = [];
  for (const name of names) own.push([name, Object.getOwnPropertyDescriptor(proto, name).value]);
  // The static and class methods the class body defined are the class's own
  // functions when it is made (its other attributes are set afterwards).
  for (const name of Object.getOwnPropertyNames(cls)) {
    if (name === "prototype" || name === "name" || name === "length") continue;
    const d = Object.getOwnPropertyDescriptor(cls, name);
    if (typeof d.value === "function" && !/^class[\s{(]/.test(Function.prototype.toString.call(d.value))) {
      own.push([name, d.value]);
    }
  }
  for (const [name, fn] of own) {
    if (typeof fn !== "function" || Object.prototype.hasOwnProperty.call(fn, "__qualname__")) continue;
    Object.defineProperty(fn, "__qualname__", {
      get: () => (Object.prototype.hasOwnProperty.call(cls, "__qualname__") ? cls.__qualname__ : cls.__name__ ?? cls.name) +
        "." + name,
      set: (v) => Object.defineProperty(fn, "__qualname__", { value: v, writable: true, configurable: true }),
      configurable: true,
    });
  }
}

function* __pyItemIter(obj) {
  for (let i = 0; ; i++) {
    let v;
    try {
      v = obj.__getitem__(i);
    } catch (e) {
      if (e && (e.name === "IndexError" || e.name === "StopIteration")) return;
      throw e;
    }
    yield v;
  }
}

// A method bound for super() keeps what keyword calls read from it: its
// parameter names (an __init__'s are kept on its class).
function __pySuperBind(fn, cls, key, inst) {
  const bound = fn.bind(inst);
  const own = (o, k) => Object.prototype.hasOwnProperty.call(o, k);
  const meta = own(fn, "__pyparams__") ? fn : key === "__init__" && own(cls, "__pyparams__") ? cls : null;
  if (meta !== null) {
    bound.__pyparams__ = meta.__pyparams__;
    if (own(meta, "__pykw__")) bound.__pykw__ = meta.__pykw__;
    if (own(meta, "__pyva__")) bound.__pyva__ = meta.__pyva__;
    if (own(meta, "__pyposonly__")) bound.__pyposonly__ = meta.__pyposonly__;
  }
  return bound;
}

// `fn`, which takes a class first, bound to `cls` (and run on `self`), with
// the keyword metadata of its other parameters.
function __pyClassBound(fn, cls, self) {
  const bound = cls === null ? fn.bind(self) : fn.bind(self, cls);
  if (Array.isArray(fn.__pyparams__)) bound.__pyparams__ = cls === null ? fn.__pyparams__ : fn.__pyparams__.slice(1);
  for (const k of ["__pykw__", "__pyva__"]) if (Object.prototype.hasOwnProperty.call(fn, k)) bound[k] = fn[k];
  if (typeof fn.__pyposonly__ === "number") bound.__pyposonly__ = Math.max(0, fn.__pyposonly__ - (cls === null ? 0 : 1));
  return bound;
}

// What `super().NAME` finds on `object` that PyObject's prototype does not
// carry (an instance answers these by its class's own, or by the
// run-time's defaults): `object`'s methods, called on the instance.
const __PY_OBJECT_SUPER = new Set(["__eq__", "__ne__", "__lt__", "__le__", "__gt__", "__ge__", "__hash__", "__repr__",
  "__str__", "__format__", "__setattr__", "__getattribute__", "__delattr__"]);

// What `super()` gives: an object of its own kind (`type(super())` is
// `super`), whose attributes are looked up along the method order.
class __PySuperObject {
  static __name__ = "super";
  static __module__ = "builtins";
}

export function __pySuper(startCls, inst) {
  const mro = (inst && inst.constructor && inst.constructor.__mro__) || [];
  const at = mro.indexOf(startCls);
  // The method order names the builtin `object`; its methods are PyObject's.
  const rest = at < 0 ? [] : mro.slice(at + 1).map((c) => (c === __pyTypeObject ? PyObject : c));
  // A class left out of the class system (one deriving from a builtin type)
  // has no MRO of its own: its bases are its class chain.
  if (at < 0 && typeof startCls === "function") {
    for (let c = Object.getPrototypeOf(startCls); c && c !== Function.prototype; c = Object.getPrototypeOf(c)) rest.push(c);
  }
  return new Proxy(Object.create(__PySuperObject.prototype), {
    get(target, key) {
      // The host's own questions (its type, a symbol mark) are the object's.
      if (typeof key !== "string" || key === "constructor") return Reflect.get(target, key);
      if (key === "__init_subclass__") return __pySuperInitSubclass(startCls, inst);
      for (const c of rest) {
        // A builtin type's methods take the instance first (`super().append(x)`
        // in a list subclass).
        const table = c && Object.prototype.hasOwnProperty.call(c, "__pymethods__") ? c.__pymethods__ : null;
        if (table !== null && typeof key === "string" && Object.prototype.hasOwnProperty.call(table, key)) {
          return (...args) => c[key](inst, ...args);
        }
        // `super().__new__(cls, value)` in a str or int subclass.
        if (key === "__new__" && table !== null && Object.prototype.hasOwnProperty.call(c, "__new__")) return c.__new__;
        if (c === PyObject && typeof key === "string" && __PY_OBJECT_SUPER.has(key)) {
          return (...args) => __PY_OBJECT_METHODS[key](inst, ...args);
        }
        if (!c || !c.prototype || !Object.prototype.hasOwnProperty.call(c.prototype, key)) continue;
        const mix = __pyMixins(c.prototype);
        if (typeof key === "string" && mix && mix.has(key)) continue;
        // An accessor (a property, or a class attribute stored once the
        // class was made: `C.__init__ = f`) is read on the instance, which
        // binds what it holds as the instance's own read does.
        const d = Object.getOwnPropertyDescriptor(c.prototype, key);
        if (d.get !== undefined) return d.get.call(inst);
        const v = d.value;
        return typeof v === "function" ? __pySuperBind(v, c, key, inst) : v;
      }
      // Asked by the host of any object (`then` of an awaited value,
      // `toJSON`): not there, as on any object without them.
      if (key === "then" || key === "toJSON" || key.startsWith("__py")) return undefined;
      // A class deriving from a builtin type or an exception reaches
      // object's methods past the end of its class chain.
      if (__PY_OBJECT_SUPER.has(key)) return (...args) => __PY_OBJECT_METHODS[key](inst, ...args);
      throw new AttributeError("'super' object has no attribute '" + key + "'");
    },
  });
}

// The defining class's own __init_subclass__ (a class method, declared or
// not) or one of a later class in `cls`'s method order, taking `cls` first.
function __pyInitSubclassOf(cls, from) {
  const own = (o, k) => Object.prototype.hasOwnProperty.call(o, k);
  const mro = Array.isArray(cls.__mro__) ? cls.__mro__ : [cls];
  for (let i = from; i < mro.length; i++) {
    const c = mro[i];
    if (typeof c !== "function" || c === __pyTypeObject || c === PyObject) continue;
    if (own(c, "__init_subclass__") && typeof c.__init_subclass__ === "function") {
      return __pyClassBound(c.__init_subclass__, null, cls);
    }
    const fn = c.prototype && own(c.prototype, "__init_subclass__") ? c.prototype.__init_subclass__ : undefined;
    if (typeof fn === "function") {
      // A declared class method's instance side forwards to the class's.
      if (fn.__pyclassmethod__ === true) return __pyClassBound(c.__init_subclass__, null, cls);
      return __pyClassBound(fn, cls, cls.prototype);
    }
  }
  return function __init_subclass__(kw) {
    __pyObjectInitSubclass(cls, kw);
    return null;
  };
}

// `super().__init_subclass__` inside one: run on the class (a class method)
// or on its prototype (the method without its decorator).
function __pySuperInitSubclass(startCls, inst) {
  const cls = typeof inst === "function" ? inst : inst.constructor;
  const mro = Array.isArray(cls.__mro__) ? cls.__mro__ : [cls];
  return __pyInitSubclassOf(cls, mro.indexOf(startCls) + 1);
}

// What a class statement does once the class and its attributes are made:
// calls the `__init_subclass__` of the first class after it in its method
// order that defines one, with the class and the statement's keywords. The
// method takes the class as its first parameter (a class method, declared
// or not); run on the class's prototype, its `super()` reads the class's
// method order. object's takes no keywords.
export function __pyInitSubclass(cls, kw) {
  const fn = __pyInitSubclassOf(cls, 1);
  if (kw === undefined) fn();
  else if (fn.__pyparams__ === undefined) fn(kw);
  else fn(...__pyKwArgs(fn, [], kw));
  return null;
}

function __pyObjectInitSubclass(cls, kw) {
  if (kw !== undefined && kw !== null && typeof kw === "object" &&
      (kw instanceof Map ? kw.size : Object.keys(kw).length) > 0) {
    throw new TypeError_((cls.__name__ ?? cls.name) + ".__init_subclass__() takes no keyword arguments");
  }
}

function __pyBuiltinTest(obj, name) {
  switch (name) {
    case "list": return Array.isArray(obj) && obj[__PY_TUPLE] !== true;
    case "tuple": return Array.isArray(obj) && obj[__PY_TUPLE] === true;
    // An instance of a str or int subclass is a host wrapper of its value.
    case "str": return typeof obj === "string" || (obj instanceof String && obj[__PY_BASE] === true);
    case "bool": return typeof obj === "boolean";
    case "int": return typeof obj === "boolean" || typeof obj === "bigint" || (typeof obj === "number" && Number.isInteger(obj)) ||
      (obj instanceof Number && obj[__PY_BASE] === true);
    case "float": return (typeof obj === "number" && !Number.isInteger(obj)) || (obj !== null && typeof obj === "object" && obj[__PY_FLOAT] === true);
    case "dict": return obj !== null && typeof obj === "object" && (obj instanceof Map || Object.getPrototypeOf(obj) === Object.prototype);
    case "set": return obj instanceof Set && obj[__PY_FROZEN] !== true;
    case "frozenset": return obj instanceof Set && obj[__PY_FROZEN] === true;
    case "bytes": return __pyBytesKind(obj) === "bytes";
    case "bytearray": return __pyBytesKind(obj) === "bytearray";
    case "NoneType": return obj === null || obj === undefined;
    case "slice": return obj !== null && typeof obj === "object" && obj[__PY_SLICE] === true;
    case "object": return true;
    default: return false;
  }
}

function __pyBuiltinName(t) {
  if (typeof t === "string") return t;
  // Own: a program class derived from a builtin type inherits the flag.
  if (typeof t === "function" && Object.prototype.hasOwnProperty.call(t, "__pytype__") && t.__pytype__ === true) return t.__name__;
  if (t !== null && typeof t === "object" && t.constructor && t.constructor.name === "__PyTypeObj" && typeof t.__name__ === "string") return t.__name__;
  return null;
}

export function __pyIsInstance(obj, cls) {
  const bname = __pyBuiltinName(cls);
  if (bname !== null) {
    if (__pyBuiltinTest(obj, bname)) return true;
    // A type a run-time module makes as a function (collections.deque)
    // says itself what its instances are.
    if (Object.prototype.hasOwnProperty.call(cls, Symbol.hasInstance)) return obj instanceof cls;
    // Property objects and the iterators enumerate(), zip() and reversed()
    // make are of the builtin's own class (a list's reversed() is another).
    return (bname === "enumerate" || bname === "zip" || bname === "reversed" || bname === "property" || bname === "range" ||
      bname === "map" || bname === "filter") && obj !== null &&
      typeof obj === "object" && Object.getPrototypeOf(obj) === cls.prototype;
  }
  if (cls !== null && typeof cls === "object" && typeof cls[Symbol.iterator] === "function") {
    for (const c of cls) if (__pyIsInstance(obj, c)) return true;
    return false;
  }
  if (typeof cls !== "function") {
    if (__pyIsParameterized(cls)) throw new TypeError_("isinstance() argument 2 cannot be a parameterized generic");
    throw new TypeError_("isinstance() arg 2 must be a type, a tuple of types, or a union");
  }
  if (obj === null || obj === undefined) return false;
  try {
    if (obj instanceof cls) return true;
  } catch (e) {
    // A right side that instanceof rejects is no match.
  }
  // Generated code names the host's TypeError; the helpers raise the
  // run-time's own class of that name.
  if (cls === TypeError && obj instanceof Error && obj.name === "TypeError") return true;
  const mro = obj.constructor && obj.constructor.__mro__;
  return Array.isArray(mro) && mro.includes(cls);
}
__pyIsInstance.__name__ = "isinstance";
__pyIsInstance.__module__ = "builtins";

// `list[int]`, `Stack[int]`: a class subscripted, which names no class to
// test against.
function __pyIsParameterized(t) {
  return t !== null && typeof t === "object" && typeof t.__origin__ === "function" && Array.isArray(t.__args__);
}

export function __pyIsSubclass(cls, info) {
  const cname = __pyBuiltinName(cls);
  if (cname === null && typeof cls !== "function") throw new TypeError_("issubclass() arg 1 must be a class");
  if (info !== null && typeof info === "object" && typeof info[Symbol.iterator] === "function") {
    for (const c of info) if (__pyIsSubclass(cls, c)) return true;
    return false;
  }
  if (__pyIsParameterized(info)) throw new TypeError_("issubclass() argument 2 cannot be a parameterized generic");
  const iname = __pyBuiltinName(info);
  if (iname === "object") return true;
  if (cname !== null) {
    if (iname === null) return false;
    return cname === iname || (cname === "bool" && iname === "int");
  }
  if (typeof info === "function" && iname === null) {
    if (cls === info) return true;
    if (Array.isArray(cls.__mro__) && cls.__mro__.includes(info)) return true;
    return info.isPrototypeOf(cls);
  }
  // A program class derived from a builtin type (`class D(dict)`).
  if (typeof info === "function" && typeof cls === "function") return info.isPrototypeOf(cls);
  return false;
}
__pyIsSubclass.__name__ = "issubclass";
__pyIsSubclass.__module__ = "builtins";

// A property object is an instance of `property` (its type, repr and
// isinstance say so), not a dict.
export function pyProperty(fget, fset, fdel, doc) {
  const p = Object.create(pyProperty.prototype);
  Object.assign(p, { fget, fset, fdel, doc, __doc__: doc === undefined ? null : doc });
  return p;
}
pyProperty.__name__ = "property";
pyProperty.__module__ = "builtins";
pyProperty.__pytype__ = true;
Object.defineProperty(pyProperty.prototype, "__pyproperty__", { value: true });

// A function of the program stored as a class attribute (`f = describe`,
// or a `def` under an `if` or a loop of the class body) is a method of the
// instances, as in Python: read through one, it comes bound to it. A method
// read in the class body and stored again (`alias = m`) is already one.
const __PY_METHOD_SHAPED = new WeakSet();

function __pyBindsAsMethod(v) {
  return typeof v === "function" && Array.isArray(v.__pyparams__) && (v.__pyparams__.length > 0 || !v.__pyva__) &&
    !__PY_METHOD_SHAPED.has(v) && v.__pyboundfunc__ === undefined && !Array.isArray(v.__mro__) &&
    v.__pytype__ !== true && v.__module__ !== "builtins" && !/^class\b/.test(Function.prototype.toString.call(v));
}

function __pySelfBound(fn, self) {
  // A function without parameters gets the instance as one too many.
  if (fn.__pyparams__.length === 0 && !fn.__pyva__) {
    const name = fn.__qualname__ ?? (fn.name || "<lambda>");
    return (...rest) => __pyTakesNoArgs(name, rest.length + 1);
  }
  const bound = fn.bind(undefined, self);
  Object.defineProperty(bound, "name", { value: fn.name, configurable: true });
  bound.__pyparams__ = fn.__pyparams__.slice(1);
  if (fn.__pykw__) bound.__pykw__ = true;
  if (fn.__pyva__) bound.__pyva__ = true;
  Object.defineProperty(bound, "__pyboundfunc__", { value: fn });
  Object.defineProperty(bound, "__pyboundself__", { value: self });
  return bound;
}

export function __pyClassAttr(cls, name, value) {
  if (typeof value === "function" && value.__pymethod__ !== undefined) {
    value = value.__pymethod__;
    __PY_METHOD_SHAPED.add(value);
  }
  if (__pyKeepHostName(cls, name, value)) return;
  // The host makes a class's own `name` and `length` read-only, yet
  // `name = "dog"` is an ordinary class attribute: define it over them.
  // A descriptor's accessor (see below), the class's own or a base's, is
  // replaced the same way.
  const was = Object.getOwnPropertyDescriptor(cls, name);
  if (was?.writable === false || __pyHoldsDescriptor(cls, name)) {
    Object.defineProperty(cls, name, { value, writable: true, enumerable: true, configurable: true });
  } else {
    cls[name] = value;
  }
  // The class now defines the name itself: a subclass made later must find
  // this definition, not the one copied from a base before it.
  const mix = __pyMixins(cls.prototype);
  if (mix) mix.delete(name);
  // Known by its prototype: a dict stored as a class attribute may hold any
  // key, "__pyproperty__" too.
  if (value instanceof pyProperty) {
    // `x = property(get_x)` followed by `@x.setter def x(...)` (or
    // `x = property()` and `@x.getter`): the accessors the class body wrote
    // from those decorators complete the property assigned in it.
    const own = Object.getOwnPropertyDescriptor(cls.prototype, name);
    const ownGet = own !== undefined ? own.get : undefined;
    const ownSet = own !== undefined ? own.set : undefined;
    Object.defineProperty(cls.prototype, name, {
      get() {
        if (value.fget) return value.fget(this);
        if (ownGet !== undefined) return ownGet.call(this);
        throw __pyPropertyError(this, name, "getter");
      },
      set(v) {
        if (value.fset) return void value.fset(this, v);
        if (ownSet !== undefined) return void ownSet.call(this, v);
        throw __pyPropertyError(this, name, "setter");
      },
      configurable: true,
    });
    // `del obj.name` runs the deleter (pyDelattr looks for it here).
    if (value.fdel) {
      Object.defineProperty(cls.prototype, "__pydel__" + name, {
        value() {
          value.fdel(this);
        },
        writable: true,
        configurable: true,
      });
    }
    __pyRefreshCopies(cls, name);
    return;
  }
  // A float field of the instances (__pyFloatFields) keeps its accessor for
  // instances that hold a value, which comes before the class's, as an
  // instance's own attribute does.
  let field;
  if (__pyIsFloatField(cls.prototype, name)) {
    for (let p = cls.prototype; p !== null && field === undefined; p = Object.getPrototypeOf(p)) {
      field = Object.getOwnPropertyDescriptor(p, name);
    }
  }
  // A descriptor (an object whose class defines __get__, __set__) learns
  // the name it was stored under, and its instances' reads and stores of
  // the name go through it.
  if (__pyIsDescriptor(value, "__set_name__")) value.__set_name__(cls, name);
  // Read through the class or a subclass (`Holder.v`), a descriptor gives
  // what its __get__(None, cls) gives; a store through a class replaces it.
  const descriptor = __pyIsDescriptor(value, "__get__");
  if (descriptor) {
    const get = function () {
      return value.__get__(null, this);
    };
    get[__PY_HELD_DESCRIPTOR] = value;
    Object.defineProperty(cls, name, {
      get,
      set(v) {
        __pyClassAttr(this, name, v);
      },
      enumerable: true,
      configurable: true,
    });
  }
  const get = function () {
    const v = descriptor ? value : cls[name];
    // Read through a class's prototype (not an instance) it stays as stored.
    if (typeof this !== "object" || this === null || Object.prototype.hasOwnProperty.call(this, "constructor")) return v;
    if (field !== undefined && __pyHasFloatField(this, name)) return field.get.call(this);
    if (__pyIsDescriptor(v, "__get__")) return v.__get__(this, this.constructor);
    return __pyBindsAsMethod(v) ? __pySelfBound(v, this) : v;
  };
  get[__PY_CLASS_ATTR_OF] = cls;
  Object.defineProperty(cls.prototype, name, {
    get,
    set(v) {
      if (field !== undefined) return void field.set.call(this, v);
      const held = descriptor ? value : cls[name];
      if (__pyIsDescriptor(held, "__set__")) return void held.__set__(this, v);
      Object.defineProperty(this, name, { value: v, writable: true, enumerable: true, configurable: true });
    },
    configurable: true,
  });
  __pyRefreshCopies(cls, name);
}

function __pyHoldsDescriptor(cls, name) {
  for (let c = cls; typeof c === "function" && c !== Function.prototype; c = Object.getPrototypeOf(c)) {
    const d = Object.getOwnPropertyDescriptor(c, name);
    if (d !== undefined) return d.get !== undefined && __PY_HELD_DESCRIPTOR in d.get;
  }
  return false;
}

function __pyIsDescriptor(v, method) {
  return v !== null && typeof v === "object" && !(v instanceof pyProperty) && !__pyIsPlainObject(v) &&
    typeof v[method] === "function";
}

function __pyIsPlainObject(v) {
  const proto = Object.getPrototypeOf(v);
  return proto === Object.prototype || proto === null;
}
// `setattr(C, name, f)` with a class or a name known only at run time
// writes through this, as `C.name = f` does: runtime.js reaches it by
// the writer it declares.
__pyClassWriter.fn = __pyClassAttr;

// `type(name, bases, namespace)`: the class a class statement of `module`
// with those bases and that body would make. The namespace's functions are
// methods of the instances, its other values class attributes. A call that
// unpacks its arguments may turn out to be `type(x)`.
export function __pyTypeNew(module, ...args) {
  if (args.length === 1) return pyType(args[0]);
  if (args.length !== 3) throw new TypeError_("type() takes 1 or 3 arguments");
  let [name, bases, ns] = args;
  if (typeof name !== "string" && !(name instanceof String && name[__PY_BASE] === true)) {
    throw new TypeError_("type.__new__() argument 1 must be str, not " + __pyTypeName(name));
  }
  if (!Array.isArray(bases) || bases[__PY_TUPLE] !== true) {
    throw new TypeError_("type.__new__() argument 2 must be tuple, not " + __pyTypeName(bases));
  }
  if (ns === null || typeof ns !== "object" || !(ns instanceof Map || Object.getPrototypeOf(ns) === Object.prototype ||
      Object.getPrototypeOf(ns) === null)) {
    throw new TypeError_("type.__new__() argument 3 must be dict, not " + __pyTypeName(ns));
  }
  name = String(name);
  const own = bases.filter((b) => b !== __pyTypeObject);
  const isModelClass = (b) => b === PyObject || (typeof b === "function" && b.prototype instanceof PyObject);
  const isError = (b) => b === BaseException || (typeof b === "function" && b.prototype instanceof BaseException);
  for (const b of own) {
    if (typeof b !== "function" || (!isModelClass(b) && !isError(b))) {
      throw new TypeError_(typeof b === "function" && b.__pytype__ === true
        ? "type() cannot derive a class from '" + b.__name__ + "': write a class statement"
        : "metaclass conflict: the metaclass of a derived class must be a (non-strict) subclass of the metaclasses of all its bases");
    }
  }
  const error = own.length > 0 && isError(own[0]);
  if (error && own.length > 1) {
    throw new TypeError_("type() derives a class from one exception class only: write a class statement");
  }
  if (!error && own.some(isError)) throw new TypeError_("multiple bases have instance lay-out conflict");
  const base = own.length > 0 ? own[0] : PyObject;
  const made = { [name]: class extends base {} }[name];
  made.__name__ = name;
  made.__qualname__ = name;
  made.__module__ = module;
  const entries = ns instanceof Map ? Array.from(ns.entries()) : Object.keys(ns).map((k) => [k, ns[k]]);
  for (const [key, value] of entries) {
    if (typeof key === "string") __pyClassAttr(made, key, value);
  }
  if (!error) __pyClass(made, own);
  return made;
}

function __pyIsClass(f) {
  return typeof f === "function" && /^class\b/.test(Function.prototype.toString.call(f));
}

function __pyNoClassAttr(cls, name) {
  return new AttributeError("type object '" + cls.name + "' has no attribute '" + name + "'");
}

// The attribute `name` of a class, read for a call through the class; a
// member the host gives every function (`call`, `bind`, `apply`) is none.
function __pyClassMember(cls, name) {
  const f = cls[name];
  return typeof f === "function" && __pyIsHostMember(cls, name, f) ? undefined : f;
}

export function __pyClassCall(cls, name, args) {
  // `A.__new__(A, ...)`: a static method taking the class first, object's
  // (a bare instance, its __init__ not run) or the class's own.
  if (name === "__new__" && typeof cls.prototype?.__new__ === "function") return cls.prototype.__new__(...args);
  const f = __pyClassMember(cls, name);
  if (__pyIsClass(f)) return __pyNew(f, args);
  if (typeof f === "function") {
    // A static method takes what it names; a class method takes its class first.
    if (f.__pyparams__ !== undefined && args.length > f.__pyparams__.length) {
      __pyCheckPositional(f, args, f.__pyclassmethod__ === true ? 1 : 0);
    }
    return f.apply(cls, args);
  }
  // A class attribute that is a callable instance (what a decorator class
  // made of a method) is called as it is.
  if (f !== null && typeof f === "object") return __pyCall(f, args);
  const m = cls.prototype && cls.prototype[name];
  if (typeof m === "function" && !__pyIsHostMember(cls.prototype, name, m)) {
    // A method called through its class takes the instance first.
    if (m.__pyparams__ !== undefined && args.length > m.__pyparams__.length + 1) {
      __pyCheckPositional(m, args.slice(1), 1);
    }
    return m.apply(args[0], args.slice(1));
  }
  // `C.__eq__(a, b)` of a class defining no __eq__: object's.
  const inherited = __pyObjectMethod(name);
  if (inherited !== undefined) return inherited(...args);
  throw __pyNoClassAttr(cls, name);
}

export function __pyClassCallKw(cls, name, pos, kw) {
  if (name === "__new__" && typeof cls.prototype?.__new__ === "function") {
    return cls.prototype.__new__(...__pyKwArgs(cls.prototype.__new__, pos, kw));
  }
  const f = __pyClassMember(cls, name);
  if (__pyIsClass(f)) return __pyNew(f, __pyKwArgs(f, pos, kw));
  if (typeof f === "function") return f.apply(cls, __pyKwArgs(f, pos, kw));
  if (f !== null && typeof f === "object") return __pyCallKw(f, pos, kw);
  const m = cls.prototype && cls.prototype[name];
  if (typeof m === "function" && !__pyIsHostMember(cls.prototype, name, m)) {
    // A class keeps its __init__'s parameters itself.
    const meta = m.__pyparams__ || name !== "__init__" || !cls.__pyparams__ ? m : cls;
    return m.apply(pos[0], __pyKwArgs(meta, pos.slice(1), kw));
  }
  const inherited = __pyObjectMethod(name);
  if (inherited !== undefined) return inherited(...__pyKwArgs(inherited, pos, kw));
  throw __pyNoClassAttr(cls, name);
}

//# sourceMappingURL=classes.js.map
