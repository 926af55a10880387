// `xs[:k + 1] = xs[k::-1]`, the prefix flip of pancake sorts and
// permutation walks: the general form copies the reversed prefix into a new
// list and splices it back. When xs is a plain list and 0 <= k < len(xs),
// both sides have k + 1 items and `__pyReversePrefix` swaps them in place;
// any other value (k = -1 reverses the whole list into an empty prefix, a
// tuple, a bool or float index, a subclass) declines and the general store
// runs as written. Only names and literals are accepted, so evaluating them
// once more in the general store has no effect beyond the first read.

#include "codegen_js/lowering.h"

namespace norva::js {

namespace {

bool is_int_literal(const Expr& expr, Int128 value) {
  const auto* lit = expr.as<Expr::IntLiteral>();
  return lit != nullptr && lit->value == value;
}

bool is_minus_one(const Expr& expr) {
  if (const auto* neg = expr.as<Expr::Unary>(); neg != nullptr && neg->op == UnaryOp::Neg) {
    return is_int_literal(*neg->operand, 1);
  }
  return false;
}

bool same_name(const Expr& expr, const std::string& id) {
  const auto* name = expr.as<Expr::Name>();
  return name != nullptr && name->id == id;
}

}  // namespace

bool emit_reverse_prefix_store(Emitter& e, const Expr::Subscript& sub, const Expr& value) {
  if (sub.optional) return false;
  const auto* list = sub.value->as<Expr::Name>();
  const auto* target = sub.index->as<Expr::Slice>();
  if (list == nullptr || target == nullptr || target->lower || target->step || !target->upper) return false;
  const auto* upper = target->upper->as<Expr::Binary>();
  if (upper == nullptr || upper->op != BinOp::Add || !is_int_literal(*upper->right, 1)) return false;
  const auto* index = upper->left->as<Expr::Name>();
  if (index == nullptr) return false;
  const auto* read = value.as<Expr::Subscript>();
  if (read == nullptr || read->optional || !same_name(*read->value, list->id)) return false;
  const auto* source = read->index->as<Expr::Slice>();
  if (source == nullptr || !source->lower || source->upper || !source->step) return false;
  if (!same_name(*source->lower, index->id) || !is_minus_one(*source->step)) return false;

  emit_store_behind_fast_path(e, sub, value, "__pyReversePrefix", *upper->left, "");
  return true;
}

}  // namespace norva::js
