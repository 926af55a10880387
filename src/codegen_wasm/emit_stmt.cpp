// Statement lowering: the switch over statement kinds, the branch depths
// that `break` and `continue` need, assignments to names, `return`, `if`
// chains and `while` loops. A construct opens at label d = block_depth; a
// branch to it from depth D is `br (D - d - 1)`.
#include "check/types.h"
#include "codegen_wasm/lowering.h"

namespace norva::wasm_emit {

namespace {

std::uint32_t open(FuncState& st) { return st.block_depth++; }
void close(FuncState& st, Code& out) {
  out.end();
  --st.block_depth;
}
std::uint32_t depth_to(const FuncState& st, std::uint32_t label) { return st.block_depth - label - 1; }

void mark_bound(const FuncState& st, const std::string& name, Code& out) {
  if (auto f = st.bound_flags.find(name); f != st.bound_flags.end()) {
    out.i32_const(1);
    out.local_set(f->second);
  }
}

void emit_assign_name(WasmEmitter& ctx, const std::string& name, const Expr& value, FuncState& st,
                      Code& out) {
  const std::uint32_t slot = local_slot(st, name, expr_type(ctx, value, st));
  emit_expr(ctx, value, st, out);
  // Stored as it is: a value whose kind differs from the local's leaves the
  // function invalid, and it stays on JavaScript with exact results.
  out.local_set(slot);
  mark_bound(st, name, out);
}

void emit_aug_assign(WasmEmitter& ctx, const Stmt::AugAssign& a, const Stmt& s, FuncState& st,
                     Code& out) {
  if (a.target.is<Expr::Subscript>()) {
    // Rewritten as `target = target op value`: container and index are
    // lowered twice, once to read and once to store.
    Expr value(Expr::Binary{box(clone(a.target)), augop_binop(a.op), box(clone(a.value))}, s.span);
    emit_store_subscript(ctx, *a.target.as<Expr::Subscript>(), value, st, out);
    return;
  }
  const auto* name = a.target.as<Expr::Name>();
  const LocalSlot* local = name != nullptr ? lookup_local(st, name->id) : nullptr;
  if (local == nullptr) {
    // A name the function never binds: CPython raises UnboundLocalError
    // here, so the call traps and the twin raises it.
    out.unreachable();
    return;
  }
  const WasmType l = local->type;
  const std::uint32_t slot = local->slot;
  if (l.is_pointer()) {
    // `s += t` concatenates, `xs *= n` repeats: no address arithmetic.
    const WasmType v = expr_type(ctx, a.value, st);
    if (a.op == AugOp::Add && l.kind == WasmKind::Ptr && v.kind == WasmKind::Ptr) {
      emit_str_concat(ctx, a.target, a.value, st, out);
      out.local_set(slot);
      return;
    }
    refuse(ctx, st, out);
    return;
  }
  emit_expr(ctx, a.target, st, out);  // reads through the unbound check
  emit_expr(ctx, a.value, st, out);
  const WasmType v = expr_type(ctx, a.value, st);
  WasmType operand = l;
  if (l.kind == WasmKind::F64 || v.kind == WasmKind::F64) {
    emit_coerce(v, WasmType::f64(), out);
    operand = WasmType::f64();
  } else if (l.kind != v.kind) {
    emit_coerce(v, l, out);
  }
  emit_binop_instr(ctx, augop_binop(a.op), operand, st, out);
  out.local_set(slot);
}

void emit_ann_assign(WasmEmitter& ctx, const Stmt::AnnAssign& a, FuncState& st, Code& out) {
  if (const auto* sub = a.target.as<Expr::Subscript>()) {
    if (a.value) emit_store_subscript(ctx, *sub, *a.value, st, out);
    return;
  }
  const auto* name = a.target.as<Expr::Name>();
  if (name == nullptr) return;
  std::optional<WasmType> declared = to_wasm_type(type_from_annotation(a.annotation));
  const WasmType t = declared ? *declared : WasmType::i64();
  const std::uint32_t slot = local_slot(st, name->id, t);
  if (!a.value) return;
  emit_expr(ctx, *a.value, st, out);
  emit_coerce(expr_type(ctx, *a.value, st), t, out);
  out.local_set(slot);
  mark_bound(st, name->id, out);
}

void emit_return(WasmEmitter& ctx, const Stmt::Return& r, FuncState& st, Code& out) {
  if (!r.value) {
    out.return_();
    return;
  }
  const WasmType v = expr_type(ctx, *r.value, st);
  emit_expr(ctx, *r.value, st, out);
  if (st.ret_type) {
    const WasmType& want = *st.ret_type;
    if (want.kind == WasmKind::I32 && v != want &&
        (v.kind == WasmKind::I64 || v.kind == WasmKind::F64 || v.is_pointer())) {
      emit_truth_test(ctx, v, out);
    } else {
      emit_coerce(v, want, out);
    }
  }
  out.return_();
}

void emit_body(WasmEmitter& ctx, const Block& body, FuncState& st, Code& out) {
  for (const Stmt& s : body) emit_stmt(ctx, s, st, out);
}

void emit_if_chain(WasmEmitter& ctx, const Expr& test, const Block& body,
                   std::span<const ElifClause> elifs, const std::optional<Block>& orelse, FuncState& st,
                   Code& out) {
  emit_expr(ctx, test, st, out);
  emit_truth_test(ctx, expr_type(ctx, test, st), out);
  out.if_();
  open(st);
  emit_body(ctx, body, st, out);
  if (!elifs.empty()) {
    out.else_();
    emit_if_chain(ctx, elifs[0].test, elifs[0].body, elifs.subspan(1), orelse, st, out);
  } else if (orelse) {
    out.else_();
    emit_body(ctx, *orelse, st, out);
  }
  close(st, out);
}

void emit_while(WasmEmitter& ctx, const Stmt::While& w, FuncState& st, Code& out) {
  out.block();
  const std::uint32_t b = open(st);
  std::uint32_t e = b;
  if (w.orelse) {
    out.block();
    e = open(st);
  }
  out.loop();
  const std::uint32_t l = open(st);
  st.loop_labels.emplace_back(b, l);
  emit_overflow_stop(ctx, out);
  emit_expr(ctx, w.test, st, out);
  emit_truth_test(ctx, expr_type(ctx, w.test, st), out);
  out.i32_eqz();
  out.br_if(depth_to(st, e));
  emit_body(ctx, w.body, st, out);
  out.br(depth_to(st, l));
  st.loop_labels.pop_back();
  close(st, out);
  if (w.orelse) {
    close(st, out);
    emit_body(ctx, *w.orelse, st, out);
  }
  close(st, out);
}

}  // namespace

void emit_overflow_stop(const WasmEmitter& ctx, Code& out) {
  // Once an int result left the i64 range the call is answered by the twin;
  // a loop whose test reads wrapped values might never end, so it stops.
  out.global_get(ctx.ovf_global);
  out.if_();
  out.unreachable();
  out.end();
}

void emit_block_statements(WasmEmitter& ctx, const Block& body, FuncState& st, Code& out) {
  emit_body(ctx, body, st, out);
}

std::uint32_t open_construct(FuncState& st) { return open(st); }
void close_construct(FuncState& st, Code& out) { close(st, out); }
std::uint32_t branch_depth(const FuncState& st, std::uint32_t label) { return depth_to(st, label); }
void mark_name_bound(const FuncState& st, const std::string& name, Code& out) {
  mark_bound(st, name, out);
}

void emit_stmt(WasmEmitter& ctx, const Stmt& s, FuncState& st, Code& out) {
  switch (s.tag()) {
    case Stmt::Tag::ExprStmt: {
      const auto& k = *s.as<Stmt::ExprStmt>();
      emit_expr_statement(ctx, k.value, st, out);
      break;
    }
    case Stmt::Tag::Assign: {
      const auto& k = *s.as<Stmt::Assign>();
      for (const Expr& target : k.targets) {
        if (const auto* n = target.template as<Expr::Name>()) {
          emit_assign_name(ctx, n->id, k.value, st, out);
        } else if (const auto* sub = target.template as<Expr::Subscript>()) {
          emit_store_subscript(ctx, *sub, k.value, st, out);
        } else {
          refuse(ctx, st, out);  // unpacking has no lowering
        }
      }
      break;
    }
    case Stmt::Tag::AugAssign: {
      const auto& k = *s.as<Stmt::AugAssign>();
      emit_aug_assign(ctx, k, s, st, out);
      break;
    }
    case Stmt::Tag::AnnAssign: {
      const auto& k = *s.as<Stmt::AnnAssign>();
      emit_ann_assign(ctx, k, st, out);
      break;
    }
    case Stmt::Tag::Return: {
      const auto& k = *s.as<Stmt::Return>();
      emit_return(ctx, k, st, out);
      break;
    }
    case Stmt::Tag::If: {
      const auto& k = *s.as<Stmt::If>();
      emit_if_chain(ctx, k.test, k.body, k.elifs, k.orelse, st, out);
      break;
    }
    case Stmt::Tag::While: {
      const auto& k = *s.as<Stmt::While>();
      emit_while(ctx, k, st, out);
      break;
    }
    case Stmt::Tag::For: {
      const auto& k = *s.as<Stmt::For>();
      emit_for(ctx, k, st, out);
      break;
    }
    case Stmt::Tag::Break: {
      if (st.loop_labels.empty()) {
        out.unreachable();
        return;
      }
      out.br(depth_to(st, st.loop_labels.back().first));
      break;
    }
    case Stmt::Tag::Continue: {
      if (st.loop_labels.empty()) {
        out.unreachable();
        return;
      }
      out.br(depth_to(st, st.loop_labels.back().second));
      break;
    }
    case Stmt::Tag::Pass: {
      out.nop();
      break;
    }
    case Stmt::Tag::Try: {
      const auto& k = *s.as<Stmt::Try>();
      emit_try(ctx, k, st, out);
      break;
    }
    case Stmt::Tag::Raise: {
      const auto& k = *s.as<Stmt::Raise>();
      emit_raise(ctx, k, st, out);
      break;
    }
    case Stmt::Tag::Assert: {
      const auto& k = *s.as<Stmt::Assert>();
      emit_assert(ctx, k, st, out);
      break;
    }
    case Stmt::Tag::FuncDef:
    case Stmt::Tag::ClassDef:
    case Stmt::Tag::Import:
    case Stmt::Tag::ImportSideEffect:
    case Stmt::Tag::ImportFrom:
    case Stmt::Tag::Global:
    case Stmt::Tag::Nonlocal:
    case Stmt::Tag::Del:
    case Stmt::Tag::With:
    case Stmt::Tag::Match: {
      // Definitions, imports, global, nonlocal, del, with and match:
      // the placement analysis admits no body that holds them.
      refuse(ctx, st, out);
      break;
    }
  }
}

}  // namespace norva::wasm_emit
