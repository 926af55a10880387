// Python exceptions as values: a raise writes its code (and message) into
// the module's globals and leaves the function with the zero of its result;
// inside a try body it branches to the try's dispatch. `__ovf` flags an integer result beyond the i64
// range. Also: the refusal of a function the lowering cannot do faithfully.
#include "codegen_wasm/lowering.h"
#include "wasm/admission_tables.h"

namespace norva::wasm_emit {

void emit_set_overflow(const WasmEmitter& ctx, Code& out) {
  if (ctx.ovf_suppress != 0) return;
  out.i32_const(1);
  out.global_set(ctx.ovf_global);
}

void emit_raise_code(const WasmEmitter& ctx, std::uint32_t code, const FuncState& st, Code& out,
                     bool has_message) {
  if (!has_message && ctx.uses_memory && ctx.raises_errors) {
    out.i32_const(0);
    out.global_set(ctx.err_msg_global);
  }
  out.i32_const(static_cast<std::int32_t>(code));
  out.global_set(ctx.err_code_global);
  emit_error_exit(ctx, st, out);
}

void emit_raise_index_error(const WasmEmitter& ctx, const FuncState& st, Code& out) {
  if (!ctx.raises_errors) {
    out.unreachable();
    return;
  }
  emit_raise_code(ctx, *builtin_exception_code("IndexError"), st, out);
}

std::string exception_class_name(const Expr& e) {
  if (const auto* n = e.as<Expr::Name>()) return n->id;
  if (const auto* call = e.as<Expr::Call>()) {
    if (const auto* n = call->func->as<Expr::Name>()) return n->id;
  }
  return "Exception";
}

std::uint32_t error_code_of(const WasmEmitter& ctx, const std::string& name) {
  if (auto code = builtin_exception_code(name)) return *code;
  if (auto it = ctx.error_codes.find(name); it != ctx.error_codes.end()) return it->second;
  return *builtin_exception_code("Exception");
}

void emit_raise(WasmEmitter& ctx, const Stmt::Raise& raise, FuncState& st, Code& out) {
  if (!raise.exc) return;
  const Expr& exc = *raise.exc;
  const Expr* message = nullptr;
  if (const auto* call = exc.as<Expr::Call>()) {
    if (!call->args.empty()) message = &call->args[0];
  }
  const std::uint32_t code = error_code_of(ctx, exception_class_name(exc));
  bool has_message = false;
  if (message != nullptr && ctx.uses_memory && ctx.raises_errors &&
      expr_type(ctx, *message, st).kind == WasmKind::Ptr) {
    emit_expr(ctx, *message, st, out);
    out.global_set(ctx.err_msg_global);
    has_message = true;
  }
  emit_raise_code(ctx, code, st, out, has_message);
}

void emit_assert(WasmEmitter& ctx, const Stmt::Assert& a, FuncState& st, Code& out) {
  emit_expr(ctx, a.test, st, out);
  emit_truth_test(ctx, expr_type(ctx, a.test, st), out);
  out.i32_eqz();
  out.if_();
  open_construct(st);
  emit_raise_code(ctx, *builtin_exception_code("AssertionError"), st, out);
  close_construct(st, out);
}

bool has_rejection(const WasmEmitter& ctx, const std::string& name) {
  for (const auto& [n, reason] : ctx.rejections) {
    if (n == name) return true;
  }
  return false;
}

void refuse(WasmEmitter& ctx, const FuncState& st, Code& out) {
  if (!has_rejection(ctx, st.name)) ctx.rejections.emplace_back(st.name, kInvalidCodeReason);
  out.unreachable();
}

}  // namespace norva::wasm_emit
