// Function scopes: the local names of a function, the frame pushed for its
// body with its `global` / `nonlocal` declarations, the hoisted `let` lines
// at the top of the body, and the generator test.

#include <fmt/core.h>

#include "codegen_js/lowering.h"
#include "codegen_js/tree_walk.h"

namespace norva::js {

NameSet function_local_names(const Block& body, const std::vector<std::string>& params) {
  NameSet locals(params.begin(), params.end());
  collect_declared_names(body, locals, false);
  for (const std::string& n : collect_scope_declarations(body)) locals.erase(n);
  return locals;
}

namespace {

// Names some statement of the block may unbind: `del` targets and `except
// ... as` names, nested functions and classes included (a nested function
// may delete a nonlocal).
void collect_unbound_names(const Block& block, NameSet& out) {
  for (const Stmt& stmt : block) {
    if (const auto* del = stmt.as<Stmt::Del>()) {
      for (const Expr& target : del->targets) collect_target_names(target, out);
    } else if (const auto* t = stmt.as<Stmt::Try>()) {
      for (const ExceptHandler& handler : t->handlers) {
        if (handler.name) out.insert(*handler.name);
      }
    }
    for_each_stmt_child(stmt, [](const Expr&, ExprPart) {},
                        [&out](const Block& nested, BlockPart) { collect_unbound_names(nested, out); });
  }
}

}  // namespace

void enter_function_body_scope(Emitter& e, const Block& body, const std::vector<std::string>& params) {
  e.enter_function_scope(function_local_names(body, params));
  e.innermost().tracks_bound = true;
  collect_unbound_names(body, e.innermost().ever_unbound);
  NameSet globals;
  collect_global_declarations(body, globals);
  const std::vector<std::string> declared = collect_scope_declarations(body);
  NameSet nonlocals;
  for (const std::string& n : declared) {
    if (!globals.contains(n)) nonlocals.insert(n);
  }
  e.innermost().global_decls = std::move(globals);
  e.innermost().nonlocal_decls = std::move(nonlocals);
  for (const std::string& n : declared) declare_name(e, n);
}

void emit_local_declarations(Emitter& e, const Block& body, const NameSet& params_without_self) {
  const std::vector<LocalBinding> bindings = analyze_local_bindings(body, false, params_without_self);
  NameSet hoisted;
  for (const LocalBinding& b : bindings) hoisted.insert(b.name);
  NameSet sentinel = filtered_binding_set(body, hoisted);
  for (const LocalBinding& b : bindings) {
    if (b.top_level_bound) sentinel.erase(b.name);
  }
  const std::vector<std::string> aug_only = collect_block_assigned_names(body);
  for (const std::string& n : aug_only) sentinel.insert(n);

  ScopeFrame& frame = e.innermost();
  auto declare = [&e](std::string_view name, bool with_sentinel) {
    ScopeFrame& f = e.innermost();
    if (with_sentinel) {
      need_runtime(e, "__UNBOUND");
      e.write_line(fmt::format("let {} = __UNBOUND;", escape_js_reserved(name)));
      f.unbound_locals.emplace(name);
    } else {
      e.write_line(fmt::format("let {};", escape_js_reserved(name)));
    }
    f.declared_names.emplace(name);
    f.hoisted_locals.emplace(name);
  };
  for (const LocalBinding& b : bindings) {
    if (frame.declared_names.contains(b.name)) {
      frame.hoisted_locals.insert(b.name);
      continue;
    }
    declare(b.name, sentinel.contains(b.name));
  }
  for (const std::string& n : aug_only) {
    if (!e.innermost().declared_names.contains(n)) declare(n, true);
  }
}

bool expr_contains_yield(const Expr& expr) {
  bool found = false;
  walk_expr(expr, [&found](const Expr& x) {
    if (found) return false;
    if (x.is<Expr::Yield>() || x.is<Expr::YieldFrom>()) {
      found = true;
      return false;
    }
    // Lambdas and comprehensions are scopes of their own.
    return !(x.is<Expr::Lambda>() || x.is<Expr::ListComp>() || x.is<Expr::SetComp>() || x.is<Expr::DictComp>() ||
             x.is<Expr::GeneratorExp>());
  });
  return found;
}

bool contains_yield(const Block& body) {
  for (const Stmt& s : body) {
    if (s.is<Stmt::FuncDef>() || s.is<Stmt::ClassDef>()) continue;
    bool found = false;
    for_each_stmt_expr(s, [&found](const Expr& x) { found = found || expr_contains_yield(x); });
    if (found) return true;
    for_each_nested_block(s, [&found](const Block& block) { found = found || contains_yield(block); });
    if (found) return true;
  }
  return false;
}

}  // namespace norva::js
