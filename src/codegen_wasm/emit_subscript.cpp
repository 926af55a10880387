// Subscript reads and element stores: list and array elements with
// CPython's negative indexes and IndexError beyond either end, both forms
// of a two-dimensional element (`a[i, j]`, `a[i][j]`), `.shape[k]`, tuple
// fields, dict entries through the host and single bytes of strings. A
// subscript at nesting level d keeps its container and index in level d's
// locals, and everything lowered inside it runs at level d + 1.
#include "codegen_wasm/emit_walk.h"
#include "codegen_wasm/lowering.h"
#include "wasm/admission_tables.h"

namespace norva::wasm_emit {

namespace {

bool is_float_dtype(Dtype d) { return d == Dtype::Float32 || d == Dtype::Float64; }

std::int32_t dtype_size(Dtype d) {
  switch (d) {
    case Dtype::Int64:
    case Dtype::Float64: return 8;
    case Dtype::Uint8: return 1;
    default: return 4;
  }
}

WasmType dtype_value_type(Dtype d) { return is_float_dtype(d) ? WasmType::f64() : WasmType::i64(); }

void emit_array_load(Dtype d, Code& out) {
  switch (d) {
    case Dtype::Int32:
      out.i32_load(2, 0);
      out.i64_extend_i32_s();
      return;
    case Dtype::Int64: out.i64_load(3, 0); return;
    case Dtype::Float32:
      out.f32_load(2, 0);
      out.f64_promote_f32();
      return;
    case Dtype::Float64: out.f64_load(3, 0); return;
    case Dtype::Uint8:
      out.i32_load8_u(0, 0);
      out.i64_extend_i32_u();
      return;
  }
}

// The value on the stack (I64 or F64, as the dtype's value type) narrowed
// and stored at the address below it.
void emit_array_store(Dtype d, Code& out) {
  switch (d) {
    case Dtype::Int32:
      out.i32_wrap_i64();
      out.i32_store(2, 0);
      return;
    case Dtype::Int64: out.i64_store(3, 0); return;
    case Dtype::Float32:
      out.f32_demote_f64();
      out.f32_store(2, 0);
      return;
    case Dtype::Float64: out.f64_store(3, 0); return;
    case Dtype::Uint8:
      out.i32_wrap_i64();
      out.i32_store8(0, 0);
      return;
  }
}

// Lowers `e` one subscript level deeper.
void emit_inner(WasmEmitter& ctx, const Expr& e, FuncState& st, Code& out) {
  ++st.subscript_depth;
  emit_expr(ctx, e, st, out);
  --st.subscript_depth;
}

// The index on the stack (of type `index`) becomes the normalised i64 in
// `n` and the i32 in `i`; leaves 1 when it lies outside [0, length).
void emit_bounds_check(std::uint32_t container, std::uint32_t i, std::uint32_t n, std::uint32_t len,
                       const WasmType& index, std::uint32_t length_offset, Code& out) {
  emit_coerce(index, WasmType::i64(), out);
  out.local_set(n);
  out.local_get(container);
  out.i32_load(2, length_offset);
  out.i64_extend_i32_u();
  out.local_set(len);
  out.local_get(n);
  out.i64_const(0);
  out.i64_lt_s();
  out.if_();
  out.local_get(n);
  out.local_get(len);
  out.i64_add();
  out.local_set(n);
  out.end();
  out.local_get(n);
  out.i32_wrap_i64();
  out.local_set(i);
  out.local_get(n);
  out.i64_const(0);
  out.i64_lt_s();
  out.local_get(n);
  out.local_get(len);
  out.i64_ge_s();
  out.i32_or();
}

bool index_is_integral(const WasmEmitter& ctx, const Expr& index, const FuncState& st) {
  const WasmKind k = expr_type(ctx, index, st).kind;
  return k == WasmKind::I64 || k == WasmKind::I32;
}

// `a[i, j]` or `a[i][j]` on a two-dimensional array.
struct Array2d {
  const Expr* array = nullptr;
  const Expr* row = nullptr;
  const Expr* col = nullptr;
  Dtype dtype = Dtype::Int32;
};

std::optional<Array2d> match_array2d_subscript(const WasmEmitter& ctx, const Expr::Subscript& sub,
                                               const FuncState& st) {
  if (const auto* pair = sub.index->as<Expr::Tuple>()) {
    const WasmType t = expr_type(ctx, *sub.value, st);
    if (pair->elements.size() == 2 && t.kind == WasmKind::PtrArray && t.ndim == 2) {
      return Array2d{sub.value.get(), &pair->elements[0], &pair->elements[1], t.dtype};
    }
    return std::nullopt;
  }
  if (const auto* inner = sub.value->as<Expr::Subscript>()) {
    if (inner->index->is<Expr::Tuple>()) return std::nullopt;
    const WasmType t = expr_type(ctx, *inner->value, st);
    if (t.kind == WasmKind::PtrArray && t.ndim == 2) {
      return Array2d{inner->value.get(), inner->index.get(), sub.index.get(), t.dtype};
    }
  }
  return std::nullopt;
}

// Leaves 1 when the row or the column index is out of range; the element's
// address follows from emit_array2d_address.
bool emit_array2d_check(WasmEmitter& ctx, const Array2d& m, FuncState& st, Code& out) {
  const std::uint32_t d = st.subscript_depth;
  if (d >= st.array2d_slots.size() || st.array2d_slots[d][0] == st.array2d_slots[d][1]) return false;
  if (!index_is_integral(ctx, *m.row, st) || !index_is_integral(ctx, *m.col, st)) return false;
  const auto& a = st.array2d_slots[d];
  emit_inner(ctx, *m.array, st, out);
  out.local_set(a[0]);
  emit_inner(ctx, *m.row, st, out);
  emit_bounds_check(a[0], a[1], a[4], a[5], expr_type(ctx, *m.row, st), 8, out);
  out.local_set(a[3]);
  emit_inner(ctx, *m.col, st, out);
  emit_bounds_check(a[0], a[2], a[6], a[7], expr_type(ctx, *m.col, st), 12, out);
  out.local_get(a[3]);
  out.i32_or();
  return true;
}

void emit_array2d_address(const FuncState& st, Dtype dtype, Code& out) {
  const auto& a = st.array2d_slots[st.subscript_depth];
  out.local_get(a[1]);
  out.local_get(a[0]);
  out.i32_load(2, 12);
  out.i32_mul();
  out.local_get(a[2]);
  out.i32_add();
  if (dtype != Dtype::Uint8) {
    out.i32_const(dtype_size(dtype));
    out.i32_mul();
  }
  out.local_get(a[0]);
  out.i32_const(16);
  out.i32_add();
  out.i32_add();
}

// The element address of a checked list or one-dimensional array index.
void emit_element_address(const FuncState& st, const WasmType& container, Code& out) {
  const auto [l, i] = st.sub_pairs_a[st.subscript_depth];
  out.local_get(l);
  if (container.kind == WasmKind::PtrList) {
    out.i32_const(8);
    out.i32_add();
    out.local_get(i);
    out.i32_const(static_cast<std::int32_t>(value_width(container.element())));
    out.i32_mul();
  } else {
    out.i32_const(16);
    out.i32_add();
    out.local_get(i);
    if (container.dtype != Dtype::Uint8) {
      out.i32_const(dtype_size(container.dtype));
      out.i32_mul();
    }
  }
  out.i32_add();
}

bool has_level(const FuncState& st) {
  return st.subscript_depth < st.sub_pairs_a.size() && st.subscript_depth < st.sub_pairs_b.size();
}

// Container and index of a list or 1-D array at this level; leaves the
// out-of-range condition.
void emit_checked_index(WasmEmitter& ctx, const Expr::Subscript& sub, const WasmType& container,
                        FuncState& st, Code& out) {
  const std::uint32_t d = st.subscript_depth;
  emit_inner(ctx, *sub.value, st, out);
  out.local_set(st.sub_pairs_a[d].first);
  emit_inner(ctx, *sub.index, st, out);
  emit_bounds_check(st.sub_pairs_a[d].first, st.sub_pairs_a[d].second, st.sub_pairs_b[d].first,
                    st.sub_pairs_b[d].second, expr_type(ctx, *sub.index, st),
                    container.kind == WasmKind::PtrList ? 0 : 8, out);
}

void emit_str_index(WasmEmitter& ctx, const Expr::Subscript& sub, FuncState& st, Code& out) {
  const std::uint32_t d = st.save_depth;
  if (d >= st.save_slots.size() || st.tmp_i32.size() < 4 || !has_level(st) ||
      !index_is_integral(ctx, *sub.index, st)) {
    refuse(ctx, st, out);
    return;
  }
  // Checked like a list index (negative indexes count from the end); the
  // byte string's length is its first word.
  const std::uint32_t level = st.subscript_depth;
  ++st.save_depth;
  emit_inner(ctx, *sub.value, st, out);
  out.local_set(st.sub_pairs_a[level].first);
  emit_inner(ctx, *sub.index, st, out);
  emit_bounds_check(st.sub_pairs_a[level].first, st.sub_pairs_a[level].second, st.sub_pairs_b[level].first,
                    st.sub_pairs_b[level].second, expr_type(ctx, *sub.index, st), 0, out);
  --st.save_depth;
  out.if_(BlockType::of(ValType::I32));
  open_construct(st);
  emit_raise_index_error(ctx, st, out);
  out.i32_const(0);
  out.else_();
  const auto& t = st.tmp_i32;
  out.i32_const(5);
  out.call(ctx.import_count);
  out.local_set(t[2]);
  out.local_get(t[2]);
  out.i32_const(1);
  out.i32_store(2, 0);
  out.local_get(t[2]);
  out.local_get(st.sub_pairs_a[level].first);
  out.local_get(st.sub_pairs_a[level].second);
  out.i32_add();
  out.i32_load8_u(0, 4);
  out.i32_store8(0, 4);
  out.local_get(t[2]);
  close_construct(st, out);
}

// The value type an element store writes: the list's element type, or the
// array's dtype widened; nullopt for other containers.
std::optional<WasmType> stored_value_type(const WasmEmitter& ctx, const Expr::Subscript& target,
                                          const FuncState& st) {
  if (std::optional<Array2d> m = match_array2d_subscript(ctx, target, st)) return dtype_value_type(m->dtype);
  const WasmType t = expr_type(ctx, *target.value, st);
  if (t.kind == WasmKind::PtrList) return t.element();
  if (t.kind == WasmKind::PtrArray && t.ndim == 1) return dtype_value_type(t.dtype);
  return std::nullopt;
}

bool holds_call(const Expr& e) {
  bool found = false;
  walk_lowered_expr(e, [&](const Expr& x) { found = found || x.is<Expr::Call>(); });
  return found;
}

// Lowers the value of an element store, converted to the stored type.
void emit_store_value(WasmEmitter& ctx, const Expr& value, const WasmType& stored, bool array, FuncState& st,
                      Code& out) {
  // An array element has a fixed width: the value wraps to it, as NumPy
  // stores it, instead of flagging an overflow.
  if (array) ++ctx.ovf_suppress;
  emit_inner(ctx, value, st, out);
  if (array) --ctx.ovf_suppress;
  emit_coerce(expr_type(ctx, value, st), stored, out);
}

}  // namespace

void declare_store_value_slots(const WasmEmitter& ctx, const Block& body, FuncState& st) {
  auto consider = [&](const Expr& target, const Expr& value) {
    const auto* sub = target.as<Expr::Subscript>();
    if (sub == nullptr || !holds_call(value) || st.store_values.contains(sub)) return;
    if (std::optional<WasmType> t = stored_value_type(ctx, *sub, st)) {
      st.store_values.emplace(sub, declare_hidden(st, "__stv" + std::to_string(st.store_values.size()), *t));
    }
  };
  for (const Stmt& top : body) {
    walk_lowered_stmt(top, [](const Expr&) {}, [&](const Stmt& s) {
      if (const auto* a = s.as<Stmt::Assign>()) {
        for (const Expr& t : a->targets) consider(t, a->value);
      } else if (const auto* g = s.as<Stmt::AugAssign>()) {
        consider(g->target, g->value);
      } else if (const auto* n = s.as<Stmt::AnnAssign>()) {
        if (n->value) consider(n->target, *n->value);
      }
    });
  }
}

void emit_subscript(WasmEmitter& ctx, const Expr::Subscript& sub, FuncState& st, Code& out) {
  // `.shape[k]` of an array: the row count for 0, the column count for 1.
  if (const auto* attr = sub.value->as<Expr::Attribute>()) {
    const auto* lit = sub.index->as<Expr::IntLiteral>();
    if (attr->attr == "shape" && lit != nullptr &&
        expr_type(ctx, *attr->value, st).kind == WasmKind::PtrArray) {
      const WasmType a = expr_type(ctx, *attr->value, st);
      if (lit->value < 0 || lit->value >= static_cast<Int128>(a.ndim)) {
        out.unreachable();  // IndexError in CPython: the twin raises it
        return;
      }
      emit_expr(ctx, *attr->value, st, out);
      out.i32_load(2, lit->value == 0 ? 8 : 12);
      out.i64_extend_i32_s();
      return;
    }
  }
  if (std::optional<Array2d> m = match_array2d_subscript(ctx, sub, st)) {
    if (!emit_array2d_check(ctx, *m, st, out)) {
      refuse(ctx, st, out);
      return;
    }
    const WasmType v = dtype_value_type(m->dtype);
    out.if_(block_type_of(v));
    open_construct(st);
    emit_raise_index_error(ctx, st, out);
    emit_zero_value(v, out);
    out.else_();
    emit_array2d_address(st, m->dtype, out);
    emit_array_load(m->dtype, out);
    close_construct(st, out);
    return;
  }
  const WasmType t = expr_type(ctx, *sub.value, st);
  switch (t.kind) {
    case WasmKind::PtrList:
    case WasmKind::PtrArray: {
      // A row of a two-dimensional array is no flat element: such a read
      // stays on JavaScript.
      if (!has_level(st) || (t.kind == WasmKind::PtrArray && t.ndim != 1) ||
          !index_is_integral(ctx, *sub.index, st)) {
        refuse(ctx, st, out);
        return;
      }
      emit_checked_index(ctx, sub, t, st, out);
      const WasmType v = t.kind == WasmKind::PtrList ? t.element() : dtype_value_type(t.dtype);
      out.if_(block_type_of(v));
    open_construct(st);
      emit_raise_index_error(ctx, st, out);
      emit_zero_value(v, out);
      out.else_();
      emit_element_address(st, t, out);
      if (t.kind == WasmKind::PtrList) {
        emit_load(v, 0, out);
      } else {
        emit_array_load(t.dtype, out);
      }
      close_construct(st, out);
      return;
    }
    case WasmKind::PtrTuple: {
      const auto* lit = sub.index->as<Expr::IntLiteral>();
      Int128 k = lit != nullptr ? lit->value : -1;
      if (k < 0) k += static_cast<Int128>(t.items.size());
      if (lit == nullptr || k < 0 || k >= static_cast<Int128>(t.items.size())) {
        refuse(ctx, st, out);
        return;
      }
      std::uint32_t offset = 0;
      for (Int128 f = 0; f < k; ++f) offset += value_width(t.items[static_cast<std::size_t>(f)]);
      emit_expr(ctx, *sub.value, st, out);
      emit_load(t.items[static_cast<std::size_t>(k)], offset, out);
      return;
    }
    case WasmKind::PtrDict: {
      auto get = ctx.import_indices.find("__dict_get_str");
      if (get == ctx.import_indices.end()) {
        refuse(ctx, st, out);
        return;
      }
      emit_expr(ctx, *sub.value, st, out);
      emit_expr(ctx, *sub.index, st, out);
      out.call(get->second);
      return;
    }
    case WasmKind::Ptr: emit_str_index(ctx, sub, st, out); return;
    default: refuse(ctx, st, out); return;
  }
}

void emit_store_subscript(WasmEmitter& ctx, const Expr::Subscript& target, const Expr& value, FuncState& st,
                          Code& out) {
  const WasmType t = expr_type(ctx, *target.value, st);
  if (t.kind == WasmKind::PtrDict) {
    auto set = ctx.import_indices.find("__dict_set_str");
    if (set == ctx.import_indices.end()) {
      refuse(ctx, st, out);
      return;
    }
    emit_expr(ctx, *target.value, st, out);
    emit_expr(ctx, *target.index, st, out);
    emit_expr(ctx, value, st, out);
    emit_coerce(expr_type(ctx, value, st), WasmType::i64(), out);
    out.call(set->second);
    return;
  }
  const std::optional<Array2d> m = match_array2d_subscript(ctx, target, st);
  const std::optional<WasmType> stored = stored_value_type(ctx, target, st);
  if (!stored || !has_level(st) || (!m && !index_is_integral(ctx, *target.index, st))) {
    refuse(ctx, st, out);
    return;
  }
  const bool array = m.has_value() || t.kind == WasmKind::PtrArray;
  // A value that calls out is evaluated first, as Python does: its side
  // effects and its errors come before the store's IndexError.
  auto early = st.store_values.find(&target);
  if (early != st.store_values.end()) {
    emit_store_value(ctx, value, *stored, array, st, out);
    out.local_set(early->second);
  }
  if (m) {
    if (!emit_array2d_check(ctx, *m, st, out)) {
      refuse(ctx, st, out);
      return;
    }
  } else {
    emit_checked_index(ctx, target, t, st, out);
  }
  out.if_();
  open_construct(st);
  emit_raise_index_error(ctx, st, out);
  out.else_();
  if (m) {
    emit_array2d_address(st, m->dtype, out);
  } else {
    emit_element_address(st, t, out);
  }
  if (early != st.store_values.end()) {
    out.local_get(early->second);
  } else {
    emit_store_value(ctx, value, *stored, array, st, out);
  }
  if (m) {
    emit_array_store(m->dtype, out);
  } else if (t.kind == WasmKind::PtrList) {
    emit_store(*stored, 0, out);
  } else {
    emit_array_store(t.dtype, out);
  }
  close_construct(st, out);
}

}  // namespace norva::wasm_emit
