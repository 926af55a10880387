// Reading annotations as syntax into Types, and the result types of binary
// operators.

#include <array>
#include <optional>

#include "base/unicode.h"
#include "check/types.h"
#include "parser/ast.h"

namespace norva {
namespace {

// `found` tells the annotation `Any` apart from an unknown name, since both return Any; from_name
// goes on to type variables and classes only when it is false. A bare `list`, `dict` or `set` gets
// Any for its contents, while a bare `tuple` gets an empty element list.
Type scalar_from_name(std::string_view n, bool& found) {
  found = true;
  if (n == "int") return Type::int_();
  if (n == "str") return Type::str();
  if (n == "float") return Type::float_();
  if (n == "bool") return Type::bool_();
  if (n == "None") return Type::none();
  if (n == "Any") return Type::any();
  if (n == "list" || n == "List") return Type::list(Type::any());
  if (n == "dict" || n == "Dict") return Type::dict(Type::any(), Type::any());
  if (n == "set" || n == "Set") return Type::set(Type::any());
  if (n == "tuple" || n == "Tuple") return Type::tuple({});
  found = false;
  return Type::any();
}

// The size test must come first: with a longer suffix the unsigned subtraction would wrap and
// substr would throw.
bool ends_with(std::string_view s, std::string_view suffix) {
  return s.size() >= suffix.size() && s.substr(s.size() - suffix.size()) == suffix;
}

// T, K_co and V_contra are type variables: one ASCII capital, optionally
// followed by a variance suffix.
bool is_type_var_name(std::string_view n) {
  std::string_view stem = n;
  if (n.size() >= 3) {
    if (ends_with(n, "_co")) {
      stem.remove_suffix(3);
    } else if (ends_with(n, "_contra")) {
      stem.remove_suffix(7);
    }
  }
  // `T_co` loses 3 of its 4 bytes and leaves `T`. A bare `_co` or `_contra` leaves an empty stem,
  // so the size test has to precede the read of stem[0].
  return stem.size() == 1 && stem[0] >= 'A' && stem[0] <= 'Z';
}

// The order decides: built-in names win, and type variables are tried before classes because `T`
// starts with a capital too. An unknown lower-case name becomes Any, so it is not reported as an
// error.
Type from_name(const std::string& n) {
  bool found = false;
  Type t = scalar_from_name(n, found);
  if (found) return t;
  if (is_type_var_name(n)) return Type::type_var(n);
  if (starts_upper_case(n)) return Type::named(n);
  return Type::any();
}

// Only a bare name is accepted. Nothing is returned for other expressions and unknown names, which
// makes from_subscript give up on the whole Array type.
std::optional<ArrayDtype> dtype_from(const Expr& e) {
  const auto* name = e.as<Expr::Name>();
  if (name == nullptr) return std::nullopt;
  static constexpr std::array<std::pair<std::string_view, ArrayDtype>, 5> kDtypes{{
      {"int32", ArrayDtype::Int32},
      {"int64", ArrayDtype::Int64},
      {"float32", ArrayDtype::Float32},
      {"float64", ArrayDtype::Float64},
      {"uint8", ArrayDtype::Uint8},
  }};
  for (const auto& [text, dtype] : kDtypes)
    if (name->id == text) return dtype;
  return std::nullopt;
}

// Keeps the source order and recurses through type_from_annotation, so nested annotations such as
// `Tuple[List[int], str]` are converted to their full depth.
std::vector<Type> convert_all(const std::vector<Expr>& elements) {
  std::vector<Type> out;
  out.reserve(elements.size());
  for (const Expr& e : elements) out.push_back(type_from_annotation(e));
  return out;
}

// `index` is a Tuple expression when the brackets hold several parts, and the part itself when
// they hold one. A form that does not fit its head yields Any instead of a finding.
Type from_subscript(const std::string& n, const Expr& index) {
  const auto* tuple = index.as<Expr::Tuple>();
  if (n == "Tuple" || n == "tuple") {
    if (tuple != nullptr) return Type::tuple(convert_all(tuple->elements));
    return Type::tuple({type_from_annotation(index)});
  }
  if (n == "List" || n == "list") return Type::list(type_from_annotation(index));
  if (n == "Set" || n == "set") return Type::set(type_from_annotation(index));
  if (n == "Optional") return Type::optional(type_from_annotation(index));
  if (n == "Dict" || n == "dict") {
    // `dict[str]` leaves the values as Any. In the tuple form parts past the second are ignored,
    // and a missing one is Any.
    if (tuple == nullptr) return Type::dict(type_from_annotation(index), Type::any());
    const auto& el = tuple->elements;
    return Type::dict(el.empty() ? Type::any() : type_from_annotation(el[0]),
                      el.size() < 2 ? Type::any() : type_from_annotation(el[1]));
  }
  if (n == "Union") {
    if (tuple != nullptr) return Type::union_(convert_all(tuple->elements));
    return type_from_annotation(index);
  }
  if (n == "Callable") {
    // Exactly two parts are needed, the parameters and the result; anything else is Any.
    if (tuple == nullptr || tuple->elements.size() != 2) return Type::any();
    const Expr& first = tuple->elements[0];
    Type ret = type_from_annotation(tuple->elements[1]);
    // A bracketed list gives one parameter for each element, so `Callable[[int, str], bool]` takes
    // two. Any other first part counts as a single parameter.
    if (const auto* list = first.as<Expr::List>()) return Type::callable(convert_all(list->elements), std::move(ret));
    return Type::callable({type_from_annotation(first)}, std::move(ret));
  }
  if (n == "Array") {
    // `Array[float32]` has one dimension and `Array[float32, 2]` has two. The dimension must be a
    // literal 1 or 2, checked before the cast narrows it.
    const Expr* dtype_expr = &index;
    std::uint32_t ndim = 1;
    if (tuple != nullptr) {
      if (tuple->elements.size() != 2) return Type::any();
      const auto* lit = tuple->elements[1].as<Expr::IntLiteral>();
      if (lit == nullptr || (lit->value != 1 && lit->value != 2)) return Type::any();
      ndim = static_cast<std::uint32_t>(lit->value);
      dtype_expr = &tuple->elements[0];
    }
    const std::optional<ArrayDtype> dtype = dtype_from(*dtype_expr);
    return dtype ? Type::array(ndim, *dtype) : Type::any();
  }
  return Type::any();
}

bool both(const Type& l, const Type& r, TypeKind k) { return l.is(k) && r.is(k); }

}  // namespace

// Judges the first code point only. ASCII is settled by range, and other code points below 0xC0
// are refused before the Unicode lookup. Empty or undecodable text is not upper case.
bool starts_upper_case(std::string_view name) {
  if (name.empty()) return false;
  const unicode::Decoded d = unicode::decode_utf8(name, 0);
  if (d.length == 0) return false;
  if (d.cp < 0x80) return d.cp >= 'A' && d.cp <= 'Z';
  return d.cp >= 0xC0 && unicode::has_uppercase(d.cp);
}

// Reads syntax only: a name that is an alias comes back as a Named type and is resolved later
// through NamedTypes. A subscript counts only when its head is a plain name; other forms are Any.
Type type_from_annotation(const Expr& annotation) {
  if (annotation.is<Expr::NoneLiteral>()) return Type::none();
  if (const auto* name = annotation.as<Expr::Name>()) return from_name(name->id);
  if (const auto* sub = annotation.as<Expr::Subscript>()) {
    if (const auto* value = sub->value->as<Expr::Name>()) return from_subscript(value->id, *sub->index);
  }
  return Type::any();
}

// Any means that nothing is claimed about the result. The tests inside a case run in order and the
// first match wins, so moving one can change the answer for mixed operands.
Type binary_op_result_type(const Type& l, BinOp op, const Type& r) {
  using K = TypeKind;
  switch (op) {
    case BinOp::Add:
    case BinOp::Sub:
    case BinOp::Mul:
    case BinOp::Pow:
      if (l.is(K::Float)) return Type::float_();
      if (op == BinOp::Mul && ((l.is(K::Int) && r.is(K::Str)) || (l.is(K::Str) && r.is(K::Int))))
        return Type::str();
      if (op == BinOp::Add && both(l, r, K::Str)) return Type::str();
      if (op == BinOp::Mul && l.is(K::List) && r.is(K::Int)) return l;
      if (op == BinOp::Add && both(l, r, K::List)) return l;
      if (r.is(K::Float)) return Type::float_();
      if (both(l, r, K::Int)) return Type::int_();
      // Python adds bools as ints: True + True is 2.
      if (both(l, r, K::Bool)) return Type::int_();
      return Type::any();
    // True division gives a float even for two ints, as 7 / 2 is 3.5.
    case BinOp::Div: {
      const bool ln = l.is(K::Int) || l.is(K::Float);
      const bool rn = r.is(K::Int) || r.is(K::Float);
      return ln && rn ? Type::float_() : Type::any();
    }
    case BinOp::FloorDiv:
    case BinOp::Mod:
      if (l.is(K::Float)) return Type::float_();
      if (both(l, r, K::Int)) return Type::int_();
      if (r.is(K::Float)) return Type::float_();
      if (op == BinOp::Mod && l.is(K::Str)) return Type::str();
      return Type::any();
    case BinOp::And:
    case BinOp::Or:
      // `and` and `or` return one of their operands, so the type is known only when both sides
      // agree.
      return l == r ? l : Type::any();
    case BinOp::BitAnd:
    case BinOp::BitOr:
    case BinOp::BitXor:
    case BinOp::ShiftLeft:
    case BinOp::ShiftRight:
      if (both(l, r, K::Int)) return Type::int_();
      if (both(l, r, K::Bool)) return Type::bool_();
      return Type::any();
    case BinOp::MatMul:
    case BinOp::NullishCoalesce:
    case BinOp::Pipeline:
      return Type::any();
    case BinOp::Eq:
    case BinOp::NotEq:
    case BinOp::Lt:
    case BinOp::LtEq:
    case BinOp::Gt:
    case BinOp::GtEq:
    case BinOp::In:
    case BinOp::NotIn:
    case BinOp::Is:
    case BinOp::IsNot:
      return Type::bool_();
  }
  // Each case above returns, so only an operator without a case gets here.
  return Type::any();
}

}  // namespace norva
