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

void pending_expr(Emitter& e, std::string_view what) { emit_compile_error_expr(e, not_built(what)); }

}  // namespace

void emit_fragment(Emitter& e, const std::vector<Expr>&) { pending_expr(e, "element fragment lowering"); }

}  // namespace norva::js
