// Plain JavaScript values for JavaScript sinks (constructor arguments of
// JavaScript classes, element props and children): the run-time boxes
// whole-valued floats, which such sinks must not see.

#include "codegen_js/lowering.h"

namespace norva::js {

void emit_js_value(Emitter& e, const Expr& expr) {
  // A JavaScript sink expects an object literal, not a Python dict.
  if (const auto* dict = expr.as<Expr::Dict>(); dict != nullptr && dict->items.empty()) {
    e.write_flat("({})");
    return;
  }
  if (const auto* lit = expr.as<Expr::FloatLiteral>()) {
    e.write_flat("(");
    e.write_flat(js_float_text(lit->value));
    e.write_flat(")");
    return;
  }
  const RecvTy ty = static_recv_ty(e, expr);
  if (ty == RecvTy::Float || ty == RecvTy::Unknown) {
    need_runtime(e, "__pyJs");
    e.write_flat("__pyJs(");
    emit_expr_guarded(e, expr);
    e.write_flat(")");
    return;
  }
  emit_expr_guarded(e, expr);
}

}  // namespace norva::js
