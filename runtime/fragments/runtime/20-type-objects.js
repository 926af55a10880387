import { PyBytes, PyFloat, __TupleArray, __mulRepCount, __pyValueRepr, __pyBuiltinCompare, __bytesFromhex, __bytesJoin, __pyBaseValue, pyAbs, pyBitNot, pyBytearrayOf, pyBytesOf, pyEq, pyFloat, pyInt, pyListOf, pyNeg, pyPos, pyRepr, __pyObjectRepr, pyStr, pyTupleOf, pyTuple, __pyF, __tupMark, pyAdd, pySub, pyMul, pyDiv, pyFloorDiv, pyMod, pyPow, pyDivmod, pyShiftLeft, pyShiftRight, pyBitAnd, pyBitOr, pyBitXor, pyNe, pyLt, pyLe, pyGt, pyGe } from "./operators.js";
import { pyBool } from "./types.js";

// The marks by which the run-time knows its own values. They are symbols
// so that data cannot forge them: a dict key, a JSON member, an attribute set
// with setattr or a class attribute is always a string. They come from the
// symbol registry so that every copy of the run-time (the package, a
// program's inlined helpers, the WebAssembly glue) makes the same ones; the
// classes and prototypes that carry them name the registry key themselves,
// so that they need no declaration before them. The string-named marks
// beside them are for JavaScript callers; the run-time never trusts those.
export const __PY_FLOAT = Symbol.for("norva.float");
export const __PY_TUPLE = Symbol.for("norva.tuple");
export const __PY_COMPLEX = Symbol.for("norva.complex");
export const __PY_BASE = Symbol.for("norva.base");
export const __PY_FROZEN = Symbol.for("norva.frozen");
export const __PY_SLICE = Symbol.for("norva.slice");
// On the prototype of a program class derived from float: its instances
// are float boxes whose operators ask the class's own methods first.
export const __PY_FLOAT_SUB = Symbol.for("norva.floatsub");
// Set on the prototype of a collections class whose copy() makes an instance
// of the receiver's own class (a defaultdict or deque subclass copies to
// itself), where a copy of a dict or list subclass is a plain one.
export const __PY_OWN_COPY = Symbol.for("norva.ownCopy");

// The builtin type objects a program holds, by name. __pyTypeName asks
// here whether a value is an instance of one instead of naming the type
// objects: naming a value's type (in nearly every error message) must not
// bring every type object and its method tables into a program.
const __pyBuiltinTypes = {};

// Builtin type objects: callable, named, with an __mro__ ending at object.
function __mkPyType(name, call) {
  __pyBuiltinTypes[name] = call;
  Object.defineProperty(call, "name", { value: name, configurable: true });
  call.__name__ = name;
  call.__pytype__ = true;
  call.__repr__ = () => "<class '" + name + "'>";
  call.__str__ = call.__repr__;
  return call;
}

// A builtin type's __bases__ and __mro__, tuples as in Python, each made on
// its first read: tuples are the operators module's, which may load after
// this one.
// Read through a program class deriving from the type (which the class
// system leaves to its host class chain), they name that class and its
// chain: `class Stack(list)` has `__mro__` (Stack, list, object).
export function __pyTypeLineage(t, bases) {
  let mro = null;
  let own = null;
  Object.defineProperty(t, "__mro__", {
    get() {
      if (this !== t && typeof this === "function") return __pySubclassLineage(this).mro;
      return (mro ??= __pyMarkTuple([t, ...(bases.length > 0 ? bases[0].__mro__ : [])]));
    },
    enumerable: true,
    configurable: true,
  });
  Object.defineProperty(t, "__bases__", {
    get() {
      if (this !== t && typeof this === "function") return __pySubclassLineage(this).bases;
      return (own ??= __pyMarkTuple(bases.slice()));
    },
    enumerable: true,
    configurable: true,
  });
}

const __pySubclassLineages = new WeakMap();

function __pySubclassLineage(cls) {
  let lineage = __pySubclassLineages.get(cls);
  if (lineage === undefined) {
    const base = Object.getPrototypeOf(cls);
    lineage = { mro: __pyMarkTuple([cls, ...base.__mro__]), bases: __pyMarkTuple([base]) };
    __pySubclassLineages.set(cls, lineage);
  }
  return lineage;
}

// How many positional arguments the builtin types' methods take, and how
// CPython words a wrong count: "n" for the methods taking none or exactly
// one ("list.copy() takes no arguments (1 given)"), "p" for the others of
// positional parameters ("pop expected at most 1 argument, got 2"), "k" for
// those that also take keywords ("split() takes at most 2 arguments (3
// given)"), "q" for one worded as "p" that takes keywords (dict.update).
// The keywords come as a trailing plain object. A method that is missing takes any count (`str.format`,
// `set.union`) or checks its arguments itself (`list.sort`).
// This is the one table of these counts: the packer reads it into the
// compiler, which declines its fast paths for a wrong count, so keep its
// shape (`type: "names:min:max:style|..." + "...",`); a table the packer
// cannot read fails the build.
const __PY_METHOD_ARITY_TEXT = {
  str: "capitalize casefold isalnum isalpha isascii isdecimal isdigit isidentifier islower isnumeric isprintable " +
    "isspace istitle isupper lower swapcase title upper:0:0:n|format_map join partition removeprefix removesuffix " +
    "rpartition translate zfill:1:1:n|center ljust rjust:1:2:p|lstrip rstrip strip:0:1:p|replace:2:3:p|" +
    "maketrans:1:3:p|count find index rfind rindex endswith startswith:1:3:k|encode split rsplit:0:2:k|" +
    "expandtabs splitlines:0:1:k",
  list: "clear copy reverse:0:0:n|append extend remove count:1:1:n|index:1:3:p|insert:2:2:p|pop:0:1:p",
  tuple: "count:1:1:n|index:1:3:p",
  dict: "clear copy items keys values popitem:0:0:n|fromkeys get pop setdefault:1:2:p|update:0:1:q",
  set: "clear copy pop:0:0:n|add discard remove isdisjoint issubset issuperset symmetric_difference " +
    "symmetric_difference_update:1:1:n",
  frozenset: "copy:0:0:n|isdisjoint issubset issuperset symmetric_difference:1:1:n",
  int: "as_integer_ratio bit_count bit_length conjugate:0:0:n",
  float: "as_integer_ratio conjugate hex is_integer:0:0:n",
};
let __pyMethodArities = null;

function __pyMethodArity(type, name) {
  if (__pyMethodArities === null) {
    __pyMethodArities = new Map();
    for (const [t, text] of Object.entries(__PY_METHOD_ARITY_TEXT)) {
      const table = new Map();
      __pyMethodArities.set(t, table);
      for (const group of text.split("|")) {
        const [names, min, max, style] = group.split(":");
        for (const n of names.split(" ")) table.set(n, [Number(min), Number(max), style]);
      }
    }
  }
  return __pyMethodArities.get(type)?.get(name) ?? null;
}

