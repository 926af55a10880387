// What the module binds at its top level, and the collectors over function
// bodies that the placement analysis decides with.

#include <algorithm>

#include "check/types.h"
#include "wasm/admission_messages.h"
#include "wasm/admission_rules.h"
#include "wasm/admission_tables.h"
#include "wasm/admission_walkers.h"

namespace norva::wasm {

namespace {

NameList target_names(const Expr& target) {
  NameList names;
  push_target_names(target, names);
  return names;
}

// The label becomes the text of the binding kind, which find_ineligible_callee later puts into its
// message about a rebound callee.
void record_label(std::size_t index, const NameList& names, const char* label,
                  ModuleBindings& out) {
  // Most expressions bind nothing (`:=` is rare): no label is made for them.
  if (names.empty()) return;
  record_names(index, names, BindingKind::labelled(label), out);
}

// Nested statements keep the index of the statement that encloses them: a def inside an `if` at
// position 3 is recorded at 3.
void record_block(const Block& block, std::size_t index, ModuleBindings& out) {
  for (const Stmt& s : block) record_statement_bindings(s, index, out);
}

void mentioned_block(const Block& block, bool skip, NameSet& out) {
  for (const Stmt& s : block) collect_mentioned_names(s, skip, out);
}

}  // namespace

// The last binding wins. If `def f` stands at 0 and `f = 1` at 4, `f` ends up at index 4 as an
// assignment; in the reverse order it ends up as a def. The order in which callers record names
// therefore decides the result.
void record_names(std::size_t index, const NameList& names, const BindingKind& kind,
                  ModuleBindings& out) {
  for (const std::string& n : names) out.insert_or_assign(n, Binding{index, kind});
}

// A `:=` target gets the same label as a plain assignment.
void record_walrus_targets(std::size_t index, const Expr& e, ModuleBindings& out) {
  NameList names;
  walrus_target_visitor(names, e);
  record_label(index, names, wasm_msg::kLabelAssignment, out);
}

// Records what a statement binds in its own scope. Blocks of control flow are entered because they
// share that scope; bodies of defs and classes are not, because they open their own. `i` is the
// position of the top-level statement, and callers that want only the names pass 0.
void record_statement_bindings(const Stmt& stmt, std::size_t i, ModuleBindings& out) {
  using namespace wasm_msg;
  switch (stmt.tag()) {
    case Stmt::Tag::ExprStmt: {
      const auto& k = *stmt.as<Stmt::ExprStmt>();
      record_walrus_targets(i, k.value, out);
      break;
    }
    case Stmt::Tag::Assign: {
      const auto& k = *stmt.as<Stmt::Assign>();
      // A target can hold a `:=` of its own, as in `a[(i := 0)] = v`, which binds `i` although `a`
      // is not rebound by it.
      for (const Expr& t : k.targets) record_walrus_targets(i, t, out);
      record_walrus_targets(i, k.value, out);
      NameList names;
      for (const Expr& t : k.targets) push_target_names(t, names);
      record_label(i, names, kLabelAssignment, out);
      break;
    }
    case Stmt::Tag::AugAssign: {
      const auto& k = *stmt.as<Stmt::AugAssign>();
      record_walrus_targets(i, k.value, out);
      record_label(i, target_names(k.target), kLabelAssignment, out);
      break;
    }
    case Stmt::Tag::AnnAssign: {
      const auto& k = *stmt.as<Stmt::AnnAssign>();
      record_walrus_targets(i, k.annotation, out);
      // A bare `x: int` gives `x` no value and records nothing for it, while `x: int = 0` does. A
      // `:=` in the annotation is recorded in both cases.
      if (k.value) {
        record_walrus_targets(i, *k.value, out);
        record_label(i, target_names(k.target), kLabelAssignment, out);
      }
      break;
    }
    // Decorators, defaults and annotations belong to the enclosing scope, so their `:=` targets
    // are recorded here. Parameter names are not; collect_local_names adds them for the function
    // itself. The function's name comes last, so the def replaces an equal name bound in its
    // header.
    case Stmt::Tag::FuncDef: {
      const auto& k = *stmt.as<Stmt::FuncDef>();
      for (const Expr& d : k.decorators) record_walrus_targets(i, d, out);
      for (const Param& p : k.params) {
        if (p.default_) record_walrus_targets(i, *p.default_, out);
        if (p.annotation) record_walrus_targets(i, *p.annotation, out);
      }
      if (k.return_annotation) record_walrus_targets(i, *k.return_annotation, out);
      record_names(i, {k.name}, BindingKind::def(), out);
      break;
    }
    case Stmt::Tag::ClassDef: {
      const auto& k = *stmt.as<Stmt::ClassDef>();
      for (const Expr& d : k.decorators) record_walrus_targets(i, d, out);
      for (const Expr& b : k.bases) record_walrus_targets(i, b, out);
      for (const Keyword& kw : k.keywords) record_walrus_targets(i, kw.value, out);
      // A class is a labelled binding and not a def, so find_ineligible_callee refuses a call to
      // it.
      record_label(i, {k.name}, kLabelClass, out);
      break;
    }
    // Needed because collect_local_names also runs this switch over function bodies.
    case Stmt::Tag::Return: {
      const auto& k = *stmt.as<Stmt::Return>();
      if (k.value) record_walrus_targets(i, *k.value, out);
      break;
    }
    case Stmt::Tag::Raise: {
      const auto& k = *stmt.as<Stmt::Raise>();
      if (k.exc) record_walrus_targets(i, *k.exc, out);
      break;
    }
    case Stmt::Tag::Assert: {
      const auto& k = *stmt.as<Stmt::Assert>();
      record_walrus_targets(i, k.test, out);
      if (k.msg) record_walrus_targets(i, *k.msg, out);
      break;
    }
    // Each branch is recorded, whichever would run. If the body holds `def f` and the else block
    // `f = None`, the later one stays and `f` counts as an assignment.
    case Stmt::Tag::If: {
      const auto& k = *stmt.as<Stmt::If>();
      record_walrus_targets(i, k.test, out);
      record_block(k.body, i, out);
      for (const ElifClause& elif : k.elifs) {
        record_walrus_targets(i, elif.test, out);
        record_block(elif.body, i, out);
      }
      if (k.orelse) record_block(*k.orelse, i, out);
      break;
    }
    case Stmt::Tag::While: {
      const auto& k = *stmt.as<Stmt::While>();
      record_walrus_targets(i, k.test, out);
      record_block(k.body, i, out);
      if (k.orelse) record_block(*k.orelse, i, out);
      break;
    }
    // The target is recorded before the body, so a body that binds the same name again replaces
    // the loop label.
    case Stmt::Tag::For: {
      const auto& k = *stmt.as<Stmt::For>();
      record_walrus_targets(i, k.iter, out);
      record_label(i, target_names(k.target), kLabelForTarget, out);
      record_block(k.body, i, out);
      if (k.orelse) record_block(*k.orelse, i, out);
      break;
    }
    case Stmt::Tag::Try: {
      const auto& k = *stmt.as<Stmt::Try>();
      record_block(k.body, i, out);
      for (const ExceptHandler& h : k.handlers) {
        if (h.type) record_walrus_targets(i, *h.type, out);
        // The name counts as bound here, although Python unbinds it when the handler ends.
        if (h.name) record_label(i, {*h.name}, kLabelExceptTarget, out);
        record_block(h.body, i, out);
      }
      if (k.orelse) record_block(*k.orelse, i, out);
      if (k.finalbody) record_block(*k.finalbody, i, out);
      break;
    }
    case Stmt::Tag::With: {
      const auto& k = *stmt.as<Stmt::With>();
      for (const WithItem& item : k.items) {
        record_walrus_targets(i, item.context, out);
        if (item.target) record_label(i, target_names(*item.target), kLabelWithTarget, out);
      }
      record_block(k.body, i, out);
      break;
    }
    case Stmt::Tag::Match: {
      const auto& k = *stmt.as<Stmt::Match>();
      record_walrus_targets(i, k.subject, out);
      for (const MatchCase& c : k.cases) {
        // Captures come before the guard and the body, which is the order in which Python binds
        // them.
        NameList captures;
        pattern_capture_names(c.pattern, captures);
        record_label(i, captures, kLabelMatchCapture, out);
        if (c.guard) record_walrus_targets(i, *c.guard, out);
        record_block(c.body, i, out);
      }
      break;
    }
    // Deleting counts as binding, as it does in Python's scoping. A `def f` followed by `del f`
    // therefore loses its def kind, and calls to `f` are refused.
    case Stmt::Tag::Del: {
      const auto& k = *stmt.as<Stmt::Del>();
      NameList names;
      for (const Expr& t : k.targets) push_target_names(t, names);
      record_label(i, names, kLabelDel, out);
      break;
    }
    case Stmt::Tag::Import: {
      const auto& k = *stmt.as<Stmt::Import>();
      record_label(i, import_binding_names(k.names), kLabelImport, out);
      break;
    }
    case Stmt::Tag::ImportFrom: {
      const auto& k = *stmt.as<Stmt::ImportFrom>();
      for (const ImportName& n : k.names) {
        // The statement does not say which names a star import brings in, so there is none to
        // record.
        if (n.name == "*") continue;
        const std::string& bound = n.bound_name();
        // The alias keeps the original name as its text. `from math import sqrt as s` maps `s` to
        // `sqrt`, and find_ineligible_callee refuses a call to `s` because the two differ; without
        // the alias they agree. A name for which math_function_arity finds nothing is an ordinary
        // import.
        if (k.module == "math" && math_function_arity(n.name)) {
          out.insert_or_assign(bound, Binding{i, BindingKind::math_alias(n.name)});
        } else {
          out.insert_or_assign(bound, Binding{i, BindingKind::labelled(kLabelImport)});
        }
      }
      break;
    }
    // ImportSideEffect, Global, Nonlocal, Pass, Break, Continue bind nothing.
    case Stmt::Tag::Break:
    case Stmt::Tag::Continue:
    case Stmt::Tag::Pass:
    case Stmt::Tag::ImportSideEffect:
    case Stmt::Tag::Global:
    case Stmt::Tag::Nonlocal:
      break;
  }
}

// Works in two passes: first the module's own statements in order, then the names that functions
// and classes write through `global`. The second must come last because it has to override the
// first.
ModuleBindings collect_module_bindings(const Block& module) {
  ModuleBindings out;
  for (std::size_t i = 0; i < module.size(); ++i) record_statement_bindings(module[i], i, out);
  NameSet writes;
  // The null scope stands for the module level, where a `global` statement is not counted as a
  // write.
  collect_global_writes(module, nullptr, writes);
  // Recorded in name order; each replaces whatever the statements recorded.
  std::vector<std::string> sorted(writes.names.begin(), writes.names.end());
  std::sort(sorted.begin(), sorted.end());
  // No single top-level statement stands for these writes, hence the special index. A `def f` at 2
  // that some function rebinds through `global f` loses its def kind here, so calls to it are
  // refused.
  record_label(kGlobalWriteIndex, sorted, wasm_msg::kLabelGlobalWrite, out);
  return out;
}

// Appends the captured names from left to right without removing duplicates: `A(x) | B(x)` adds
// `x` twice. That does not matter to record_names, where the second entry overwrites the first.
void pattern_capture_names(const Pattern& p, NameList& out) {
  switch (p.tag()) {
    case Pattern::Tag::Capture: {
      const auto& k = *p.as<Pattern::Capture>();
      out.push_back(k.name);
      break;
    }
    case Pattern::Tag::Star: {
      const auto& k = *p.as<Pattern::Star>();
      // A star without a name captures nothing.
      if (k.name) out.push_back(*k.name);
      break;
    }
    case Pattern::Tag::As: {
      const auto& k = *p.as<Pattern::As>();
      // The inner pattern may capture names as well, so both it and the `as` name are added.
      pattern_capture_names(*k.pattern, out);
      out.push_back(k.name);
      break;
    }
    case Pattern::Tag::Class: {
      const auto& k = *p.as<Pattern::Class>();
      for (const Pattern& a : k.args) pattern_capture_names(a, out);
      break;
    }
    case Pattern::Tag::Sequence: {
      const auto& k = *p.as<Pattern::Sequence>();
      for (const Pattern& a : k.elements) pattern_capture_names(a, out);
      break;
    }
    case Pattern::Tag::Or: {
      const auto& k = *p.as<Pattern::Or>();
      for (const Pattern& a : k.alternatives) pattern_capture_names(a, out);
      break;
    }
    case Pattern::Tag::Mapping: {
      const auto& k = *p.as<Pattern::Mapping>();
      // Keys are compared and not bound, so only the value patterns can capture.
      for (const auto& [key, value] : k.entries) pattern_capture_names(value, out);
      break;
    }
    case Pattern::Tag::Wildcard:
    case Pattern::Tag::Value:
    case Pattern::Tag::DottedValue:
      break;
  }
}

// `import numpy as np` binds `np`, and `import os.path` without an alias binds only `os`. For a
// name without a dot, find gives npos and substr returns the whole name.
NameList import_binding_names(const std::vector<ImportName>& names) {
  NameList out;
  for (const ImportName& n : names) {
    if (n.alias) {
      out.push_back(*n.alias);
    } else {
      out.push_back(n.name.substr(0, n.name.find('.')));
    }
  }
  return out;
}

// `enclosing` holds the names bound in the innermost function or class, or is null at module
// level. A `global n` counts as a write only if that same scope also binds `n`: `global n; n = 1`
// adds `n`, a function that merely reads it does not.
void collect_global_writes(const Block& stmts, const NameSet* enclosing, NameSet& out) {
  for (const Stmt& stmt : stmts) {
    if (const auto* def = stmt.as<Stmt::FuncDef>()) {
      // The set still contains names the body declares global, since a Global statement takes
      // nothing out of it. The test in the Global branch depends on that. A nested function gets
      // its own set, not its parent's.
      const NameSet locals = collect_local_names(def->params, def->body);
      collect_global_writes(def->body, &locals, out);
    } else if (const auto* cls = stmt.as<Stmt::ClassDef>()) {
      ModuleBindings own;
      for (const Stmt& s : cls->body) {
        if (s.is<Stmt::FuncDef>() || s.is<Stmt::ClassDef>()) continue;
        // Only the names are used afterwards, so the index 0 carries no meaning.
        record_statement_bindings(s, 0, own);
      }
      NameSet bound;
      for (const auto& [name, binding] : own) bound.insert(name);
      collect_global_writes(cls->body, &bound, out);
    } else if (const auto* g = stmt.as<Stmt::Global>()) {
      // Outside a function or class, or in one that binds nothing, the declaration cannot be
      // paired with a write.
      if (enclosing && !enclosing->empty()) {
        for (const std::string& n : g->names) {
          if (enclosing->contains(n)) out.insert(n);
        }
      }
    } else if (const auto* s_if = stmt.as<Stmt::If>()) {
      // Control flow opens no scope, so the nested blocks are searched with the same `enclosing`.
      collect_global_writes(s_if->body, enclosing, out);
      for (const ElifClause& elif : s_if->elifs) collect_global_writes(elif.body, enclosing, out);
      if (s_if->orelse) collect_global_writes(*s_if->orelse, enclosing, out);
    } else if (const auto* s_while = stmt.as<Stmt::While>()) {
      collect_global_writes(s_while->body, enclosing, out);
      if (s_while->orelse) collect_global_writes(*s_while->orelse, enclosing, out);
    } else if (const auto* s_for = stmt.as<Stmt::For>()) {
      collect_global_writes(s_for->body, enclosing, out);
      if (s_for->orelse) collect_global_writes(*s_for->orelse, enclosing, out);
    } else if (const auto* s_try = stmt.as<Stmt::Try>()) {
      collect_global_writes(s_try->body, enclosing, out);
      for (const ExceptHandler& h : s_try->handlers) collect_global_writes(h.body, enclosing, out);
      if (s_try->orelse) collect_global_writes(*s_try->orelse, enclosing, out);
      if (s_try->finalbody) collect_global_writes(*s_try->finalbody, enclosing, out);
    } else if (const auto* s_with = stmt.as<Stmt::With>()) {
      collect_global_writes(s_with->body, enclosing, out);
    } else if (const auto* s_match = stmt.as<Stmt::Match>()) {
      for (const MatchCase& c : s_match->cases) collect_global_writes(c.body, enclosing, out);
    }
  }
}

// Gathers the parameters and whatever the body's statements bind at any depth of control flow,
// including names declared global. The bodies of nested functions add nothing; just their names
// count.
NameSet collect_local_names(const std::vector<Param>& params, const Block& body) {
  NameSet out;
  for (const Param& p : params) out.insert(p.name);
  ModuleBindings bound;
  for (const Stmt& s : body) record_statement_bindings(s, 0, bound);
  for (const auto& [name, binding] : bound) out.insert(name);
  return out;
}

void collect_mentioned_names(const Stmt& stmt, bool skip, NameSet& out) {
  // `skip` leaves out the bodies of functions; a class body is read whole,
  // its methods' bodies included.
  for_each_stmt_child(
      stmt, [&](const Expr& e, ExprPart) { name_visitor(out, e); },
      [&](const Block& b, BlockPart part) {
        if (part == BlockPart::FunctionBody && skip) return;
        // `skip` stays in force only through Nested blocks. With skip true, an `if` body passes
        // true on, but a class body passes false, so the method bodies inside it are read.
        mentioned_block(b, part == BlockPart::Nested && skip, out);
      });
}

// Looks for a return that hands back something other than a literal None. Nested defs are not
// entered, because their returns are their own, and whether a return can be reached plays no part.
bool returns_value(const Block& body) {
  for (const Stmt& s : body) {
    if (const auto* r = s.as<Stmt::Return>()) {
      // `return` and `return None` do not count, but `return x` does even if `x` would be None at
      // run time.
      if (r->value && !r->value->is<Expr::NoneLiteral>()) return true;
    } else if (const auto* s_if = s.as<Stmt::If>()) {
      if (returns_value(s_if->body)) return true;
      for (const ElifClause& elif : s_if->elifs) {
        if (returns_value(elif.body)) return true;
      }
      if (s_if->orelse && returns_value(*s_if->orelse)) return true;
    } else if (const auto* s_while = s.as<Stmt::While>()) {
      if (returns_value(s_while->body)) return true;
      if (s_while->orelse && returns_value(*s_while->orelse)) return true;
    } else if (const auto* s_for = s.as<Stmt::For>()) {
      if (returns_value(s_for->body)) return true;
      if (s_for->orelse && returns_value(*s_for->orelse)) return true;
    } else if (const auto* s_try = s.as<Stmt::Try>()) {
      if (returns_value(s_try->body)) return true;
      for (const ExceptHandler& h : s_try->handlers) {
        if (returns_value(h.body)) return true;
      }
      if (s_try->orelse && returns_value(*s_try->orelse)) return true;
      if (s_try->finalbody && returns_value(*s_try->finalbody)) return true;
    } else if (const auto* s_with = s.as<Stmt::With>()) {
      if (returns_value(s_with->body)) return true;
    }
  }
  return false;
}

// Lists the defs that stand directly in the module, in source order; one inside an `if` is left
// out. The entries point into the syntax tree, so the module must outlive the result and stay
// unchanged. A name defined twice appears twice.
std::vector<ModuleFunction> module_functions(const Block& module) {
  std::vector<ModuleFunction> out;
  for (const Stmt& s : module) {
    if (const auto* def = s.as<Stmt::FuncDef>()) out.push_back({&def->name.str(), &def->body});
  }
  return out;
}

// Gives one entry per element in the same order, with nullopt for what is neither a plain name nor
// a call of one: `ValueError`, `errors.Bad`, `KeyError()` become "ValueError", nullopt,
// "KeyError".
std::vector<std::optional<std::string>> handler_type_names(const std::vector<Expr>& elements) {
  std::vector<std::optional<std::string>> out;
  for (const Expr& e : elements) {
    if (const auto* n = e.as<Expr::Name>()) {
      out.emplace_back(n->id);
    } else if (const auto* c = e.as<Expr::Call>(); c && c->func->is<Expr::Name>()) {
      out.emplace_back(c->func->as<Expr::Name>()->id);
    } else {
      out.emplace_back(std::nullopt);
    }
  }
  return out;
}

// Keeps one signature per parameter in declaration order, so positions still match the def. A
// parameter without an annotation is typed as any.
std::vector<ParamSig> param_signatures(const std::vector<Param>& params) {
  std::vector<ParamSig> out;
  out.reserve(params.size());
  for (const Param& p : params) {
    out.push_back({p.name, p.annotation ? type_from_annotation(*p.annotation) : Type::any()});
  }
  return out;
}

}  // namespace norva::wasm
