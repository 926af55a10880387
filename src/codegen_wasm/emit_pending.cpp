// Closures are not lifted yet: a function that holds a lambda is refused
// and stays on JavaScript, which keeps its results exact.
#include "codegen_wasm/lowering.h"

namespace norva::wasm_emit {

void emit_closure(WasmEmitter& ctx, const Expr::Lambda&, FuncState& st, Code& out) {
  refuse(ctx, st, out);
}

// No lambda is lifted yet: every lambda expression refuses its function.
void collect_module_lambdas(WasmEmitter& ctx, const Block&, const std::vector<const FnSignature*>&) {
  ctx.lambdas.clear();
  ctx.closure_type_indices.clear();
  ctx.lambda_counter = 0;
}

std::string emit_lambda_function(WasmEmitter&, std::size_t) {
  throw WasmEmitterFault("internal error: a lambda was collected but lambdas are not lifted");
}

}  // namespace norva::wasm_emit
