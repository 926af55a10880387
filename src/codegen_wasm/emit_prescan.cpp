// The scans that run before anything is written: which module features the
// admitted bodies need (memory, error globals, dictionaries, math imports),
// which key locals a function needs, and the variable types the lambda
// collector reads. Every scan walks every position the lowering lowers, so
// no construct the lowering meets can lack the feature it needs.
#include "check/types.h"
#include "codegen_wasm/emit_walk.h"
#include "codegen_wasm/lowering.h"
#include "wasm/admission_tables.h"

namespace norva::wasm_emit {

namespace {

// Gives null when the callee is not a plain name, for example in `obj.f()`.
const std::string* callee_name(const Expr::Call& call) {
  const auto* n = call.func->as<Expr::Name>();
  return n != nullptr ? &n->id.str() : nullptr;
}

}  // namespace

bool is_math_constant(std::string_view name) {
  return name == "pi" || name == "e" || name == "tau" || name == "inf";
}

// Looks for expressions that live on the heap or in string data, and for calls to `str`, which
// build a string. The call is recognised by name alone, whatever `str` may be bound to.
bool stmt_uses_memory(const Stmt& s) {
  bool hit = false;
  walk_lowered_stmt(s, [&](const Expr& e) {
    if (e.is<Expr::StringLiteral>() || e.is<Expr::FString>() || e.is<Expr::List>() ||
        e.is<Expr::Tuple>() || e.is<Expr::Dict>() || e.is<Expr::Lambda>()) {
      hit = true;
    } else if (const auto* call_call = e.as<Expr::Call>()) {
      const std::string* n = callee_name(*call_call);
      if (n != nullptr && *n == "str") hit = true;
    }
  });
  return hit;
}

// An `assert` counts like a `raise`, and a `try` counts even when nothing inside it raises. Only
// statements matter here, so the expression callback is empty.
bool stmt_raises(const Stmt& s) {
  bool hit = false;
  walk_lowered_stmt(
      s, [](const Expr&) {},
      [&](const Stmt& x) {
        if (x.is<Stmt::Raise>() || x.is<Stmt::Assert>() || x.is<Stmt::Try>()) hit = true;
      });
  return hit;
}

// Methods are matched by name without looking at the receiver, so `x.get()` on any object turns
// the dictionary imports on. That costs unneeded imports but does not change indices
// inconsistently, as derive_context decides once for the whole module.
bool stmt_uses_dicts(const Stmt& s) {
  bool hit = false;
  walk_lowered_stmt(s, [&](const Expr& e) {
    if (e.is<Expr::Dict>() || e.is<Expr::DictComp>()) {
      hit = true;
    } else if (const auto* call_call = e.as<Expr::Call>()) {
      if (const auto* attr = call_call->func->as<Expr::Attribute>()) {
        const std::string& m = attr->attr;
        if (m == "get" || m == "keys" || m == "items" || m == "values") hit = true;
      }
    }
  });
  return hit;
}

// Finds direct calls such as `f(x)`; a mention of `f` without a call, or `obj.f(x)`, does not
// count.
bool stmt_calls_name(const Stmt& s, const std::string& name) {
  bool hit = false;
  walk_lowered_stmt(s, [&](const Expr& e) {
    if (const auto* call_call = e.as<Expr::Call>()) {
      const std::string* n = callee_name(*call_call);
      if (n != nullptr && *n == name) hit = true;
    }
  });
  return hit;
}

// Adds to `imports` without clearing it, so one set can gather the needs of several bodies. Being
// a set, it yields each import once and in sorted order, which makes the import indices
// repeatable.
void collect_math_uses(const Block& body, const std::map<std::string, std::string>& aliases,
                       std::set<std::string>& imports) {
  const auto on_expr = [&](const Expr& e) {
    if (const auto* bin_binary = e.as<Expr::Binary>()) {
      // The `**` operator has no WebAssembly instruction, so it needs the host's pow even if the
      // source never mentions math. The augmented form is a statement and is caught in on_stmt.
      if (bin_binary->op == BinOp::Pow) imports.insert("pow");
    } else if (const auto* call_call = e.as<Expr::Call>()) {
      if (const auto* attr = call_call->func->as<Expr::Attribute>()) {
        const auto* obj = attr->value->as<Expr::Name>();
        if (obj != nullptr && obj->id == "math" && math_function_arity(attr->attr)) {
          imports.insert(attr->attr);
        }
      } else if (const std::string* n = callee_name(*call_call)) {
        // The import is recorded under the function's real name, not the alias: after `from math
        // import sqrt as r`, a call `r(x)` adds "sqrt".
        if (auto it = aliases.find(*n); it != aliases.end()) imports.insert(it->second);
      }
    }
  };
  const auto on_stmt = [&](const Stmt& s) {
    if (const auto* aug_augassign = s.as<Stmt::AugAssign>(); aug_augassign != nullptr && aug_augassign->op == AugOp::Pow) {
      imports.insert("pow");
    }
  };
  for (const Stmt& s : body) walk_lowered_stmt(s, on_expr, on_stmt);
}

// A rough guess from the shape of the expression, with i64 for whatever it does not recognise,
// including unknown names. A list takes the type of its first element: `[1.5, 2]` is a list of
// f64, and `[]` a list of i64.
WasmType quick_expr_type(const Expr& e, const std::map<std::string, WasmType>& vars) {
  if (e.is<Expr::FloatLiteral>()) return WasmType::f64();
  if (e.is<Expr::StringLiteral>() || e.is<Expr::FString>()) return WasmType::ptr();
  if (e.is<Expr::BoolLiteral>()) return WasmType::i32();
  if (const auto* n_name = e.as<Expr::Name>()) {
    auto it = vars.find(n_name->id);
    return it != vars.end() ? it->second : WasmType::i64();
  }
  if (const auto* list_list = e.as<Expr::List>()) {
    if (list_list->elements.empty()) return WasmType::list(WasmType::i64());
    return WasmType::list(quick_expr_type(list_list->elements[0], vars));
  }
  return WasmType::i64();
}

namespace {

// `strings` decides whether a string literal counts as an element type; repeated lists pass false
// and plain list literals true.
std::optional<WasmType> literal_element(const Expr& e, bool strings) {
  if (e.is<Expr::IntLiteral>()) return WasmType::i64();
  if (e.is<Expr::FloatLiteral>()) return WasmType::f64();
  if (e.is<Expr::BoolLiteral>()) return WasmType::i32();
  if (strings && e.is<Expr::StringLiteral>()) return WasmType::ptr();
  return std::nullopt;
}

// An empty result means that the type is not known, and the caller then keeps what it had recorded
// for the variable. This differs from quick_expr_type, which falls back to i64.
std::optional<WasmType> assigned_type(const Expr& value, const std::map<std::string, WasmType>& vars) {
  if (value.is<Expr::IntLiteral>()) return WasmType::i64();
  if (value.is<Expr::FloatLiteral>()) return WasmType::f64();
  if (value.is<Expr::StringLiteral>() || value.is<Expr::FString>()) return WasmType::ptr();
  if (value.is<Expr::BoolLiteral>()) return WasmType::i32();
  if (const auto* bin_binary = value.as<Expr::Binary>(); bin_binary != nullptr && bin_binary->op == BinOp::Mul) {
    // Handles repetition with the list on either side, so `[0.0] * n` and `n * [0.0]` both give a
    // list of f64. Ordinary products, and lists whose first element is not a number or bool
    // literal, give no type.
    for (const Expr* side : {bin_binary->left.get(), bin_binary->right.get()}) {
      const auto* list = side->as<Expr::List>();
      if (list == nullptr || list->elements.empty()) continue;
      if (auto t = literal_element(list->elements[0], false)) return WasmType::list(*t);
      return std::nullopt;
    }
    return std::nullopt;
  }
  // Indexing a known list yields its element type: with `xs` recorded as a list of f64, `xs[0]` is
  // f64. Slices and values that are not lists give no type.
  if (const auto* sub_subscript = value.as<Expr::Subscript>()) {
    if (sub_subscript->index->is<Expr::Slice>()) return std::nullopt;
    const WasmType t = quick_expr_type(*sub_subscript->value, vars);
    if (t.kind == WasmKind::PtrList) return t.element();
    return std::nullopt;
  }
  if (const auto* list_list = value.as<Expr::List>()) {
    if (list_list->elements.empty()) return WasmType::list(WasmType::i64());
    if (auto t = literal_element(list_list->elements[0], true)) return WasmType::list(*t);
    return WasmType::list(WasmType::i64());
  }
  return std::nullopt;
}

}  // namespace

// Statements are read in source order because later ones build on earlier entries: `xs = [1.5]`
// followed by `y = xs[0]` makes y an f64. All branches share one map, so the last assignment with
// a known type wins, whichever branch it is in. Targets other than plain names are skipped.
void scan_variable_types(const Block& body, std::map<std::string, WasmType>& vars) {
  for (const Stmt& s : body) {
    if (const auto* a_assign = s.as<Stmt::Assign>()) {
      for (const Expr& target : a_assign->targets) {
        const auto* n = target.as<Expr::Name>();
        if (n == nullptr) continue;
        if (auto t = assigned_type(a_assign->value, vars)) vars[n->id] = *t;
      }
    } else if (const auto* ann_annassign = s.as<Stmt::AnnAssign>()) {
      if (const auto* n = ann_annassign->target.as<Expr::Name>()) {
        // An annotation decides by itself, without a look at the assigned value; one with no
        // WebAssembly type leaves the entry alone.
        if (auto t = to_wasm_type(type_from_annotation(ann_annassign->annotation))) vars[n->id] = *t;
      }
    } else if (const auto* k_if = s.as<Stmt::If>()) {
      scan_variable_types(k_if->body, vars);
      for (const ElifClause& c : k_if->elifs) scan_variable_types(c.body, vars);
      if (k_if->orelse) scan_variable_types(*k_if->orelse, vars);
    } else if (const auto* w_while = s.as<Stmt::While>()) {
      scan_variable_types(w_while->body, vars);
      if (w_while->orelse) scan_variable_types(*w_while->orelse, vars);
    } else if (const auto* f_for = s.as<Stmt::For>()) {
      scan_variable_types(f_for->body, vars);
      if (f_for->orelse) scan_variable_types(*f_for->orelse, vars);
    } else if (const auto* t_try = s.as<Stmt::Try>()) {
      scan_variable_types(t_try->body, vars);
      for (const ExceptHandler& h : t_try->handlers) scan_variable_types(h.body, vars);
    }
  }
}

}  // namespace norva::wasm_emit
