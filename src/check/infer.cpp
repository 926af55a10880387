// The expression half of the type checker: what type an expression has
// (or that it is untyped), and the findings that live inside expressions:
// argument counts and types of calls of the module's own functions, and
// `+` between a string and a number.

#include <algorithm>
#include <array>

#include <fmt/format.h>

#include "check/checker_state.h"
#include "check/messages.h"
#include "parser/ast_walk.h"

namespace norva::typeck {
namespace {

struct BuiltinResult {
  std::string_view name;
  Type (*type)();
};

// Calls of these names have a fixed type, whatever the module defines
// under the same name and whatever the arguments are.
const std::array<BuiltinResult, 20> kBuiltins{{
    {"len", &Type::int_},
    {"int", &Type::int_},
    {"round", &Type::int_},
    {"str", &Type::str},
    {"input", &Type::str},
    {"float", &Type::float_},
    {"bool", &Type::bool_},
    {"isinstance", &Type::bool_},
    {"print", &Type::none},
    {"list", [] { return Type::list(Type::any()); }},
    {"sorted", [] { return Type::list(Type::any()); }},
    {"dict", [] { return Type::dict(Type::any(), Type::any()); }},
    {"set", [] { return Type::set(Type::any()); }},
    {"tuple", [] { return Type::tuple({}); }},
    {"abs", &Type::any},
    {"zip", &Type::any},
    {"type", &Type::any},
    {"range", &Type::any},
    {"reversed", &Type::any},
    {"enumerate", &Type::any},
}};

const BuiltinResult* find_builtin(std::string_view name) {
  for (const BuiltinResult& b : kBuiltins)
    if (b.name == name) return &b;
  return nullptr;
}

bool is_number(const Type& t) {
  return t.is(TypeKind::Int) || t.is(TypeKind::Float) || t.is(TypeKind::Bool);
}

Type unary_result_type(UnaryOp op, const MaybeType& operand) {
  const Type o = operand.value_or(Type::any());
  switch (op) {
    case UnaryOp::Neg:
    case UnaryOp::Pos:
      if (o.is(TypeKind::Int) || o.is(TypeKind::Bool)) return Type::int_();
      if (o.is(TypeKind::Float)) return Type::float_();
      return Type::any();
    case UnaryOp::Not: return Type::bool_();
    case UnaryOp::BitNot: return o.is(TypeKind::Int) || o.is(TypeKind::Bool) ? Type::int_() : Type::any();
  }
  return Type::any();
}

// `b if c else o`: the one type both branches share, their union, or the
// typed branch when the other is untyped.
MaybeType branches_type(MaybeType body, MaybeType orelse) {
  if (!body) return orelse;
  if (!orelse) return body;
  if (*body == *orelse) return body;
  return Type::union_({std::move(*body), std::move(*orelse)});
}

}  // namespace

MaybeType Checker::infer_expr(const Expr& expr) const {
  if (!expr.is<Expr::Binary>()) return infer_node(expr);
  // A chain such as `a + b + ... + z` is a left spine as long as the chain:
  // it is walked down with a loop and typed from the bottom up, so the
  // stack depth stays that of the operands, never that of the chain.
  const Expr* bottom = &expr;
  while (const auto* b = bottom->as<Expr::Binary>()) bottom = b->left.get();
  MaybeType type = infer_node(*bottom);
  for_each_left_spine_up(expr, [this, &type](const Expr& node) {
    const auto* b = node.as<Expr::Binary>();
    const Type left = std::move(type).value_or(Type::any());
    const Type right = infer_expr(*b->right).value_or(Type::any());
    type = binary_op_result_type(left, b->op, right);
  });
  return type;
}

MaybeType Checker::infer_node(const Expr& expr) const {
  using E = Expr;
  switch (expr.tag()) {
    case E::Tag::IntLiteral: return Type::int_();
    case E::Tag::FloatLiteral: return Type::float_();
    case E::Tag::StringLiteral:
    case E::Tag::FString: return Type::str();
    case E::Tag::BoolLiteral:
    case E::Tag::Compare: return Type::bool_();
    case E::Tag::NoneLiteral: return Type::none();
    case E::Tag::Name: {
      const Type* t = lookup_var(expr.as<E::Name>()->id);
      return t != nullptr ? MaybeType(*t) : std::nullopt;
    }
    case E::Tag::Binary: return infer_expr(expr);
    case E::Tag::Unary: {
      const auto* u = expr.as<E::Unary>();
      return unary_result_type(u->op, infer_expr(*u->operand));
    }
    case E::Tag::Call: return infer_call(*expr.as<E::Call>());
    case E::Tag::Attribute:
    case E::Tag::GeneratorExp: return Type::any();
    case E::Tag::Subscript: {
      // `a[0][0]...[0]` is as deep as it is long and the parser puts no
      // bound on it: walked down with a loop, typed from the bottom up.
      std::size_t levels = 0;
      const Expr* bottom = &expr;
      while (bottom->is<E::Subscript>()) {
        bottom = bottom->as<E::Subscript>()->value.get();
        ++levels;
      }
      MaybeType v = infer_expr(*bottom);
      for (; levels > 0 && v; --levels) {
        // A copy first: the item type lives inside the type it replaces.
        Type item = v->is(TypeKind::Str)    ? Type::str()
                    : v->is(TypeKind::List) ? v->element()
                    : v->is(TypeKind::Dict) ? v->value()
                                            : Type::any();
        v = std::move(item);
      }
      return v;
    }
    case E::Tag::List: return Type::list(common_element_type(expr.as<E::List>()->elements));
    case E::Tag::Set: return Type::set(common_element_type(expr.as<E::Set>()->elements));
    case E::Tag::Tuple: {
      const std::vector<Expr>& elements = expr.as<E::Tuple>()->elements;
      std::vector<Type> items;
      items.reserve(elements.size());
      for (const Expr& e : elements) items.push_back(infer_expr(e).value_or(Type::any()));
      return Type::tuple(std::move(items));
    }
    case E::Tag::Dict:
    case E::Tag::DictComp: return Type::dict(Type::any(), Type::any());
    case E::Tag::ListComp: return Type::list(Type::any());
    case E::Tag::SetComp: return Type::set(Type::any());
    case E::Tag::Lambda: return Type::callable({}, Type::any());
    case E::Tag::IfExp: {
      const auto* i = expr.as<E::IfExp>();
      return branches_type(infer_expr(*i->body), infer_expr(*i->orelse));
    }
    case E::Tag::Await: return infer_expr(*expr.as<E::Await>()->value);
    case E::Tag::NamedExpr: return infer_expr(*expr.as<E::NamedExpr>()->value);
    case E::Tag::ImaginaryLiteral:
    case E::Tag::BytesLiteral:
    case E::Tag::Slice:
    case E::Tag::Starred:
    case E::Tag::Yield:
    case E::Tag::YieldFrom:
      // Imaginary and bytes literals, slices, starred, yield: untyped.
      return std::nullopt;
  }
  unreachable_kind();
}

MaybeType Checker::infer_call(const Expr::Call& call) const {
  const auto* func = call.func->as<Expr::Name>();
  if (func == nullptr) return std::nullopt;
  if (const BuiltinResult* b = find_builtin(func->id)) return b->type();
  if (auto sig = signatures_.find(func->id); sig != signatures_.end()) return sig->second.ret;
  const Type* bound = lookup_var(func->id);
  if (bound != nullptr && bound->is(TypeKind::Callable))
    return instantiate_call(bound->params(), bound->ret(), call.args);
  if (starts_upper_case(func->id)) return Type::named(func->id);
  return std::nullopt;
}

Type Checker::common_element_type(const std::vector<Expr>& elements) const {
  if (elements.empty()) return Type::any();
  MaybeType first = infer_expr(elements[0]);
  if (!first) return Type::any();
  for (std::size_t i = 1; i < elements.size(); ++i) {
    const MaybeType t = infer_expr(elements[i]);
    if (!t || *t != *first) return Type::any();
  }
  return std::move(*first);
}

Type Checker::instantiate_call(std::span<const Type> params, const Type& ret,
                               const std::vector<Expr>& args) const {
  const bool generic = contains_type_var(ret) ||
                       std::any_of(params.begin(), params.end(), [](const Type& p) { return contains_type_var(p); });
  if (!generic) return ret;
  TypeBindings bindings;
  const std::size_t n = std::min(params.size(), args.size());
  for (std::size_t i = 0; i < n; ++i) {
    if (!contains_type_var(params[i])) continue;
    unify(params[i], infer_expr(args[i]).value_or(Type::any()), bindings);
  }
  return substitute_type_vars(ret, bindings);
}

MaybeType Checker::check_expr(const Expr& expr, bool want_type) {
  if (expr.is<Expr::Binary>()) {
    // Left spine first, as the recursion would visit it, without recursing.
    const Expr* bottom = &expr;
    bool has_add = false;
    while (const auto* b = bottom->as<Expr::Binary>()) {
      has_add = has_add || b->op == BinOp::Add;
      bottom = b->left.get();
    }
    // The `+` rule needs the type of both operands of every Add: the spine
    // is typed on the way up, each node once, where inferring each Add's
    // left operand afresh would be quadratic in the length of the chain.
    const bool typed = want_type || has_add;
    MaybeType type = check_expr(*bottom, typed);
    for_each_left_spine_up(expr, [this, &type, typed](const Expr& node) {
      const auto* b = node.as<Expr::Binary>();
      MaybeType right = check_expr(*b->right, typed);
      if (b->op == BinOp::Add) check_add(type, right, node.span);
      if (typed) type = binary_op_result_type(type.value_or(Type::any()), b->op, right.value_or(Type::any()));
    });
    return want_type ? type : std::nullopt;
  }
  if (const auto* u = expr.as<Expr::Unary>()) {
    MaybeType operand = check_expr(*u->operand, want_type);
    return want_type ? MaybeType(unary_result_type(u->op, operand)) : std::nullopt;
  }
  if (const auto* i = expr.as<Expr::IfExp>()) {
    check_expr(*i->test);
    MaybeType body = check_expr(*i->body, want_type);
    MaybeType orelse = check_expr(*i->orelse, want_type);
    return want_type ? branches_type(std::move(body), std::move(orelse)) : std::nullopt;
  }
  if (const auto* c = expr.as<Expr::Call>()) {
    check_call(*c, expr.span);
    for (const Expr& arg : c->args) check_expr(arg);
    for (const Keyword& k : c->keywords) check_expr(k.value);
  }
  // Nothing else is examined or descended into.
  return want_type ? infer_node(expr) : std::nullopt;
}

void Checker::check_add(const MaybeType& left, const MaybeType& right, Span span) {
  if (!left || !right) return;
  const Type& l = *left;
  const Type& r = *right;
  if ((l.is(TypeKind::Str) && is_number(r)) || (is_number(l) && r.is(TypeKind::Str))) {
    add_finding(fmt::format(msg::kAddOperands, type_to_string(l), type_to_string(r)), span,
                std::string(msg::kAddOperandsNote));
  }
}

void Checker::check_call(const Expr::Call& call, Span span) {
  const auto* func = call.func->as<Expr::Name>();
  if (func == nullptr) return;
  auto found = signatures_.find(func->id);
  if (found == signatures_.end()) return;
  const CallSignature& sig = found->second;
  const std::size_t n = call.args.size();
  // The parameters a position can fill: keyword-only ones and `**kwargs`
  // take keywords only.
  std::size_t total = 0;
  for (const CallParam& p : sig.params) {
    if (!p.keyword_only && !p.double_star) ++total;
  }
  const bool spread = std::any_of(call.args.begin(), call.args.end(), [](const Expr& a) { return a.is<Expr::Starred>(); }) ||
                      std::any_of(call.keywords.begin(), call.keywords.end(), [](const Keyword& k) { return !k.name; });
  if (!sig.variadic && !spread) {
    // Every parameter without a default is filled by a position or by a
    // keyword of its name; `**kwargs` needs nothing.
    std::size_t required = 0;
    std::size_t given = n;
    bool missing = false;
    std::size_t position = 0;
    for (const CallParam& p : sig.params) {
      const bool by_position = !p.keyword_only && !p.double_star && position++ < n;
      const bool by_keyword = std::any_of(call.keywords.begin(), call.keywords.end(),
                                          [&p](const Keyword& k) { return k.name && *k.name == p.name; });
      if (by_keyword && !p.double_star) ++given;
      if (p.has_default || p.double_star) continue;
      ++required;
      if (!by_position && !by_keyword) missing = true;
    }
    if (n > total) {
      add_finding(fmt::format(msg::kTooManyArguments, func->id, total, n), span, std::nullopt);
      return;
    }
    if (missing) {
      add_finding(fmt::format(msg::kTooFewArguments, func->id, required, given), span, std::nullopt);
      return;
    }
  }
  const std::size_t compared = std::min(n, total);
  for (std::size_t i = 0; i < compared; ++i) {
    const CallParam& p = sig.params[i];
    if (p.ty.is(TypeKind::Any)) continue;
    const MaybeType a = infer_expr(call.args[i]);
    if (a && !is_assignable(p.ty, *a, &named_)) {
      const std::string expected = type_to_string(p.ty);
      add_finding(fmt::format(msg::kArgumentMismatch, p.name, func->id, expected, type_to_string(*a)),
                  call.args[i].span, fmt::format(msg::kArgumentMismatchNote, expected, p.name));
    }
  }
}

}  // namespace norva::typeck
