// Small instruction choices shared by every lowering: conversions between
// kinds, truth tests, zero values, loads and stores by kind, and `and`/`or`
// with Python's value semantics.
#include "codegen_wasm/lowering.h"

namespace norva::wasm_emit {

// Replaces the value on top of the stack, of type from, with the same value as type to. Equal
// types need no instruction, and neither does a change between I32 and a pointer kind, since both
// are i32 in wasm.
void emit_coerce(const WasmType& from, const WasmType& to, Code& out) {
  if (from == to) return;
  if (from.kind == WasmKind::F32 || to.kind == WasmKind::F32) return;
  // Pointers are i32 addresses, so they convert like I32.
  const bool to_i32_class = to.kind == WasmKind::I32 || to.is_pointer();
  switch (from.kind) {
    case WasmKind::I64:
      if (to.kind == WasmKind::F64) out.f64_convert_i64_s();
      // Wrapping keeps the low 32 bits and does not trap, unlike the float conversions below: 2^32
      // + 5 becomes 5.
      if (to_i32_class) out.i32_wrap_i64();
      return;
    case WasmKind::F64:
      // The trapping conversions: NaN or an out-of-range float traps and the
      // call is answered by the JavaScript twin.
      if (to.kind == WasmKind::I64) out.i64_trunc_f64_s();
      if (to_i32_class) out.i32_trunc_f64_s();
      return;
    default:  // I32 and the pointer kinds: all i32
      // Sign extension keeps negative values: an i32 of -1 becomes an i64 of -1.
      if (to.kind == WasmKind::I64) out.i64_extend_i32_s();
      if (to.kind == WasmKind::F64) out.f64_convert_i32_s();
      return;
  }
}

// Size in bytes of a stored value, and so the distance between list elements. It has to agree with
// the widths that emit_load and emit_store use.
std::uint32_t value_width(const WasmType& kind) {
  return kind.kind == WasmKind::I64 || kind.kind == WasmKind::F64 ? 8 : 4;
}

// Expects the address on the stack and replaces it with the value. The first argument of a load is
// the alignment as a power of two: 3 means 8 bytes, 2 means 4.
void emit_load(const WasmType& kind, std::uint32_t offset, Code& out) {
  switch (kind.kind) {
    case WasmKind::I64: out.i64_load(3, offset); return;
    case WasmKind::F64: out.f64_load(3, offset); return;
    default: out.i32_load(2, offset); return;
  }
}

// Expects the address below the value on the stack and consumes both.
void emit_store(const WasmType& kind, std::uint32_t offset, Code& out) {
  switch (kind.kind) {
    case WasmKind::I64: out.i64_store(3, offset); return;
    case WasmKind::F64: out.f64_store(3, offset); return;
    default: out.i32_store(2, offset); return;
  }
}

// Consumes a value of type t and leaves an i32 that is nonzero when Python would call the value
// true.
void emit_truth_test(const WasmEmitter& ctx, const WasmType& t, Code& out) {
  switch (t.kind) {
    case WasmKind::I64:
      out.i64_const(0);
      out.i64_ne();
      return;
    case WasmKind::F64:
      out.f64_const(0.0);
      // NaN differs from 0.0 and so counts as true, while -0.0 equals it and counts as false, both
      // as in Python.
      out.f64_ne();
      return;
    case WasmKind::F32:
      out.f32_const(0.0f);
      out.f32_ne();
      return;
    case WasmKind::I32: return;
    case WasmKind::Ptr:
    case WasmKind::PtrList:
      // Strings and lists hold their length in the first i32, so an empty one is false.
      out.i32_load(2, 0);
      out.i32_const(0);
      out.i32_ne();
      return;
    case WasmKind::PtrDict:
      if (auto it = ctx.import_indices.find("__dict_len"); it != ctx.import_indices.end()) {
        out.call(it->second);
        out.i32_const(0);
        out.i32_ne();
      }
      return;
    case WasmKind::PtrTuple:
      // The length of a tuple is part of its type, so the answer is a constant. The pointer is
      // already on the stack and has to be dropped first.
      out.drop();
      out.i32_const(t.items.empty() ? 0 : 1);
      return;
    case WasmKind::PtrClosure:
      out.drop();
      out.i32_const(1);
      return;
    case WasmKind::PtrArray:
      out.i32_const(0);
      out.i32_ne();
      return;
  }
}

// Pushes a zero of the given type, where a pointer gets address 0. Without a type nothing is
// pushed, which fits a function with no result.
void emit_zero_value(const std::optional<WasmType>& t, Code& out) {
  if (!t) return;
  if (t->kind == WasmKind::I64) {
    out.i64_const(0);
  } else if (t->kind == WasmKind::F64) {
    out.f64_const(0.0);
  } else {
    out.i32_const(0);
  }
}

BlockType block_type_of(const WasmType& t) { return BlockType::of(wasm_val_type(t)); }

namespace {
// Decides which unequal pairs may enter value mode in emit_bool_op.
bool is_numeric_kind(const WasmType& t) {
  return t.kind == WasmKind::I64 || t.kind == WasmKind::F64 || t.kind == WasmKind::I32;
}
}  // namespace

void emit_bool_op(WasmEmitter& ctx, BinOp op, const Expr& a, const Expr& b, FuncState& st, Code& out) {
  const WasmType l = expr_type(ctx, a, st);
  const WasmType r = expr_type(ctx, b, st);
  const bool is_and = op == BinOp::And;
  if (l == r || (is_numeric_kind(l) && is_numeric_kind(r))) {
    // Value mode: the result is one of the operands, as in Python.
    const WasmType t = l == r ? l : numeric_join(l, r);
    const std::uint32_t tmp = st.lg_slots[type_class(t)];
    emit_expr(ctx, a, st, out);
    emit_coerce(l, t, out);
    // One copy stays on the stack for the truth test and the other waits in tmp. tmp is read back
    // only in the arm that does not evaluate b, so b's own lowering may reuse the slot.
    out.local_tee(tmp);
    emit_truth_test(ctx, t, out);
    out.if_(block_type_of(t));
    // `3 and 5` takes the first arm and gives 5, and `0 and 5` falls to the second and gives the
    // saved 0. For `or` the arms swap, so `3 or 5` gives 3 without evaluating b.
    if (is_and) {
      emit_expr(ctx, b, st, out);
      // Both arms must leave the type declared by the if, so b is converted inside its arm.
      emit_coerce(r, t, out);
      out.else_();
      out.local_get(tmp);
    } else {
      out.local_get(tmp);
      out.else_();
      emit_expr(ctx, b, st, out);
      emit_coerce(r, t, out);
    }
    out.end();
    return;
  }
  // Truth mode: operands without a common kind give a truth value.
  const std::uint32_t tmp = st.lg_slots[0];
  emit_expr(ctx, a, st, out);
  // Here the test comes before the tee, so tmp holds a truth value and not the operand, and both
  // arms leave an i32.
  emit_truth_test(ctx, l, out);
  out.local_tee(tmp);
  out.if_(BlockType::of(ValType::I32));
  if (is_and) {
    emit_expr(ctx, b, st, out);
    emit_truth_test(ctx, r, out);
    out.else_();
    out.local_get(tmp);
  } else {
    out.local_get(tmp);
    out.else_();
    emit_expr(ctx, b, st, out);
    emit_truth_test(ctx, r, out);
  }
  out.end();
}

}  // namespace norva::wasm_emit
