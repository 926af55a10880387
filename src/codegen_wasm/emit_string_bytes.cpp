// Pieces shared by the byte loops over UTF-8 strings (comparisons and the
// string methods): a string lives at its pointer as a 4-byte length
// followed by its bytes.
#include "codegen_wasm/lowering.h"

namespace norva::wasm_emit {

void emit_string_operands(WasmEmitter& ctx, const Expr& first, const Expr& second, FuncState& st,
                          Code& out) {
  const std::uint32_t sv = st.save_slots[st.save_depth];
  ++st.save_depth;
  emit_expr(ctx, first, st, out);
  out.local_set(sv);
  emit_expr(ctx, second, st, out);
  --st.save_depth;
  out.local_set(st.tmp_i32[1]);
  out.local_get(sv);
  out.local_set(st.tmp_i32[0]);
}

void emit_string_lengths(const FuncState& st, Code& out) {
  const auto& t = st.tmp_i32;
  out.local_get(t[0]);
  out.i32_load(2, 0);
  out.local_set(t[2]);
  out.local_get(t[1]);
  out.i32_load(2, 0);
  out.local_set(t[3]);
}

void emit_string_pair(WasmEmitter& ctx, const Expr& first, const Expr& second, FuncState& st, Code& out) {
  emit_string_operands(ctx, first, second, st, out);
  emit_string_lengths(st, out);
}

void emit_string_byte(std::uint32_t s, std::initializer_list<std::uint32_t> parts, Code& out) {
  out.local_get(s);
  for (std::uint32_t p : parts) {
    out.local_get(p);
    out.i32_add();
  }
  out.i32_load8_u(0, 4);
}

void emit_increment(std::uint32_t slot, Code& out) {
  out.local_get(slot);
  out.i32_const(1);
  out.i32_add();
  out.local_set(slot);
}

}  // namespace norva::wasm_emit
