// Local type inference: before a function is lowered, every name its body
// binds gets the type of its first binding, typed without slot information.
// Later stores are compared against that type by the second-stage checks.
#include "check/types.h"
#include "codegen_wasm/lowering.h"
#include "wasm/admission_tables.h"

namespace norva::wasm_emit {

namespace {

// A type without a WebAssembly form counts as I64, so inference yields some type for every name.
WasmType lowered_or_i64(const Type& t) {
  std::optional<WasmType> w = to_wasm_type(t);
  return w ? *w : WasmType::i64();
}

// The pointer leads into the list and goes stale when a local is added, so callers copy the type
// at once.
const WasmType* find_local(const LocalList& locals, const std::string& name) {
  for (const auto& [n, t] : locals) {
    if (n == name) return &t;
  }
  return nullptr;
}

// The order of the tests matters: a comparison of two F64 values is I32, not F64, and I64 divided
// by I64 is F64. After that one F64 side is enough for F64, and otherwise the left operand
// decides, so a list plus a list keeps its list type.
WasmType binary_rule(BinOp op, const WasmType& l, const WasmType& r) {
  if (is_comparison(op)) return WasmType::i32();
  if (op == BinOp::And || op == BinOp::Or) return join_types(l, r);
  if (op == BinOp::Div) return WasmType::f64();
  if (l.kind == WasmKind::F64 || r.kind == WasmKind::F64) return WasmType::f64();
  return l;
}

}  // namespace

// Types an expression without knowing the function's locals. It is the fallback of
// prepass_expr_type, and an expression that no rule covers is I64.
WasmType module_expr_type(const WasmEmitter& ctx, const Expr& e) {
  if (e.is<Expr::FloatLiteral>()) return WasmType::f64();
  if (e.is<Expr::StringLiteral>() || e.is<Expr::FString>()) return WasmType::ptr();
  if (e.is<Expr::BoolLiteral>() || e.is<Expr::Compare>()) return WasmType::i32();
  if (const auto* n_name = e.as<Expr::Name>()) {
    // Without locals, a name takes the type of the first parameter so named in any admitted
    // function.
    for (const auto& [fname, sig] : ctx.admitted) {
      for (const ParamSig& p : sig.params) {
        if (p.name == n_name->id) return lowered_or_i64(p.ty);
      }
    }
    return WasmType::i64();
  }
  if (const auto* b_binary = e.as<Expr::Binary>()) {
    return binary_rule(b_binary->op, module_expr_type(ctx, *b_binary->left), module_expr_type(ctx, *b_binary->right));
  }
  if (const auto* u_unary = e.as<Expr::Unary>()) {
    if (u_unary->op == UnaryOp::Not) return WasmType::i32();
    return module_expr_type(ctx, *u_unary->operand);
  }
  if (const auto* call_call = e.as<Expr::Call>()) {
    const auto* name = call_call->func->as<Expr::Name>();
    if (name == nullptr) return WasmType::i64();
    const std::string& n = name->id;
    // The builtin rules hold only while the name is not shadowed; otherwise the lookup of admitted
    // functions below decides.
    if (!is_shadowed(ctx, n, nullptr)) {
      if (n == "filter" || n == "sorted") {
        // The list is the second argument of `filter` but the first of `sorted`.
        const std::size_t at = n == "filter" ? 1 : 0;
        if (at < call_call->args.size()) {
          const WasmType t = module_expr_type(ctx, call_call->args[at]);
          if (t.kind == WasmKind::PtrList) return WasmType::list(t.element());
        }
        return WasmType::list(WasmType::i64());
      }
      if (n == "reduce") {
        // The result has the type of the start value, which is also what emit_reduce_call demands
        // of its accumulator.
        return call_call->args.size() >= 3 ? module_expr_type(ctx, call_call->args[2]) : WasmType::i64();
      }
      if (n == "int") return WasmType::i64();
      // These are F64 whatever their arguments are, so `abs` of an integer is typed F64 too.
      if (n == "abs" || n == "min" || n == "max" || n == "float") return WasmType::f64();
      if (n == "map") {
        if (!call_call->args.empty()) {
          const WasmType f = module_expr_type(ctx, call_call->args[0]);
          if (f.kind == WasmKind::PtrClosure && f.closure_ret()) return WasmType::list(*f.closure_ret());
        }
        return WasmType::list(WasmType::i64());
      }
      if (ctx.math_aliases.contains(n)) return WasmType::f64();
    }
    auto it = ctx.admitted.find(n);
    return it != ctx.admitted.end() ? lowered_or_i64(it->second.ret) : WasmType::i64();
  }
  if (const auto* list_list = e.as<Expr::List>()) {
    if (list_list->elements.empty()) return WasmType::list(WasmType::i64());
    // The first element speaks for the whole list; the others are not looked at.
    return WasmType::list(module_expr_type(ctx, list_list->elements[0]));
  }
  if (const auto* tuple_tuple = e.as<Expr::Tuple>()) {
    std::vector<WasmType> fields;
    for (const Expr& x : tuple_tuple->elements) fields.push_back(module_expr_type(ctx, x));
    return WasmType::tuple(std::move(fields));
  }
  // Keys and values are not inspected: each dict is typed as pointer keys with I64 values.
  if (e.is<Expr::Dict>() || e.is<Expr::DictComp>()) return WasmType::dict(WasmType::ptr(), WasmType::i64());
  if (e.is<Expr::ListComp>() || e.is<Expr::SetComp>()) return WasmType::list(WasmType::i64());
  if (const auto* lam_lambda = e.as<Expr::Lambda>()) {
    // No hints are available here, unlike in the collector, so this closure type can differ from
    // the signature in the lambda's record.
    auto params = lambda_param_types(lam_lambda->params);
    WasmType ret = lambda_body_type(*lam_lambda->body, params);
    std::vector<WasmType> types;
    for (auto& [name, t] : params) types.push_back(t);
    return WasmType::closure(std::move(types), std::move(ret));
  }
  // Only the value taken when the test is true is typed; the other branch has no say.
  if (const auto* ife_ifexp = e.as<Expr::IfExp>()) return module_expr_type(ctx, *ife_ifexp->body);
  return WasmType::i64();
}

// Applies the rules that need the locals found so far and leaves the rest to module_expr_type. The
// branches without a result fall through to it as well: a subscript of something that is not a
// list ends as I64. The elements of a list or tuple literal are typed there, without the locals.
WasmType prepass_expr_type(const WasmEmitter& ctx, const Expr& e, const LocalList& locals) {
  if (const auto* sub_subscript = e.as<Expr::Subscript>(); sub_subscript != nullptr && !sub_subscript->index->is<Expr::Slice>()) {
    const WasmType t = prepass_expr_type(ctx, *sub_subscript->value, locals);
    if (t.kind == WasmKind::PtrList) return t.element();
  } else if (const auto* n_name = e.as<Expr::Name>()) {
    if (const WasmType* t = find_local(locals, n_name->id)) return *t;
  } else if (const auto* u_unary = e.as<Expr::Unary>()) {
    if (u_unary->op == UnaryOp::Not) return WasmType::i32();
    return prepass_expr_type(ctx, *u_unary->operand, locals);
  } else if (const auto* b_binary = e.as<Expr::Binary>()) {
    return binary_rule(b_binary->op, prepass_expr_type(ctx, *b_binary->left, locals),
                       prepass_expr_type(ctx, *b_binary->right, locals));
  } else if (const auto* call_call = e.as<Expr::Call>()) {
    const auto* name = call_call->func->as<Expr::Name>();
    if (name != nullptr && (name->id == "sorted" || name->id == "filter") &&
        !ctx.module_names.contains(name->id)) {
      const std::size_t at = name->id == "filter" ? 1 : 0;
      if (at < call_call->args.size()) {
        const WasmType t = prepass_expr_type(ctx, call_call->args[at], locals);
        if (t.kind == WasmKind::PtrList) return t;
      }
    }
  }
  return module_expr_type(ctx, e);
}

// Walks the statements in source order, reading and extending locals as it goes, so a later value
// can be typed from an earlier name. seen must already hold the parameters, or a store to one
// would list it a second time.
void infer_local_types(const WasmEmitter& ctx, const Block& stmts, LocalList& locals,
                       std::set<std::string>& seen) {
  const auto add = [&](const std::string& name, const WasmType& t) {
    // The insertion succeeds only for a new name, so the first binding wins and locals gets no
    // duplicates.
    if (seen.insert(name).second) locals.emplace_back(name, t);
  };
  for (const Stmt& s : stmts) {
    if (const auto* a_assign = s.as<Stmt::Assign>()) {
      for (const Expr& target : a_assign->targets) {
        if (const auto* n_name = target.as<Expr::Name>()) {
          if (!seen.contains(n_name->id)) add(n_name->id, prepass_expr_type(ctx, a_assign->value, locals));
        } else if (const auto* tuple_tuple = target.as<Expr::Tuple>()) {
          // Typed once, before any target is added. For `a, b = 1, 2.0` the tuple's items are I64
          // and F64, so a becomes I64 and b F64. A value not typed as a tuple, or one with too few
          // items, gives I64.
          const WasmType v = prepass_expr_type(ctx, a_assign->value, locals);
          for (std::size_t k = 0; k < tuple_tuple->elements.size(); ++k) {
            const auto* n = tuple_tuple->elements[k].as<Expr::Name>();
            if (n == nullptr || seen.contains(n->id)) continue;
            const bool has = v.kind == WasmKind::PtrTuple && k < v.items.size();
            add(n->id, has ? v.items[k] : WasmType::i64());
          }
        }
      }
    } else if (const auto* ann_annassign = s.as<Stmt::AnnAssign>()) {
      if (const auto* n = ann_annassign->target.as<Expr::Name>()) {
        // The annotation alone decides; the assigned value is not typed, and a declaration without
        // a value counts as well.
        add(n->id, lowered_or_i64(type_from_annotation(ann_annassign->annotation)));
      }
    } else if (const auto* k_if = s.as<Stmt::If>()) {
      // The branches share one list of names: with `x = 1` here and `x = 2.0` under else, x stays
      // I64.
      infer_local_types(ctx, k_if->body, locals, seen);
      for (const ElifClause& c : k_if->elifs) infer_local_types(ctx, c.body, locals, seen);
      if (k_if->orelse) infer_local_types(ctx, *k_if->orelse, locals, seen);
    } else if (const auto* w_while = s.as<Stmt::While>()) {
      infer_local_types(ctx, w_while->body, locals, seen);
      if (w_while->orelse) infer_local_types(ctx, *w_while->orelse, locals, seen);
    } else if (const auto* f_for = s.as<Stmt::For>()) {
      if (const auto* t = f_for->target.as<Expr::Name>()) {
        const WasmType iter = prepass_expr_type(ctx, f_for->iter, locals);
        // Added before the body is walked, so that statements in the loop can be typed from it. An
        // iterable not typed as a list, such as a call of `range`, gives I64.
        add(t->id, iter.kind == WasmKind::PtrList ? iter.element() : WasmType::i64());
      }
      infer_local_types(ctx, f_for->body, locals, seen);
      if (f_for->orelse) infer_local_types(ctx, *f_for->orelse, locals, seen);
    } else if (const auto* t_try = s.as<Stmt::Try>()) {
      infer_local_types(ctx, t_try->body, locals, seen);
      for (const ExceptHandler& h : t_try->handlers) infer_local_types(ctx, h.body, locals, seen);
    }
  }
}

}  // namespace norva::wasm_emit