// Raises CPython's TypeError when `args` (the positional arguments, and a
// trailing keyword object for the methods that take keywords) are too few
// or too many for the builtin method `type.name`.
function __pyCheckArity(type, name, arity, args) {
  const [min, max, style] = arity;
  let n = args.length;
  if ((style === "k" || style === "q") && n > 0) {
    const last = args[n - 1];
    if (last !== null && typeof last === "object" && Object.getPrototypeOf(last) === Object.prototype) n--;
  }
  if (n >= min && n <= max) return;
  const few = n < min;
  const bound = few ? min : max;
  const plural = bound === 1 ? "" : "s";
  if (style === "n") {
    throw new TypeError_(type + "." + name + "() takes " + (max === 0 ? "no arguments" : "exactly one argument") +
      " (" + n + " given)");
  }
  if (style === "p" || style === "q") {
    const how = min === max ? "" : few ? "at least " : "at most ";
    throw new TypeError_(name + " expected " + how + bound + " argument" + plural + ", got " + n);
  }
  throw new TypeError_(name + "() takes " + (few ? "at least " : "at most ") + bound + " argument" + plural + " (" + n +
    " given)");
}

// The method `name` of a value of the builtin `type`, bound to `self`:
// `method` takes the receiver first. A wrong count of arguments is refused
// as CPython does; the common call costs two comparisons.
function __pyBoundBuiltin(type, name, method, self) {
  const arity = __pyMethodArity(type, name);
  if (arity === null) return (...args) => method(self, ...args);
  const lo = arity[0];
  const hi = arity[1];
  return (...args) => {
    if (args.length < lo || args.length > hi) __pyCheckArity(type, name, arity, args);
    return method(self, ...args);
  };
}

// `fn` (a method already bound) refusing a wrong count of arguments.
function __pyArityGuard(type, name, fn) {
  const arity = __pyMethodArity(type, name);
  if (arity === null) return fn;
  return __pyBoundBuiltin(type, name, (_, ...args) => fn(...args), null);
}

// Methods read from a builtin type (`str.isdigit`, `key=str.lower`,
// `list.append`): plain functions taking the receiver first, as Python's
// unbound methods, refusing a receiver of another type with CPython's message.
// `table` maps each method name to its helper (receiver first); it is also
// kept on the type for bound reads of those methods (`s.upper`).
// `own`: a program class may derive from the type and define methods of
// these names; the type's method keeps the builtin's meaning on its instances.
// object.__str__ as int and float keep it (see __pyUnboundMethods).
function __pyObjectStr(self) {
  return pyRepr(self);
}

function __pyUnboundMethods(type, accepts, table, own = false) {
  // A second call adds its methods to the type's table.
  if (Object.prototype.hasOwnProperty.call(type, "__pymethods__")) Object.assign(type.__pymethods__, table);
  else Object.defineProperty(type, "__pymethods__", { value: table, configurable: true });
  for (const name of Object.keys(table)) {
    // The method's counts, read on its first call: the common call costs
    // two comparisons.
    let arity;
    let lo = -1;
    let hi = 0;
    const method = function (self, ...args) {
      const whole = self;
      // An instance of a str, int or float subclass is taken as its value:
      // the type's method never asks the subclass's own methods.
      if (self !== null && typeof self === "object" && (self[__PY_BASE] === true || self[__PY_FLOAT_SUB] === true)) {
        self = __pyBaseValue(self);
      }
      if (!accepts(self)) {
        throw new TypeError_("descriptor '" + name + "' for '" + type.__name__ + "' objects doesn't apply to a '" +
          __pyTypeName(self) + "' object");
      }
      if (lo < 0) {
        arity = __pyMethodArity(type.__name__, name);
        lo = arity === null ? 0 : arity[0];
        hi = arity === null ? Infinity : arity[1];
      }
      if ((args.length < lo || args.length > hi) && arity !== null) __pyCheckArity(type.__name__, name, arity, args);
      // But int's and float's __str__ is object's, which asks repr() of
      // the whole value: a subclass's own __repr__ answers.
      if (table[name] === __pyObjectStr) return pyRepr(whole);
      return own ? __pyOwnCall(self, table[name], args) : table[name](self, ...args);
    };
    Object.defineProperty(method, "name", { value: name, configurable: true });
    type[name] = method;
  }
}

// An instance of a program class derived from a builtin type (`class D(dict)`):
// an object of the builtin's own kind (a Map, an array, a set, a float box)
// whose prototype is the subclass's, so the run-time helpers treat it as the
// builtin. The type object's prototype, which the subclass's chain passes
// through, is linked to the builtin's methods on first use: the builtin
// classes are declared later in the module.
function __pySubInstance(type, base, args, target) {
  if (Object.getPrototypeOf(type.prototype) !== base.prototype) Object.setPrototypeOf(type.prototype, base.prototype);
  __pyOwnIteration(target.prototype);
  const made = Reflect.construct(base, args, target);
  return typeof target.prototype.__setattr__ === "function" ? __pyHookBuiltin(made) : made;
}

// A class derived from list, tuple, set or dict that defines __iter__ is
// walked through it (a loop, unpacking, list(), sum(), ...), not by the
// builtin's own walk, as in Python; its items, length and indexing stay the
// builtin's. The host's walk of an array reads Symbol.iterator, so a list or
// tuple class gets one calling __iter__ when its first instance is made, and
// the run-time's shortcuts for plain lists step aside where `__iter__` is
// defined. A dict's or set's Symbol.iterator stays the container's own (the
// run-time's helpers walk their keys by it); the walks a program asks for
// take __iter__ through __pyClassWalk. A str class's instance is a host
// String, whose own walk the host's loops and spreads would take: it gets
// the same Symbol.iterator.
function __pyOwnIteration(proto) {
  if (typeof proto.__iter__ !== "function" || !Array.isArray(proto) && !(proto instanceof Array) && !(proto instanceof String) ||
      Object.prototype.hasOwnProperty.call(proto, Symbol.iterator)) {
    return;
  }
  Object.defineProperty(proto, Symbol.iterator, {
    value: function () {
      return __pyClassIter(this);
    },
    writable: true,
    configurable: true,
  });
}

// `object()`: a bare instance of its own, not a dict: its type is `object`,
// it equals only itself and hashes by identity (a sentinel), and its repr is
// `<object object at 0x...>`.
export const __pyTypeObject = __mkPyType("object", function (...args) {
  if (args.length > 0) throw new TypeError_("object() takes no arguments");
  return Object.create(__pyTypeObject.prototype);
});
__pyTypeObject.__module__ = "builtins";
__pyTypeLineage(__pyTypeObject, []);
// `object.__new__(cls)`: a bare instance of a class, its __init__ not run
// (how a class's own __new__ or a copy makes one).
__pyTypeObject.__new__ = function __new__(cls) {
  if (typeof cls !== "function" || cls.prototype === undefined) {
    throw new TypeError_("object.__new__(X): X is not a type object (" + __pyTypeName(cls) + ")");
  }
  const made = Object.create(cls.prototype);
  return made[__PY_HOOKED] === true ? __pyHookedInstance(made) : made;
};

// An instance of a class that defines __setattr__ or __delattr__: every
// store and delete of one of its attributes (`self.x = v` in its own
// methods, `setattr()`, `del obj.x`, a subclass's `__init__`) calls the
// method, as in Python. It is a proxy over the object holding the
// attributes; instances of every other class are plain objects and pay
// nothing. `object.__setattr__(self, ...)` names the instance it stores on
// right now in __pyHookBypass, and that one store goes through.
export const __PY_HOOKED = Symbol.for("norva.attrHooks");
let __pyHookBypass = null;

