// Function scopes: the local names of a function, the frame pushed for its
// body with its `global` / `nonlocal` declarations, the hoisted `let` lines
// at the top of the body, and the generator test.

#include <algorithm>

#include <fmt/core.h>

#include "codegen_js/lowering.h"
#include "codegen_js/tree_walk.h"

namespace norva::js {

NameSet function_local_names(const Block& body, const std::vector<Param>& params) {
  NameSet locals;
  for (const Param& p : params) locals.insert(p.name);
  collect_declared_names(body, locals, false);
  for (const std::string& n : collect_scope_declarations(body)) locals.erase(n);
  return locals;
}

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

namespace {

// The local names of a function body (as `function_local_names` finds
// them), and those bound only by one undecorated `def` at the top level of
// the body. For the latter, a name some other statement binds, a parameter
// among them, is left out; so is a def nested in a compound statement
// (counted with its other bindings). One walk of the body finds both.
struct BodyLocals {
  NameSet locals;
  NameSet def_only;
};
BodyLocals body_locals(const Block& body, const std::vector<Param>& params,
                       const std::vector<std::string>& scope_declarations) {
  BodyLocals out;
  NameSet others;
  for (const Param& p : params) {
    out.locals.insert(p.name);
    others.insert(p.name);
  }
  NameSet bound;
  for (const Stmt& stmt : body) {
    bound.clear();
    collect_declared_names_in_stmt(stmt, bound, false);
    out.locals.insert(bound.begin(), bound.end());
    if (const auto* def = stmt.as<Stmt::FuncDef>(); def != nullptr && def->decorators.empty()) {
      if (!out.def_only.insert(def->name).second) others.insert(def->name);
      continue;
    }
    others.insert(bound.begin(), bound.end());
  }
  for (const Ident n : others) out.def_only.erase(n);
  for (const std::string& n : scope_declarations) out.locals.erase(n);
  return out;
}

}  // namespace

void enter_function_body_scope(Emitter& e, const Block& body, const std::vector<Param>& params) {
  const std::vector<std::string> declared = collect_scope_declarations(body);
  BodyLocals locals = body_locals(body, params, declared);
  e.enter_function_scope(std::move(locals.locals));
  // The body numbers its temporaries on from where the enclosing scope
  // stands, so they differ from every temporary the body can see (a
  // parameter default's `__def$` constant, a loop's names around a nested
  // def); leaving the body gives the enclosing scope its count back, so a
  // change in one function's lowering renumbers nothing after it.
  e.innermost().outer_counters.emplace(e.temp_counter, e.loop_flag_counter);
  e.innermost().tracks_bound = true;
  collect_unbound_names(body, e.innermost().ever_unbound);
  NameSet globals;
  collect_global_declarations(body, globals);
  NameSet nonlocals;
  for (const std::string& n : declared) {
    if (!globals.contains(n)) nonlocals.insert(n);
  }
  e.innermost().global_decls = std::move(globals);
  e.innermost().nonlocal_decls = std::move(nonlocals);
  collect_nested_nonlocal_names(body, e.innermost().rebound_by_nested);
  for (const std::string& n : declared) declare_name(e, n);
  e.innermost().def_only_locals = std::move(locals.def_only);
  for (const Ident n : e.innermost().global_decls) e.innermost().def_only_locals.erase(n);
  for (const Ident n : e.innermost().nonlocal_decls) e.innermost().def_only_locals.erase(n);
}

namespace {

// Locals first bound by a statement at the top of the body but mentioned
// (read, or used by a function made) by an earlier statement: such a read
// may run before the binding, so the name is declared up front with the
// sentinel (a `let` further down would throw a JavaScript ReferenceError).
std::vector<Ident> locals_read_before_binding(const Block& body, const NameSet& locals, const NameSet& declared) {
  std::vector<Ident> early;
  // Only a local not declared yet can be one; once each has met its first
  // binding, the statements after it cannot add any, so the walk stops
  // (most functions bind their last local well before their end, and a
  // method whose locals are all parameters needs no walk at all).
  std::size_t unseen = 0;
  for (const Ident n : locals) {
    if (!declared.contains(n)) ++unseen;
  }
  if (unseen == 0) return early;
  NameSet mentioned;
  NameSet seen;
  NameSet bound;
  NameSet own_reads;
  std::vector<Ident> ordered;
  for (const Stmt& stmt : body) {
    bound.clear();
    collect_declared_names_in_stmt(stmt, bound, true);
    // In name order: the set's order must not reach the output.
    ordered.clear();
    for (const Ident n : bound) {
      if (locals.contains(n) && !declared.contains(n) && !seen.contains(n)) ordered.push_back(n);
    }
    if (!ordered.empty()) {
      own_reads.clear();
      if (const auto* assign = stmt.as<Stmt::Assign>()) {
        collect_used_names_in_expr(assign->value, own_reads);
      } else if (const auto* ann = stmt.as<Stmt::AnnAssign>(); ann != nullptr && ann->value) {
        collect_used_names_in_expr(*ann->value, own_reads);
      } else if (const auto* loop = stmt.as<Stmt::For>()) {
        collect_used_names_in_expr(loop->iter, own_reads);
      }
      std::sort(ordered.begin(), ordered.end());
      for (const Ident n : ordered) {
        seen.insert(n);
        if (mentioned.contains(n) || own_reads.contains(n)) early.push_back(n);
      }
      unseen -= ordered.size();
      if (unseen == 0) break;
    }
    for_each_stmt_expr(stmt, [&mentioned](const Expr& x) { collect_used_names_in_expr(x, mentioned); });
    for_each_nested_block(stmt, [&mentioned](const Block& block) { collect_used_names(block, mentioned); });
    if (const auto* def = stmt.as<Stmt::FuncDef>()) collect_used_names(def->body, mentioned);
    if (const auto* cls = stmt.as<Stmt::ClassDef>()) collect_used_names(cls->body, mentioned);
  }
  return early;
}

}  // namespace

void emit_local_declarations(Emitter& e, const Block& body, const NameSet& params_without_self) {
  const std::vector<LocalBinding> bindings = analyze_local_bindings(body, false, params_without_self);
  ScopeFrame& frame = e.innermost();
  // A local declared here that may be read before Python binds it (a
  // branch not taken, a loop that never ran, a `try` body that raised, a
  // `del`) starts out holding the sentinel, and the reads the emitter cannot
  // prove bound check it.
  const std::vector<std::string> aug_only = collect_block_assigned_names(body);
  // Names a `del` or the end of an `except ... as` clause may unbind again,
  // and names read before their first binding, are declared up front too.
  std::vector<Ident> extra;
  {
    std::vector<Ident> unbound(frame.ever_unbound.begin(), frame.ever_unbound.end());
    std::sort(unbound.begin(), unbound.end());
    for (const Ident n : unbound) {
      if (frame.function_locals.contains(n)) extra.push_back(n);
    }
    for (const Ident n : locals_read_before_binding(body, frame.function_locals, frame.declared_names)) {
      extra.push_back(n);
    }
  }
  // A local no read can reach unbound needs no sentinel: it is declared
  // bare, and its reads go unchecked.
  NameSet candidates;
  for (const LocalBinding& b : bindings) candidates.insert(b.name);
  candidates.insert(aug_only.begin(), aug_only.end());
  candidates.insert(extra.begin(), extra.end());
  const NameSet maybe_unbound = locals_maybe_read_unbound(body, candidates, params_without_self);
  auto declare = [&e, &maybe_unbound](const NameKey& key) {
    ScopeFrame& f = e.innermost();
    const Ident name = key.interned();
    if (!maybe_unbound.contains(name) && !f.ever_unbound.contains(name)) {
      e.write_line(fmt::format("let {};", escape_js_reserved(name)));
      f.declared_names.insert(name);
      f.hoisted_locals.insert(name);
      return;
    }
    need_runtime(e, "__UNBOUND");
    e.write_line(fmt::format("let {} = __UNBOUND;", escape_js_reserved(name)));
    f.unbound_locals.insert(name);
    f.declared_names.insert(name);
    f.hoisted_locals.insert(name);
  };
  for (const LocalBinding& b : bindings) {
    if (frame.declared_names.contains(b.name)) {
      frame.hoisted_locals.insert(b.name);
      continue;
    }
    declare(b.name);
  }
  for (const std::string& n : aug_only) {
    if (!e.innermost().declared_names.contains(n)) declare(n);
  }
  for (const Ident n : extra) {
    if (!e.innermost().declared_names.contains(n)) {
      declare(n);
    } else {
      // A parameter the body deletes: its reads check the sentinel too.
      e.innermost().unbound_locals.insert(n);
    }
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
    if (any_stmt_expr(s, [](const Expr& x) { return expr_contains_yield(x); })) return true;
    if (any_nested_block(s, [](const Block& block) { return contains_yield(block); })) return true;
  }
  return false;
}

// Whether the block may suspend (a yield, an await, an async loop or
// with): a `try` around it stays open while other code runs, and it cannot
// be moved into a function of its own (nested def and class bodies are
// their own).
bool may_suspend(const Block& body) {
  for (const Stmt& s : body) {
    if (s.is<Stmt::FuncDef>() || s.is<Stmt::ClassDef>()) continue;
    if (const auto* loop = s.as<Stmt::For>(); loop != nullptr && loop->is_async) return true;
    if (const auto* with = s.as<Stmt::With>(); with != nullptr && with->is_async) return true;
    if (any_stmt_expr(s, [](const Expr& x) { return expr_contains_yield(x) || expr_contains_await(x); })) return true;
    if (any_nested_block(s, [](const Block& block) { return may_suspend(block); })) return true;
  }
  return false;
}

// Whether a `return` of the function stands in the block (nested def and
// class bodies are their own).
bool has_own_return(const Block& body) {
  for (const Stmt& s : body) {
    if (s.is<Stmt::Return>()) return true;
    if (s.is<Stmt::FuncDef>() || s.is<Stmt::ClassDef>()) continue;
    if (any_nested_block(s, [](const Block& block) { return has_own_return(block); })) return true;
  }
  return false;
}

}  // namespace norva::js
