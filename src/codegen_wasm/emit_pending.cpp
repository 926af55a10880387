// Calls, subscripts, element stores, `for` loops, `try`, string
// concatenation, list repetition and closures are not lowered yet: a
// function that holds one is refused and stays on JavaScript, which keeps
// its results exact.
#include "codegen_wasm/lowering.h"

namespace norva::wasm_emit {

void emit_call(WasmEmitter& ctx, const Expr::Call&, FuncState& st, Code& out) { refuse(ctx, st, out); }

void emit_expr_statement(WasmEmitter& ctx, const Expr& e, FuncState& st, Code& out) {
  emit_expr(ctx, e, st, out);
  out.drop();
}

void emit_subscript(WasmEmitter& ctx, const Expr::Subscript&, FuncState& st, Code& out) {
  refuse(ctx, st, out);
}

void emit_store_subscript(WasmEmitter& ctx, const Expr::Subscript&, const Expr&, FuncState& st,
                          Code& out) {
  refuse(ctx, st, out);
}

void emit_for(WasmEmitter& ctx, const Stmt::For&, FuncState& st, Code& out) { refuse(ctx, st, out); }

void emit_try(WasmEmitter& ctx, const Stmt::Try&, FuncState& st, Code& out) { refuse(ctx, st, out); }

void emit_str_concat(WasmEmitter& ctx, const Expr&, const Expr&, FuncState& st, Code& out) {
  refuse(ctx, st, out);
}

void emit_str_concat_core(WasmEmitter& ctx, FuncState& st, Code& out) { refuse(ctx, st, out); }

void emit_list_repeat(WasmEmitter& ctx, const Expr&, const Expr&, const WasmType&, FuncState& st,
                      Code& out) {
  refuse(ctx, st, out);
}

void emit_closure(WasmEmitter& ctx, const Expr::Lambda&, FuncState& st, Code& out) {
  refuse(ctx, st, out);
}

}  // namespace norva::wasm_emit

namespace norva::wasm_emit {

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