export function __pyHookedInstance(obj) {
  const hooked = (key) => typeof key === "string" && !key.startsWith("__py");
  const proxy = new Proxy(obj, {
    set(target, key, value, receiver) {
      if (__pyHookBypass === receiver) __pyHookBypass = null;
      else if (hooked(key) && typeof receiver.__setattr__ === "function") {
        receiver.__setattr__(key, value);
        return true;
      }
      return Reflect.set(target, key, value, receiver);
    },
    deleteProperty(target, key) {
      if (__pyHookBypass === proxy) __pyHookBypass = null;
      else if (hooked(key) && typeof proxy.__delattr__ === "function") {
        proxy.__delattr__(key);
        return true;
      }
      return Reflect.deleteProperty(target, key);
    },
  });
  return proxy;
}

// An instance of a class derived from an exception, a list, a dict or a set
// whose class defines __setattr__. The host keeps such a value's storage in
// the object itself (an Error's, an array's, a Map's internal slots), which
// its own methods refuse to reach through a proxy; so the instance stays
// itself and its prototype is the proxy: a store of a name it does not hold
// yet reaches the prototype and calls __setattr__, and the attribute that
// object.__setattr__ then makes is an accessor whose later stores call it
// again. Items of a list and the host's own fields are no attributes.
const __PY_HOOK_PROTO = Symbol("pyHookProto");
const __PY_HOOK_EXEMPT = new Set(["length", "name", "message", "stack", "args", "__cause__", "__context__",
  "__suppress_context__", "__traceback__"]);

function __pyHookBuiltin(obj) {
  const proto = Object.getPrototypeOf(obj);
  if (typeof proto.__setattr__ !== "function") return obj;
  let hook = Object.prototype.hasOwnProperty.call(proto, __PY_HOOK_PROTO) ? proto[__PY_HOOK_PROTO] : undefined;
  if (hook === undefined) {
    hook = __pyHookProto(proto);
    Object.defineProperty(proto, __PY_HOOK_PROTO, { value: hook, configurable: true });
  }
  Object.setPrototypeOf(obj, hook);
  return obj;
}

function __pyHookProto(proto) {
  const exempt = (key, receiver) => typeof key !== "string" || key.startsWith("__py") || __PY_HOOK_EXEMPT.has(key) ||
    (Array.isArray(receiver) && /^(?:0|[1-9][0-9]*)$/.test(key));
  return new Proxy(Object.create(proto), {
    set(target, key, value, receiver) {
      if (exempt(key, receiver)) return Reflect.set(target, key, value, receiver);
      if (__pyHookBypass !== receiver) {
        receiver.__setattr__(key, value);
        return true;
      }
      __pyHookBypass = null;
      // A property's setter runs as object.__setattr__ runs it.
      for (let p = proto; p !== null; p = Object.getPrototypeOf(p)) {
        const d = Object.getOwnPropertyDescriptor(p, key);
        if (d !== undefined) {
          if (d.set !== undefined) return Reflect.set(target, key, value, receiver);
          break;
        }
      }
      let held = value;
      Object.defineProperty(receiver, key, {
        get() {
          return held;
        },
        set(v) {
          if (__pyHookBypass === this) {
            __pyHookBypass = null;
            held = v;
          } else {
            this.__setattr__(key, v);
          }
        },
        enumerable: true,
        configurable: true,
      });
      return true;
    },
  });
}

// Whether `obj`'s class has its own __delattr__ to be asked (delattr() and
// `del obj.name` ask it before looking for the attribute): a hooked
// instance's, or the program's method (marked by its parameters) of a
// class derived from an exception, a list, a dict or a set, which is no
// proxy (see __pyHookBuiltin) and whose host `delete` never reaches its
// prototype.
function __pyOwnDelattr(obj) {
  if (obj === null || typeof obj !== "object" || __pyHookBypass === obj) return false;
  const del = obj.__delattr__;
  return typeof del === "function" && (obj[__PY_HOOKED] === true || del.__pyparams__ !== undefined);
}

// The methods every class inherits from `object`, called through the type:
// `object.__eq__(a, b)`, `object.__repr__(self)` in a class whose own repr
// wants the default one, `__hash__ = object.__hash__` in a class body that
// defines __eq__, `super().__eq__(other)` in a class with no other base.
// They give what Python's do: identity equality or NotImplemented, the
// identity hash, the `<module.Class object at 0x...>` repr. Each counts its
// arguments (the receiver first) with CPython's messages.
// Installed only where a program reaches them: most never do.
function __pyObjectMethods(type) {
  const methods = {
    __eq__: (self, other) => (self === other ? true : NotImplemented),
    __ne__(self, other) {
      const eq = self !== null && typeof self === "object" && !__isPlainObj(self) ? self.__eq__ : undefined;
      const r = typeof eq === "function" ? eq.call(self, other) : self === other ? true : NotImplemented;
      return r === NotImplemented ? r : !pyBool(r);
    },
    __lt__: () => NotImplemented,
    __le__: () => NotImplemented,
    __gt__: () => NotImplemented,
    __ge__: () => NotImplemented,
    __hash__: (self) => ((self !== null && typeof self === "object") || typeof self === "function" ? __objId(self) : pyHash(self)),
    __repr__: (self) => __pyObjectRepr(self),
    __str__: (self) => pyRepr(self),
    __format__(self, spec) {
      if (pyStr(spec) === "") return pyStr(self);
      throw new TypeError_("unsupported format string passed to " + __pyTypeName(self) + ".__format__");
    },
    __init__(self, ...args) {
      if (args.length > 0) {
        throw new TypeError_(__pyTypeName(self) + ".__init__() takes exactly one argument (the instance to initialize)");
      }
      return null;
    },
    // The store itself, which a class's own __setattr__ reaches through
    // `super().__setattr__(name, value)` or `object.__setattr__(self, ...)`.
    __setattr__(self, name, value) {
      __pyHookBypass = self;
      try {
        pySetattr(self, name, value);
      } finally {
        __pyHookBypass = null;
      }
      return null;
    },
    __getattribute__: (self, name) => __pyGetattrAny(self, name, []),
    __delattr__(self, name) {
      __pyHookBypass = self;
      try {
        pyDelattr(self, name);
      } finally {
        __pyHookBypass = null;
      }
      return null;
    },
    __init_subclass__: () => null,
  };
  // The parameters of each, the receiver first (__init__ checks its own
  // count); a class attribute holding one (`__hash__ = object.__hash__`)
  // binds the instance to the first.
  const compared = ["self", "other"];
  const params = { __eq__: compared, __ne__: compared, __lt__: compared, __le__: compared, __gt__: compared,
    __ge__: compared, __hash__: ["self"], __repr__: ["self"], __str__: ["self"], __format__: ["self", "format_spec"],
    __setattr__: ["self", "name", "value"], __getattribute__: ["self", "name"], __delattr__: ["self", "name"],
    __init__: ["self"], __init_subclass__: [] };
  const installed = {};
  for (const name of Object.keys(methods)) {
    const impl = methods[name];
    const count = name === "__init__" ? undefined : params[name].length;
    const method = function (...args) {
      if (args.length === 0 && count !== 0) {
        throw new TypeError_("descriptor '" + name + "' of 'object' object needs an argument");
      }
      if (count !== undefined && args.length !== count) {
        throw new TypeError_("expected " + (count - 1) + " argument" + (count === 2 ? "" : "s") + ", got " + (args.length - 1));
      }
      return impl(...args);
    };
    Object.defineProperty(method, "name", { value: name, configurable: true });
    method.__pyparams__ = params[name];
    if (name === "__init__") method.__pyva__ = true;
    type[name] = method;
    installed[name] = method;
  }
  return installed;
}
export const __PY_OBJECT_METHODS = __pyObjectMethods(__pyTypeObject);
__pyObjectMethod.table = __PY_OBJECT_METHODS;

