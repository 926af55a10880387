// The kernel vocabulary as data: the tables first, the lookups after.

#include "wasm/admission_tables.h"

#include <algorithm>

namespace norva {

// These names appear again in kExceptionCodes. A name added only here would be accepted as a base
// by collect_exception_classes, yet builtin_exception_code would return nothing for it.
const std::array<std::string_view, 8> BUILTIN_EXCEPTION_NAMES = {
    "ValueError",        "TypeError",      "IndexError",   "KeyError",
    "ZeroDivisionError", "AssertionError", "RuntimeError", "Exception",
};

namespace {

struct ExceptionCode {
  std::string_view name;
  std::uint32_t code;
};
// RuntimeError and Exception share 7; the glue names 7 RuntimeError.
constexpr std::array<ExceptionCode, 8> kExceptionCodes = {{
    {"ValueError", 1},
    {"TypeError", 2},
    {"IndexError", 3},
    {"KeyError", 4},
    {"ZeroDivisionError", 5},
    {"AssertionError", 6},
    {"RuntimeError", 7},
    {"Exception", 7},
}};

struct NamedArity {
  std::string_view name;
  std::uint32_t arity;
};
// The functions a module can import from its "math" host namespace.
constexpr std::array<NamedArity, 16> kMathFunctions = {{
    {"sin", 1},  {"cos", 1},   {"tan", 1},   {"log", 1},  {"exp", 1},   {"sqrt", 1},
    {"asin", 1}, {"acos", 1},  {"atan", 1},  {"log2", 1}, {"ceil", 1},  {"fabs", 1},
    {"log10", 1}, {"floor", 1}, {"pow", 2},  {"atan2", 2},
}};

// Both ends are inclusive, so a fixed arity is written with `min` equal to `max`.
struct NamedRange {
  std::string_view name;
  std::uint32_t min;
  std::uint32_t max;
};
// The bare builtins besides the math functions.
constexpr std::array<NamedRange, 5> kBuiltinCalls = {{
    {"len", 1, 1},
    {"abs", 1, 1},
    {"int", 1, 1},
    {"float", 1, 1},
    {"range", 1, 3},
}};

// IndexError together with its ancestors in Python's hierarchy, since an except clause also
// catches subclasses of the type it names. LookupError and BaseException belong here although they
// are not in BUILTIN_EXCEPTION_NAMES.
constexpr std::array<std::string_view, 4> kIndexErrorFamily = {
    "Exception", "IndexError", "LookupError", "BaseException"};
constexpr std::array<std::string_view, 4> kZeroDivisionFamily = {
    "Exception", "BaseException", "ArithmeticError", "ZeroDivisionError"};

// The plain name an except type or a raise names: a name, or the callee of
// a call of a name.
const std::string* plain_or_called_name(const Expr& e) {
  // The result is borrowed, not owned. Anything but these two forms, an attribute such as
  // `m.Error` for instance, gives null, which callers must test.
  if (const auto* n = e.as<Expr::Name>()) return &n->id.str();
  if (const auto* c = e.as<Expr::Call>()) {
    if (const auto* callee = c->func->as<Expr::Name>()) return &callee->id.str();
  }
  return nullptr;
}

template <std::size_t N>
bool catches(const Expr& e, const std::array<std::string_view, N>& family) {
  // A tuple catches what any of its elements catches, nested tuples included, so `(ValueError,
  // (IndexError,))` matches kIndexErrorFamily. An empty tuple matches nothing.
  if (const auto* t = e.as<Expr::Tuple>()) {
    return std::any_of(t->elements.begin(), t->elements.end(),
                       [&](const Expr& el) { return catches(el, family); });
  }
  const std::string* name = plain_or_called_name(e);
  return name && std::find(family.begin(), family.end(), *name) != family.end();
}

bool is_value_or_any(const Type& t) { return t.is(TypeKind::Any) || is_wasm_value_type(t); }

}  // namespace

std::optional<std::uint32_t> builtin_exception_code(std::string_view name) {
  for (const auto& entry : kExceptionCodes) {
    if (entry.name == name) return entry.code;
  }
  return std::nullopt;
}

// One forward pass, so a base must be listed before its subclass. With `class A(ValueError)`
// followed by `class B(A)` the result is (A, ValueError), (B, A); in the reverse order B is left
// out, because A is not yet in `out` when B is reached.
std::vector<std::pair<std::string, std::string>> collect_exception_classes(const Block& module) {
  std::vector<std::pair<std::string, std::string>> out;
  for (const Stmt& stmt : module) {
    const auto* cls = stmt.as<Stmt::ClassDef>();
    if (!cls || cls->bases.empty()) continue;
    // Only the first base is considered: `class C(Mixin, ValueError)` is skipped unless Mixin
    // itself was collected earlier.
    const std::string* base = plain_or_called_name(cls->bases.front());
    if (!base) continue;
    const bool builtin = std::find(BUILTIN_EXCEPTION_NAMES.begin(), BUILTIN_EXCEPTION_NAMES.end(),
                                   *base) != BUILTIN_EXCEPTION_NAMES.end();
    const bool earlier = std::any_of(out.begin(), out.end(),
                                     [&](const auto& entry) { return entry.first == *base; });
    if (builtin || earlier) out.emplace_back(cls->name, *base);
  }
  return out;
}

std::optional<std::uint32_t> math_function_arity(std::string_view name) {
  for (const auto& entry : kMathFunctions) {
    if (entry.name == name) return entry.arity;
  }
  return std::nullopt;
}

std::optional<std::pair<std::uint32_t, std::uint32_t>> builtin_call_arity(std::string_view name) {
  for (const auto& entry : kBuiltinCalls) {
    if (entry.name == name) return std::make_pair(entry.min, entry.max);
  }
  // Math functions take an exact number of arguments, so their single arity becomes both ends of
  // the range: `pow` gives (2, 2), whereas `range` gives (1, 3) from the table above.
  if (auto arity = math_function_arity(name)) return std::make_pair(*arity, *arity);
  return std::nullopt;
}

// Containers recurse through is_value_or_any, so one unsupported part at any depth rejects the
// whole type: `list[list[int]]` passes and `list[Optional[int]]` does not. The kinds accepted here
// need a matching case in to_wasm_type.
bool is_wasm_value_type(const Type& type) {
  switch (type.kind) {
    case TypeKind::Int:
    case TypeKind::Float:
    case TypeKind::Str:
    case TypeKind::Bool:
      return true;
    case TypeKind::List:
    case TypeKind::Set:
      return is_value_or_any(type.element());
    case TypeKind::Dict:
      return is_value_or_any(type.key()) && is_value_or_any(type.value());
    case TypeKind::Tuple:
      // An empty tuple type passes, since there is no element to fail.
      return std::all_of(type.children.begin(), type.children.end(), is_value_or_any);
    case TypeKind::Callable: {
      for (const Type& p : type.params()) {
        if (!is_value_or_any(p)) return false;
      }
      // None and Void are valid only as a callable's result. As a parameter either one rejects the
      // callable in the loop above.
      const Type& r = type.ret();
      return r.is(TypeKind::None) || r.is(TypeKind::Void) || is_value_or_any(r);
    }
    case TypeKind::Array:
      // The dimension limit is enforced here alone; to_wasm_type lowers an array of any `ndim`.
      return type.ndim == 1 || type.ndim == 2;
    case TypeKind::None:
    case TypeKind::Optional:
    case TypeKind::Union:
    case TypeKind::Named:
    case TypeKind::TypeVar:
    case TypeKind::Any:
    case TypeKind::Void:
      return false;
  }
  return false;
}

bool catches_index_error(const Expr& type) { return catches(type, kIndexErrorFamily); }
bool catches_zero_division(const Expr& type) { return catches(type, kZeroDivisionFamily); }

}  // namespace norva
