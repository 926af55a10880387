// `del` statements: a name is unbound by assigning the sentinel (`undefined`
// at module level), an attribute is removed with `delete`, items and slices
// go through the run-time.

#include <fmt/core.h>

#include "codegen_js/lowering.h"

namespace norva::js {

namespace {

void del_targets(Emitter& e, const std::vector<Expr>& targets) {
  for (const Expr& target : targets) {
    if (const auto* name = target.as<Expr::Name>()) {
      emit_del_name(e, name->id, true);
    } else if (const auto* attr = target.as<Expr::Attribute>()) {
      // Python's own deletion: a missing attribute, a property without a
      // deleter or a class attribute read through an instance raises.
      need_runtime(e, "pyDelattr");
      e.write_indent();
      e.write("pyDelattr(");
      emit_expr_guarded(e, *attr->value);
      e.write(fmt::format(", {});\n", js_string_literal(attr->attr)));
    } else if (const auto* sub = target.as<Expr::Subscript>()) {
      const auto* slice = sub->index->as<Expr::Slice>();
      e.write_indent();
      if (slice == nullptr || sub->optional) {
        need_runtime(e, "pyDelItem");
        e.write("pyDelItem(");
        emit_expr_guarded(e, *sub->value);
        e.write(", ");
        emit_expr_guarded(e, *sub->index);
      } else {
        need_runtime(e, "pyDelSlice");
        e.write("pyDelSlice(");
        emit_expr_guarded(e, *sub->value);
        emit_slice_bounds(e, *slice);
      }
      e.write(");\n");
    } else if (const auto* tuple = target.as<Expr::Tuple>()) {
      // `del (a, b)` deletes each element.
      del_targets(e, tuple->elements);
    } else if (const auto* list = target.as<Expr::List>()) {
      del_targets(e, list->elements);
    } else {
      e.write_indent();
      e.write("delete ");
      emit_expr_guarded(e, target);
      e.write(";\n");
    }
  }
}

}  // namespace

void emit_del(Emitter& e, const Stmt& /*stmt*/, const Stmt::Del& del) { del_targets(e, del.targets); }

}  // namespace norva::js
