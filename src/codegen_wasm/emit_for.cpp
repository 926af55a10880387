// `for` loops: over `range(...)` as a counted loop on i64, over a list by
// walking its elements. Each loop statement has its own hidden counter,
// bounds and step (a list loop its own pointer and index), declared with
// the other locals: the loop variable is only assigned from the counter at
// the top of each iteration, so assigning it in the body, nesting a loop
// over the same name or an empty range never changes how often a loop runs
// nor what the variable holds afterwards.
#include "codegen_wasm/emit_walk.h"
#include "codegen_wasm/lowering.h"

namespace norva::wasm_emit {

namespace {

// The step of a range whose sign is known from the source: +1, -1, 0 for
// a literal zero, nullopt when only the run time knows.
std::optional<int> literal_step_sign(const Expr* step) {
  if (step == nullptr) return 1;
  if (const auto* lit = step->as<Expr::IntLiteral>()) {
    if (lit->value == 0) return 0;
    return lit->value > 0 ? 1 : -1;
  }
  if (const auto* u = step->as<Expr::Unary>()) {
    if (u->op == UnaryOp::Neg) {
      if (const auto* lit = u->operand->as<Expr::IntLiteral>()) {
        if (lit->value > 0) return -1;
      }
    }
  }
  return std::nullopt;
}

bool is_int_like(const WasmType& t) { return t.kind == WasmKind::I64 || t.kind == WasmKind::I32; }

// The loop variable's slot, which the local inference declared with the
// type the loop gives it; nullopt when it holds another kind.
std::optional<std::uint32_t> target_slot(const FuncState& st, const Expr& target, const WasmType& want) {
  const auto* n = target.as<Expr::Name>();
  if (n == nullptr) return std::nullopt;
  const LocalSlot* local = lookup_local(st, n->id);
  if (local == nullptr || local->type != want) return std::nullopt;
  return local->slot;
}

struct Labels {
  std::uint32_t b = 0;  // leaves past the else body (break)
  std::uint32_t e = 0;  // the loop ended by its test: the else body runs
  std::uint32_t l = 0;  // the next iteration
};

Labels open_loop(const Stmt::For& loop, FuncState& st, Code& out) {
  Labels k;
  out.block();
  k.b = open_construct(st);
  k.e = k.b;
  if (loop.orelse) {
    out.block();
    k.e = open_construct(st);
  }
  out.loop();
  k.l = open_construct(st);
  return k;
}

void emit_loop_body(WasmEmitter& ctx, const Stmt::For& loop, const Labels& k, FuncState& st, Code& out) {
  out.block();
  const std::uint32_t c = open_construct(st);
  st.loop_labels.emplace_back(k.b, c);
  emit_block_statements(ctx, loop.body, st, out);
  st.loop_labels.pop_back();
  close_construct(st, out);
}

void close_loop(WasmEmitter& ctx, const Stmt::For& loop, FuncState& st, Code& out) {
  close_construct(st, out);  // the loop
  if (loop.orelse) {
    close_construct(st, out);
    emit_block_statements(ctx, *loop.orelse, st, out);
  }
  close_construct(st, out);
}

void emit_range_for(WasmEmitter& ctx, const Stmt::For& loop, const Expr::Call& range, const ForSlots& slots,
                    FuncState& st, Code& out) {
  const std::size_t n = range.args.size();
  const auto x = target_slot(st, loop.target, WasmType::i64());
  if (!slots.range || n < 1 || n > 3 || !x) {
    refuse(ctx, st, out);
    return;
  }
  for (const Expr& a : range.args) {
    if (!is_int_like(expr_type(ctx, a, st))) {
      refuse(ctx, st, out);  // CPython raises TypeError: the twin answers
      return;
    }
  }
  const Expr* start = n >= 2 ? &range.args[0] : nullptr;
  const Expr& stop = n >= 2 ? range.args[1] : range.args[0];
  const Expr* step = n == 3 ? &range.args[2] : nullptr;
  auto lower_i64 = [&](const Expr& e, std::uint32_t slot) {
    emit_expr(ctx, e, st, out);
    emit_coerce(expr_type(ctx, e, st), WasmType::i64(), out);
    out.local_set(slot);
  };
  if (start != nullptr) {
    lower_i64(*start, slots.counter);
  } else {
    out.i64_const(0);
    out.local_set(slots.counter);
  }
  lower_i64(stop, slots.stop);
  if (step != nullptr) {
    lower_i64(*step, slots.step);
  } else {
    out.i64_const(1);
    out.local_set(slots.step);
  }
  const std::optional<int> sign = literal_step_sign(step);
  if (sign != 1 && sign != -1) {
    // range() refuses a zero step with ValueError: the twin raises it.
    out.local_get(slots.step);
    out.i64_eqz();
    out.if_();
    out.unreachable();
    out.end();
  }

  const Labels k = open_loop(loop, st, out);
  if (sign == 1 || sign == -1) {
    out.local_get(slots.counter);
    out.local_get(slots.stop);
    if (sign == 1) {
      out.i64_lt_s();
    } else {
      out.i64_gt_s();
    }
  } else {
    out.local_get(slots.counter);
    out.local_get(slots.stop);
    out.i64_gt_s();
    out.local_get(slots.counter);
    out.local_get(slots.stop);
    out.i64_lt_s();
    out.local_get(slots.step);
    out.i64_const(0);
    out.i64_lt_s();
    out.select();
  }
  out.i32_eqz();
  out.br_if(branch_depth(st, k.e));
  out.local_get(slots.counter);
  out.local_set(*x);
  mark_name_bound(st, loop.target.as<Expr::Name>()->id, out);
  emit_loop_body(ctx, loop, k, st, out);
  // The next value; a sum beyond the i64 range lies beyond every stop, so
  // the loop ends there instead of wrapping round.
  out.local_get(slots.counter);
  out.local_get(slots.step);
  out.i64_add();
  out.local_set(slots.next);
  out.local_get(slots.counter);
  out.local_get(slots.next);
  out.i64_xor();
  out.local_get(slots.step);
  out.local_get(slots.next);
  out.i64_xor();
  out.i64_and();
  out.i64_const(0);
  out.i64_lt_s();
  out.br_if(branch_depth(st, k.e));
  out.local_get(slots.next);
  out.local_set(slots.counter);
  out.br(branch_depth(st, k.l));
  close_loop(ctx, loop, st, out);
}

void emit_list_for(WasmEmitter& ctx, const Stmt::For& loop, const WasmType& list, const ForSlots& slots,
                   FuncState& st, Code& out) {
  const WasmType elem = list.element();
  const auto x = target_slot(st, loop.target, elem);
  if (slots.range || !x) {
    refuse(ctx, st, out);
    return;
  }
  emit_expr(ctx, loop.iter, st, out);
  out.local_set(slots.ptr);
  out.i32_const(0);
  out.local_set(slots.index);
  const Labels k = open_loop(loop, st, out);
  // The length is read on every iteration, as CPython's list iterator does.
  out.local_get(slots.index);
  out.local_get(slots.ptr);
  out.i32_load(2, 0);
  out.i32_ge_s();
  out.br_if(branch_depth(st, k.e));
  out.local_get(slots.ptr);
  out.i32_const(8);
  out.i32_add();
  out.local_get(slots.index);
  out.i32_const(static_cast<std::int32_t>(value_width(elem)));
  out.i32_mul();
  out.i32_add();
  emit_load(elem, 0, out);
  out.local_set(*x);
  mark_name_bound(st, loop.target.as<Expr::Name>()->id, out);
  emit_loop_body(ctx, loop, k, st, out);
  emit_increment(slots.index, out);
  out.br(branch_depth(st, k.l));
  close_loop(ctx, loop, st, out);
}

}  // namespace

const Expr::Call* range_call(const WasmEmitter& ctx, const Expr& iter, const FuncState& st) {
  const auto* call = iter.as<Expr::Call>();
  if (call == nullptr) return nullptr;
  const auto* callee = call->func->as<Expr::Name>();
  if (callee == nullptr || callee->id != "range") return nullptr;
  if (ctx.module_names.contains("range") || lookup_local(st, "range") != nullptr) return nullptr;
  return call;
}

void declare_loop_slots(const WasmEmitter& ctx, const Block& body, FuncState& st) {
  std::uint32_t k = 0;
  for (const Stmt& top : body) {
    walk_lowered_stmt(top, [](const Expr&) {}, [&](const Stmt& s) {
      const auto* loop = s.as<Stmt::For>();
      if (loop == nullptr) return;
      const std::string n = std::to_string(k++);
      ForSlots slots;
      if (range_call(ctx, loop->iter, st) != nullptr) {
        slots.range = true;
        slots.counter = declare_hidden(st, "__for_c" + n, WasmType::i64());
        slots.stop = declare_hidden(st, "__for_stop" + n, WasmType::i64());
        slots.step = declare_hidden(st, "__for_step" + n, WasmType::i64());
        slots.next = declare_hidden(st, "__for_next" + n, WasmType::i64());
      } else {
        slots.ptr = declare_hidden(st, "__for_p" + n, WasmType::i32());
        slots.index = declare_hidden(st, "__for_i" + n, WasmType::i32());
      }
      st.for_slots.emplace(loop, slots);
    });
  }
}

void emit_for(WasmEmitter& ctx, const Stmt::For& loop, FuncState& st, Code& out) {
  auto it = st.for_slots.find(&loop);
  if (it == st.for_slots.end()) {
    refuse(ctx, st, out);
    return;
  }
  if (const Expr::Call* range = range_call(ctx, loop.iter, st)) {
    emit_range_for(ctx, loop, *range, it->second, st, out);
    return;
  }
  const WasmType t = expr_type(ctx, loop.iter, st);
  if (t.kind != WasmKind::PtrList) {
    refuse(ctx, st, out);
    return;
  }
  emit_list_for(ctx, loop, t, it->second, st, out);
}

}  // namespace norva::wasm_emit
