#pragma once
// The static type model: what the type checker infers and compares, what
// the WebAssembly analysis reads from annotations, and how every message
// spells a type.

#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace norva {

struct Expr;
enum class BinOp : std::uint8_t;

// The 17 kinds, in their fixed order.
enum class TypeKind : std::uint8_t {
  Int,
  Float,
  Str,
  Bool,
  None,
  List,      // element
  Dict,      // key, value
  Optional,  // inner
  Tuple,     // elements (possibly none)
  Set,       // element
  Union,     // members, in written order
  Named,     // name
  Callable,  // parameter types, return type
  Array,     // ndim (1 or 2), dtype
  TypeVar,   // name, the whole annotation name ("T", "K_co")
  Any,
  Void,
};

enum class ArrayDtype : std::uint8_t { Int32 = 0, Int64 = 1, Float32 = 2, Float64 = 3, Uint8 = 4 };

// "int32", "int64", "float32", "float64", "uint8".
std::string_view array_dtype_name(ArrayDtype dtype);

// A Type owns its children; copying copies deeply. Equality is structural
// (`Tuple` and `Union` compare their lists in order; names byte for byte).
//
// Build values with the factories; read children with the accessors of the
// kind at hand (they assume the kind). `children` layout by kind:
//   List, Set, Optional: {element}      Dict: {key, value}
//   Tuple: elements                     Union: members
//   Callable: parameters..., return type (always last)
//
// The small fields come last so that they share one word: a tuple's type
// holds one Type per item, and a display of a million items is written.
struct Type {
  std::vector<Type> children;
  std::string name;  // Named, TypeVar
  std::uint32_t ndim = 0;  // Array
  TypeKind kind = TypeKind::Any;
  ArrayDtype dtype = ArrayDtype::Int32;  // Array

  static Type make(TypeKind k, std::vector<Type> children = {}, std::string name = {}) {
    Type t;
    t.kind = k;
    t.children = std::move(children);
    t.name = std::move(name);
    return t;
  }
  static Type int_() { return make(TypeKind::Int); }
  static Type float_() { return make(TypeKind::Float); }
  static Type str() { return make(TypeKind::Str); }
  static Type bool_() { return make(TypeKind::Bool); }
  static Type none() { return make(TypeKind::None); }
  static Type any() { return make(TypeKind::Any); }
  static Type void_() { return make(TypeKind::Void); }
  static Type list(Type element) { return make(TypeKind::List, {std::move(element)}); }
  static Type set(Type element) { return make(TypeKind::Set, {std::move(element)}); }
  static Type optional(Type inner) { return make(TypeKind::Optional, {std::move(inner)}); }
  static Type dict(Type key, Type value) {
    return make(TypeKind::Dict, {std::move(key), std::move(value)});
  }
  static Type tuple(std::vector<Type> elements) { return make(TypeKind::Tuple, std::move(elements)); }
  static Type union_(std::vector<Type> members) { return make(TypeKind::Union, std::move(members)); }
  static Type named(std::string name) { return make(TypeKind::Named, {}, std::move(name)); }
  static Type type_var(std::string name) { return make(TypeKind::TypeVar, {}, std::move(name)); }
  static Type callable(std::vector<Type> params, Type ret) {
    params.push_back(std::move(ret));
    return make(TypeKind::Callable, std::move(params));
  }
  static Type array(std::uint32_t ndim, ArrayDtype dtype) {
    Type t = make(TypeKind::Array);
    t.ndim = ndim;
    t.dtype = dtype;
    return t;
  }

  bool is(TypeKind k) const { return kind == k; }
  // List, Set, Optional.
  const Type& element() const { return children[0]; }
  // Dict.
  const Type& key() const { return children[0]; }
  const Type& value() const { return children[1]; }
  // Tuple elements, Union members.
  std::span<const Type> items() const { return children; }
  // Callable.
  std::span<const Type> params() const {
    return std::span<const Type>(children).first(children.size() - 1);
  }
  const Type& ret() const { return children.back(); }

  // The kind first: it tells most types apart without reading a child.
  friend bool operator==(const Type& a, const Type& b) {
    return a.kind == b.kind && a.ndim == b.ndim && a.dtype == b.dtype && a.name == b.name && a.children == b.children;
  }
};
static_assert(sizeof(Type) == 64, "keep a type in one cache line");

// Type-variable name to its binding.
using TypeBindings = std::map<std::string, Type, std::less<>>;

// The type an annotation denotes; `Any` for anything not recognised.
// Annotations are read as syntax, never evaluated.
Type type_from_annotation(const Expr& annotation);

// "int", "List[str]", "Dict[str, int]", "Optional[int]", "Tuple[int, str]",
// "int | None", "Callable[[int], str]", "Array[float64, 1]", "Any", "void".
std::string type_to_string(const Type& type);

// What a module says about its own named types: a class accepts instances
// of the classes derived from it, a class listing `Protocol` among its
// bases accepts any value (its match is structural, and not checked here),
// and a type alias (`Vector = List[float]`) stands for its type.
struct NamedTypes {
  std::map<std::string, std::vector<std::string>, std::less<>> bases;  // class -> its bases' names
  std::map<std::string, Type, std::less<>> aliases;                  // alias -> type, aliases inside resolved
  std::vector<std::string> protocols;
  // Whether `cls` is `base` or derives from it through the bases known.
  bool derives(std::string_view cls, std::string_view base) const;
  bool is_protocol(std::string_view name) const;
};

// Whether a value of type `value` may be stored where `target` is declared,
// reading named types through `named` where given.
bool is_assignable(const Type& target, const Type& value, const NamedTypes* named = nullptr);

// The type of `left op right`.
Type binary_op_result_type(const Type& left, BinOp op, const Type& right);

// Walks a declared parameter type against an argument type and records
// type-variable bindings, widening a binding that the new argument does not
// fit.
void unify(const Type& param, const Type& arg, TypeBindings& bindings);

// A copy with every bound type variable replaced by its binding (bindings
// are not applied again to what they bring in).
Type substitute_type_vars(const Type& type, const TypeBindings& bindings);

bool contains_type_var(const Type& type);

// The inner type of an `Optional`, else the type itself.
Type strip_optional(const Type& type);

// Whether the first character of `name` is upper-case: ASCII A-Z, or a
// character from U+00C0 on with the Unicode upper-case property.
bool starts_upper_case(std::string_view name);

}  // namespace norva