// An instance of a program class derived from str or int cannot be the
// host's primitive string or number, which carry no class. It is the host's
// wrapper object of that primitive (a String or a Number; a Number holding
// the BigInt when the value is too large for one) whose prototype is the
// subclass's, marked `__pybase__`. The run-time's fast paths test for the
// primitives and never see it; their slow paths (operators, keys, hashing,
// rendering, methods of the builtin type) read the plain value with
// `valueOf()`, so it is the text or the number everywhere a str or an int is,
// while `type()`, `isinstance()` and the class's own methods and attributes
// see its class. What an operation makes of it is a plain str or int, as in
// Python.
// The Python methods by which the run-time's slow paths (len, items,
// membership, format, the unary operators, conversions) take an instance
// of a str or int subclass as its value; a subclass may define its own.
function __pyBaseDunders(type, table) {
  for (const name of Object.keys(table)) {
    Object.defineProperty(type.prototype, name, { value: table[name], writable: true, configurable: true });
  }
}

// A subclass's own __new__ makes its instances (`class Tag(str)` whose
// `__new__(cls, text, *, weight=1)` calls `super().__new__(cls, text)`);
// undefined when it has none.
function __pyOwnNew(type, target, args) {
  const make = target.prototype.__new__;
  if (typeof make !== "function" || make === type.prototype.__new__) return undefined;
  const made = make.call(target.prototype, target, ...args);
  return made !== null && typeof made === "object" ? made : __pyNewBox(made);
}

function __pyBaseInstance(type, base, value, target) {
  const made = __pySubInstance(type, base, [typeof value === "bigint" ? NaN : value], target);
  if (typeof value === "bigint") Object.defineProperty(made, "__pybig__", { value });
  return made;
}

// The dunder methods a program may call on a number itself
// (`(-5).__abs__()`, `int.__neg__(n)`): the operators they stand for.
const __pyNumberDunders = {
  __abs__: pyAbs, __neg__: pyNeg, __pos__: pyPos, __bool__: (n) => pyBool(n), __int__: (n) => pyInt(n),
  __float__: (n) => pyFloat(n), __hash__: (n) => pyHash(n), __format__: (n, spec) => pyFormat(n, spec),
  __round__: (n, ...digits) => pyRound(n, ...digits),
};

// The operator methods of the builtin types called by name (`(1).__add__(2)`,
// `x.__lt__(y)`, `"a".__mul__(3)`): the operator's result when the other
// operand is of a kind the type's own method takes, NotImplemented
// otherwise, as CPython's methods answer (`(1).__add__(1.5)` is
// NotImplemented: int's method takes ints only). `reflected` also makes
// `__radd__` and the like, with the operands swapped.
// Both operands are taken as their plain values (an instance of an int,
// float or str subclass as its number or text), so neither operand's class
// is asked again: `int.__add__(self, o)` inside a subclass's own __add__
// must not call that __add__ back.
function __pyOperatorMethods(takes, ops, reflected, compares) {
  const table = {};
  for (const [name, op] of Object.entries(ops)) {
    table["__" + name + "__"] = (a, b) => (takes(b) ? op(__pyBaseValue(a), __pyBaseValue(b)) : NotImplemented);
    if (reflected) {
      table["__r" + name + "__"] = (a, b) => (takes(b) ? op(__pyBaseValue(b), __pyBaseValue(a)) : NotImplemented);
    }
  }
  if (compares) {
    ["__eq__", "__ne__", "__lt__", "__le__", "__gt__", "__ge__"].forEach((name, op) => {
      table[name] = (a, b) => (takes(b) ? __pyBuiltinCompare(op, a, b) : NotImplemented);
    });
  }
  return table;
}

function __pyIsIntValue(v) {
  const t = typeof v;
  return (t === "number" && Number.isInteger(v)) || t === "bigint" || t === "boolean" ||
    (t === "object" && v !== null && v[__PY_BASE] === true && typeof v.valueOf() !== "string");
}

function __pyIsFloatOrInt(v) {
  return __pyIsIntValue(v) || typeof v === "number" || (v !== null && typeof v === "object" && v[__PY_FLOAT] === true);
}

const __PY_FLOAT_OPS = {
  add: pyAdd, sub: pySub, mul: pyMul, truediv: pyDiv, floordiv: pyFloorDiv, mod: pyMod, pow: pyPow, divmod: pyDivmod,
};
const __pyIntOperators = __pyOperatorMethods(__pyIsIntValue, {
  ...__PY_FLOAT_OPS, lshift: pyShiftLeft, rshift: pyShiftRight, and: pyBitAnd, or: pyBitOr, xor: pyBitXor,
}, true, true);
const __pyFloatOperators = __pyOperatorMethods(__pyIsFloatOrInt, __PY_FLOAT_OPS, true, true);

// A str's, list's or tuple's `+` takes its own kind only and raises
// otherwise; its `*` takes an int.
// The sequence's own value of its builtin kind: a plain str, list or tuple
// holding the same items, which no class of the program can answer for.
function __pyPlainSeq(a) {
  if (!Array.isArray(a)) return __pyBaseValue(a);
  const p = Object.getPrototypeOf(a);
  if (p === Array.prototype || p === __TupleArray.prototype) return a;
  const items = Array.prototype.slice.call(a);
  return a[__PY_TUPLE] === true ? __tupMark(items) : items;
}

function __pySequenceOperators(same, kind) {
  const repeat = (a, n) => {
    if (!__pyIsIntValue(n)) throw new TypeError_("'" + __pyTypeName(n) + "' object cannot be interpreted as an integer");
    return pyMul(__pyPlainSeq(a), __pyBaseValue(n));
  };
  return {
    ...__pyOperatorMethods(same, {}, false, true),
    __add__: (a, b) => {
      if (same(b)) return pyAdd(__pyPlainSeq(a), __pyPlainSeq(b));
      if (kind === "str") throw new TypeError_('can only concatenate str (not "' + __pyTypeName(b) + '") to str');
      throw new TypeError_("can only concatenate " + kind + ' (not "' + __pyTypeName(b) + '") to ' + kind);
    },
    __mul__: repeat, __rmul__: repeat,
  };
}

// The in-place operators, reversed walk and repr of a list, called by name
// (`super().__iadd__(items)` in a list subclass, `list.__repr__(self)`):
// the list's own, whatever the receiver's class defines under those names.
function __pyListOperators() {
  const push = Array.prototype.push;
  return {
    __iadd__(xs, other) {
      const items = Array.from(pyForIter(other));
      for (const x of items) push.call(xs, x);
      return xs;
    },
    __imul__(xs, n) {
      if (!__pyIsIntValue(n)) throw new TypeError_("'" + __pyTypeName(n) + "' object cannot be interpreted as an integer");
      const times = __mulRepCount(__pyBaseValue(n));
      // Checked before the list is emptied: a failed repeat leaves it whole.
      __pyReserveItems(times > 0 ? xs.length * times : 0);
      const snap = Array.prototype.slice.call(xs);
      xs.length = 0;
      for (let i = 0; i < times; i++) for (const x of snap) push.call(xs, x);
      return xs;
    },
    __reversed__: (xs) => new __PyListReverseIter(xs, null),
    ...__pyReprMethods(),
  };
}

