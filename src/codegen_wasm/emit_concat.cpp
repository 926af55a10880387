// The two operators that build a new object in linear memory by copying:
// `str + str` and `list * int` (or `int * list`). A repetition whose
// length or byte size leaves the 32-bit address space traps, so the twin
// answers instead of a wrapped, often empty, list.
#include "codegen_wasm/lowering.h"

namespace norva::wasm_emit {

namespace {

bool has_scratch(const FuncState& st) {
  return st.save_depth < st.save_slots.size() && st.tmp_i32.size() >= 7 && st.ck_i64.size() >= 2;
}

}  // namespace

void emit_str_concat(WasmEmitter& ctx, const Expr& a, const Expr& b, FuncState& st, Code& out) {
  if (!has_scratch(st)) {
    refuse(ctx, st, out);
    return;
  }
  emit_string_operands(ctx, a, b, st, out);
  emit_str_concat_core(ctx, st, out);
}

void emit_str_concat_core(WasmEmitter& ctx, FuncState& st, Code& out) {
  if (st.tmp_i32.size() < 6) {
    refuse(ctx, st, out);
    return;
  }
  const auto& t = st.tmp_i32;
  emit_string_lengths(st, out);
  out.local_get(t[2]);
  out.local_get(t[3]);
  out.i32_add();
  out.local_set(t[5]);
  out.local_get(t[5]);
  out.i32_const(4);
  out.i32_add();
  out.call(ctx.import_count);
  out.local_set(t[4]);
  out.local_get(t[4]);
  out.local_get(t[5]);
  out.i32_store(2, 0);
  out.local_get(t[4]);
  out.i32_const(4);
  out.i32_add();
  out.local_get(t[0]);
  out.i32_const(4);
  out.i32_add();
  out.local_get(t[2]);
  out.memory_copy();
  out.local_get(t[4]);
  out.i32_const(4);
  out.i32_add();
  out.local_get(t[2]);
  out.i32_add();
  out.local_get(t[1]);
  out.i32_const(4);
  out.i32_add();
  out.local_get(t[3]);
  out.memory_copy();
  out.local_get(t[4]);
}

void emit_list_repeat(WasmEmitter& ctx, const Expr& list, const Expr& count, const WasmType& list_type,
                      FuncState& st, Code& out) {
  const WasmType ct = expr_type(ctx, count, st);
  if (!has_scratch(st) || (ct.kind != WasmKind::I64 && ct.kind != WasmKind::I32)) {
    refuse(ctx, st, out);
    return;
  }
  const auto& t = st.tmp_i32;
  const std::uint32_t n = st.ck_i64[0];
  const std::uint32_t total = st.ck_i64[1];
  const std::int32_t s = static_cast<std::int32_t>(value_width(list_type.element()));
  const std::uint32_t sv = st.save_slots[st.save_depth];
  ++st.save_depth;
  emit_expr(ctx, list, st, out);
  out.local_set(sv);
  emit_expr(ctx, count, st, out);
  --st.save_depth;
  emit_coerce(ct, WasmType::i64(), out);
  out.local_set(n);
  out.local_get(sv);
  out.local_set(t[0]);
  // A negative count repeats nothing.
  out.local_get(n);
  out.i64_const(0);
  out.local_get(n);
  out.i64_const(0);
  out.i64_gt_s();
  out.select();
  out.local_set(n);
  out.local_get(t[0]);
  out.i32_load(2, 0);
  out.local_set(t[2]);
  out.local_get(t[2]);
  out.i64_extend_i32_u();
  out.local_get(n);
  out.i64_mul();
  out.local_set(total);
  // The count and the bytes of the result must fit the address space (the
  // product cannot wrap: the count is checked first, the length is 31-bit).
  out.local_get(n);
  out.i64_const(0x7FFFFFFF);
  out.i64_gt_s();
  out.if_();
  out.unreachable();
  out.end();
  out.local_get(total);
  out.i64_const((0x7FFFFFFFLL - 8) / s);
  out.i64_gt_s();
  out.if_();
  out.unreachable();
  out.end();
  out.local_get(n);
  out.i32_wrap_i64();
  out.local_set(t[1]);
  out.local_get(total);
  out.i32_wrap_i64();
  out.local_set(t[3]);
  out.local_get(t[2]);
  out.i32_const(s);
  out.i32_mul();
  out.local_set(t[5]);
  out.local_get(t[3]);
  out.i32_const(s);
  out.i32_mul();
  out.i32_const(8);
  out.i32_add();
  out.call(ctx.import_count);
  out.local_set(t[4]);
  out.local_get(t[4]);
  out.local_get(t[3]);
  out.i32_store(2, 0);
  out.local_get(t[4]);
  out.local_get(t[3]);
  out.i32_store(2, 4);
  out.i32_const(0);
  out.local_set(t[6]);
  out.block();
  out.loop();
  out.local_get(t[6]);
  out.local_get(t[1]);
  out.i32_ge_s();
  out.br_if(1);
  out.local_get(t[4]);
  out.i32_const(8);
  out.i32_add();
  out.local_get(t[6]);
  out.local_get(t[5]);
  out.i32_mul();
  out.i32_add();
  out.local_get(t[0]);
  out.i32_const(8);
  out.i32_add();
  out.local_get(t[5]);
  out.memory_copy();
  emit_increment(t[6], out);
  out.br(0);
  out.end();
  out.end();
  out.local_get(t[4]);
}

}  // namespace norva::wasm_emit
