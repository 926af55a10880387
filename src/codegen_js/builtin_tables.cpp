// Builtin and global name tables: what a bare builtin name stands for, as a
// call and as a value, which builtins are refused, and which names are
// JavaScript or browser globals. All lookups compare constant data only.

#include <array>
#include <utility>

#include <fmt/core.h>

#include "codegen_js/lowering.h"
#include "codegen_js/messages.h"
#include "codegen_js/name_list.h"

namespace norva::js {

namespace {

using Row = std::pair<std::string_view, std::string_view>;

// The declared count has to follow the list. Too small a count does not compile, but too large a
// one compiles and leaves empty entries at the end; the same holds for the tables below. The 71
// names split into 53 with a call helper, `object`, three exempted in is_unsupported_builtin, and
// the 14 rows of kUnsupported.
constexpr std::array<std::string_view, 71> kBuiltinNames = {
    "abs",        "aiter",      "all",      "anext",   "any",       "ascii",        "bin",      "bool",
    "breakpoint", "bytearray",  "bytes",    "callable", "chr",      "classmethod",  "compile",  "complex",
    "delattr",    "dict",       "dir",      "divmod",  "enumerate", "eval",         "exec",     "filter",
    "float",      "format",     "frozenset", "getattr", "globals",  "hasattr",      "hash",     "help",
    "hex",        "id",         "input",    "int",     "isinstance", "issubclass",  "iter",     "len",
    "list",       "locals",     "map",      "max",     "memoryview", "min",         "next",     "object",
    "oct",        "open",       "ord",      "pow",     "print",     "property",     "range",    "repr",
    "reversed",   "round",      "set",      "setattr", "slice",     "sorted",       "staticmethod", "str",
    "sum",        "super",      "tuple",    "type",    "vars",      "zip",          "__import__",
};

// Builtins called through a run-time helper.
constexpr std::array<Row, 53> kFunctionHelpers = {{
    {"abs", "pyAbs"},           {"all", "pyAll"},
    {"any", "pyAny"},           {"ascii", "pyAscii"},
    {"bin", "pyBin"},           {"bool", "pyBool"},
    {"callable", "pyCallable"}, {"chr", "pyChr"},
    {"delattr", "pyDelattr"},   {"dict", "pyDict"},
    {"dir", "pyDir"},           {"divmod", "pyDivmod"},
    {"enumerate", "pyEnumerate"}, {"float", "pyFloat"},
    {"format", "pyFormat"},     {"getattr", "pyGetattr"},
    {"hasattr", "pyHasattr"},   {"hash", "pyHash"},
    {"hex", "pyHex"},
    {"int", "pyInt"},           {"iter", "pyIter"},
    {"len", "pyLen"},           {"map", "pyMap"},
    {"max", "pyMax"},           {"min", "pyMin"},
    {"next", "pyNext"},         {"oct", "pyOct"},
    {"ord", "pyOrd"},           {"print", "pyPrint"},
    {"property", "pyProperty"}, {"range", "pyRange"},
    {"repr", "pyRepr"},         {"reversed", "pyReversed"},
    {"round", "pyRound"},       {"setattr", "pySetattr"},
    {"sorted", "pySorted"},     {"str", "pyStr"},
    {"sum", "pySum"},           {"type", "pyType"},
    {"vars", "pyVars"},         {"zip", "pyZip"},
    {"bytearray", "pyBytearrayOf"}, {"bytes", "pyBytesOf"},
    {"complex", "pyComplexOf"}, {"frozenset", "pyFrozensetOf"},
    {"list", "pyListOf"},       {"set", "pySetOf"},
    {"slice", "pySliceOf"},     {"tuple", "pyTupleOf"},
    {"pow", "pyPowBuiltin"},    {"isinstance", "__pyIsInstance"},
    {"issubclass", "__pyIsSubclass"},
    // `filter(None, xs)` and filters over dicts need Python iteration and
    // truthiness, with None meaning identity: a run-time helper.
    {"filter", "pyFilter"},
}};

// Builtin types used as values: their type object.
constexpr std::array<Row, 11> kTypeValues = {{
    {"bool", "__pyTypeBool"},
    {"bytearray", "__pyTypeBytearray"},
    {"bytes", "__pyTypeBytes"},
    {"dict", "__pyTypeDict"},
    {"float", "__pyTypeFloat"},
    {"frozenset", "__pyTypeFrozenset"},
    {"int", "__pyTypeInt"},
    {"list", "__pyTypeList"},
    {"set", "__pyTypeSet"},
    {"str", "__pyTypeStr"},
    {"tuple", "__pyTypeTuple"},
}};

// The methods each mutable builtin type object carries for calls through the
// type (`set.add(s, x)`, `list.append(self, x)`): the builtin's own meaning,
// whatever a subclass of the receiver defines.
constexpr std::array<std::string_view, 30> kListTypeMethods = {
    "append", "clear", "copy", "count", "extend", "index", "insert", "pop", "remove", "reverse",
    "__getitem__", "__setitem__", "__delitem__", "__iter__", "__contains__", "__len__",
    "__add__", "__mul__", "__rmul__", "__eq__", "__ne__", "__lt__", "__le__", "__gt__", "__ge__",
    "__iadd__", "__imul__", "__reversed__", "__repr__", "__str__",
};
// Both the named methods and the operator forms are listed, including the reflected ones such as
// `__rsub__`. There is no `__getitem__`, since Python sets cannot be indexed.
constexpr std::array<std::string_view, 40> kSetTypeMethods = {
    "add", "clear", "copy", "difference", "difference_update", "discard", "intersection", "intersection_update",
    "isdisjoint", "issubset", "issuperset", "pop", "remove", "symmetric_difference",
    "symmetric_difference_update", "union", "update", "__iter__", "__contains__", "__len__",
    "__or__", "__ror__", "__and__", "__rand__", "__xor__", "__rxor__", "__sub__", "__rsub__",
    "__ior__", "__iand__", "__ixor__", "__isub__", "__eq__", "__ne__", "__lt__", "__le__", "__gt__", "__ge__",
    "__repr__", "__str__",
};
// Of the four method tables this alone has `__hash__`, because Python lists, sets and dicts are
// unhashable. It has no `__iadd__` or `__imul__` either: `+=` on a tuple builds a new one through
// `__add__`.
constexpr std::array<std::string_view, 18> kTupleTypeMethods = {
    "count", "index", "__getitem__", "__iter__", "__contains__", "__len__", "__hash__",
    "__add__", "__mul__", "__rmul__", "__eq__", "__ne__", "__lt__", "__le__", "__gt__", "__ge__",
    "__repr__", "__str__",
};
// `fromkeys` is not listed, so is_builtin_type_method answers false for it. In Python it is a
// class method and does not take a dict as its receiver.
constexpr std::array<std::string_view, 28> kDictTypeMethods = {
    "clear", "copy", "get", "items", "keys", "pop", "popitem", "setdefault", "update", "values",
    "__getitem__", "__setitem__", "__delitem__", "__iter__", "__contains__", "__len__",
    "__or__", "__ror__", "__ior__", "__eq__", "__ne__", "__lt__", "__le__", "__gt__", "__ge__",
    "__reversed__", "__repr__", "__str__",
};

// Builtins whose value is their function helper.
constexpr std::array<std::string_view, 42> kHelperValues = {
    "filter",  "abs",     "all",     "any",   "ascii",    "bin",      "callable", "chr",  "complex", "delattr", "dir",
    "hash",    "hex",     "isinstance", "issubclass", "oct",
    "divmod",  "enumerate", "format", "getattr", "hasattr", "iter", "len",     "map",     "max",
    "min",     "next",    "ord",   "pow",      "print",    "property", "range", "repr",   "reversed",
    "round",   "setattr", "slice", "sorted",   "sum",      "type", "vars",    "zip",
};

// Second column is the reason handed to the message after the name; the reasons given open with a
// space and a dash so that they join onto preceding text. This table only supplies wording:
// is_unsupported_builtin decides on refusal without reading it, so a row added here does not by
// itself refuse a name.
constexpr std::array<Row, 14> kUnsupported = {{
    {"__import__", ""},
    {"aiter", ""},
    {"anext", ""},
    {"breakpoint", ""},
    {"compile", " — Norvaforge is an ahead-of-time compiler and does not run arbitrary Python at runtime"},
    {"eval", " — Norvaforge is an ahead-of-time compiler and does not run arbitrary Python at runtime"},
    {"exec", " — Norvaforge is an ahead-of-time compiler and does not run arbitrary Python at runtime"},
    {"globals", " — compiled output has no runtime namespace object"},
    {"help", ""},
    {"id", ""},
    {"input", " — use JS interop (window.prompt in the browser) instead"},
    {"locals", " — compiled output has no runtime namespace object"},
    {"memoryview", ""},
    {"open", " — file I/O is host-specific; use JS interop (fetch, node:fs) instead"},
}};

// `open` is also a Python builtin with a row in kUnsupported, so both is_browser_global_function
// and is_unsupported_builtin answer true for it. A caller that asks both gets its result from the
// order in which it asks.
constexpr std::array<std::string_view, 15> kBrowserGlobalFunctions = {
    "alert", "atob", "blur", "btoa", "close", "confirm", "escape", "fetch",
    "focus", "open", "prompt", "require", "scroll", "stop", "unescape",
};

// Overlaps with kJsValueClasses in 46 names but is not a superset of it. Nine names are found only
// here, for example `WeakRef`, `FileReader` and `AbortSignal`, so a new class has to be considered
// for each list separately.
constexpr std::array<std::string_view, 55> kJsGlobalClasses = {
    "AbortController", "AbortSignal",      "ArrayBuffer",       "Audio",           "BigInt64Array",
    "BigUint64Array",  "Blob",             "BroadcastChannel",  "CustomEvent",     "DataView",
    "Date",            "Event",            "EventSource",       "File",            "FileReader",
    "FinalizationRegistry", "Float32Array", "Float64Array",     "FormData",        "Headers",
    "Image",           "Int16Array",       "Int32Array",        "Int8Array",       "IntersectionObserver",
    "Map",             "MessageChannel",   "MessagePort",       "MutationObserver", "Notification",
    "PerformanceObserver", "Promise",      "Proxy",             "RegExp",          "Request",
    "ResizeObserver",  "Response",         "ServiceWorker",     "Set",             "SharedArrayBuffer",
    "SharedWorker",    "TextDecoder",      "TextEncoder",       "URL",             "URLSearchParams",
    "Uint16Array",     "Uint32Array",      "Uint8Array",        "Uint8ClampedArray", "WeakMap",
    "WeakRef",         "WeakSet",          "WebSocket",         "Worker",          "XMLHttpRequest",
};

// `Array`, `Error`, `Intl` and `Option` are in this list and not in kJsGlobalClasses. For `Array`,
// is_js_value_class is true while is_js_global_class is false; for `WeakRef` it is the other way
// round.
constexpr std::array<std::string_view, 50> kJsValueClasses = {
    "AbortController", "Array",            "ArrayBuffer",      "Audio",          "BigInt64Array",
    "BigUint64Array",  "Blob",             "CustomEvent",      "DataView",       "Date",
    "Error",           "Event",            "EventSource",      "File",           "Float32Array",
    "Float64Array",    "FormData",         "Headers",          "Image",          "Int16Array",
    "Int32Array",      "Int8Array",        "IntersectionObserver", "Intl",       "Map",
    "MessageChannel",  "MutationObserver", "Notification",     "Option",         "Promise",
    "Proxy",           "RegExp",           "Request",          "ResizeObserver", "Response",
    "Set",             "SharedArrayBuffer", "TextDecoder",     "TextEncoder",    "URL",
    "URLSearchParams", "Uint16Array",      "Uint32Array",      "Uint8Array",     "Uint8ClampedArray",
    "WeakMap",         "WeakSet",          "WebSocket",        "Worker",         "XMLHttpRequest",
};

// Exception names are kept apart from kBuiltinNames, so is_builtin_name and is_runtime_builtin are
// both false for `ValueError`. The list is a subset of Python's exceptions: `ImportError`, for
// one, is not found.
constexpr std::array<std::string_view, 41> kRuntimeExceptionNames = {
    "KeyError",       "Exception",          "TypeError",          "NameError",          "ValueError",
    "IndexError",     "LookupError",        "RuntimeError",       "BaseException",      "StopIteration",
    "OverflowError",  "AssertionError",     "AttributeError",     "ArithmeticError",    "ZeroDivisionError",
    "UnboundLocalError", "StopAsyncIteration", "UnicodeEncodeError", "NotImplementedError",
    "UnicodeDecodeError", "RecursionError", "SystemExit", "MemoryError",
    // OSError and its subclasses; IOError and EnvironmentError are OSError.
    "OSError", "IOError", "EnvironmentError", "BlockingIOError", "ChildProcessError", "ConnectionError",
    "BrokenPipeError", "ConnectionAbortedError", "ConnectionRefusedError", "ConnectionResetError",
    "FileExistsError", "FileNotFoundError", "InterruptedError", "IsADirectoryError", "NotADirectoryError",
    "PermissionError", "ProcessLookupError", "TimeoutError",
};

}  // namespace

// Resolves a name in call position. The returned name views a string literal in the table, so it
// stays valid for the whole run of the program.
std::optional<BuiltinHelper> builtin_function_helper(std::string_view name) {
  if (const std::string_view* row = find_in_rows<kFunctionHelpers>(name)) return BuiltinHelper{BuiltinHelper::Kind::Runtime, *row};
  // `import_module` is not a Python builtin and has no row in any table. It gets its own kind and
  // an empty helper name, so callers must look at the kind before using the name.
  if (name == "import_module") return BuiltinHelper{BuiltinHelper::Kind::DynamicImport, {}};
  return std::nullopt;
}

// Resolves a name used as a value rather than called. The order of the tests does not affect the
// result, as kTypeValues, `object` and kHelperValues share no name.
std::optional<BuiltinValue> builtin_value_helper(std::string_view name) {
  if (const std::string_view* row = find_in_rows<kTypeValues>(name)) {
    // A type used as a value yields its type object, and the list beside it also carries the call
    // helper: `list` gives `__pyTypeList` with `__pyTypeList` and `pyListOf`. The second lookup is
    // dereferenced unchecked, so each name in kTypeValues must also have a row in
    // kFunctionHelpers.
    return BuiltinValue{*row, {*row, *find_in_rows<kFunctionHelpers>(name)}};
  }
  // `object`'s own methods (`object.__eq__`, `object.__setattr__`) come
  // with the type the program names.
  if (name == "object") return BuiltinValue{"__pyTypeObject", {"__pyTypeObject", "__PY_OBJECT_METHODS"}};
  if (in_name_list<kHelperValues>(name)) {
    // The same unchecked dereference makes a kFunctionHelpers row a precondition for each name in
    // kHelperValues. Together the 42 names here and the 11 in kTypeValues make up exactly the 53
    // rows of that table, so a new row there needs an entry in one of the two to be usable as a
    // value.
    const std::string_view helper = *find_in_rows<kFunctionHelpers>(name);
    return BuiltinValue{helper, {helper}};
  }
  // `import_module` ends here too: it can be resolved as a call but has no value form.
  return std::nullopt;
}

// Answers for the exact type name only; subclasses are not resolved here. `list` with `append` is
// true, `tuple` with `append` is false.
bool is_builtin_type_method(std::string_view type, std::string_view method) {
  if (type == "list") return in_name_list<kListTypeMethods>(method);
  if (type == "set") return in_name_list<kSetTypeMethods>(method);
  if (type == "dict") return in_name_list<kDictTypeMethods>(method);
  if (type == "tuple") return in_name_list<kTupleTypeMethods>(method);
  // Other builtin types, such as `str` or `frozenset`, have no method table and give false
  // whatever the method.
  return false;
}

bool is_builtin_name(std::string_view name) { return in_name_list<kBuiltinNames>(name); }

// Works by elimination, so giving a builtin a helper row is enough to stop it being refused.
// `eval` is a builtin with no helper and gives true; `len` stops at its helper; a name that is no
// builtin at all gives false at the first test.
bool is_unsupported_builtin(std::string_view name) {
  if (!is_builtin_name(name)) return false;
  if (builtin_function_helper(name) || builtin_value_helper(name)) return false;
  // These three have neither a call helper nor a value helper and would otherwise count as
  // refused. `object` needs no mention because builtin_value_helper already resolves it.
  return name != "staticmethod" && name != "classmethod" && name != "super";
}

// Does not check that the name is really refused; that is for the caller to establish with
// is_unsupported_builtin.
std::string unsupported_builtin_message(std::string_view name) {
  const std::string_view* row = find_in_rows<kUnsupported>(name);
  // fmt::runtime puts off checking the format string until the call, so a placeholder in
  // kUnsupportedBuiltin that does not fit the two arguments, name then reason, throws here instead
  // of failing to compile. A name without a row passes an empty reason.
  return fmt::format(fmt::runtime(msg::kUnsupportedBuiltin), name, row ? *row : std::string_view());
}

// True does not mean the name can be compiled: refused builtins such as `eval` pass through
// is_builtin_name. Beyond kBuiltinNames it accepts three names, `import_module` through
// builtin_function_helper, and `exit` and `quit` through the direct comparisons.
bool is_runtime_builtin(std::string_view name) {
  return builtin_function_helper(name) || builtin_value_helper(name) || is_builtin_name(name) || name == "exit" ||
         name == "quit";
}

bool is_browser_global_function(std::string_view name) { return in_name_list<kBrowserGlobalFunctions>(name); }
bool is_js_global_class(std::string_view name) { return in_name_list<kJsGlobalClasses>(name); }
bool is_js_value_class(std::string_view name) { return in_name_list<kJsValueClasses>(name); }
bool is_runtime_exception_name(std::string_view name) { return in_name_list<kRuntimeExceptionNames>(name); }

}  // namespace norva::js