// A container's repr as its builtin type writes it, and its str, which is
// its repr as its class gives it (a subclass's own __repr__ included).
function __pyReprMethods() {
  return { __repr__: (c) => __pyValueRepr(c), __str__: (c) => pyRepr(c) };
}

// The operators a dict answers by name: `|` with another dict (a new plain
// dict), `|=` with any mapping or pairs, `==`; ordering is not defined.
function __pyDictOperators() {
  const isDict = (v) => v instanceof Map || __isPlainObj(v);
  const unordered = () => NotImplemented;
  const keys = (d) => (d instanceof Map ? Array.from(__pyHostOf(d).keys.call(d)) : __pyOwnKeys(d));
  return {
    __or__: (d, o) => (isDict(o) ? pyDictMerge(d, o) : NotImplemented),
    __ror__: (d, o) => (isDict(o) ? pyDictMerge(o, d) : NotImplemented),
    __ior__(d, o) {
      pyUpdate(d, o);
      return d;
    },
    __eq__: (d, o) => (isDict(o) ? __pyBuiltinCompare(0, d, o) : NotImplemented),
    __ne__: (d, o) => (isDict(o) ? __pyBuiltinCompare(1, d, o) : NotImplemented),
    __lt__: unordered, __le__: unordered, __gt__: unordered, __ge__: unordered,
    __reversed__: (d) => new __PyDictReverseIter(keys(d), d),
    ...__pyReprMethods(),
  };
}

// The operators a set or frozenset answers by name: the set algebra with
// another set or frozenset (a new set of the receiver's builtin kind),
// inclusion as ordering, and for a set the in-place forms.
function __pySetOperators(frozen) {
  const isSet = (v) => v instanceof Set;
  const apply = (op, a, b) => (op === "-" ? __pySetMinus(a, b) : __pySetOperator(op, a, b));
  const table = { ...__pyOperatorMethods(isSet, {}, false, true), ...__pyReprMethods() };
  for (const [name, op] of [["or", "|"], ["and", "&"], ["xor", "^"], ["sub", "-"]]) {
    table["__" + name + "__"] = (a, b) => (isSet(b) ? apply(op, a, b) : NotImplemented);
    table["__r" + name + "__"] = (a, b) => (isSet(b) ? apply(op, b, a) : NotImplemented);
  }
  if (!frozen) {
    const inPlace = { __ior__: pyUpdate, __iand__: pySetIntersectionUpdate, __isub__: pySetDifferenceUpdate,
      __ixor__: pySetSymmetricDifferenceUpdate };
    for (const [name, update] of Object.entries(inPlace)) {
      table[name] = (s, o) => {
        if (!isSet(o)) return NotImplemented;
        update(s, o);
        return s;
      };
    }
  }
  return table;
}

// The container dunders a program may call on a builtin value itself
// (`fs.__contains__(x)`, `super().__contains__(key)` in a dict subclass).
// They are the builtin's own: a subclass's __contains__ calling
// `super().__contains__(k)` reaches the container's own lookup, not itself.
const __pyContainerDunders = {
  __contains__: (c, item) => __pyOwnContains(c, item), __len__: (c) => __pyOwnLen(c),
};

function __pyOwnContains(c, item) {
  if (c instanceof Map) return __pyHostOf(c).has.call(c, item);
  // A set asked for a set looks for the frozenset of its items, as Python's does.
  if (c instanceof Set) return __pyHostOf(c).has.call(c, item instanceof Set ? pyFrozensetOf(item) : item);
  if (Array.isArray(c)) {
    for (let i = 0; i < c.length; i++) if (__pySame(c[i], item) || pyEq(c[i], item)) return true;
    return false;
  }
  return pyContains(c, item);
}

function __pyOwnLen(c) {
  if (c instanceof Map) return __mapSize.call(c);
  if (c instanceof Set) return __setSize.call(c);
  if (Array.isArray(c)) return c.length;
  return pyLen(c);
}

export const __pyTypeInt = __mkPyType("int", function (...args) {
  if (new.target !== undefined && new.target !== __pyTypeInt) {
    return __pyOwnNew(__pyTypeInt, new.target, args) ?? __pyTypeInt.__new__(new.target, ...args);
  }
  return args.length === 0 ? 0 : pyInt(...args);
});
// `int.__new__(cls, value)`, which a subclass's own __new__ calls.
__pyTypeInt.__new__ = function __new__(cls, ...args) {
  const n = args.length === 0 ? 0 : pyInt(...args);
  if (cls === __pyTypeInt) return n;
  return __pyBaseInstance(__pyTypeInt, Number, typeof n === "boolean" ? Number(n) : n, cls);
};
Object.defineProperty(__pyTypeInt.prototype, "__pybase__", { value: true });
Object.defineProperty(__pyTypeInt.prototype, Symbol.for("norva.base"), { value: true });
__pyBaseDunders(__pyTypeInt, {
  __index__() {
    return this.valueOf();
  },
  __int__() {
    return this.valueOf();
  },
  __float__() {
    return pyFloat(this.valueOf());
  },
  __bool__() {
    return this.valueOf() != 0;
  },
  __neg__() {
    return pyNeg(this.valueOf());
  },
  __pos__() {
    return pyPos(this.valueOf());
  },
  __abs__() {
    return pyAbs(this.valueOf());
  },
  __invert__() {
    return pyBitNot(this.valueOf());
  },
  __format__(spec) {
    return spec === "" ? pyStr(this) : __pyFormatAs(this, spec);
  },
});
// A Number wrapper's own value, or the BigInt it holds.
Object.defineProperty(__pyTypeInt.prototype, "valueOf", {
  value: function valueOf() {
    return this.__pybig__ ?? Number.prototype.valueOf.call(this);
  },
  configurable: true, writable: true,
});
__pyTypeLineage(__pyTypeInt, [__pyTypeObject]);
__pyTypeInt.from_bytes = __pyIntFromBytes;
__pyUnboundMethods(__pyTypeInt, (v) => __pyIntRecv(v) !== null, {
  __repr__: pyRepr, __str__: __pyObjectStr, as_integer_ratio: pyAsIntegerRatio, bit_count: pyIntBitCount, bit_length: pyIntBitLength, to_bytes: pyIntToBytes,
  ...__pyNumberDunders,
  __index__: (n) => __pyIntRecv(n), __invert__: pyBitNot,
});

export const __pyTypeFloat = __mkPyType("float", function (...args) {
  if (new.target !== undefined && new.target !== __pyTypeFloat) {
    if (new.target.prototype[__PY_FLOAT_SUB] !== true) {
      Object.defineProperty(new.target.prototype, __PY_FLOAT_SUB, { value: true, configurable: true });
    }
    return __pySubInstance(__pyTypeFloat, PyFloat, [args.length === 0 ? 0 : Number(pyFloat(...args))], new.target);
  }
  return args.length === 0 ? __pyF(0) : pyFloat(...args);
});
__pyTypeLineage(__pyTypeFloat, [__pyTypeObject]);
__pyTypeFloat.fromhex = __pyFloatFromhex;
__pyUnboundMethods(__pyTypeFloat, (v) => (typeof v === "number" && !Number.isInteger(v)) || v instanceof PyFloat, {
  as_integer_ratio: pyAsIntegerRatio, hex: pyValueHex, is_integer: pyIsInteger, __repr__: pyRepr, __str__: __pyObjectStr,
  ...__pyNumberDunders,
});

