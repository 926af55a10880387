// Lowering rules whose files are not built yet. Each one reports a compile
// error naming what is missing and writes well-formed JavaScript in its
// place, so a module that uses it is never written by `compile`. Delete an
// entry here when its real definition lands.

#include <fmt/core.h>

#include "codegen_js/lowering.h"
#include "codegen_js/messages.h"

namespace norva::js {

namespace {

std::string not_built(std::string_view what) { return fmt::format(fmt::runtime(msg::kNotBuiltYet), what); }

void pending_stmt(Emitter& e, std::string_view what) { emit_compile_error_stmt(e, not_built(what)); }

void pending_expr(Emitter& e, std::string_view what) { emit_compile_error_expr(e, not_built(what)); }

}  // namespace

void emit_assign_stmt(Emitter& e, const Stmt&, const Stmt::Assign&) { pending_stmt(e, "assignment lowering"); }
void emit_aug_assign(Emitter& e, const Stmt&, const Stmt::AugAssign&) {
  pending_stmt(e, "augmented assignment lowering");
}
void emit_ann_assign(Emitter& e, const Stmt&, const Stmt::AnnAssign&) {
  pending_stmt(e, "annotated assignment lowering");
}
void emit_function_def(Emitter& e, const Stmt&, const Stmt::FuncDef&) { pending_stmt(e, "function definition lowering"); }
void emit_while(Emitter& e, const Stmt&, const Stmt::While&) { pending_stmt(e, "`while` loop lowering"); }
void emit_for(Emitter& e, const Stmt&, const Stmt::For&) { pending_stmt(e, "`for` loop lowering"); }
void emit_break(Emitter& e, const Stmt&) { pending_stmt(e, "`break` lowering"); }
void emit_continue(Emitter& e, const Stmt&) { pending_stmt(e, "`continue` lowering"); }
void emit_try(Emitter& e, const Stmt&, const Stmt::Try&) { pending_stmt(e, "`try` lowering"); }
void emit_del(Emitter& e, const Stmt&, const Stmt::Del&) { pending_stmt(e, "`del` lowering"); }
void emit_match(Emitter& e, const Stmt&, const Stmt::Match&) { pending_stmt(e, "`match` lowering"); }
void emit_import(Emitter& e, const Stmt&, const Stmt::Import&) { pending_stmt(e, "`import` lowering"); }
void emit_import_side_effect(Emitter& e, const Stmt&, const Stmt::ImportSideEffect&) {
  pending_stmt(e, "side-effect import lowering");
}
void emit_import_from(Emitter& e, const Stmt&, const Stmt::ImportFrom&) { pending_stmt(e, "from-import lowering"); }
void emit_class_def(Emitter& e, std::string_view, const std::vector<Expr>&, const Block&, const std::vector<Expr>&,
                    bool) {
  pending_stmt(e, "class definition lowering");
}
void emit_with(Emitter& e, const std::vector<WithItem>&, std::size_t, const Block&, bool) {
  pending_stmt(e, "`with` lowering");
}
void emit_raised_exception(Emitter& e, const Expr&) { pending_expr(e, "`raise` lowering"); }
bool use_exception_class(Emitter& e, std::string_view) {
  report_error(e, not_built("exception class lookup"));
  return false;
}
void emit_comprehension(Emitter& e, CompBody, const Expr*, const Expr*, const Expr*, const std::vector<Comprehension>&) {
  pending_expr(e, "comprehension lowering");
}
void emit_kwargs_prologue(Emitter& e, const std::vector<Param>&, std::string_view) {
  pending_stmt(e, "keyword-argument prologue");
}
bool emit_method_call(Emitter& e, const Expr&, const Expr::Attribute&, const std::vector<Expr>&,
                      const std::vector<Keyword>&, bool) {
  // Nothing written: the call is lowered as a plain call after the error.
  report_error(e, not_built("builtin-type method call lowering"));
  return false;
}
void emit_fragment(Emitter& e, const std::vector<Expr>&) { pending_expr(e, "element fragment lowering"); }

}  // namespace norva::js
