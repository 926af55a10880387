// Python evaluates an assignment's value before its target's parts
// (`d[k()] = v()` calls v, then k) and the left operand of `in` before the
// container; the JavaScript forms the lowering writes (`pySetItem(d, k, v)`,
// `o.x = v`, `pyContains(c, x)`) evaluate in the other order. The order can
// only show where one side runs code that the other side's reads can see,
// so the statement is reordered only then: the common `self.x = f()` or
// `counts[w] = n` stays as it is.
//
// A call, an `await` or `yield` (other code runs meanwhile) and `:=` are
// taken as running code. Operators and attribute reads may run a dunder
// method too; such a method rebinding the names of the statement it is
// called from is left out, so that `d[k] = a + b` keeps its direct form.

#include "codegen_js/lowering.h"
#include "codegen_js/tree_walk.h"

namespace norva::js {

bool may_run_code(const Expr& expr) {
  bool found = false;
  walk_expr(expr, [&found](const Expr& x) {
    if (found) return false;
    if (x.is<Expr::Call>() || x.is<Expr::Await>() || x.is<Expr::Yield>() || x.is<Expr::YieldFrom>() ||
        x.is<Expr::NamedExpr>()) {
      found = true;
      return false;
    }
    // A lambda's body runs when it is called, not where it is made.
    return !x.is<Expr::Lambda>();
  });
  return found;
}

namespace {

bool holds_walrus(const Expr* expr) {
  if (expr == nullptr || module_is_walrus_free()) return false;
  bool found = false;
  walk_expr(*expr, [&found](const Expr& x) {
    if (found) return false;
    found = x.is<Expr::NamedExpr>();
    return !found;
  });
  return found;
}

}  // namespace

bool holds_across_code(const Emitter& e, const Expr& expr, bool names_rebound) {
  switch (expr.tag()) {
    case Expr::Tag::IntLiteral:
    case Expr::Tag::FloatLiteral:
    case Expr::Tag::ImaginaryLiteral:
    case Expr::Tag::StringLiteral:
    case Expr::Tag::BytesLiteral:
    case Expr::Tag::BoolLiteral:
    case Expr::Tag::NoneLiteral:
    case Expr::Tag::Lambda:
      return true;
    case Expr::Tag::Name: {
      // A local of the function being lowered: only the function's own
      // statements, its `:=` and a nested function's `nonlocal` rebind it.
      if (names_rebound) return false;
      const ScopeFrame& frame = e.innermost();
      const std::string& id = expr.as<Expr::Name>()->id;
      return frame.function_locals.contains(id) && !frame.global_decls.contains(id) &&
             !frame.nonlocal_decls.contains(id) && !frame.rebound_by_nested.contains(id);
    }
    default:
      return false;
  }
}

bool order_shows(const Emitter& e, const Expr& first, const std::vector<const Expr*>& rest) {
  bool walrus = holds_walrus(&first);
  for (const Expr* part : rest) walrus = walrus || holds_walrus(part);
  const bool first_runs = may_run_code(first);
  const bool first_holds = holds_across_code(e, first, walrus);
  if (first_holds) {
    // Nothing changes it, and a literal or a name runs no code.
    return false;
  }
  for (const Expr* part : rest) {
    if (part == nullptr) continue;
    if (first_runs && !holds_across_code(e, *part, walrus)) return true;
    if (may_run_code(*part)) return true;
  }
  return false;
}

}  // namespace norva::js