export const __pyTypeBool = __mkPyType("bool", function (...args) {
  return args.length === 0 ? false : pyBool(args[0]);
});
__pyTypeLineage(__pyTypeBool, [__pyTypeInt]);

export const __pyTypeStr = __mkPyType("str", function (...args) {
  if (new.target !== undefined && new.target !== __pyTypeStr) {
    return __pyOwnNew(__pyTypeStr, new.target, args) ?? __pyTypeStr.__new__(new.target, ...args);
  }
  return args.length === 0 ? "" : pyStr(...args);
});
// `str.__new__(cls, value)`, which a subclass's own __new__ calls.
__pyTypeStr.__new__ = function __new__(cls, ...args) {
  const text = args.length === 0 ? "" : pyStr(...args);
  return cls === __pyTypeStr ? text : __pySubInstance(__pyTypeStr, String, [text], cls);
};
Object.defineProperty(__pyTypeStr.prototype, "__pybase__", { value: true });
Object.defineProperty(__pyTypeStr.prototype, Symbol.for("norva.base"), { value: true });
__pyBaseDunders(__pyTypeStr, {
  __len__() {
    return pyLen(this.valueOf());
  },
  __getitem__(key) {
    return pyGetItem(this.valueOf(), key);
  },
  __contains__(item) {
    return pyContains(this.valueOf(), __pyBaseValue(item));
  },
  __format__(spec) {
    return spec === "" ? pyStr(this) : __pyFormatAs(this, spec);
  },
});

__pyTypeLineage(__pyTypeStr, [__pyTypeObject]);
__pyUnboundMethods(__pyTypeStr, (v) => typeof v === "string", {
  ...__pyContainerDunders, __mod__: (s, v) => pyMod(s, v),
  __getitem__: (s, key) => pyGetItem(s, key), __hash__: (s) => pyHash(s),
  __iter__: (s) => pyIter(s), __repr__: pyRepr, __str__: (s) => s, capitalize: pyStrCapitalize, casefold: pyStrCasefold, center: pyStrCenter, count: pyCount, encode: pyStrEncode,
  endswith: pyStrEndswith, expandtabs: pyStrExpandtabs, find: pyFind, format: pyStrFormat, format_map: pyStrFormatMap,
  index: pyIndex, isalnum: pyStrIsalnum, isalpha: pyStrIsalpha, isascii: pyStrIsascii, isdecimal: pyStrIsdecimal,
  isdigit: pyStrIsdigit, isidentifier: pyStrIsidentifier, islower: pyStrIslower, isnumeric: pyStrIsnumeric,
  isprintable: pyStrIsprintable, isspace: pyStrIsspace, istitle: pyStrIstitle, isupper: pyStrIsupper, join: pyStrJoin,
  ljust: pyStrLjust, lower: (s) => s.toLowerCase(), lstrip: pyStrLstrip, partition: pyStrPartition,
  removeprefix: pyStrRemoveprefix, removesuffix: pyStrRemovesuffix, replace: pyStrReplaceSmart, rfind: pyStrRfind,
  rindex: pyStrRindex, rjust: pyStrRjust, rpartition: pyStrRpartition, rsplit: pyStrRsplit, rstrip: pyStrRstrip,
  split: pyStrSplit, splitlines: pyStrSplitlines, startswith: pyStrStartswith, strip: pyStrStrip,
  swapcase: pyStrSwapcase, title: pyStrTitle, translate: pyStrTranslate, upper: (s) => s.toUpperCase(),
  zfill: pyStrZfill,
  // A static method: read from a str, the str is no argument of it.
  maketrans: (_, ...args) => pyStrMaketrans(null, ...args),
});
// Through the type it takes no receiver either (`str.maketrans("ab", "cd")`).
__pyTypeStr.maketrans = function maketrans(...args) {
  const arity = __pyMethodArity("str", "maketrans");
  if (args.length < arity[0] || args.length > arity[1]) __pyCheckArity("str", "maketrans", arity, args);
  return pyStrMaketrans(null, ...args);
};

export const __pyTypeList = __mkPyType("list", function (...args) {
  if (new.target !== undefined && new.target !== __pyTypeList) {
    const out = __pySubInstance(__pyTypeList, Array, [], new.target);
    if (args.length > 0) for (const v of pyListOf(args[0])) Array.prototype.push.call(out, v);
    return out;
  }
  return args.length === 0 ? [] : pyListOf(args[0]);
});
// `list[int]` is a generic alias, as in Python.
Object.defineProperty(__pyTypeList, Symbol.for("norva.genericAlias"), { value: __pyGenericAlias });
__pyTypeLineage(__pyTypeList, [__pyTypeObject]);
// The host's array methods that build a new array (slice, map, filter, ...)
// give a plain list for a subclass instance, as Python's slicing does.
Object.defineProperty(__pyTypeList, Symbol.species, { get: () => Array, configurable: true });
__pyUnboundMethods(__pyTypeList, (v) => Array.isArray(v) && v[__PY_TUPLE] !== true, {
  append: pyAppend, clear: pyClear, copy: pyCopy, count: pyCount, extend: pyExtend, index: pyIndex, insert: pyInsert,
  pop: pyPop, remove: pyRemove, reverse: (xs) => void Array.prototype.reverse.call(xs), ...__pyContainerDunders,
  // The list's own walk, which a subclass's __iter__ reaches by super().
  __iter__: (xs) => Array.prototype.values.call(xs),
  __getitem__: (xs, key) => pyGetItem(xs, key, true),
  __setitem__: (xs, key, value) => key instanceof PySlice ? pySetSlice(xs, key.start, key.stop, key.step, value, true)
    : pySetItem(xs, key, value, true),
  __delitem__: (xs, key) => key instanceof PySlice ? pyDelSlice(xs, key.start, key.stop, key.step, true)
    : pyDelItem(xs, key, true),
}, true);

export const __pyTypeTuple = __mkPyType("tuple", function (...args) {
  if (new.target !== undefined && new.target !== __pyTypeTuple) {
    return __pyOwnNew(__pyTypeTuple, new.target, args) ?? __pyTypeTuple.__new__(new.target, ...args);
  }
  return args.length === 0 ? pyTuple() : pyTupleOf(args[0]);
});
// `tuple[int]` is a generic alias, as in Python.
Object.defineProperty(__pyTypeTuple, Symbol.for("norva.genericAlias"), { value: __pyGenericAlias });
// `tuple.__new__(cls, iterable)`, which a subclass's own __new__ calls.
__pyTypeTuple.__new__ = function __new__(cls, ...args) {
  if (cls === __pyTypeTuple) return args.length === 0 ? pyTuple() : pyTupleOf(args[0]);
  const out = __pySubInstance(__pyTypeTuple, Array, [], cls);
  if (args.length > 0) for (const v of pyTupleOf(args[0])) Array.prototype.push.call(out, v);
  return __tupMark(out);
};
__pyTypeLineage(__pyTypeTuple, [__pyTypeObject]);
Object.defineProperty(__pyTypeTuple, Symbol.species, { get: () => Array, configurable: true });
__pyUnboundMethods(__pyTypeTuple, (v) => Array.isArray(v) && v[__PY_TUPLE] === true, {
  count: pyCount, index: pyIndex, ...__pyContainerDunders, __hash__: (t) => pyHash(__pyPlainSeq(t)),
  // The tuple's own walk, which a subclass's __iter__ reaches by super().
  __iter__: (xs) => Array.prototype.values.call(xs),
  __getitem__: (xs, key) => pyGetItem(xs, key, true),
}, true);

