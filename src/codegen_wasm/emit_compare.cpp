// Comparisons leave an i32 truth value: numbers (an int meets a float
// exactly, as in Python), strings by their bytes, lists element by element,
// and chains `a < b <= c` that stop at the first failing link.
#include "codegen_wasm/lowering.h"

namespace norva::wasm_emit {

namespace {

// Pops two operands of the same class and pushes the i32 result. Class 1 selects the i64
// instructions, class 2 the f64 ones and any other class the i32 ones; integers compare as signed.
// An operator outside the six comparisons emits nothing.
void compare_op(BinOp op, const WasmType& cls, Code& out) {
  const int c = static_cast<int>(type_class(cls));
  switch (op) {
    case BinOp::Eq: c == 1 ? out.i64_eq() : c == 2 ? out.f64_eq() : out.i32_eq(); return;
    case BinOp::NotEq: c == 1 ? out.i64_ne() : c == 2 ? out.f64_ne() : out.i32_ne(); return;
    case BinOp::Lt: c == 1 ? out.i64_lt_s() : c == 2 ? out.f64_lt() : out.i32_lt_s(); return;
    case BinOp::LtEq: c == 1 ? out.i64_le_s() : c == 2 ? out.f64_le() : out.i32_le_s(); return;
    case BinOp::Gt: c == 1 ? out.i64_gt_s() : c == 2 ? out.f64_gt() : out.i32_gt_s(); return;
    case BinOp::GtEq: c == 1 ? out.i64_ge_s() : c == 2 ? out.f64_ge() : out.i32_ge_s(); return;
    default: return;
  }
}

}  // namespace

void emit_compare_op(BinOp op, const WasmType& cls, Code& out) { compare_op(op, cls, out); }

// Converts the value on the stack from `from` to `to` for a comparison. An
// int meeting a float converts exactly only within 2^53; beyond that the
// call traps and the twin compares exactly (2**53 + 1 != 2.0**53).
void emit_compare_coerce(const WasmType& from, const WasmType& to, const FuncState& st, Code& out) {
  // Only this pair can lose precision: each i32 value fits an f64 exactly.
  if (from.kind == WasmKind::I64 && to.kind == WasmKind::F64) {
    const std::uint32_t t = st.ck_i64[0];
    out.local_tee(t);
    out.local_get(t);
    // Both bounds are tested with one unsigned comparison: x + 2^53 exceeds 2^54 just when x lies
    // outside -2^53 to 2^53. For x = 2^53 the sum is 2^54 and passes; for x = -2^53 - 1 it is -1,
    // which is huge as unsigned, and traps.
    out.i64_const(std::int64_t{1} << 53);
    out.i64_add();
    out.i64_const(std::int64_t{1} << 54);
    out.i64_gt_u();
    out.if_();
    out.unreachable();
    out.end();
  }
  emit_coerce(from, to, out);
}

namespace {

// Byte-wise string equality of `a` and `b` (both strings).
void string_equality(WasmEmitter& ctx, BinOp op, const Expr& a, const Expr& b, FuncState& st,
                     Code& out) {
  if (st.tmp_i32.size() < 6 || st.save_depth >= st.save_slots.size()) {
    refuse(ctx, st, out);
    return;
  }
  const auto& t = st.tmp_i32;
  // From here t[0] and t[1] locate the two strings and t[2] and t[3] hold their lengths. t[4] is
  // the result and t[5] the byte index.
  emit_string_pair(ctx, a, b, st, out);
  out.i32_const(1);
  out.local_set(t[4]);
  // Different lengths settle the answer without reading a byte. Past this test t[2] bounds both
  // strings.
  out.local_get(t[2]);
  out.local_get(t[3]);
  out.i32_ne();
  out.if_();
  out.i32_const(0);
  out.local_set(t[4]);
  out.else_();
  out.i32_const(0);
  out.local_set(t[5]);
  out.block();
  out.loop();
  out.local_get(t[5]);
  out.local_get(t[2]);
  out.i32_ge_u();
  // Depth 1 is the block around the loop, so this leaves with t[4] still 1. Two empty strings
  // leave here at once and are equal.
  out.br_if(1);
  emit_string_byte(t[0], {t[5]}, out);
  emit_string_byte(t[1], {t[5]}, out);
  out.i32_ne();
  out.if_();
  out.i32_const(0);
  out.local_set(t[4]);
  // Counted from inside the if, 0 is the if, 1 the loop and 2 the block, so the first differing
  // byte ends the search.
  out.br(2);
  out.end();
  emit_increment(t[5], out);
  out.br(0);
  out.end();
  out.end();
  out.end();
  out.local_get(t[4]);
  if (op == BinOp::NotEq) out.i32_eqz();
}

// Lexicographic comparison of two lists: the first differing pair of
// elements decides, else the lengths do.
void list_comparison(WasmEmitter& ctx, BinOp op, const Expr& a, const Expr& b, const WasmType& la,
                     const WasmType& lb, FuncState& st, Code& out) {
  const WasmType& ea = la.element();
  const WasmType& eb = lb.element();
  // Elements of both lists are converted to this joined type before they are compared, so an int
  // list can meet a float list.
  const WasmType j = numeric_join(ea, eb);
  const std::size_t cls = type_class(j);
  const std::uint32_t pa = st.lc_slots[0], pb = st.lc_slots[1], len_a = st.lc_slots[2],
                      len_b = st.lc_slots[3], ix = st.lc_slots[4];
  const std::uint32_t va = cls == 2 ? st.lc_pairs[2].first : st.lc_pairs[1].first;
  const std::uint32_t vb = cls == 2 ? st.lc_pairs[2].second : st.lc_pairs[1].second;
  emit_expr(ctx, a, st, out);
  emit_expr(ctx, b, st, out);
  // Both lists are evaluated before either local is written, so a list comparison nested in b
  // cannot overwrite pa. The pops run in reverse, as b is on top.
  out.local_set(pb);
  out.local_set(pa);
  out.local_get(pa);
  out.local_get(pb);
  out.i32_eq();
  out.if_(BlockType::of(ValType::I32));
  // The same list object: equal, so no element is read.
  const bool same_is_true = op == BinOp::Eq || op == BinOp::LtEq || op == BinOp::GtEq;
  out.i32_const(same_is_true ? 1 : 0);
  out.else_();
  out.local_get(pa);
  out.i32_load(2, 0);
  out.local_set(len_a);
  out.local_get(pb);
  out.i32_load(2, 0);
  out.local_set(len_b);
  out.i32_const(0);
  out.local_set(ix);
  // This outer block carries the i32 result. The plain block inside it is left when either list
  // runs out, and the lengths are compared after it.
  out.block(BlockType::of(ValType::I32));
  out.block();
  out.loop();
  out.local_get(ix);
  out.local_get(len_a);
  out.i32_ge_s();
  out.local_get(ix);
  out.local_get(len_b);
  out.i32_ge_s();
  out.i32_or();
  out.br_if(1);
  for (int side = 0; side < 2; ++side) {
    const WasmType& e = side == 0 ? ea : eb;
    out.local_get(side == 0 ? pa : pb);
    // Elements start 8 bytes after the list's address, each side with its own width: with 8-byte
    // elements, index 3 lies at 8 + 3 * 8 = 32.
    out.i32_const(8);
    out.i32_add();
    out.local_get(ix);
    out.i32_const(static_cast<std::int32_t>(value_width(e)));
    out.i32_mul();
    out.i32_add();
    emit_load(e, 0, out);
    emit_compare_coerce(e, j, st, out);
    out.local_set(side == 0 ? va : vb);
  }
  out.local_get(va);
  out.local_get(vb);
  if (cls == 2) {
    out.f64_eq();
  } else {
    out.i64_eq();
  }
  // A pair that is not equal decides the result. NaN equals nothing, so it counts as a difference.
  out.i32_eqz();
  out.if_();
  if (op == BinOp::Eq) {
    out.i32_const(0);
  } else if (op == BinOp::NotEq) {
    out.i32_const(1);
  } else {
    // For an ordering the operator is applied to the differing pair: `[1, 5] < [1, 7]` is decided
    // at index 1 by 5 < 7.
    out.local_get(va);
    out.local_get(vb);
    compare_op(op, j, out);
  }
  // Depth 3 is the result block, past the if, the loop and the inner block; it takes the i32 just
  // pushed.
  out.br(3);
  out.end();
  emit_increment(ix, out);
  out.br(0);
  out.end();
  out.end();
  // One list is a prefix of the other, so the same operator on the lengths gives the answer: `[1,
  // 2] < [1, 2, 3]` becomes 2 < 3, and `==` becomes 2 == 3.
  out.local_get(len_a);
  out.local_get(len_b);
  compare_op(op, WasmType::i32(), out);
  out.end();
  out.end();
}

}  // namespace

void emit_compare(WasmEmitter& ctx, BinOp op, const Expr& a, const Expr& b, FuncState& st, Code& out) {
  const WasmType l = expr_type(ctx, a, st);
  const WasmType r = expr_type(ctx, b, st);
  // Strings under an ordering would fall through to a comparison of addresses; Checker::comparison
  // refuses them.
  if (l.kind == WasmKind::Ptr && r.kind == WasmKind::Ptr && (op == BinOp::Eq || op == BinOp::NotEq)) {
    string_equality(ctx, op, a, b, st, out);
    return;
  }
  if (l.kind == WasmKind::PtrList && r.kind == WasmKind::PtrList) {
    list_comparison(ctx, op, a, b, l, r, st, out);
    return;
  }
  const WasmType j = numeric_join(l, r);
  emit_expr(ctx, a, st, out);
  // A conversion acts on the top of the stack, so a has to be converted before b is pushed.
  emit_compare_coerce(l, j, st, out);
  emit_expr(ctx, b, st, out);
  emit_compare_coerce(r, j, st, out);
  compare_op(op, j, out);
}

namespace {

// Operands that can be emitted twice, since evaluating a literal or a name again has no side
// effect.
bool is_simple_operand(const Expr& e) {
  return e.is<Expr::IntLiteral>() || e.is<Expr::FloatLiteral>() || e.is<Expr::BoolLiteral>() ||
         e.is<Expr::Name>();
}

// Lowers the links from pairs[first] on, with x as the left operand. Each link but the last opens
// an if whose true arm holds the rest of the chain and whose else arm gives 0, so later operands
// are not evaluated once a link fails.
void chain_from(WasmEmitter& ctx, const Expr& x, const std::vector<std::pair<BinOp, Expr>>& pairs,
                std::size_t first, FuncState& st, Code& out) {
  const auto& [op1, y] = pairs[first];
  if (first + 1 == pairs.size()) {
    emit_compare(ctx, op1, x, y, st, out);
    return;
  }
  if (is_simple_operand(y)) {
    emit_compare(ctx, op1, x, y, st, out);
    out.if_(BlockType::of(ValType::I32));
    chain_from(ctx, y, pairs, first + 1, st, out);
    out.else_();
    out.i32_const(0);
    out.end();
    return;
  }
  // The middle operand is evaluated once: both sides go to the fixed
  // chained-comparison slots and are read back by name.
  const WasmType tx = expr_type(ctx, x, st);
  const WasmType ty = expr_type(ctx, y, st);
  // x may itself be the slot name made for the previous link, so both operands are typed and
  // pushed before the slots are bound again. Pushing x before y also keeps evaluation left to
  // right.
  emit_expr(ctx, x, st, out);
  emit_expr(ctx, y, st, out);
  const std::string right = bind_chain_slot(st, "r", ty);
  const std::string left = bind_chain_slot(st, "l", tx);
  const LocalSlot* rs = lookup_local(st, right);
  const LocalSlot* ls = lookup_local(st, left);
  if (rs == nullptr || ls == nullptr) throw WasmEmitterFault("chain slot");
  // y is on top of the stack, so the right slot is filled first.
  out.local_set(rs->slot);
  out.local_set(ls->slot);
  const Expr xn(Expr::Name{left}, x.span);
  const Expr yn(Expr::Name{right}, y.span);
  emit_compare(ctx, op1, xn, yn, st, out);
  out.if_(BlockType::of(ValType::I32));
  // The next link starts from the slot name yn and not from y, which keeps y from being evaluated
  // twice.
  chain_from(ctx, yn, pairs, first + 1, st, out);
  out.else_();
  out.i32_const(0);
  out.end();
}

}  // namespace

void emit_compare_chain(WasmEmitter& ctx, const Expr& left,
                        const std::vector<std::pair<BinOp, Expr>>& pairs, FuncState& st, Code& out) {
  // chain_from reads pairs[first] without a bounds check, so an empty chain has to stop here.
  if (pairs.empty()) throw WasmEmitterFault("internal error: a comparison without operands");
  chain_from(ctx, left, pairs, 0, st, out);
}

}  // namespace norva::wasm_emit
