/*
 * Prints type trees, decides whether one type fits where another is declared, and infers what type
 * variables stand for. The functions recurse over `children`, whose layout depends on the kind, so
 * a kind must be checked before its accessor is used. For a generic call, `unify` fills a
 * `TypeBindings` map from parameter and argument types, widening with `is_assignable`, and
 * `substitute_type_vars` then applies that map. `NamedTypes` supplies class bases, protocols and
 * aliases to `is_assignable`; without it, named types match by name alone.
 */
#include "check/types.h"

#include <algorithm>

#include <fmt/format.h>

namespace norva {
namespace {

void append_joined(std::string& out, std::span<const Type> types, std::string_view separator) {
  bool first = true;
  for (const Type& t : types) {
    if (!first) out += separator;
    out += type_to_string(t);
    first = false;
  }
}

// The kinds whose children are types that substitution and the type
// variable search walk into.
bool is_composite(TypeKind kind) {
  switch (kind) {
    case TypeKind::List:
    case TypeKind::Dict:
    case TypeKind::Optional:
    case TypeKind::Tuple:
    case TypeKind::Set:
    case TypeKind::Union:
    case TypeKind::Callable:
      return true;
    // Array stays out because `substitute_type_vars` rebuilds a composite from its kind and
    // children alone, which would lose `ndim` and `dtype`.
    default:
      return false;
  }
}

}  // namespace

std::string_view array_dtype_name(ArrayDtype dtype) {
  switch (dtype) {
    case ArrayDtype::Int32: return "int32";
    case ArrayDtype::Int64: return "int64";
    case ArrayDtype::Float32: return "float32";
    case ArrayDtype::Float64: return "float64";
    case ArrayDtype::Uint8: return "uint8";
  }
  return "int32";
}

std::string type_to_string(const Type& t) {
  std::string out;
  switch (t.kind) {
    case TypeKind::Int: return "int";
    case TypeKind::Float: return "float";
    case TypeKind::Str: return "str";
    case TypeKind::Bool: return "bool";
    case TypeKind::None: return "None";
    case TypeKind::Any: return "Any";
    case TypeKind::Void: return "void";
    case TypeKind::Named:
    case TypeKind::TypeVar: return t.name;
    case TypeKind::List: return fmt::format("List[{}]", type_to_string(t.element()));
    case TypeKind::Set: return fmt::format("Set[{}]", type_to_string(t.element()));
    case TypeKind::Optional: return fmt::format("Optional[{}]", type_to_string(t.element()));
    case TypeKind::Dict:
      return fmt::format("Dict[{}, {}]", type_to_string(t.key()), type_to_string(t.value()));
    case TypeKind::Tuple:
      out = "Tuple[";
      append_joined(out, t.items(), ", ");
      out += ']';
      return out;
    case TypeKind::Union:
      append_joined(out, t.items(), " | ");
      return out;
    // The inner brackets stay even without parameters: a callable taking nothing and returning int
    // prints as "Callable[[], int]".
    case TypeKind::Callable:
      out = "Callable[[";
      append_joined(out, t.params(), ", ");
      out += "], ";
      out += type_to_string(t.ret());
      out += ']';
      return out;
    case TypeKind::Array:
      return fmt::format("Array[{}, {}]", array_dtype_name(t.dtype), t.ndim);
  }
  return "Any";
}

// Searches depth first, starting with the class itself, so a name derives from itself even when
// `bases` has no entry for it. A base without an entry ends its branch.
bool NamedTypes::derives(std::string_view cls, std::string_view base) const {
  std::vector<std::string_view> pending{cls};
  std::vector<std::string_view> seen;
  while (!pending.empty()) {
    const std::string_view at = pending.back();
    pending.pop_back();
    if (at == base) return true;
    // Skipping visited names keeps a cycle such as A based on B and B based on A from looping
    // forever, and walks a shared base once.
    if (std::find(seen.begin(), seen.end(), at) != seen.end()) continue;
    seen.push_back(at);
    if (const auto found = bases.find(at); found != bases.end()) {
      for (const std::string& b : found->second) pending.push_back(b);
    }
  }
  return false;
}

bool NamedTypes::is_protocol(std::string_view name) const {
  return std::find(protocols.begin(), protocols.end(), name) != protocols.end();
}

// The order of the tests matters: wildcards and equality first, then names, then None, then what
// the target accepts, then a union value split into members, and last a comparison child by child.
bool is_assignable(const Type& target, const Type& value, const NamedTypes* named) {
  const TypeKind tk = target.kind;
  const TypeKind vk = value.kind;
  if (tk == TypeKind::Any || vk == TypeKind::Any) return true;
  if (tk == TypeKind::TypeVar || vk == TypeKind::TypeVar) return true;
  // Tuples and arrays have no rule of their own further down, so outside wildcards, aliases,
  // protocols, Optional and unions they fit by equality alone.
  if (target == value) return true;
  if (named != nullptr) {
    // Aliases hold no alias inside, so each side is read through at most once.
    if (tk == TypeKind::Named) {
      if (const auto alias = named->aliases.find(target.name); alias != named->aliases.end()) {
        return is_assignable(alias->second, value, named);
      }
      // Tested before the None rule below, so a protocol target accepts None too.
      if (named->is_protocol(target.name)) return true;
    }
    if (vk == TypeKind::Named) {
      if (const auto alias = named->aliases.find(value.name); alias != named->aliases.end()) {
        return is_assignable(target, alias->second, named);
      }
    }
    if (tk == TypeKind::Named && vk == TypeKind::Named && named->derives(value.name, target.name)) return true;
  }

  // A None target has already matched by equality, so what is left needs an Optional or a union
  // with a member that accepts None.
  if (vk == TypeKind::None) {
    if (tk == TypeKind::Optional) return true;
    if (tk == TypeKind::Union) {
      for (const Type& m : target.items())
        if (is_assignable(m, value, named)) return true;
    }
    return false;
  }

  // A case that fails breaks out instead of returning false, because the value may be a union that
  // fits member by member. For target `str | int` and value `int | str`, no single target member
  // takes the whole value, but each value member finds its place below.
  switch (tk) {
    case TypeKind::Int:
      // The numeric steps do not chain: bool fits int and int fits float, but bool does not fit
      // float.
      if (vk == TypeKind::Bool) return true;
      break;
    case TypeKind::Float:
      if (vk == TypeKind::Int) return true;
      break;
    case TypeKind::Optional:
      if (is_assignable(target.element(), value, named)) return true;
      break;
    case TypeKind::Union:
      for (const Type& m : target.items())
        if (is_assignable(m, value, named)) return true;
      break;
    default:
      break;
  }

  // Every member must fit by itself: `int | str` is refused for a float target because str fails,
  // though int would pass.
  if (vk == TypeKind::Union) {
    for (const Type& m : value.items())
      if (!is_assignable(target, m, named)) return false;
    return true;
  }
  if (tk == TypeKind::Int || tk == TypeKind::Float) return false;

  if (tk != vk) return false;
  switch (tk) {
    case TypeKind::List:
    case TypeKind::Set:
      return is_assignable(target.element(), value.element(), named);
    case TypeKind::Dict:
      return is_assignable(target.key(), value.key(), named) && is_assignable(target.value(), value.value(), named);
    case TypeKind::Named:
      return target.name == value.name;
    case TypeKind::Callable: {
      // A lambda's type carries no parameters: its return type decides.
      if (!is_assignable(target.ret(), value.ret(), named)) return false;
      if (value.params().empty()) return true;
      if (value.params().size() != target.params().size()) return false;
      for (std::size_t i = 0; i < value.params().size(); ++i) {
        // The sides are swapped, since the stored function receives what the target's callers
        // pass. `Callable[[float], int]` fits `Callable[[int], float]`: the int passed is accepted
        // as float, and the int returned is too.
        if (!is_assignable(value.params()[i], target.params()[i], named)) return false;
      }
      return true;
    }
    default:
      return false;
  }
}

// A shape mismatch ends the walk quietly and reports nothing; bindings recorded before it stay in
// the map.
void unify(const Type& param_in, const Type& arg_in, TypeBindings& bindings) {
  // Iterative in the "continue with" steps, recursive only where two
  // children are walked.
  const Type* param = &param_in;
  const Type* arg = &arg_in;
  for (;;) {
    switch (param->kind) {
      case TypeKind::Optional:
        param = &param->element();
        // `Optional[T]` binds T to int for an argument of either int or `Optional[int]`.
        if (arg->is(TypeKind::Optional)) arg = &arg->element();
        continue;
      case TypeKind::List:
      case TypeKind::Set:
        if (arg->kind != param->kind) return;
        param = &param->element();
        arg = &arg->element();
        continue;
      case TypeKind::Dict:
        if (!arg->is(TypeKind::Dict)) return;
        unify(param->key(), arg->key(), bindings);
        param = &param->value();
        arg = &arg->value();
        continue;
      case TypeKind::Tuple:
        if (!arg->is(TypeKind::Tuple) || arg->children.size() != param->children.size() ||
            param->children.empty())
          return;
        for (std::size_t i = 0; i < param->children.size(); ++i)
          unify(param->children[i], arg->children[i], bindings);
        return;
      case TypeKind::Callable: {
        // Comparing child counts compares parameter counts, since each side has exactly one return
        // type.
        if (!arg->is(TypeKind::Callable) || arg->children.size() != param->children.size()) return;
        const auto pp = param->params();
        const auto ap = arg->params();
        for (std::size_t i = 0; i < pp.size(); ++i) unify(pp[i], ap[i], bindings);
        param = &param->ret();
        arg = &arg->ret();
        continue;
      }
      case TypeKind::TypeVar: {
        // The first argument sets the binding and later ones can widen it: int then float gives
        // float, int then str gives `int | str`. An Any argument fits whatever is bound, so it
        // leaves the binding unchanged.
        auto it = bindings.find(param->name);
        if (it == bindings.end()) {
          bindings.emplace(param->name, *arg);
        } else if (is_assignable(it->second, *arg)) {
          // The binding already covers the argument.
        } else if (is_assignable(*arg, it->second)) {
          it->second = *arg;
        } else {
          // The old binding becomes the first member as it is, so a further float nests the union
          // `int | str` inside a new one; `type_to_string` still prints it flat as "int | str |
          // float".
          Type widened = Type::union_({std::move(it->second), *arg});
          it->second = std::move(widened);
        }
        return;
      }
      // A union parameter ends here too, so `T | int` binds nothing.
      default:
        return;
    }
  }
}

Type substitute_type_vars(const Type& type, const TypeBindings& bindings) {
  if (type.is(TypeKind::TypeVar)) {
    auto it = bindings.find(type.name);
    // An unbound variable stays in place. The binding is returned without another walk, so T bound
    // to `List[T]` ends after one step.
    return it == bindings.end() ? type : it->second;
  }
  if (!is_composite(type.kind)) return type;
  // `name`, `ndim` and `dtype` keep their defaults here, as composite kinds carry their meaning in
  // the children.
  Type out;
  out.kind = type.kind;
  out.children.reserve(type.children.size());
  for (const Type& c : type.children) out.children.push_back(substitute_type_vars(c, bindings));
  return out;
}

bool contains_type_var(const Type& type) {
  if (type.is(TypeKind::TypeVar)) return true;
  if (!is_composite(type.kind)) return false;
  for (const Type& c : type.children)
    if (contains_type_var(c)) return true;
  return false;
}

Type strip_optional(const Type& type) {
  return type.is(TypeKind::Optional) ? type.element() : type;
}

}  // namespace norva
