// Calls: of admitted functions (directly, with the pending-error test
// after them), of closures held in locals, of the builtins `len`, `abs`,
// `min`, `max`, `int`, `float` and `range`, and of the `math` functions
// through the host's imports. A math result that CPython would refuse (a
// NaN from numbers, an infinity from finite numbers, `floor`/`ceil` of a
// non-finite value) traps, so the exact twin raises the error.
#include <algorithm>
#include <set>

#include "codegen_wasm/lowering.h"
#include "wasm/admission_tables.h"

namespace norva::wasm_emit {

namespace {

void require_args(const Expr::Call& call) {
  if (call.args.empty()) throw WasmEmitterFault("assertion failed: !args.is_empty()");
}

void emit_len(WasmEmitter& ctx, const Expr& x, FuncState& st, Code& out) {
  const WasmType t = expr_type(ctx, x, st);
  switch (t.kind) {
    case WasmKind::Ptr:
    case WasmKind::PtrList:
      emit_expr(ctx, x, st, out);
      out.i32_load(2, 0);
      out.i64_extend_i32_s();
      return;
    case WasmKind::PtrArray:
      emit_expr(ctx, x, st, out);
      out.i32_load(2, 8);
      out.i64_extend_i32_s();
      return;
    case WasmKind::PtrTuple:
      out.i64_const(static_cast<std::int64_t>(t.items.size()));
      return;
    case WasmKind::PtrDict:
      emit_expr(ctx, x, st, out);
      if (auto it = ctx.import_indices.find("__dict_len"); it != ctx.import_indices.end()) {
        out.call(it->second);
        out.i64_extend_i32_s();
        return;
      }
      out.drop();
      out.i64_const(0);
      return;
    default:
      emit_expr(ctx, x, st, out);
      out.drop();
      out.i64_const(0);
      return;
  }
}

void emit_abs(WasmEmitter& ctx, const Expr& x, FuncState& st, Code& out) {
  const WasmType t = expr_type(ctx, x, st);
  if (t.kind == WasmKind::I64) {
    const std::uint32_t ck = st.ck_i64[0];
    emit_expr(ctx, x, st, out);
    out.local_tee(ck);
    out.i64_const(INT64_MIN);
    out.i64_eq();
    out.if_();
    emit_set_overflow(ctx, out);
    out.end();
    out.local_get(ck);
    out.i64_const(0);
    out.local_get(ck);
    out.i64_sub();
    out.local_get(ck);
    out.i64_const(0);
    out.i64_ge_s();
    out.select();
    return;
  }
  if (t.kind == WasmKind::F64) {
    emit_expr(ctx, x, st, out);
    out.f64_abs();
    return;
  }
  // A truth value is 0 or 1: its own absolute value. Evaluated once.
  emit_expr(ctx, x, st, out);
}

void emit_min_max(WasmEmitter& ctx, bool is_min, const Expr::Call& call, FuncState& st, Code& out) {
  if (call.args.size() != 2) throw WasmEmitterFault("assertion failed: args.len() == 2");
  const Expr& a = call.args[0];
  const Expr& b = call.args[1];
  const WasmType ta = expr_type(ctx, a, st);
  const WasmType tb = expr_type(ctx, b, st);
  if (ta.kind != WasmKind::F64 && tb.kind != WasmKind::F64) {
    // Each argument is evaluated once, as in CPython: both reach the stack
    // before either is kept, so a call inside the second cannot overwrite
    // the first. A tie gives the first argument.
    emit_expr(ctx, a, st, out);
    emit_coerce(ta, WasmType::i64(), out);
    emit_expr(ctx, b, st, out);
    emit_coerce(tb, WasmType::i64(), out);
    const std::uint32_t x = st.ck_i64[0], y = st.ck_i64[1];
    out.local_set(y);
    out.local_set(x);
    out.local_get(x);
    out.local_get(y);
    out.local_get(x);
    out.local_get(y);
    if (is_min) {
      out.i64_le_s();
    } else {
      out.i64_ge_s();
    }
    out.select();
    return;
  }
  emit_expr(ctx, a, st, out);
  emit_coerce(ta, WasmType::f64(), out);
  emit_expr(ctx, b, st, out);
  emit_coerce(tb, WasmType::f64(), out);
  if (is_min) {
    out.f64_min();
  } else {
    out.f64_max();
  }
}

// `xs.append(v)`: the value goes to index length, which must lie within
// the list's allocation; a full list traps and the twin appends.
void emit_append(WasmEmitter& ctx, const Expr& list, const WasmType& lt, const Expr& v, FuncState& st,
                 Code& out) {
  const std::uint32_t d = st.save_depth;
  if (d >= st.save_slots.size()) {
    refuse(ctx, st, out);
    return;
  }
  const std::uint32_t p = st.save_slots[d];
  const WasmType e = lt.element();
  emit_expr(ctx, list, st, out);
  out.local_set(p);
  out.local_get(p);
  out.i32_load(2, 0);
  out.local_get(p);
  out.i32_load(2, 4);
  out.i32_ge_u();
  out.if_();
  out.unreachable();
  out.end();
  out.local_get(p);
  out.i32_const(8);
  out.i32_add();
  out.local_get(p);
  out.i32_load(2, 0);
  out.i32_const(static_cast<std::int32_t>(value_width(e)));
  out.i32_mul();
  out.i32_add();
  ++st.save_depth;
  emit_expr(ctx, v, st, out);
  --st.save_depth;
  emit_coerce(expr_type(ctx, v, st), e, out);
  emit_store(e, 0, out);
  out.local_get(p);
  out.local_get(p);
  out.i32_load(2, 0);
  out.i32_const(1);
  out.i32_add();
  out.i32_store(2, 0);
  out.i32_const(0);
}

// `xs.pop()`: the last element; an empty list raises IndexError (or traps
// in a module without error globals) and its length stays 0.
void emit_pop(WasmEmitter& ctx, const Expr& list, const WasmType& lt, FuncState& st, Code& out) {
  const std::uint32_t d = st.save_depth;
  if (d >= st.save_slots.size()) {
    refuse(ctx, st, out);
    return;
  }
  const std::uint32_t p = st.save_slots[d];
  const WasmType e = lt.element();
  emit_expr(ctx, list, st, out);
  out.local_set(p);
  out.local_get(p);
  out.i32_load(2, 0);
  out.i32_eqz();
  out.if_();
  open_construct(st);
  emit_raise_index_error(ctx, st, out);
  close_construct(st, out);
  out.local_get(p);
  out.local_get(p);
  out.i32_load(2, 0);
  out.i32_const(1);
  out.i32_sub();
  out.i32_store(2, 0);
  out.local_get(p);
  out.i32_const(8);
  out.i32_add();
  out.local_get(p);
  out.i32_load(2, 0);
  out.i32_const(static_cast<std::int32_t>(value_width(e)));
  out.i32_mul();
  out.i32_add();
  emit_load(e, 0, out);
}

void emit_method_call(WasmEmitter& ctx, const Expr::Attribute& attr, const Expr::Call& call, FuncState& st,
                      Code& out) {
  const WasmType t = expr_type(ctx, *attr.value, st);
  if (t.kind == WasmKind::Ptr && emit_str_method(ctx, *attr.value, attr.attr, call, st, out)) return;
  if (t.kind == WasmKind::PtrList && attr.attr == "append" && call.args.size() == 1) {
    emit_append(ctx, *attr.value, t, call.args[0], st, out);
    return;
  }
  if (t.kind == WasmKind::PtrList && attr.attr == "pop" && call.args.empty()) {
    emit_pop(ctx, *attr.value, t, st, out);
    return;
  }
  if (t.kind == WasmKind::PtrDict && attr.attr == "get" && call.args.size() == 1) {
    if (auto get = ctx.import_indices.find("__dict_get_str"); get != ctx.import_indices.end()) {
      emit_expr(ctx, *attr.value, st, out);
      emit_expr(ctx, call.args[0], st, out);
      out.call(get->second);
      return;
    }
  }
  // A method of another shape (pop with an index, get with a default,
  // string methods): the function stays on JavaScript.
  refuse(ctx, st, out);
}

// Pushes 1 when the f64 in `slot` is finite, else 0.
void push_finite(std::uint32_t slot, Code& out) {
  out.local_get(slot);
  out.local_get(slot);
  out.f64_sub();
  out.f64_const(0.0);
  out.f64_eq();
}

// Pushes 1 when the f64 in `slot` is NaN, else 0.
void push_nan(std::uint32_t slot, Code& out) {
  out.local_get(slot);
  out.local_get(slot);
  out.f64_ne();
}

void emit_math_call(WasmEmitter& ctx, const std::string& f, const Expr::Call& call, FuncState& st, Code& out) {
  const std::optional<std::uint32_t> arity = math_function_arity(f);
  auto import = ctx.import_indices.find(f);
  if (!arity || import == ctx.import_indices.end()) {
    throw WasmEmitterFault("math import index not registered");
  }
  const std::size_t k = std::min<std::size_t>(*arity, call.args.size());
  if (k != *arity || st.ckf_f64.size() < 2 || !st.math_result) {
    // Too few arguments: CPython raises TypeError, the twin answers.
    refuse(ctx, st, out);
    return;
  }
  // Both arguments reach the stack before either is kept, so a math call
  // inside the second cannot overwrite the first.
  for (std::size_t i = 0; i < k; ++i) {
    emit_expr(ctx, call.args[i], st, out);
    emit_coerce(expr_type(ctx, call.args[i], st), WasmType::f64(), out);
  }
  for (std::size_t i = k; i-- > 0;) out.local_set(st.ckf_f64[i]);
  if (f == "floor" || f == "ceil") {
    // CPython refuses to turn a NaN or an infinity into an int.
    push_finite(st.ckf_f64[0], out);
    out.i32_eqz();
    out.if_();
    out.unreachable();
    out.end();
  }
  for (std::size_t i = 0; i < k; ++i) out.local_get(st.ckf_f64[i]);
  out.call(import->second);
  out.local_set(*st.math_result);
  // A NaN from arguments that hold none is a domain error in CPython.
  push_nan(*st.math_result, out);
  push_nan(st.ckf_f64[0], out);
  if (k == 2) {
    push_nan(st.ckf_f64[1], out);
    out.i32_or();
  }
  out.i32_eqz();
  out.i32_and();
  // An infinity from finite arguments is a range (or pole) error.
  push_finite(*st.math_result, out);
  out.i32_eqz();
  push_nan(*st.math_result, out);
  out.i32_eqz();
  out.i32_and();
  push_finite(st.ckf_f64[0], out);
  out.i32_and();
  if (k == 2) {
    push_finite(st.ckf_f64[1], out);
    out.i32_and();
  }
  out.i32_or();
  out.if_();
  out.unreachable();
  out.end();
  out.local_get(*st.math_result);
}

void emit_direct_call(WasmEmitter& ctx, std::uint32_t index, const Expr::Call& call, FuncState& st,
                      Code& out) {
  for (const Expr& a : call.args) emit_expr(ctx, a, st, out);
  out.call(index);
  emit_pending_error_check(ctx, st, out);
}

void emit_closure_call(WasmEmitter& ctx, const LocalSlot& local, std::uint32_t type_index,
                       const Expr::Call& call, FuncState& st, Code& out) {
  out.local_get(local.slot);
  out.i32_load(2, 4);
  for (const Expr& a : call.args) emit_expr(ctx, a, st, out);
  out.local_get(local.slot);
  out.i32_load(2, 0);
  out.call_indirect(type_index, 0);
  // A call that raised inside the closure left its error pending.
  emit_pending_error_check(ctx, st, out);
}

void emit_name_call(WasmEmitter& ctx, const std::string& n, const Expr::Call& call, FuncState& st,
                    Code& out) {
  if (!ctx.module_names.contains(n) && lookup_local(st, n) == nullptr) {
    if (n == "len") {
      if (!call.args.empty()) emit_len(ctx, call.args[0], st, out);
      return;
    }
    if (n == "abs") {
      require_args(call);
      emit_abs(ctx, call.args[0], st, out);
      return;
    }
    if (n == "int") {
      require_args(call);
      const WasmType t = expr_type(ctx, call.args[0], st);
      emit_expr(ctx, call.args[0], st, out);
      // The trapping conversion: NaN, the infinities and values beyond the
      // i64 range have no 64-bit int, so the twin answers them.
      if (t.kind == WasmKind::F64) out.i64_trunc_f64_s();
      if (t.kind == WasmKind::I32) out.i64_extend_i32_s();
      return;
    }
    if (n == "float") {
      require_args(call);
      const WasmType t = expr_type(ctx, call.args[0], st);
      emit_expr(ctx, call.args[0], st, out);
      if (t.kind == WasmKind::I64) out.f64_convert_i64_s();
      if (t.kind == WasmKind::I32) out.f64_convert_i32_s();
      return;
    }
    if (n == "range") {
      out.i64_const(0);
      return;
    }
    if (n == "min" || n == "max") {
      emit_min_max(ctx, n == "min", call, st, out);
      return;
    }
    if (n == "map") {
      emit_map_call(ctx, call, st, out);
      return;
    }
    if (n == "filter") {
      emit_filter_call(ctx, call, st, out);
      return;
    }
    if (n == "reduce") {
      emit_reduce_call(ctx, call, st, out);
      return;
    }
    if (n == "sorted") {
      emit_sorted_call(ctx, call, st, out);
      return;
    }
  }
  if (lookup_local(st, n) == nullptr) {
    if (auto alias = ctx.math_aliases.find(n); alias != ctx.math_aliases.end() && math_function_arity(alias->second)) {
      emit_math_call(ctx, alias->second, call, st, out);
      return;
    }
  }
  if (const LocalSlot* local = lookup_local(st, n)) {
    if (local->type.kind == WasmKind::PtrClosure) {
      if (auto ti = ctx.closure_type_indices.find(local->type); ti != ctx.closure_type_indices.end()) {
        emit_closure_call(ctx, *local, ti->second, call, st, out);
        return;
      }
    }
  }
  if (auto f = ctx.func_indices.find(n); f != ctx.func_indices.end()) {
    emit_direct_call(ctx, f->second, call, st, out);
    return;
  }
  // An unknown callee: nothing is emitted, the function fails validation
  // and the driver keeps it on JavaScript.
}

}  // namespace

void emit_call(WasmEmitter& ctx, const Expr::Call& call, FuncState& st, Code& out) {
  if (const auto* name = call.func->as<Expr::Name>()) {
    emit_name_call(ctx, name->id, call, st, out);
    return;
  }
  if (const auto* attr = call.func->as<Expr::Attribute>()) {
    const auto* obj = attr->value->as<Expr::Name>();
    if (obj != nullptr && obj->id == "math" && math_function_arity(attr->attr)) {
      emit_math_call(ctx, attr->attr, call, st, out);
      return;
    }
    emit_method_call(ctx, *attr, call, st, out);
  }
}

bool call_leaves_value(const WasmEmitter& ctx, const Expr& e, const FuncState& st) {
  const auto* call = e.as<Expr::Call>();
  if (call == nullptr) return true;
  const auto* name = call->func->as<Expr::Name>();
  if (name == nullptr) return true;
  const std::string& n = name->id;
  if (lookup_local(st, n) != nullptr) return true;
  static const std::set<std::string> builtins = {"len", "abs", "int", "float", "range", "min", "max",
                                                 "map", "filter", "reduce", "sorted"};
  if (!ctx.module_names.contains(n) && (builtins.contains(n) || ctx.math_aliases.contains(n))) return true;
  auto sig = ctx.admitted.find(n);
  if (sig == ctx.admitted.end() || !ctx.func_indices.contains(n)) return true;
  return to_wasm_type(sig->second.ret).has_value();
}

void emit_expr_statement(WasmEmitter& ctx, const Expr& e, FuncState& st, Code& out) {
  emit_expr(ctx, e, st, out);
  if (call_leaves_value(ctx, e, st)) out.drop();
}

}  // namespace norva::wasm_emit
