// The instructions of one binary operator whose operands are on the stack.
// Integer arithmetic is 64-bit with Python's results where they fit; a
// result outside the i64 range sets `__ovf` and goes on wrapped, so the
// glue answers the call with the exact JavaScript twin. Float `/`, `//`
// and `%` by zero, and a float power with no finite real result, trap for
// the same reason: CPython raises there (or returns a complex number).
#include <limits>

#include "codegen_wasm/lowering.h"

namespace norva::wasm_emit {

namespace {

constexpr std::int64_t kI64Min = std::numeric_limits<std::int64_t>::min();

// Overflow test result on the stack (i32): when true, raise the flag.
void raise_if(const WasmEmitter& ctx, Code& out) {
  out.if_();
  emit_set_overflow(ctx, out);
  out.end();
}

void checked_add_sub(const WasmEmitter& ctx, bool is_add, const FuncState& st, Code& out) {
  const std::uint32_t a = st.ck_i64[0], b = st.ck_i64[1], r = st.ck_i64[2];
  out.local_set(b);
  out.local_set(a);
  out.local_get(a);
  out.local_get(b);
  if (is_add) {
    out.i64_add();
  } else {
    out.i64_sub();
  }
  out.local_set(r);
  if (is_add) {
    // The sum left the range when its sign differs from both operands'.
    out.local_get(a);
    out.local_get(r);
    out.i64_xor();
    out.local_get(b);
    out.local_get(r);
    out.i64_xor();
  } else {
    // The difference left the range when the operands differ in sign and
    // the result's sign differs from the minuend's.
    out.local_get(a);
    out.local_get(b);
    out.i64_xor();
    out.local_get(a);
    out.local_get(r);
    out.i64_xor();
  }
  out.i64_and();
  out.i64_const(0);
  out.i64_lt_s();
  raise_if(ctx, out);
  out.local_get(r);
}

}  // namespace

void emit_checked_mul(const WasmEmitter& ctx, const FuncState& st, Code& out) {
  const std::uint32_t a = st.ck_i64[0], b = st.ck_i64[1], r = st.ck_i64[2];
  out.local_set(b);
  out.local_set(a);
  // Both factors in [-2^31, 2^31): the product cannot overflow.
  out.local_get(a);
  out.i64_const(2147483648LL);
  out.i64_add();
  out.local_get(b);
  out.i64_const(2147483648LL);
  out.i64_add();
  out.i64_or();
  out.i64_const(32);
  out.i64_shr_u();
  out.i64_eqz();
  out.if_(BlockType::of(ValType::I64));
  out.local_get(a);
  out.local_get(b);
  out.i64_mul();
  out.else_();
  out.local_get(a);
  out.local_get(b);
  out.i64_mul();
  out.local_set(r);
  out.local_get(a);
  out.i64_eqz();
  out.i32_eqz();
  out.if_();
  out.local_get(a);
  out.i64_const(-1);
  out.i64_eq();
  out.if_();
  out.local_get(b);
  out.i64_const(kI64Min);
  out.i64_eq();
  raise_if(ctx, out);
  out.else_();
  // The wrapped product divided by one factor gives the other back
  // exactly when nothing was lost.
  out.local_get(r);
  out.local_get(a);
  out.i64_div_s();
  out.local_get(b);
  out.i64_ne();
  raise_if(ctx, out);
  out.end();
  out.end();
  out.local_get(r);
  out.end();
}

namespace {

void floor_div_i64(const WasmEmitter& ctx, const FuncState& st, Code& out) {
  const std::uint32_t a = st.ck_i64[0], b = st.ck_i64[1], q = st.ck_i64[2], r = st.ck_i64[3];
  out.local_set(b);
  out.local_set(a);
  out.local_get(a);
  out.i64_const(kI64Min);
  out.i64_eq();
  out.local_get(b);
  out.i64_const(-1);
  out.i64_eq();
  out.i32_and();
  out.if_();
  emit_set_overflow(ctx, out);
  out.i64_const(0);
  out.local_set(q);
  out.else_();
  out.local_get(a);
  out.local_get(b);
  out.i64_div_s();
  out.local_set(q);
  out.local_get(a);
  out.local_get(b);
  out.i64_rem_s();
  out.local_set(r);
  // Round toward negative infinity: a remainder with operands of
  // different signs takes one off the truncated quotient.
  out.local_get(r);
  out.i64_eqz();
  out.i32_eqz();
  out.local_get(a);
  out.local_get(b);
  out.i64_xor();
  out.i64_const(0);
  out.i64_lt_s();
  out.i32_and();
  out.if_();
  out.local_get(q);
  out.i64_const(1);
  out.i64_sub();
  out.local_set(q);
  out.end();
  out.end();
  out.local_get(q);
}

void mod_i64(const FuncState& st, Code& out) {
  const std::uint32_t a = st.ck_i64[0], b = st.ck_i64[1], r = st.ck_i64[2];
  out.local_set(b);
  out.local_set(a);
  out.local_get(a);
  out.local_get(b);
  out.i64_rem_s();
  out.local_set(r);
  // The result takes the divisor's sign.
  out.local_get(r);
  out.i64_eqz();
  out.i32_eqz();
  out.local_get(r);
  out.local_get(b);
  out.i64_xor();
  out.i64_const(0);
  out.i64_lt_s();
  out.i32_and();
  out.if_();
  out.local_get(r);
  out.local_get(b);
  out.i64_add();
  out.local_set(r);
  out.end();
  out.local_get(r);
}

void pow_i64(const WasmEmitter& ctx, const FuncState& st, Code& out) {
  const std::uint32_t x = st.pw_i64[0], e = st.pw_i64[1], result = st.pw_i64[2];
  out.local_set(e);
  out.local_set(x);
  out.i64_const(1);
  out.local_set(result);
  out.local_get(e);
  out.i64_const(0);
  out.i64_lt_s();
  out.if_();
  // A negative exponent has a float result: the twin computes it.
  emit_set_overflow(ctx, out);
  out.else_();
  out.block();
  out.loop();
  out.local_get(e);
  out.i64_eqz();
  out.br_if(1);
  out.local_get(e);
  out.i64_const(1);
  out.i64_and();
  out.i64_const(0);
  out.i64_ne();
  out.if_();
  out.local_get(result);
  out.local_get(x);
  emit_checked_mul(ctx, st, out);
  out.local_set(result);
  out.end();
  out.local_get(e);
  out.i64_const(1);
  out.i64_shr_u();
  out.local_set(e);
  // Square only while exponent bits remain, so an unneeded last squaring
  // cannot raise a false overflow.
  out.local_get(e);
  out.i64_eqz();
  out.i32_eqz();
  out.if_();
  out.local_get(x);
  out.local_get(x);
  emit_checked_mul(ctx, st, out);
  out.local_set(x);
  out.end();
  out.br(0);
  out.end();
  out.end();
  out.end();
  out.local_get(result);
}

void shift_left_i64(const WasmEmitter& ctx, const FuncState& st, Code& out) {
  const std::uint32_t a = st.ck_i64[0], n = st.ck_i64[1], r = st.ck_i64[2];
  out.local_set(n);
  out.local_set(a);
  out.local_get(n);
  out.i64_const(0);
  out.i64_lt_s();
  out.if_();
  // A negative count raises ValueError in Python: the twin answers.
  emit_set_overflow(ctx, out);
  out.i64_const(0);
  out.local_set(r);
  out.else_();
  out.local_get(n);
  out.i64_const(64);
  out.i64_ge_s();
  out.if_();
  out.local_get(a);
  out.i64_eqz();
  out.i32_eqz();
  raise_if(ctx, out);
  out.i64_const(0);
  out.local_set(r);
  out.else_();
  out.local_get(a);
  out.local_get(n);
  out.i64_shl();
  out.local_set(r);
  // Bits lost off the top show as a difference after shifting back.
  out.local_get(r);
  out.local_get(n);
  out.i64_shr_s();
  out.local_get(a);
  out.i64_ne();
  raise_if(ctx, out);
  out.end();
  out.end();
  out.local_get(r);
}

void shift_right_i64(const WasmEmitter& ctx, const FuncState& st, Code& out) {
  const std::uint32_t a = st.ck_i64[0], n = st.ck_i64[1], r = st.ck_i64[2];
  out.local_set(n);
  out.local_set(a);
  out.local_get(n);
  out.i64_const(0);
  out.i64_lt_s();
  out.if_();
  emit_set_overflow(ctx, out);
  out.i64_const(0);
  out.local_set(r);
  out.else_();
  out.local_get(n);
  out.i64_const(63);
  out.i64_gt_s();
  out.if_();
  out.i64_const(63);
  out.local_set(n);
  out.end();
  out.local_get(a);
  out.local_get(n);
  out.i64_shr_s();
  out.local_set(r);
  out.end();
  out.local_get(r);
}

void div_i64(const FuncState& st, Code& out) {
  const std::uint32_t a = st.ck_i64[0], b = st.ck_i64[1];
  out.local_set(b);
  out.local_set(a);
  out.local_get(a);
  out.f64_convert_i64_s();
  out.local_get(b);
  out.f64_convert_i64_s();
  out.f64_div();
  out.i64_trunc_f64_s();
}

// The f64 scratch a float operator may use: its operands are already on
// the stack, so nothing else is live in these locals.
struct FloatScratch {
  std::uint32_t x, y, m, d;  // f64
  std::uint32_t ux, uy, ex, ey, i, sx;  // i64
};

FloatScratch float_scratch(const FuncState& st) {
  return FloatScratch{st.ckf_f64[0],        st.ckf_f64[1],  st.lc_pairs[2].first,
                      st.lc_pairs[2].second, st.ck_i64[0],   st.ck_i64[1],
                      st.ck_i64[2],         st.ck_i64[3],   st.pw_i64[0],
                      st.pw_i64[1]};
}

void trap_if_zero_divisor(const FloatScratch& s, Code& out) {
  out.local_get(s.y);
  out.f64_const(0.0);
  out.f64_eq();
  out.if_();
  out.unreachable();
  out.end();
}

// Pushes 0 * x, a zero with x's sign (or NaN for a non-finite x).
void zero_times_x(const FloatScratch& s, Code& out) {
  out.f64_const(0.0);
  out.local_get(s.x);
  out.f64_mul();
}

// The bits of a finite, nonzero operand's mantissa with the implicit bit
// made explicit and its exponent normalised (subnormals shifted up).
void normalise(std::uint32_t bits, std::uint32_t exp, std::uint32_t tmp, Code& out) {
  out.local_get(exp);
  out.i64_eqz();
  out.if_();
  out.local_get(bits);
  out.i64_const(12);
  out.i64_shl();
  out.local_set(tmp);
  out.block();
  out.loop();
  out.local_get(tmp);
  out.i64_const(63);
  out.i64_shr_u();
  out.i64_eqz();
  out.i32_eqz();
  out.br_if(1);
  out.local_get(exp);
  out.i64_const(1);
  out.i64_sub();
  out.local_set(exp);
  out.local_get(tmp);
  out.i64_const(1);
  out.i64_shl();
  out.local_set(tmp);
  out.br(0);
  out.end();
  out.end();
  out.local_get(bits);
  out.i64_const(1);
  out.local_get(exp);
  out.i64_sub();
  out.i64_shl();
  out.local_set(bits);
  out.else_();
  out.local_get(bits);
  out.i64_const(0x000FFFFFFFFFFFFFLL);
  out.i64_and();
  out.i64_const(0x0010000000000000LL);
  out.i64_or();
  out.local_set(bits);
  out.end();
}

// One step of the long division: uxi - uy when that is not negative.
// Branches to `done` (depth given from inside the step) with 0 * x when the
// remainder becomes exactly zero.
void subtract_step(const FloatScratch& s, std::uint32_t done_depth, Code& out) {
  out.local_get(s.ux);
  out.local_get(s.uy);
  out.i64_sub();
  out.local_tee(s.i);
  out.i64_const(0);
  out.i64_ge_s();
  out.if_();
  out.local_get(s.i);
  out.i64_eqz();
  out.if_();
  zero_times_x(s, out);
  out.br(done_depth + 2);
  out.end();
  out.local_get(s.i);
  out.local_set(s.ux);
  out.end();
}

// The exact remainder of x / y truncated toward zero (C's fmod), computed
// on the bits: shift-and-subtract long division of the mantissas. x and y
// are in the scratch's x and y; the result is left on the stack.
void emit_fmod(const FloatScratch& s, Code& out) {
  out.local_get(s.x);
  out.i64_reinterpret_f64();
  out.local_set(s.ux);
  out.local_get(s.y);
  out.i64_reinterpret_f64();
  out.local_set(s.uy);
  out.local_get(s.ux);
  out.i64_const(52);
  out.i64_shr_u();
  out.i64_const(0x7FF);
  out.i64_and();
  out.local_set(s.ex);
  out.local_get(s.uy);
  out.i64_const(52);
  out.i64_shr_u();
  out.i64_const(0x7FF);
  out.i64_and();
  out.local_set(s.ey);
  out.local_get(s.ux);
  out.i64_const(63);
  out.i64_shr_u();
  out.local_set(s.sx);

  out.block(BlockType::of(ValType::F64));  // done: depth 0 here
  // y zero or NaN, or x infinite or NaN: NaN.
  out.local_get(s.uy);
  out.i64_const(1);
  out.i64_shl();
  out.i64_eqz();
  out.local_get(s.y);
  out.local_get(s.y);
  out.f64_ne();
  out.i32_or();
  out.local_get(s.ex);
  out.i64_const(0x7FF);
  out.i64_eq();
  out.i32_or();
  out.if_();
  out.local_get(s.x);
  out.local_get(s.y);
  out.f64_mul();
  out.local_get(s.x);
  out.local_get(s.y);
  out.f64_mul();
  out.f64_div();
  out.br(1);
  out.end();
  // |x| <= |y|: x itself, or a zero of x's sign when equal.
  out.local_get(s.ux);
  out.i64_const(1);
  out.i64_shl();
  out.local_get(s.uy);
  out.i64_const(1);
  out.i64_shl();
  out.i64_le_u();
  out.if_();
  out.local_get(s.x);
  zero_times_x(s, out);
  out.local_get(s.ux);
  out.i64_const(1);
  out.i64_shl();
  out.local_get(s.uy);
  out.i64_const(1);
  out.i64_shl();
  out.i64_ne();
  out.select();
  out.br(1);
  out.end();

  normalise(s.ux, s.ex, s.i, out);
  normalise(s.uy, s.ey, s.i, out);

  // for (; ex > ey; ex--) { step; uxi <<= 1; }
  out.block();
  out.loop();
  out.local_get(s.ex);
  out.local_get(s.ey);
  out.i64_le_s();
  out.br_if(1);
  subtract_step(s, 2, out);
  out.local_get(s.ux);
  out.i64_const(1);
  out.i64_shl();
  out.local_set(s.ux);
  out.local_get(s.ex);
  out.i64_const(1);
  out.i64_sub();
  out.local_set(s.ex);
  out.br(0);
  out.end();
  out.end();
  subtract_step(s, 0, out);

  // Renormalise: for (; uxi >> 52 == 0; uxi <<= 1, ex--).
  out.block();
  out.loop();
  out.local_get(s.ux);
  out.i64_const(52);
  out.i64_shr_u();
  out.i64_eqz();
  out.i32_eqz();
  out.br_if(1);
  out.local_get(s.ux);
  out.i64_const(1);
  out.i64_shl();
  out.local_set(s.ux);
  out.local_get(s.ex);
  out.i64_const(1);
  out.i64_sub();
  out.local_set(s.ex);
  out.br(0);
  out.end();
  out.end();

  // Scale: a normal result gets its exponent back, a subnormal one is
  // shifted down; then x's sign.
  out.local_get(s.ex);
  out.i64_const(0);
  out.i64_gt_s();
  out.if_(BlockType::of(ValType::I64));
  out.local_get(s.ux);
  out.i64_const(0x0010000000000000LL);
  out.i64_sub();
  out.local_get(s.ex);
  out.i64_const(52);
  out.i64_shl();
  out.i64_or();
  out.else_();
  out.local_get(s.ux);
  out.i64_const(1);
  out.local_get(s.ex);
  out.i64_sub();
  out.i64_shr_u();
  out.end();
  out.local_get(s.sx);
  out.i64_const(63);
  out.i64_shl();
  out.i64_or();
  out.f64_reinterpret_i64();
  out.end();
}

// Pushes (y < 0) != (m < 0).
void signs_differ(const FloatScratch& s, std::uint32_t m, Code& out) {
  out.local_get(s.y);
  out.f64_const(0.0);
  out.f64_lt();
  out.local_get(m);
  out.f64_const(0.0);
  out.f64_lt();
  out.i32_ne();
}

// Python's float `%`: the remainder takes the divisor's sign; a zero
// remainder is a zero of the divisor's sign.
void mod_f64(const FuncState& st, Code& out) {
  const FloatScratch s = float_scratch(st);
  out.local_set(s.y);
  out.local_set(s.x);
  trap_if_zero_divisor(s, out);
  emit_fmod(s, out);
  out.local_set(s.m);
  out.local_get(s.m);
  out.f64_const(0.0);
  out.f64_eq();
  out.if_(BlockType::of(ValType::F64));
  out.f64_const(0.0);
  out.local_get(s.y);
  out.f64_copysign();
  out.else_();
  out.local_get(s.m);
  out.local_get(s.y);
  out.f64_add();
  out.local_get(s.m);
  signs_differ(s, s.m, out);
  out.select();
  out.end();
}

// Python's float `//`: (x - fmod(x, y)) / y, one less when the remainder
// and the divisor differ in sign, snapped to the nearest integral value; a
// zero quotient takes the sign of x / y.
void floor_div_f64(const FuncState& st, Code& out) {
  const FloatScratch s = float_scratch(st);
  out.local_set(s.y);
  out.local_set(s.x);
  trap_if_zero_divisor(s, out);
  emit_fmod(s, out);
  out.local_set(s.m);
  out.local_get(s.x);
  out.local_get(s.m);
  out.f64_sub();
  out.local_get(s.y);
  out.f64_div();
  out.local_set(s.d);
  out.local_get(s.m);
  out.f64_const(0.0);
  out.f64_ne();
  signs_differ(s, s.m, out);
  out.i32_and();
  out.if_();
  out.local_get(s.d);
  out.f64_const(1.0);
  out.f64_sub();
  out.local_set(s.d);
  out.end();
  out.local_get(s.d);
  out.f64_const(0.0);
  out.f64_ne();
  out.if_(BlockType::of(ValType::F64));
  out.local_get(s.d);
  out.f64_floor();
  out.local_set(s.m);
  out.local_get(s.m);
  out.f64_const(1.0);
  out.f64_add();
  out.local_get(s.m);
  out.local_get(s.d);
  out.local_get(s.m);
  out.f64_sub();
  out.f64_const(0.5);
  out.f64_gt();
  out.select();
  out.else_();
  out.f64_const(0.0);
  out.local_get(s.x);
  out.local_get(s.y);
  out.f64_div();
  out.f64_copysign();
  out.end();
}

void div_f64(const FuncState& st, Code& out) {
  const FloatScratch s = float_scratch(st);
  out.local_set(s.y);
  out.local_set(s.x);
  trap_if_zero_divisor(s, out);
  out.local_get(s.x);
  out.local_get(s.y);
  out.f64_div();
}

void pow_f64(const WasmEmitter& ctx, const FuncState& st, Code& out) {
  auto it = ctx.import_indices.find("pow");
  if (it == ctx.import_indices.end()) throw WasmEmitterFault("pow import not registered");
  out.call(it->second);
  // No finite real result (0.0 ** -1.0, 10.0 ** 400, (-8.0) ** 0.5): CPython
  // raises or returns a complex number; the twin answers. x - x is 0 only
  // for a finite x.
  const std::uint32_t r = st.lc_pairs[2].first;
  out.local_tee(r);
  out.local_get(r);
  out.f64_sub();
  out.f64_const(0.0);
  out.f64_ne();
  out.if_();
  out.unreachable();
  out.end();
  out.local_get(r);
}

}  // namespace

void emit_binop_instr(WasmEmitter& ctx, BinOp op, const WasmType& operand, FuncState& st, Code& out) {
  if (operand.kind == WasmKind::I64) {
    switch (op) {
      case BinOp::Add: checked_add_sub(ctx, true, st, out); return;
      case BinOp::Sub: checked_add_sub(ctx, false, st, out); return;
      case BinOp::Mul: emit_checked_mul(ctx, st, out); return;
      case BinOp::Div: div_i64(st, out); return;
      case BinOp::FloorDiv: floor_div_i64(ctx, st, out); return;
      case BinOp::Mod: mod_i64(st, out); return;
      case BinOp::Pow: pow_i64(ctx, st, out); return;
      case BinOp::BitAnd: out.i64_and(); return;
      case BinOp::BitOr: out.i64_or(); return;
      case BinOp::BitXor: out.i64_xor(); return;
      case BinOp::ShiftLeft: shift_left_i64(ctx, st, out); return;
      case BinOp::ShiftRight: shift_right_i64(ctx, st, out); return;
      default: return;
    }
  }
  if (operand.kind == WasmKind::F64) {
    switch (op) {
      case BinOp::Add: out.f64_add(); return;
      case BinOp::Sub: out.f64_sub(); return;
      case BinOp::Mul: out.f64_mul(); return;
      case BinOp::Div: div_f64(st, out); return;
      case BinOp::FloorDiv: floor_div_f64(st, out); return;
      case BinOp::Mod: mod_f64(st, out); return;
      case BinOp::Pow: pow_f64(ctx, st, out); return;
      default: return;
    }
  }
  switch (op) {
    case BinOp::Add: out.i32_add(); return;
    case BinOp::Sub: out.i32_sub(); return;
    case BinOp::Mul: out.i32_mul(); return;
    case BinOp::BitAnd: out.i32_and(); return;
    case BinOp::BitOr: out.i32_or(); return;
    case BinOp::BitXor: out.i32_xor(); return;
    case BinOp::ShiftLeft: out.i32_shl(); return;
    case BinOp::ShiftRight: out.i32_shr_s(); return;
    default: return;
  }
}

}  // namespace norva::wasm_emit
