// A chain with an optional link below its last one: `a?.b.m()`, `a?.b.c`,
// `a?.b[k]`. As with JavaScript's `?.`, a None receiver of that link stops
// the whole rest of the chain: nothing further is read, indexed or called,
// and the chain is None. The receiver is evaluated once, and the chain runs
// on its value:
//   ((__ocN) => __ocN == null ? undefined : <the chain on __ocN>)(<receiver>)

#include <fmt/core.h>

#include "codegen_js/lowering.h"
#include "parser/parser.h"

namespace norva::js {

namespace {

// The link below `x` in a chain of attribute reads, subscripts and calls.
const Expr* receiver_of(const Expr& x) {
  if (const auto* attr = x.as<Expr::Attribute>()) return &*attr->value;
  if (const auto* sub = x.as<Expr::Subscript>()) return &*sub->value;
  if (const auto* call = x.as<Expr::Call>()) return &*call->func;
  return nullptr;
}

bool is_optional_link(const Expr& x) {
  if (const auto* attr = x.as<Expr::Attribute>()) return attr->optional;
  if (const auto* sub = x.as<Expr::Subscript>()) return sub->optional;
  if (const auto* call = x.as<Expr::Call>()) return call->optional;
  return false;
}

}  // namespace

bool emit_optional_chain(Emitter& e, const Expr& expr) {
  if (e.in_target) return false;
  // The nearest optional link below the last one; a link whose receiver is
  // already cut belongs to the chain being written.
  // A chain deeper than the nesting limit is refused anyway: the walk stops
  // there, so that a long chain costs no walk per link down to its end.
  // A method call's own link (`xs?.m()`) belongs to the call's lowering,
  // which stops at a None receiver itself: the walk starts below it.
  const Expr* start = receiver_of(expr);
  if (expr.is<Expr::Call>() && start != nullptr && start->is<Expr::Attribute>()) start = receiver_of(*start);
  const Expr* link = nullptr;
  std::size_t steps = 0;
  for (const Expr* x = start; x != nullptr && steps < kMaxNesting; x = receiver_of(*x), ++steps) {
    if (e.chain_receivers.contains(x)) return false;
    if (is_optional_link(*x)) {
      link = x;
      break;
    }
  }
  if (link == nullptr) return false;
  const Expr* receiver = receiver_of(*link);
  if (e.chain_receivers.contains(receiver)) return false;
  // The chain runs inside an arrow function, where `await` and `yield` are
  // not allowed: such a chain keeps the plain form.
  if (expr_contains_await(expr) || expr_contains_yield(expr)) return false;
  const std::string temp = fmt::format("__oc{}", e.temp_counter++);
  e.write_flat(fmt::format("(({0}) => {0} == null ? undefined : ", temp));
  e.chain_receivers.emplace(receiver, temp);
  emit_expr(e, expr);
  e.chain_receivers.erase(receiver);
  e.write_flat(")(");
  emit_expr_guarded(e, *receiver);
  e.write_flat(")");
  return true;
}

}  // namespace norva::js
