// Expression lowering: one switch over the expression kinds. Each case
// leaves exactly one value of the kind `expr_type` gives the expression.
// Kinds without a faithful lowering refuse the function, so no placeholder
// value can stand in for a Python result.
#include <limits>

#include "codegen_wasm/lowering.h"

namespace norva::wasm_emit {

namespace {

constexpr std::int64_t kI64Min = std::numeric_limits<std::int64_t>::min();

// Integer literals arrive as Int128, so this must run before they are narrowed.
// 9223372036854775807 passes, while 9223372036854775808 fails. That second value is still usable
// under a minus sign, because emit_unary handles a negated literal itself and never sends it
// through here.
bool fits_i64(Int128 v) {
  return v >= std::numeric_limits<std::int64_t>::min() && v <= std::numeric_limits<std::int64_t>::max();
}

// Captured names are searched before locals, so a capture wins over a local slot of the same name.
// A name found in neither place refuses the whole function.
void emit_name(WasmEmitter& ctx, const Expr& e, const std::string& id, FuncState& st, Code& out) {
  for (const CaptureRecord& c : st.captures) {
    if (c.name == id) {
      // Wasm loads take their address from the stack, so the environment pointer goes first and
      // the capture's offset is given to the load.
      out.local_get(0);  // the environment
      emit_load(c.ty, c.offset, out);
      return;
    }
  }
  const LocalSlot* l = lookup_local(st, id);
  if (l == nullptr) {
    refuse(ctx, st, out);
    return;
  }
  // A local that may still be unbound traps when read unbound, so the twin
  // raises UnboundLocalError as CPython does.
  if (auto f = st.bound_flags.find(id); f != st.bound_flags.end()) {
    // The flag is zero while the name is unbound. Its test is a closed if block that leaves
    // nothing on the stack, so the read below stays the only value pushed. Names without a flag
    // skip the test.
    out.local_get(f->second);
    out.i32_eqz();
    out.if_();
    out.unreachable();
    out.end();
  }
  out.local_get(l->slot);
  (void)e;
}

// `not` is settled first because a truth test also applies to strings and lists, whereas the other
// unary operators refuse any pointer operand.
void emit_unary(WasmEmitter& ctx, const Expr::Unary& u, FuncState& st, Code& out) {
  const WasmType t = expr_type(ctx, *u.operand, st);
  if (u.op == UnaryOp::Not) {
    emit_expr(ctx, *u.operand, st, out);
    emit_truth_test(ctx, t, out);
    out.i32_eqz();
    return;
  }
  if (t.is_pointer()) {  // `-s`, `~xs`: TypeError in Python
    refuse(ctx, st, out);
    return;
  }
  switch (u.op) {
    case UnaryOp::Pos: emit_expr(ctx, *u.operand, st, out); return;
    case UnaryOp::Neg:
      if (t.kind == WasmKind::I64) {
        if (const auto* lit = u.operand->as<Expr::IntLiteral>()) {
          // Negation wraps: the literal 9223372036854775808 gives the
          // smallest i64.
          if (lit->value < 0 || lit->value > (Int128{1} << 63)) {
            refuse(ctx, st, out);
            return;
          }
          // The sign change is done in unsigned 128-bit arithmetic, where it cannot overflow, and
          // the cast then keeps the low 64 bits. For 5 that is 2^128 - 5, which narrows to -5; for
          // 2^63 the low bits are those of the smallest i64.
          out.i64_const(static_cast<std::int64_t>(-static_cast<unsigned __int128>(lit->value)));
          return;
        }
        const std::uint32_t ck = st.ck_i64[0];
        // The operand is emitted in full before its value is put in the scratch local, so a nested
        // negation such as `-(-x)` may use the same scratch: the inner one has finished with it by
        // then.
        emit_expr(ctx, *u.operand, st, out);
        out.local_tee(ck);
        out.i64_const(kI64Min);
        out.i64_eq();
        out.if_();
        // The smallest i64 has no positive counterpart. The code only sets the flag and carries
        // on: the subtraction below wraps back to the same value, so the result is meaningless
        // once the flag is set.
        emit_set_overflow(ctx, out);
        out.end();
        // Wasm has no integer negate instruction, hence 0 - x. The zero must be pushed before the
        // operand because the subtraction takes its left side from deeper in the stack.
        out.i64_const(0);
        out.local_get(ck);
        out.i64_sub();
      } else if (t.kind == WasmKind::F64) {
        emit_expr(ctx, *u.operand, st, out);
        out.f64_neg();
      } else {
        // A bool is an i32 here, so `-True` becomes 0 - 1 = -1.
        out.i32_const(0);
        emit_expr(ctx, *u.operand, st, out);
        out.i32_sub();
      }
      return;
    case UnaryOp::BitNot:
      if (t.kind == WasmKind::I64) {
        emit_expr(ctx, *u.operand, st, out);
        // Flipping every bit with -1 gives Python's `~`, which is -x - 1: `~5` is -6.
        out.i64_const(-1);
        out.i64_xor();
      } else if (t.kind == WasmKind::F64) {
        // `~` of a float raises TypeError: trap, the twin raises it.
        emit_expr(ctx, *u.operand, st, out);
        // The operand is still evaluated, so anything it raises or traps on comes first. The
        // constant after the trap is never reached; it only leaves an f64 where the surrounding
        // code expects a value.
        out.drop();
        out.unreachable();
        out.f64_const(0.0);
      } else {
        emit_expr(ctx, *u.operand, st, out);
        out.i32_const(-1);
        out.i32_xor();
      }
      return;
    case UnaryOp::Not: return;
  }
}

// The order of the tests matters. `and` and `or` leave first, with their operands still
// unevaluated, because the right one may have to be skipped. The string and list forms come next,
// and any pointer left after them is refused before the numeric code.
void emit_binary(WasmEmitter& ctx, const Expr::Binary& b, FuncState& st, Code& out) {
  const WasmType l = expr_type(ctx, *b.left, st);
  const WasmType r = expr_type(ctx, *b.right, st);
  if (b.op == BinOp::And || b.op == BinOp::Or) {
    emit_bool_op(ctx, b.op, *b.left, *b.right, st, out);
    return;
  }
  if (b.op == BinOp::Add && l.kind == WasmKind::Ptr && r.kind == WasmKind::Ptr) {
    emit_str_concat(ctx, *b.left, *b.right, st, out);
    return;
  }
  if (b.op == BinOp::Mul) {
    // I32 is accepted beside I64 so that a bool can serve as the count, as in `[0] * True`.
    const auto count = [](const WasmType& t) { return t.kind == WasmKind::I64 || t.kind == WasmKind::I32; };
    if (l.kind == WasmKind::PtrList && count(r)) {
      emit_list_repeat(ctx, *b.left, *b.right, l, st, out);
      return;
    }
    if (r.kind == WasmKind::PtrList && count(l)) {
      // emit_list_repeat takes the list first and the count second, so `3 * xs` passes its
      // operands swapped.
      emit_list_repeat(ctx, *b.right, *b.left, r, st, out);
      return;
    }
  }
  if (l.is_pointer() || r.is_pointer()) {
    // Arithmetic on a string, list or other object: Python concatenates,
    // repeats or raises TypeError; addresses must never be added.
    refuse(ctx, st, out);
    return;
  }
  // The type both sides are converted to before the instruction is emitted. Comparisons leave from
  // the switch, since emit_compare lowers both operands itself.
  WasmType operand;
  switch (b.op) {
    case BinOp::Div:
    case BinOp::FloorDiv:
    case BinOp::Mod:
    case BinOp::Pow: operand = numeric_join(l, r); break;
    default:
      if (is_comparison(b.op)) {
        emit_compare(ctx, b.op, *b.left, *b.right, st, out);
        return;
      }
      operand = numeric_join(l, r);
      break;
  }
  // `/` gives a float in Python even for two ints, as in 7 / 2 = 3.5, so this replaces whatever
  // the join chose.
  if (b.op == BinOp::Div) operand = WasmType::f64();
  if (b.op == BinOp::MatMul || b.op == BinOp::NullishCoalesce || b.op == BinOp::Pipeline ||
      b.op == BinOp::In || b.op == BinOp::NotIn || b.op == BinOp::Is || b.op == BinOp::IsNot ||
      (operand.kind == WasmKind::F64 && (b.op == BinOp::BitAnd || b.op == BinOp::BitOr ||
                                         b.op == BinOp::BitXor || b.op == BinOp::ShiftLeft ||
                                         b.op == BinOp::ShiftRight))) {
    // No instruction gives Python's result (bitwise operators on a float
    // raise TypeError): the function stays on JavaScript.
    refuse(ctx, st, out);
    return;
  }
  // `int / int` is the correctly rounded quotient in Python: exact as
  // long as both operands convert exactly (beyond 2^53 the call traps and
  // the twin divides).
  const bool int_division = b.op == BinOp::Div && l.kind != WasmKind::F64 && r.kind != WasmKind::F64;
  emit_expr(ctx, *b.left, st, out);
  // Each side is converted as soon as it is pushed, because once the right operand lies on top the
  // left one is out of reach. With a float on either side, Python itself rounds the int to a float
  // first, so the plain conversion is enough.
  int_division ? emit_compare_coerce(l, operand, st, out) : emit_coerce(l, operand, out);
  emit_expr(ctx, *b.right, st, out);
  int_division ? emit_compare_coerce(r, operand, st, out) : emit_coerce(r, operand, out);
  emit_binop_instr(ctx, b.op, operand, st, out);
}

// Both arms must leave the type declared for the if block, so each is converted to the joined type
// inside its own branch. Only the chosen arm runs.
void emit_if_exp(WasmEmitter& ctx, const Expr::IfExp& k, FuncState& st, Code& out) {
  const WasmType tb = expr_type(ctx, *k.body, st);
  const WasmType te = expr_type(ctx, *k.orelse, st);
  if (tb.is_pointer() || te.is_pointer()) {
    refuse(ctx, st, out);
    return;
  }
  const WasmType t = numeric_join(tb, te);
  emit_expr(ctx, *k.test, st, out);
  emit_truth_test(ctx, expr_type(ctx, *k.test, st), out);
  out.if_(BlockType::of(wasm_val_type(t)));
  emit_expr(ctx, *k.body, st, out);
  emit_coerce(tb, t, out);
  out.else_();
  emit_expr(ctx, *k.orelse, st, out);
  emit_coerce(te, t, out);
  out.end();
}

// Lists, tuples and dicts under construction keep their address in a slot
// of their own per nesting depth, so an element that builds an object of
// its own (a nested display, a concatenation) cannot overwrite it.
bool enter_display(WasmEmitter& ctx, FuncState& st, Code& out, std::uint32_t& slot) {
  // Nesting deeper than the number of slots refuses the function. On false the trap has already
  // been emitted, so callers simply return.
  if (!ctx.uses_memory || st.display_depth >= st.display_slots.size()) {
    refuse(ctx, st, out);
    return false;
  }
  // The depth is not raised here. Callers raise it once the address is in the slot and lower it
  // after the last element.
  slot = st.display_slots[st.display_depth];
  return true;
}

// Imports take the lowest function indices, so import_count is the index of the module's first own
// function. It is called with a size in bytes and leaves the address of the new block on the
// stack.
void alloc_const(const WasmEmitter& ctx, std::uint32_t size, Code& out) {
  out.i32_const(static_cast<std::int32_t>(size));
  out.call(ctx.import_count);
}

// A list is two i32 words, both holding the length here, followed by the elements from byte 8. The
// first element fixes the kind and width for all; an empty list counts as i64. Three elements of
// width 8 take 32 bytes and sit at offsets 8, 16 and 24.
void emit_list(WasmEmitter& ctx, const Expr& e, const Expr::List& k, FuncState& st, Code& out) {
  std::uint32_t d = 0;
  if (!enter_display(ctx, st, out, d)) return;
  const WasmType kind = k.elements.empty() ? WasmType::i64() : expr_type(ctx, k.elements[0], st);
  const std::uint32_t s = value_width(kind);
  const auto n = static_cast<std::uint32_t>(k.elements.size());
  alloc_const(ctx, 8 + n * s, out);
  out.local_set(d);
  out.local_get(d);
  out.i32_const(static_cast<std::int32_t>(n));
  out.i32_store(2, 0);
  out.local_get(d);
  out.i32_const(static_cast<std::int32_t>(n));
  out.i32_store(2, 4);
  // In `[[1], [2]]` the outer list keeps its slot while both inner lists use the next one in turn.
  // They can share it because the first inner address is stored before the second list is built.
  ++st.display_depth;
  for (std::uint32_t i = 0; i < n; ++i) {
    // The address goes below the value because a wasm store pops the value first and then the
    // address.
    out.local_get(d);
    emit_expr(ctx, k.elements[i], st, out);
    emit_coerce(expr_type(ctx, k.elements[i], st), kind, out);
    emit_store(kind, 8 + i * s, out);
  }
  --st.display_depth;
  out.local_get(d);
  (void)e;
}

void emit_tuple(WasmEmitter& ctx, const Expr::Tuple& k, FuncState& st, Code& out) {
  // An empty tuple is address 0 and allocates nothing, so it is settled before the check for
  // memory and a free slot.
  if (k.elements.empty()) {
    out.i32_const(0);
    return;
  }
  std::uint32_t d = 0;
  if (!enter_display(ctx, st, out, d)) return;
  std::uint32_t size = 0;
  // Tuples have no length word and no padding, and each element keeps its own type. With widths 8
  // and 4 the second element lies at offset 8 and the block is 12 bytes. The store loop must add
  // up the same widths in the same order.
  for (const Expr& x : k.elements) size += value_width(expr_type(ctx, x, st));
  alloc_const(ctx, size, out);
  out.local_set(d);
  ++st.display_depth;
  std::uint32_t offset = 0;
  for (const Expr& x : k.elements) {
    const WasmType t = expr_type(ctx, x, st);
    out.local_get(d);
    emit_expr(ctx, x, st, out);
    emit_store(t, offset, out);
    offset += value_width(t);
  }
  --st.display_depth;
  out.local_get(d);
}

void emit_dict(WasmEmitter& ctx, const Expr::Dict& k, FuncState& st, Code& out) {
  // Dictionaries are built by two host imports. Both are looked up before anything is emitted, so
  // a module lacking either one refuses the function.
  auto make = ctx.import_indices.find("__dict_new");
  auto set = ctx.import_indices.find("__dict_set_str");
  if (make == ctx.import_indices.end() || set == ctx.import_indices.end()) {
    refuse(ctx, st, out);
    return;
  }
  std::uint32_t d = 0;
  if (!enter_display(ctx, st, out, d)) return;
  out.call(make->second);
  out.local_set(d);
  ++st.display_depth;
  for (const DictItem& item : k.items) {
    const auto* kv = item.as<DictItem::KeyValue>();
    if (kv == nullptr) {  // `**d`: the host cannot merge dictionaries
      refuse(ctx, st, out);
      continue;
    }
    out.local_get(d);
    emit_expr(ctx, kv->key, st, out);
    emit_expr(ctx, kv->value, st, out);
    emit_coerce(expr_type(ctx, kv->value, st), WasmType::i64(), out);
    // The host receives the dictionary, the key and the value as an i64, in that order. It must
    // return nothing, since no drop follows the call.
    out.call(set->second);
  }
  --st.display_depth;
  out.local_get(d);
}

// Parts are joined from left to right: for `a{s}b`, first `a` with s, then that result with `b`.
// Each join allocates a new string, and a single part is passed on without a copy.
void emit_fstring(WasmEmitter& ctx, const Expr::FString& k, FuncState& st, Code& out) {
  const auto part = [&](const FStringPart& p) {
    if (const auto* lit = p.literal()) {
      auto it = ctx.string_addrs.find(lit->value);
      if (it == ctx.string_addrs.end()) {
        refuse(ctx, st, out);
        return;
      }
      out.i32_const(static_cast<std::int32_t>(it->second));
      return;
    }
    // Only a string value can be spliced in; the conversions of other
    // values are JavaScript helpers.
    if (expr_type(ctx, *p.expr(), st).kind != WasmKind::Ptr) {
      refuse(ctx, st, out);
      return;
    }
    emit_expr(ctx, *p.expr(), st, out);
  };
  if (k.parts.empty()) {
    if (st.tmp_i32.empty() || !ctx.uses_memory) {
      refuse(ctx, st, out);
      return;
    }
    // A string is an i32 length followed by its bytes from offset 4, so the empty one is just a
    // zero length word.
    alloc_const(ctx, 4, out);
    out.local_tee(st.tmp_i32[0]);
    out.i32_const(0);
    out.i32_store(2, 0);
    out.local_get(st.tmp_i32[0]);
    return;
  }
  part(k.parts[0]);
  for (std::size_t i = 1; i < k.parts.size(); ++i) {
    if (st.tmp_i32.size() < 6 || st.save_depth >= st.save_slots.size()) {
      refuse(ctx, st, out);
      return;
    }
    const std::uint32_t sv = st.save_slots[st.save_depth];
    // The text joined so far is parked in a save slot because evaluating the next part may
    // overwrite the i32 scratch locals. Raising the depth makes anything nested in that part pick
    // a different slot.
    out.local_set(sv);
    ++st.save_depth;
    part(k.parts[i]);
    --st.save_depth;
    // The new part is on top of the stack, so it is taken off first, as the right operand. The
    // saved prefix then becomes the left one, which emit_str_concat_core copies first.
    out.local_set(st.tmp_i32[1]);
    out.local_get(sv);
    out.local_set(st.tmp_i32[0]);
    emit_str_concat_core(ctx, st, out);
  }
}

}  // namespace

// Operands are lowered by recursion. A refused expression ends in an unreachable instruction,
// after which wasm validation accepts any operand types, so callers can go on emitting without
// checking for failure.
void emit_expr(WasmEmitter& ctx, const Expr& e, FuncState& st, Code& out) {
  switch (e.tag()) {
    case Expr::Tag::IntLiteral: {
      const auto& k = *e.as<Expr::IntLiteral>();
      if (!fits_i64(k.value)) {
        refuse(ctx, st, out);
        return;
      }
      out.i64_const(static_cast<std::int64_t>(k.value));
      break;
    }
    case Expr::Tag::FloatLiteral: {
      const auto& k = *e.as<Expr::FloatLiteral>();
      out.f64_const(k.value);
      break;
    }
    case Expr::Tag::BoolLiteral: {
      const auto& k = *e.as<Expr::BoolLiteral>();
      out.i32_const(k.value ? 1 : 0);
      break;
    }
    case Expr::Tag::NoneLiteral: {
      // None is an i64 zero, not an i32 address, so its consumers must treat it as an i64.
      out.i64_const(0);
      break;
    }
    case Expr::Tag::StringLiteral: {
      const auto& k = *e.as<Expr::StringLiteral>();
      // The value of a string literal is its address in memory. The text must already be in
      // string_addrs, because nothing is added to the table here.
      auto it = ctx.string_addrs.find(k.value);
      if (it == ctx.string_addrs.end()) {
        refuse(ctx, st, out);
        return;
      }
      out.i32_const(static_cast<std::int32_t>(it->second));
      break;
    }
    case Expr::Tag::Name: {
      const auto& k = *e.as<Expr::Name>();
      emit_name(ctx, e, k.id, st, out);
      break;
    }
    case Expr::Tag::Compare: {
      const auto& k = *e.as<Expr::Compare>();
      emit_compare_chain(ctx, *k.left, k.comparisons, st, out);
      break;
    }
    case Expr::Tag::Call: {
      const auto& k = *e.as<Expr::Call>();
      emit_call(ctx, k, st, out);
      break;
    }
    case Expr::Tag::Subscript: {
      const auto& k = *e.as<Expr::Subscript>();
      emit_subscript(ctx, k, st, out);
      break;
    }
    case Expr::Tag::Attribute: {
      const auto& k = *e.as<Expr::Attribute>();
      const auto* obj = k.value->template as<Expr::Name>();
      if (obj == nullptr || obj->id != "math" || !is_math_constant(k.attr)) {
        refuse(ctx, st, out);
        return;
      }
      // Every name is_math_constant admits needs a line here; otherwise the case would end without
      // pushing a value.
      if (k.attr == "pi") out.f64_const(3.141592653589793);
      if (k.attr == "e") out.f64_const(2.718281828459045);
      if (k.attr == "tau") out.f64_const(6.283185307179586);
      if (k.attr == "inf") out.f64_const(std::numeric_limits<double>::infinity());
      break;
    }
    case Expr::Tag::Unary: {
      const auto& k = *e.as<Expr::Unary>();
      emit_unary(ctx, k, st, out);
      break;
    }
    case Expr::Tag::Binary: {
      const auto& k = *e.as<Expr::Binary>();
      emit_binary(ctx, k, st, out);
      break;
    }
    case Expr::Tag::IfExp: {
      const auto& k = *e.as<Expr::IfExp>();
      emit_if_exp(ctx, k, st, out);
      break;
    }
    case Expr::Tag::List: {
      const auto& k = *e.as<Expr::List>();
      emit_list(ctx, e, k, st, out);
      break;
    }
    case Expr::Tag::Tuple: {
      const auto& k = *e.as<Expr::Tuple>();
      emit_tuple(ctx, k, st, out);
      break;
    }
    case Expr::Tag::Dict: {
      const auto& k = *e.as<Expr::Dict>();
      emit_dict(ctx, k, st, out);
      break;
    }
    case Expr::Tag::Lambda: {
      const auto& k = *e.as<Expr::Lambda>();
      emit_closure(ctx, k, st, out);
      break;
    }
    case Expr::Tag::FString: {
      const auto& k = *e.as<Expr::FString>();
      emit_fstring(ctx, k, st, out);
      break;
    }
    // These kinds are listed one by one and the switch has no default, so a compiler that checks
    // enum switches can point out a newly added tag.
    case Expr::Tag::ImaginaryLiteral:
    case Expr::Tag::BytesLiteral:
    case Expr::Tag::Slice:
    case Expr::Tag::Set:
    case Expr::Tag::ListComp:
    case Expr::Tag::DictComp:
    case Expr::Tag::SetComp:
    case Expr::Tag::GeneratorExp:
    case Expr::Tag::Starred:
    case Expr::Tag::Await:
    case Expr::Tag::Yield:
    case Expr::Tag::YieldFrom:
    case Expr::Tag::NamedExpr: {
      // Comprehensions, sets, slices, starred, await, yield, walrus,
      // bytes and imaginary literals have no lowering.
      refuse(ctx, st, out);
      break;
    }
  }
}

}  // namespace norva::wasm_emit
