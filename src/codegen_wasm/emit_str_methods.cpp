// The string methods `upper`, `lower`, `find`, `startswith` and `endswith`
// as byte loops over the UTF-8 text: letters outside ASCII keep their
// case and `find` counts bytes. A call with more arguments than the
// receiver's text and one more string (a start or end index) stays on
// JavaScript: ignoring the index would search the wrong part.
#include "codegen_wasm/lowering.h"

namespace norva::wasm_emit {

namespace {

// The byte loops below use temporaries up to index 7, and emit_string_pair parks the first
// operand's pointer in the save slot at save_depth while it lowers the second, so both must be
// available before either is indexed.
bool has_string_scratch(const FuncState& st) {
  return st.tmp_i32.size() >= 8 && st.save_depth < st.save_slots.size();
}

// Builds a new string and leaves its pointer on the stack: t[0] is the source, t[1] its length,
// t[2] the result, t[3] the position and t[4] the current byte. The receiver is lowered before any
// of them is set, so a nested string method may use the same temporaries.
void emit_case(WasmEmitter& ctx, const Expr& object, bool upper, FuncState& st, Code& out) {
  const auto& t = st.tmp_i32;
  emit_expr(ctx, object, st, out);
  out.local_set(t[0]);
  out.local_get(t[0]);
  out.i32_load(2, 0);
  out.local_set(t[1]);
  // Changing ASCII case keeps the byte count, so the result needs the source length plus 4 bytes
  // for the length word.
  out.local_get(t[1]);
  out.i32_const(4);
  out.i32_add();
  out.call(ctx.import_count);
  out.local_set(t[2]);
  out.local_get(t[2]);
  out.local_get(t[1]);
  out.i32_store(2, 0);
  out.i32_const(0);
  out.local_set(t[3]);
  out.block();
  out.loop();
  out.local_get(t[3]);
  out.local_get(t[1]);
  out.i32_ge_u();
  out.br_if(1);
  emit_string_byte(t[0], {t[3]}, out);
  out.local_set(t[4]);
  out.local_get(t[4]);
  // Only bytes in the opposite case's ASCII range shift by 32: for upper, 97 becomes 65. Bytes of
  // multibyte characters are 128 or more and pass unchanged.
  out.i32_const(upper ? 97 : 65);
  out.i32_ge_u();
  out.local_get(t[4]);
  out.i32_const(upper ? 122 : 90);
  out.i32_le_u();
  out.i32_and();
  out.if_();
  out.local_get(t[4]);
  out.i32_const(32);
  if (upper) {
    out.i32_sub();
  } else {
    out.i32_add();
  }
  out.local_set(t[4]);
  out.end();
  out.local_get(t[2]);
  out.local_get(t[3]);
  out.i32_add();
  out.local_get(t[4]);
  out.i32_store8(0, 4);
  emit_increment(t[3], out);
  out.br(0);
  out.end();
  out.end();
  out.local_get(t[2]);
}

// Tries each start t[5] and compares the needle at offset t[6], with t[7] as the match flag. For
// "banana" and "nan", starts 0 and 1 fail and 2 is returned. An empty needle matches at 0.
void emit_find(WasmEmitter& ctx, const Expr& object, const Expr& arg, FuncState& st, Code& out) {
  const auto& t = st.tmp_i32;
  emit_string_pair(ctx, object, arg, st, out);
  out.i32_const(-1);
  out.local_set(t[4]);
  out.i32_const(0);
  out.local_set(t[5]);
  out.block();
  out.loop();
  // Stops once the needle no longer fits; one longer than the text leaves the result at -1.
  out.local_get(t[5]);
  out.local_get(t[3]);
  out.i32_add();
  out.local_get(t[2]);
  out.i32_gt_u();
  out.br_if(1);
  out.i32_const(0);
  out.local_set(t[6]);
  out.i32_const(1);
  out.local_set(t[7]);
  out.block();
  out.loop();
  out.local_get(t[6]);
  out.local_get(t[3]);
  out.i32_ge_u();
  out.br_if(1);
  emit_string_byte(t[0], {t[5], t[6]}, out);
  emit_string_byte(t[1], {t[6]}, out);
  out.i32_ne();
  out.if_();
  out.i32_const(0);
  out.local_set(t[7]);
  // Depth 2 counts the if and the inner loop, so this leaves only the inner block and the next
  // start is tried.
  out.br(2);
  out.end();
  emit_increment(t[6], out);
  out.br(0);
  out.end();
  out.end();
  out.local_get(t[7]);
  out.if_();
  out.local_get(t[5]);
  out.local_set(t[4]);
  out.br(2);
  out.end();
  emit_increment(t[5], out);
  out.br(0);
  out.end();
  out.end();
  out.local_get(t[4]);
  // Sign extension keeps -1 as -1 in the i64 result.
  out.i64_extend_i32_s();
}

void emit_affix(WasmEmitter& ctx, const Expr& object, const Expr& arg, bool suffix, FuncState& st,
                Code& out) {
  const auto& t = st.tmp_i32;
  emit_string_pair(ctx, object, arg, st, out);
  out.i32_const(1);
  out.local_set(t[4]);
  // An affix longer than the text is false at once, which also keeps the suffix subtraction from
  // wrapping.
  out.local_get(t[2]);
  out.local_get(t[3]);
  out.i32_lt_u();
  out.if_();
  out.i32_const(0);
  out.local_set(t[4]);
  out.else_();
  if (suffix) {
    // The suffix starts at the length difference: 7 bytes against 3 gives 4.
    out.local_get(t[2]);
    out.local_get(t[3]);
    out.i32_sub();
    out.local_set(t[6]);
  }
  out.i32_const(0);
  out.local_set(t[5]);
  out.block();
  out.loop();
  out.local_get(t[5]);
  out.local_get(t[3]);
  out.i32_ge_u();
  out.br_if(1);
  if (suffix) {
    emit_string_byte(t[0], {t[6], t[5]}, out);
  } else {
    emit_string_byte(t[0], {t[5]}, out);
  }
  emit_string_byte(t[1], {t[5]}, out);
  out.i32_ne();
  out.if_();
  out.i32_const(0);
  out.local_set(t[4]);
  out.br(2);
  out.end();
  emit_increment(t[5], out);
  out.br(0);
  out.end();
  out.end();
  out.end();
  out.local_get(t[4]);
}

}  // namespace

// False means the name is not handled and nothing was emitted; true also covers a refused call.
bool emit_str_method(WasmEmitter& ctx, const Expr& object, const std::string& name, const Expr::Call& call,
                     FuncState& st, Code& out) {
  const bool casing = name == "upper" || name == "lower";
  const bool search = name == "find" || name == "startswith" || name == "endswith";
  if (!casing && !search) return false;
  // The argument count is tested before args[0] is read.
  if (!has_string_scratch(st) || (casing && !call.args.empty()) || (search && call.args.size() != 1) ||
      (search && expr_type(ctx, call.args[0], st).kind != WasmKind::Ptr)) {
    refuse(ctx, st, out);
    return true;
  }
  if (casing) {
    emit_case(ctx, object, name == "upper", st, out);
  } else if (name == "find") {
    emit_find(ctx, object, call.args[0], st, out);
  } else {
    emit_affix(ctx, object, call.args[0], name == "endswith", st, out);
  }
  return true;
}

}  // namespace norva::wasm_emit