export const __pyTypeSet = __mkPyType("set", function (...args) {
  if (new.target !== undefined && new.target !== __pyTypeSet) {
    return __pySubInstance(__pyTypeSet, PySet, [args.length === 0 ? null : pySetOf(...args)], new.target);
  }
  return args.length === 0 ? new PySet() : pySetOf(...args);
});
// `set[int]` is a generic alias, as in Python.
Object.defineProperty(__pyTypeSet, Symbol.for("norva.genericAlias"), { value: __pyGenericAlias });
__pyTypeLineage(__pyTypeSet, [__pyTypeObject]);
__pyUnboundMethods(__pyTypeSet, (v) => v instanceof Set, {
  add: (s, v) => void (s instanceof PySet ? PySet.prototype : Set.prototype).add.call(s, v), clear: pyClear, copy: pyCopy, difference: pySetDifference,
  difference_update: pySetDifferenceUpdate, discard: pyDiscard, intersection: pySetIntersection,
  intersection_update: pySetIntersectionUpdate, isdisjoint: pySetIsdisjoint, issubset: pySetIssubset,
  issuperset: pySetIssuperset, pop: pyPop, remove: pyRemove, symmetric_difference: pySetSymmetricDifference,
  symmetric_difference_update: pySetSymmetricDifferenceUpdate, union: pySetUnion, update: pyUpdate,
  __iter__: (s) => (s instanceof PySet ? PySet.prototype : Set.prototype).values.call(s), ...__pyContainerDunders,
}, true);

export const __pyTypeFrozenset = __mkPyType("frozenset", function (...args) {
  return args.length === 0 ? pyFrozensetOf() : pyFrozensetOf(...args);
});
// `frozenset[int]` is a generic alias, as in Python.
Object.defineProperty(__pyTypeFrozenset, Symbol.for("norva.genericAlias"), { value: __pyGenericAlias });
__pyTypeLineage(__pyTypeFrozenset, [__pyTypeObject]);
__pyUnboundMethods(__pyTypeFrozenset, (v) => v instanceof Set && v[__PY_FROZEN] === true, {
  copy: pyCopy, difference: pySetDifference, intersection: pySetIntersection, isdisjoint: pySetIsdisjoint,
  issubset: pySetIssubset, issuperset: pySetIssuperset, symmetric_difference: pySetSymmetricDifference,
  union: pySetUnion, __iter__: (s) => (s instanceof PySet ? PySet.prototype : Set.prototype).values.call(s),
  ...__pyContainerDunders, __hash__: (s) => pyHash(s),
});

export const __pyTypeDict = __mkPyType("dict", function (...args) {
  if (new.target !== undefined && new.target !== __pyTypeDict) {
    return __pySubInstance(__pyTypeDict, PyDict, [args.length === 0 ? null : pyDict(...args)], new.target);
  }
  return args.length === 0 ? new PyDict() : pyDict(...args);
});
// `dict[int]` is a generic alias, as in Python.
Object.defineProperty(__pyTypeDict, Symbol.for("norva.genericAlias"), { value: __pyGenericAlias });
__pyTypeLineage(__pyTypeDict, [__pyTypeObject]);
__pyTypeDict.fromkeys = __pyDictFromkeys;
__pyUnboundMethods(__pyTypeDict, (v) => v instanceof Map || __isPlainObj(v), {
  clear: pyClear, copy: pyCopy, get: pyDictGet, items: pyDictItemsView, keys: pyDictKeysView, pop: pyPop,
  popitem: pyDictPopitem, setdefault: pyDictSetdefault, update: pyUpdate, values: pyDictValuesView,
  __getitem__: (d, key) => pyGetItem(d, key, true), __setitem__: (d, key, value) => pySetItem(d, key, value, true),
  __delitem__: (d, key) => pyDelItem(d, key, true), ...__pyContainerDunders,
  __iter__: (d) => d instanceof Map ? __pyHostOf(d).keys.call(d) : __pyOwnKeys(d)[Symbol.iterator](),
}, true);

export const __pyTypeBytes = __mkPyType("bytes", function (...args) {
  return args.length === 0 ? new PyBytes(0) : pyBytesOf(...args);
});
__pyTypeLineage(__pyTypeBytes, [__pyTypeObject]);
__pyTypeBytes.fromhex = __bytesFromhex;
// One entry a method, written out: an inlined run-time keeps the entries
// whose names the program holds.
__pyUnboundMethods(__pyTypeBytes, (v) => __pyBytesKind(v) === "bytes", {
  count: (b, ...args) => b.count(...args), decode: (b, ...args) => b.decode(...args),
  endswith: (b, ...args) => b.endswith(...args), find: (b, ...args) => b.find(...args),
  hex: (b, ...args) => b.hex(...args), index: (b, ...args) => b.index(...args),
  isalnum: (b, ...args) => b.isalnum(...args), isalpha: (b, ...args) => b.isalpha(...args),
  isdigit: (b, ...args) => b.isdigit(...args), islower: (b, ...args) => b.islower(...args),
  isspace: (b, ...args) => b.isspace(...args), isupper: (b, ...args) => b.isupper(...args),
  lower: (b, ...args) => b.lower(...args), lstrip: (b, ...args) => b.lstrip(...args),
  replace: (b, ...args) => b.replace(...args), rfind: (b, ...args) => b.rfind(...args),
  rindex: (b, ...args) => b.rindex(...args), rstrip: (b, ...args) => b.rstrip(...args),
  split: (b, ...args) => b.split(...args), startswith: (b, ...args) => b.startswith(...args),
  strip: (b, ...args) => b.strip(...args), upper: (b, ...args) => b.upper(...args), join: __bytesJoin,
});

export const __pyTypeBytearray = __mkPyType("bytearray", function (...args) {
  return args.length === 0 ? pyBytearrayOf() : pyBytearrayOf(...args);
});
__pyTypeLineage(__pyTypeBytearray, [__pyTypeObject]);

// NoneType, type and function: named, not callable, not exported.
class __PyTypeObj {
  constructor(name) {
    this.__name__ = name;
  }
  __repr__() {
    return "<class '" + this.__name__ + "'>";
  }
  __str__() {
    return this.__repr__();
  }
}

const __pyTypeNone = new __PyTypeObj("NoneType");
const __pyTypeFunction = new __PyTypeObj("function");
const __pyTypeBuiltinFn = new __PyTypeObj("builtin_function_or_method");
const __pyTypeGenerator = new __PyTypeObj("generator");

// A run-time class derived from a host container that names itself (a
// namedtuple's class, Counter, defaultdict, OrderedDict).
function __pyOwnNamedClass(v, base) {
  const c = v.constructor;
  return typeof c === "function" && c !== base && Object.prototype.hasOwnProperty.call(c, "__name__");
}

const __pyIterTypes = new Map();

function __pyIterType(name) {
  let t = __pyIterTypes.get(name);
  if (t === undefined) __pyIterTypes.set(name, (t = new __PyTypeObj(name)));
  return t;
}

