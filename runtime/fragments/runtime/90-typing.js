import { pyRepr, pyTuple } from "./operators.js";

// typing's names read as values. Annotations are erased, but programs also
// keep types in variables (`Vector = List[float]`), test TYPE_CHECKING, make
// TypeVars, call cast() and decorate with @overload: each such value is
// inert, can be subscripted and joined with `|`, and shows as typing's does.
class __PyTypingForm {
  static __name__ = "_SpecialForm";
  constructor(name, args) {
    this._name = name;
    this.__args__ = args;
  }
  __getitem__(index) {
    const args = Array.isArray(index) && index[__PY_TUPLE] === true ? Array.from(index) : [index];
    return new __PyTypingForm(this._name, args);
  }
  __or__(other) {
    return new __PyTypingForm("Union", [this, other]);
  }
  __ror__(other) {
    return new __PyTypingForm("Union", [other, this]);
  }
  __eq__(other) {
    return other instanceof __PyTypingForm && other.__repr__() === this.__repr__();
  }
  __ne__(other) {
    return !this.__eq__(other);
  }
  __hash__() {
    return pyHash(this.__repr__());
  }
  __repr__() {
    const args = this.__args__;
    if (args === null) return "typing." + this._name;
    // Union[X, None] is typing's Optional[X].
    if (this._name === "Union" && args.length === 2 && (args[0] === null || args[1] === null) && args[0] !== args[1]) {
      return "typing.Optional[" + __typingArgRepr(args[0] === null ? args[1] : args[0]) + "]";
    }
    return "typing." + this._name + "[" + args.map(__typingArgRepr).join(", ") + "]";
  }
}

// `list[int]`, `dict[str, int]`: a builtin container type subscripted, a
// value a program keeps as a type (`Grid = list[list[int]]`), shown as
// Python shows it.
class __PyGenericAlias extends __PyTypingForm {
  static __name__ = "GenericAlias";
  constructor(origin, args) {
    super(origin.__name__, pyTuple(...args));
    this.__origin__ = origin;
  }
  // Called, it makes a value of its origin (`list[int]()`).
  __call__(...args) {
    return __pyCall(this.__origin__, args);
  }
  __repr__() {
    // A program's subclass shows with its module (`__main__.Stack[int]`).
    return __typingArgRepr(this.__origin__) + "[" + this.__args__.map(__typingArgRepr).join(", ") + "]";
  }
}

function __pyGenericAlias(origin, index) {
  return new __PyGenericAlias(origin, Array.isArray(index) && index[__PY_TUPLE] === true ? Array.from(index) : [index]);
}

// A class deriving from `Generic[T]` (or `Protocol[T]`), a base the
// compiled class drops: subscripted, it gives its alias as list's does.
export function __pyGenericClass(cls) {
  Object.defineProperty(cls, Symbol.for("norva.genericAlias"), { value: __pyGenericAlias, configurable: true });
}

class __PyTypeVar {
  static __name__ = "TypeVar";
  constructor(name) {
    this.__name__ = name;
  }
  __or__(other) {
    return new __PyTypingForm("Union", [this, other]);
  }
  __ror__(other) {
    return new __PyTypingForm("Union", [other, this]);
  }
  __repr__() {
    return "~" + this.__name__;
  }
}

// `...` where a typing form or a builtin type is subscripted
// (`Tuple[int, ...]`, `Callable[..., T]`), the one place a program may
// hold it as a value.
export const __pyTypingEllipsis = Object.freeze({
  __proto__: null,
  __repr__: () => "Ellipsis",
  __str__: () => "Ellipsis",
});

// A type inside a typing form shows as typing shows it: a class by its
// name (builtins without their module), a list of types in brackets.
function __typingArgRepr(a) {
  if (a === null || a === undefined) return "None";
  if (a === __pyTypingEllipsis) return "...";
  if (Array.isArray(a) && a[__PY_TUPLE] !== true) return "[" + a.map(__typingArgRepr).join(", ") + "]";
  const text = pyRepr(a);
  if (typeof a === "function" && text.startsWith("<class '") && text.endsWith("'>")) {
    const name = text.slice(8, -2);
    return name.startsWith("builtins.") ? name.slice(9) : name;
  }
  return text;
}

function __typingSame(x) {
  return x;
}

// The names of typing a program may read as values, by typing's own name.
export const __pyTyping = Object.freeze({
  ...Object.fromEntries(
    [
      "Any", "Union", "Optional", "List", "Dict", "Set", "FrozenSet", "Tuple", "Type", "Callable", "Iterable",
      "Iterator", "Sequence", "Mapping", "MutableMapping", "MutableSequence", "MutableSet", "AbstractSet",
      "Generator", "Coroutine", "Awaitable", "AsyncIterator", "AsyncIterable", "AsyncGenerator", "ClassVar", "Final",
      "Literal", "Hashable", "Sized", "Collection", "Container", "Reversible", "NoReturn", "Never", "Generic",
      "Protocol", "DefaultDict", "Deque", "Counter", "OrderedDict", "ChainMap", "Annotated", "TypeAlias", "Self",
      "LiteralString", "Required", "NotRequired", "TypeGuard", "Concatenate", "SupportsInt", "SupportsFloat",
      "SupportsIndex", "SupportsAbs", "SupportsRound", "KeysView", "ValuesView", "ItemsView", "ContextManager",
      "AsyncContextManager",
    ].map((name) => [name, new __PyTypingForm(name, null)]),
  ),
  TYPE_CHECKING: false,
  Text: __pyTypeStr,
  AnyStr: new __PyTypeVar("AnyStr"),
  TypeVar: (name) => new __PyTypeVar(name),
  ParamSpec: (name) => new __PyTypeVar(name),
  // Called as a class is (`UserId(5)`), it gives back the value itself.
  NewType: (name, supertype) => {
    const make = class {
      constructor(x) {
        return { [__PY_NEW_VALUE]: x };
      }
    };
    make.__name__ = name;
    make.__qualname__ = name;
    make.__supertype__ = supertype;
    return make;
  },
  cast: (type, value) => value,
  assert_type: (value) => value,
  overload: __typingSame,
  final: __typingSame,
  no_type_check: __typingSame,
  runtime_checkable: __typingSame,
});
