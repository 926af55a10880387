// `map`, `filter`, `reduce` and `sorted` over lists: one loop in the body
// of the calling function. `map`, `filter` and `reduce` call their closure
// once per element through the function table; `sorted` sorts a copy by
// insertion, stably. The closure and the list wait in save slots while the
// later arguments are lowered, so a builtin nested in an argument (which
// uses the same scratch locals) cannot overwrite them.
#include <optional>

#include "codegen_wasm/lowering.h"

namespace norva::wasm_emit {

namespace {

// The scratch the routines use: __t3 .. __t7 and two save slots above the
// current depth.
bool has_scratch(const FuncState& st, std::uint32_t saves) {
  return st.tmp_i32.size() >= 8 && st.save_depth + saves <= st.save_slots.size();
}

// A lambda written in place has the type its record gives it (its
// parameters hinted by the list it walks); any other closure its own.
WasmType closure_type(const WasmEmitter& ctx, const Expr& f, const FuncState& st) {
  if (const auto* lambda = f.as<Expr::Lambda>()) {
    if (const LambdaRecord* r = lambda_record(ctx, *lambda)) return r->signature;
  }
  return expr_type(ctx, f, st);
}

void element_address(std::uint32_t list, std::uint32_t index, std::int32_t size, Code& out) {
  out.local_get(list);
  out.i32_const(8);
  out.i32_add();
  out.local_get(index);
  out.i32_const(size);
  out.i32_mul();
  out.i32_add();
}

// The address of element index + 1.
void element_after_address(std::uint32_t list, std::uint32_t index, std::int32_t size, Code& out) {
  out.local_get(list);
  out.i32_const(8);
  out.i32_add();
  out.local_get(index);
  out.i32_const(1);
  out.i32_add();
  out.i32_const(size);
  out.i32_mul();
  out.i32_add();
}

std::int32_t width(const WasmType& t) { return static_cast<std::int32_t>(value_width(t)); }

// The loop over __t6 from `start` while it is below __t7.
void loop_from(const FuncState& st, std::int32_t start, Code& out) {
  out.i32_const(start);
  out.local_set(st.tmp_i32[6]);
  out.block();
  out.loop();
  out.local_get(st.tmp_i32[6]);
  out.local_get(st.tmp_i32[7]);
  out.i32_ge_s();
  out.br_if(1);
}

void loop_tail(const FuncState& st, Code& out) {
  out.local_get(st.tmp_i32[6]);
  out.i32_const(1);
  out.i32_add();
  out.local_set(st.tmp_i32[6]);
  out.br(0);
  out.end();
  out.end();
}

// What `map` and `filter` walk: the closure's type (with a result), the
// list's elements and the table type of the calls; none when the call does
// not have that form or the scratch of `saves` save slots is missing.
struct Walk {
  WasmType closure;
  WasmType element;
  std::uint32_t type_index;
};

std::optional<Walk> walk_of(const WasmEmitter& ctx, const Expr::Call& call, const FuncState& st, std::uint32_t saves) {
  if (call.args.size() != 2 || !ctx.uses_memory || !has_scratch(st, saves)) return std::nullopt;
  const WasmType ft = closure_type(ctx, call.args[0], st);
  const WasmType xt = expr_type(ctx, call.args[1], st);
  auto ti = ctx.closure_type_indices.find(ft);
  if (ft.kind != WasmKind::PtrClosure || xt.kind != WasmKind::PtrList || ti == ctx.closure_type_indices.end() ||
      !ft.closure_ret()) {
    return std::nullopt;
  }
  return Walk{ft, xt.element(), ti->second};
}

// The closure (in a save slot) and the list are lowered in Python's order;
// then the closure goes to __t3, the list to __t4 and its length to __t7.
void closure_and_list(WasmEmitter& ctx, const Expr& f, const Expr& xs, FuncState& st, Code& out) {
  const std::uint32_t sv = st.save_slots[st.save_depth];
  emit_expr(ctx, f, st, out);
  out.local_set(sv);
  ++st.save_depth;
  emit_expr(ctx, xs, st, out);
  --st.save_depth;
  out.local_set(st.tmp_i32[4]);
  out.local_get(sv);
  out.local_set(st.tmp_i32[3]);
  out.local_get(st.tmp_i32[4]);
  out.i32_load(2, 0);
  out.local_set(st.tmp_i32[7]);
}

void new_list(const WasmEmitter& ctx, const FuncState& st, std::int32_t size, bool set_length, Code& out) {
  const std::uint32_t n = st.tmp_i32[7];
  const std::uint32_t r = st.tmp_i32[5];
  out.local_get(n);
  out.i32_const(size);
  out.i32_mul();
  out.i32_const(8);
  out.i32_add();
  out.call(ctx.import_count);
  out.local_set(r);
  if (set_length) {
    out.local_get(r);
    out.local_get(n);
    out.i32_store(2, 0);
  }
  out.local_get(r);
  out.local_get(n);
  out.i32_store(2, 4);
}

// Calls the closure in __t3 on element i of __t4; `extra` pushes a leading
// argument after the environment.
template <class Extra>
void call_closure(const FuncState& st, const WasmType& element, std::uint32_t type_index, Extra extra, Code& out) {
  out.local_get(st.tmp_i32[3]);
  out.i32_load(2, 4);
  extra();
  element_address(st.tmp_i32[4], st.tmp_i32[6], width(element), out);
  emit_load(element, 0, out);
  out.local_get(st.tmp_i32[3]);
  out.i32_load(2, 0);
  out.call_indirect(type_index, 0);
}

}  // namespace

// map(f, xs): a new list of the closure's results.
void emit_map_call(WasmEmitter& ctx, const Expr::Call& call, FuncState& st, Code& out) {
  const std::optional<Walk> w = walk_of(ctx, call, st, 1);
  // The result's element must be what the typing of the call says, or its
  // readers would take the elements for another kind.
  const WasmType said = w ? expr_type(ctx, call.args[0], st) : WasmType::i64();
  if (!w || !said.closure_ret() || !(*w->closure.closure_ret() == *said.closure_ret())) {
    refuse(ctx, st, out);
    return;
  }
  const WasmType r = *w->closure.closure_ret();
  closure_and_list(ctx, call.args[0], call.args[1], st, out);
  new_list(ctx, st, width(r), true, out);
  loop_from(st, 0, out);
  element_address(st.tmp_i32[5], st.tmp_i32[6], width(r), out);
  call_closure(st, w->element, w->type_index, [] {}, out);
  emit_pending_error_check(ctx, st, out);
  emit_store(r, 0, out);
  loop_tail(st, out);
  out.local_get(st.tmp_i32[5]);
}

// filter(f, xs): the elements whose closure result is true, in order; the
// new list keeps the capacity n.
void emit_filter_call(WasmEmitter& ctx, const Expr::Call& call, FuncState& st, Code& out) {
  const std::optional<Walk> w = walk_of(ctx, call, st, 2);
  if (!w) {
    refuse(ctx, st, out);
    return;
  }
  const WasmType& e = w->element;
  const std::int32_t s = width(e);
  const std::uint32_t kept = st.save_slots[st.save_depth + 1];
  closure_and_list(ctx, call.args[0], call.args[1], st, out);
  new_list(ctx, st, s, false, out);
  out.i32_const(0);
  out.local_set(kept);
  loop_from(st, 0, out);
  call_closure(st, e, w->type_index, [] {}, out);
  emit_pending_error_check(ctx, st, out);
  // Python takes any value's truth: `lambda x: x % 2` keeps the odd ones.
  emit_truth_test(ctx, *w->closure.closure_ret(), out);
  out.if_();
  element_address(st.tmp_i32[5], kept, s, out);
  element_address(st.tmp_i32[4], st.tmp_i32[6], s, out);
  emit_load(e, 0, out);
  emit_store(e, 0, out);
  emit_increment(kept, out);
  out.end();
  loop_tail(st, out);
  out.local_get(st.tmp_i32[5]);
  out.local_get(kept);
  out.i32_store(2, 0);
  out.local_get(st.tmp_i32[5]);
}

// reduce(f, xs, init): the accumulator after the closure has folded every
// element into it; init when the list is empty.
void emit_reduce_call(WasmEmitter& ctx, const Expr::Call& call, FuncState& st, Code& out) {
  if (call.args.size() != 3 || !ctx.uses_memory || !has_scratch(st, 2)) {
    refuse(ctx, st, out);
    return;
  }
  const WasmType own = closure_type(ctx, call.args[0], st);
  const WasmType xt = expr_type(ctx, call.args[1], st);
  const WasmType it = expr_type(ctx, call.args[2], st);
  if (own.kind != WasmKind::PtrClosure || xt.kind != WasmKind::PtrList) {
    refuse(ctx, st, out);
    return;
  }
  const WasmType e = xt.element();
  WasmType key = own;
  const auto& params = own.items;
  if (params.size() == 2 && params[0].kind == WasmKind::I64 && params[1].kind == WasmKind::I64 &&
      !(e.kind == WasmKind::I64 && it.kind == WasmKind::I64)) {
    key = WasmType::closure({it, e}, it);
  }
  const WasmType acc_type = key.closure_ret() ? *key.closure_ret() : e;
  auto ti = ctx.closure_type_indices.find(key);
  const std::uint32_t* acc = nullptr;
  if (acc_type.kind == WasmKind::F64) {
    if (auto h = st.hidden.find("__reduce_f64"); h != st.hidden.end()) acc = &h->second;
  } else if (acc_type.kind == WasmKind::I64) {
    if (auto h = st.hidden.find("__reduce_i64"); h != st.hidden.end()) acc = &h->second;
  }
  // The typing of the call says the start value's kind: the accumulator
  // must be of that kind, or its readers would take it for another.
  if (ti == ctx.closure_type_indices.end() || acc == nullptr || !(acc_type == it)) {
    refuse(ctx, st, out);
    return;
  }
  const std::uint32_t a = *acc;
  const std::uint32_t list_wait = st.save_slots[st.save_depth + 1];
  const std::uint32_t sv = st.save_slots[st.save_depth];
  emit_expr(ctx, call.args[0], st, out);
  out.local_set(sv);
  ++st.save_depth;
  emit_expr(ctx, call.args[1], st, out);
  out.local_set(list_wait);
  ++st.save_depth;
  emit_expr(ctx, call.args[2], st, out);
  st.save_depth -= 2;
  emit_coerce(it, acc_type, out);
  out.local_set(a);
  out.local_get(sv);
  out.local_set(st.tmp_i32[3]);
  out.local_get(list_wait);
  out.local_set(st.tmp_i32[4]);
  out.local_get(st.tmp_i32[4]);
  out.i32_load(2, 0);
  out.local_set(st.tmp_i32[7]);
  loop_from(st, 0, out);
  call_closure(st, e, ti->second, [&] { out.local_get(a); }, out);
  out.local_set(a);
  emit_pending_error_check(ctx, st, out);
  loop_tail(st, out);
  out.local_get(a);
}

// sorted(xs): an ascending, stable copy by insertion (an element moves
// only past strictly greater ones). Lists of other elements are the list
// itself.
void emit_sorted_call(WasmEmitter& ctx, const Expr::Call& call, FuncState& st, Code& out) {
  if (call.args.empty() || !ctx.uses_memory || !has_scratch(st, 0)) {
    refuse(ctx, st, out);
    return;
  }
  const WasmType xt = expr_type(ctx, call.args[0], st);
  if (xt.kind != WasmKind::PtrList) {
    refuse(ctx, st, out);
    return;
  }
  const WasmType e = xt.element();
  if (e.kind != WasmKind::I64 && e.kind != WasmKind::F64 && e.kind != WasmKind::I32) {
    emit_expr(ctx, call.args[0], st, out);
    return;
  }
  const char* key_name = e.kind == WasmKind::I64 ? "__sort_key" : e.kind == WasmKind::F64 ? "__sort_key_f64" : "__sort_key_i32";
  auto key_slot = st.hidden.find(key_name);
  if (key_slot == st.hidden.end()) {
    refuse(ctx, st, out);
    return;
  }
  const std::uint32_t key = key_slot->second;
  const std::int32_t s = width(e);
  const std::uint32_t src = st.tmp_i32[4];
  const std::uint32_t dst = st.tmp_i32[5];
  const std::uint32_t i = st.tmp_i32[6];
  const std::uint32_t j = st.tmp_i32[3];
  emit_expr(ctx, call.args[0], st, out);
  out.local_set(src);
  out.local_get(src);
  out.i32_load(2, 0);
  out.local_set(st.tmp_i32[7]);
  new_list(ctx, st, s, true, out);
  out.local_get(dst);
  out.i32_const(8);
  out.i32_add();
  out.local_get(src);
  out.i32_const(8);
  out.i32_add();
  out.local_get(st.tmp_i32[7]);
  out.i32_const(s);
  out.i32_mul();
  out.memory_copy();
  loop_from(st, 1, out);
  element_address(dst, i, s, out);
  emit_load(e, 0, out);
  out.local_set(key);
  out.local_get(i);
  out.i32_const(1);
  out.i32_sub();
  out.local_set(j);
  out.block();
  out.loop();
  out.local_get(j);
  out.i32_const(0);
  out.i32_lt_s();
  out.br_if(1);
  element_address(dst, j, s, out);
  emit_load(e, 0, out);
  out.local_get(key);
  if (e.kind == WasmKind::I64) out.i64_le_s();
  else if (e.kind == WasmKind::F64) out.f64_le();
  else out.i32_le_s();
  out.br_if(1);
  // Element j + 1 := element j.
  element_after_address(dst, j, s, out);
  element_address(dst, j, s, out);
  emit_load(e, 0, out);
  emit_store(e, 0, out);
  out.local_get(j);
  out.i32_const(1);
  out.i32_sub();
  out.local_set(j);
  out.br(0);
  out.end();
  out.end();
  // Element j + 1 := key.
  element_after_address(dst, j, s, out);
  out.local_get(key);
  emit_store(e, 0, out);
  loop_tail(st, out);
  out.local_get(dst);
}

}  // namespace norva::wasm_emit