export function pyType(v) {
  if (arguments.length !== 1) throw __pyTypeArgs(arguments.length);
  if (v === null || v === undefined) return __pyTypeNone;
  const t = typeof v;
  if (t === "object" && v[__PY_FLOAT] === true) return v instanceof __pyTypeFloat ? v.constructor : __pyTypeFloat;
  if (t === "boolean") return __pyTypeBool;
  if (t === "number") return Number.isInteger(v) ? __pyTypeInt : __pyTypeFloat;
  if (t === "bigint") return __pyTypeInt;
  if (t === "string") return __pyTypeStr;
  // The type of a class is `type` itself (`type(int) is type`).
  if (t === "function") {
    if (v.__pytype__ === true || /^class[\s{]/.test(Function.prototype.toString.call(v))) return pyType;
    return v.__module__ === "builtins" ? __pyTypeBuiltinFn : __pyTypeFunction;
  }
  if (v instanceof __PyTypeObj) return pyType;
  // An instance of a program class derived from a builtin type: its class.
  if (Array.isArray(v)) {
    if (v instanceof __pyTypeList || v instanceof __pyTypeTuple || __pyOwnNamedClass(v, Array)) return v.constructor;
    return v[__PY_TUPLE] === true ? __pyTypeTuple : __pyTypeList;
  }
  if (v instanceof Set) {
    if (v instanceof __pyTypeSet) return v.constructor;
    return v[__PY_FROZEN] === true ? __pyTypeFrozenset : __pyTypeSet;
  }
  if (v instanceof Map) {
    return v instanceof __pyTypeDict || (v.constructor !== PyDict && __pyOwnNamedClass(v, Map))
      ? __pyShownClass(v.constructor) : __pyTypeDict;
  }
  const kind = __pyBytesKind(v);
  if (kind !== null) return kind === "bytearray" ? __pyTypeBytearray : __pyTypeBytes;
  if (v instanceof Error) {
    if (v.constructor !== Error && v.constructor && v.constructor.__name__ !== undefined) return v.constructor;
    // A TypeError the host raised (one not yet caught by the program) is of
    // Python's TypeError, the class the program names TypeError.
    if (v.constructor === TypeError) return TypeError_;
    let name = v.name;
    if (v instanceof ReferenceError) name = "NameError";
    return new __PyTypeObj(name || "Exception");
  }
  // A generator's constructor is the host's unnamed generator prototype.
  const tag = Object.prototype.toString.call(v);
  if (tag === "[object Generator]") return __pyTypeGenerator;
  // A dict's keys are data: one named "constructor" says nothing of its type.
  const proto = Object.getPrototypeOf(v);
  if (proto === Object.prototype || proto === null) return __pyTypeDict;
  // The host's own iterators, named as CPython names the closest of its
  // own: a tuple's is the host's array iterator too (list_iterator), a
  // dict's keys, values and items share one (dict_keyiterator), and a str's
  // is str_ascii_iterator whatever its text.
  if (v instanceof __PySizedIter) return __pyIterType(v.name);
  if (v instanceof __PyObjDictIter) return __pyIterType(["dict_keyiterator", "dict_itemiterator", "dict_valueiterator"][v.kind]);
  if (tag === "[object Array Iterator]") return __pyIterType("list_iterator");
  if (tag === "[object Set Iterator]") return __pyIterType("set_iterator");
  if (tag === "[object Map Iterator]") return __pyIterType("dict_keyiterator");
  if (tag === "[object String Iterator]") return __pyIterType("str_ascii_iterator");
  if (t === "object" && v.constructor !== Object && v.constructor !== undefined) return __pyShownClass(v.constructor);
  return __pyTypeDict;
}

// A run-time class that a module gives the program as a function
// (collections.deque, made without `new`) names that function as its type.
function __pyShownClass(c) {
  return (typeof c === "function" && Object.prototype.hasOwnProperty.call(c, __PY_TYPE_OBJECT)) ? c[__PY_TYPE_OBJECT] : c;
}
const __PY_TYPE_OBJECT = Symbol.for("norva.typeObject");
pyType.__name__ = "type";
pyType.__module__ = "builtins";
pyType.__pytype__ = true;

// The compiler makes a class of `type(name, bases, namespace)` written as a
// call of the builtin by its name; through another name it is refused.
function __pyTypeArgs(n) {
  return new TypeError_(n === 3 ? "type() with three arguments makes a class only when called as type(...)"
    : "type() takes 1 or 3 arguments");
}

// The __name__ of pyType(o), found without pyType (see __pyBuiltinTypes):
// a value of a builtin kind by its kind, a value of a class by its class.
export function __pyTypeName(o) {
  if (o === null || o === undefined) return "NoneType";
  const t = typeof o;
  if (t === "object" && o[__PY_FLOAT] === true) return __pyInstanceOfType(o, "float") ? __pyClassName(o) : "float";
  if (t === "boolean") return "bool";
  if (t === "number") return Number.isInteger(o) ? "int" : "float";
  if (t === "bigint") return "int";
  if (t === "string") return "str";
  if (t === "function") {
    if (o.__pytype__ === true || /^class[\s{]/.test(Function.prototype.toString.call(o))) return "type";
    return o.__module__ === "builtins" ? "builtin_function_or_method" : "function";
  }
  if (o instanceof __PyTypeObj) return "type";
  if (Array.isArray(o)) {
    if (__pyInstanceOfType(o, "list") || __pyInstanceOfType(o, "tuple") || __pyOwnNamedClass(o, Array)) return __pyClassName(o);
    return o[__PY_TUPLE] === true ? "tuple" : "list";
  }
  if (o instanceof Set) {
    if (__pyInstanceOfType(o, "set")) return __pyClassName(o);
    return o[__PY_FROZEN] === true ? "frozenset" : "set";
  }
  // The dict class itself names no __name__ of its own, so a plain dict is
  // never taken for a named class here.
  if (o instanceof Map) return __pyInstanceOfType(o, "dict") || __pyOwnNamedClass(o, Map) ? __pyClassName(o) : "dict";
  const kind = __pyBytesKind(o);
  if (kind !== null) return kind;
  if (o instanceof Error) {
    const c = o.constructor;
    if (c !== Error && c && c.__name__ !== undefined) return __pyClassName(o);
    if (o instanceof ReferenceError) return "NameError";
    return o.name || "Exception";
  }
  if (Object.prototype.toString.call(o) === "[object Generator]") return "generator";
  // A dict's keys are data: one named "constructor" says nothing of its type.
  const proto = Object.getPrototypeOf(o);
  if (proto === Object.prototype || proto === null) return "dict";
  if (t === "object" && o.constructor !== Object && o.constructor !== undefined) return __pyClassName(o);
  return "dict";
}

function __pyInstanceOfType(o, name) {
  const type = __pyBuiltinTypes[name];
  return type !== undefined && o instanceof type;
}

function __pyClassName(o) {
  const c = o.constructor;
  return (c && (c.__name__ || c.name)) || typeof o;
}

export function __pyBytesKind(v) {
  if (!(v instanceof Uint8Array)) return null;
  return typeof v.append === "function" ? "bytearray" : "bytes";
}

export function __pyBytesName(v) {
  return __pyBytesKind(v) ?? "bytes";
}

export function __pyDictFromkeys(iterable, value) {
  const v = value === undefined ? null : value;
  return pyDict(pySeq(iterable).map((k) => [k, v]));
}

export function pyDictFromkeys(recv, iterable, value) {
  return __pyDictFromkeys(iterable, value);
}
