// Local binding analysis. A Python local belongs to its whole function, a
// JavaScript `let` to its block: a local whose first binding lies in a
// nested block (or is made by `:=`) is declared once at the top of the
// body. For-loop targets that may be read after a loop that never ran start
// out holding the unbound sentinel, so that the read raises as in Python.

#include <algorithm>

#include "codegen_js/lowering.h"
#include "codegen_js/tree_walk.h"

namespace norva::js {

namespace {

// A name met by the walk, with the block depth of its first recorded binding: 0 for the top level
// of the body, 1 or more for a nested block or for a binding that is counted as nested. Only
// entries whose depth ends up nonzero are returned by analyze_local_bindings.
struct FirstBinding {
  Ident name;
  std::uint32_t depth = 0;
  // Stays false during the walk. It is set afterwards, for a name hoisted although its first
  // binding was at depth 0, or for an imported name that a nested `global` declares, and is passed
  // on in LocalBinding.
  bool marked = false;
};

// Collects first bindings for one body. import_bound, given_names, assigned and include_imports
// are inputs and must be filled before walk_block runs, because the For, With, Del and Match cases
// consult them. first_bindings, index, forced_hoist and def_class_names are results, which
// analyze_local_bindings then adjusts.
struct BindingWalk {
  std::vector<FirstBinding> first_bindings;
  // Grows in step with first_bindings, from which nothing is erased, so a stored position stays
  // valid even when the vector reallocates.
  NameMap<std::size_t> index;  // name -> position in first_bindings
  // Names to be declared at the top even if their first binding was at depth 0, where the depth
  // alone would leave them out.
  NameSet forced_hoist;
  NameSet def_class_names;
  NameSet import_bound;
  const NameSet* given_names = nullptr;  // the parameters, during the walk
  // Names that a loop target or a pattern capture must share with the rest of the body: assignment
  // targets, plus loop targets that loop_targets_read_outside reports.
  NameSet assigned;
  bool include_imports = false;

  void note(Ident name, std::uint32_t depth) {
    // The first note of a name wins. With `x = 1` at the top level and `x = 2` inside a later
    // `if`, the second call returns here and x keeps depth 0; in the opposite order x keeps depth
    // 1.
    if (!index.try_emplace(name, first_bindings.size()).second) return;
    first_bindings.push_back(FirstBinding{name, depth, false});
  }

  void note_target(const Expr& target, std::uint32_t depth) {
    for_each_target_ident(target, [this, depth](Ident n) { note(n, depth); });
  }

  // Every `:=` with a plain-name target binds a local of the body.
  void note_walrus(const Expr& x) {
    if (module_is_walrus_free()) return;
    walk_expr(x, [this](const Expr& cur) {
      if (const auto* named = cur.as<Expr::NamedExpr>()) {
        // Depth 1 even at the top level, since an expression has no room for a `let`. A name
        // already noted at depth 0 keeps that depth.
        if (const auto* name = named->target->as<Expr::Name>()) note(name->id, 1);
      }
      return true;
    });
  }

  void walk_block(const Block& body, std::uint32_t depth) {
    for (const Stmt& s : body) walk_stmt(s, depth);
  }

  void walk_stmt(const Stmt& s, std::uint32_t depth) {
    // Depth of the blocks this statement holds. It is at least 1, so a name first bound in one of
    // them is reported.
    const std::uint32_t inner = depth + 1;
    switch (s.tag()) {
      case Stmt::Tag::ExprStmt: {
        const auto& k = *s.as<Stmt::ExprStmt>();
        note_walrus(k.value);
        break;
      }
      case Stmt::Tag::Assign: {
        const auto& k = *s.as<Stmt::Assign>();
        // Walruses are noted before the plain targets, because the first note wins: in `x = (x :=
        // 1)` x must get depth 1 from the walrus, not 0 from the target. The targets are scanned
        // too, for cases such as `a[(i := 0)] = v`.
        for (const Expr& t : k.targets) note_walrus(t);
        note_walrus(k.value);
        for (const Expr& t : k.targets) note_target(t, depth);
        break;
      }
      case Stmt::Tag::AugAssign: {
        const auto& k = *s.as<Stmt::AugAssign>();
        note_walrus(k.target);
        note_walrus(k.value);
        note_target(k.target, depth);
        break;
      }
      case Stmt::Tag::AnnAssign: {
        const auto& k = *s.as<Stmt::AnnAssign>();
        // An annotation without a value, such as `x: int`, binds nothing at run time, so the name
        // is not noted here.
        if (k.value) {
          note_walrus(*k.value);
          note_target(k.target, depth);
        }
        break;
      }
      case Stmt::Tag::FuncDef: {
        const auto& k = *s.as<Stmt::FuncDef>();
        note(k.name, depth);
        // Kept apart because analyze_local_bindings does not hoist a depth 0 def or class name
        // merely for being in forced_hoist; it does so when an import binds the same name.
        def_class_names.insert(k.name);
        // The function's body is not walked, since its bindings are locals of its own. A `:=` in
        // an expression the statement itself evaluates, such as a default value, binds in the
        // enclosing body.
        for_each_stmt_expr(s, [this](const Expr& x) { note_walrus(x); });
        break;
      }
      case Stmt::Tag::ClassDef: {
        const auto& k = *s.as<Stmt::ClassDef>();
        note(k.name, depth);
        def_class_names.insert(k.name);
        for_each_stmt_expr(s, [this](const Expr& x) { note_walrus(x); });
        break;
      }
      case Stmt::Tag::Return: {
        const auto& k = *s.as<Stmt::Return>();
        if (k.value) note_walrus(*k.value);
        break;
      }
      case Stmt::Tag::Raise: {
        const auto& k = *s.as<Stmt::Raise>();
        if (k.exc) note_walrus(*k.exc);
        break;
      }
      case Stmt::Tag::If: {
        const auto& k = *s.as<Stmt::If>();
        note_walrus(k.test);
        for (const ElifClause& elif : k.elifs) note_walrus(elif.test);
        walk_block(k.body, inner);
        for (const ElifClause& elif : k.elifs) walk_block(elif.body, inner);
        if (k.orelse) walk_block(*k.orelse, inner);
        break;
      }
      case Stmt::Tag::While: {
        const auto& k = *s.as<Stmt::While>();
        note_walrus(k.test);
        walk_block(k.body, inner);
        if (k.orelse) walk_block(*k.orelse, inner);
        break;
      }
      case Stmt::Tag::For: {
        const auto& k = *s.as<Stmt::For>();
        note_walrus(k.iter);
        bool forced = false;
        // One target found in `assigned` forces all targets of this loop, since a JavaScript loop
        // head cannot declare some names of a pattern and assign the others. For `for a, b in p`
        // with only b assigned elsewhere, both are forced. The check needs its own pass, as b may
        // come after a.
        for_each_target_ident(k.target, [this, &forced](Ident n) { forced = forced || assigned.contains(n); });
        for_each_target_ident(k.target, [&](Ident n) {
          // Needed besides the note below: after `x = 0` at the top level, x already has depth 0
          // and the note changes nothing, so this entry is what gets x hoisted.
          if (forced) forced_hoist.insert(n);
          // An unforced target of a top-level loop keeps depth 0 and is left out of the result, so
          // it can stay scoped to its loop.
          note(n, forced ? inner : depth);
        });
        walk_block(k.body, inner);
        if (k.orelse) walk_block(*k.orelse, inner);
        break;
      }
      case Stmt::Tag::Try: {
        const auto& k = *s.as<Stmt::Try>();
        walk_block(k.body, inner);
        for (const ExceptHandler& h : k.handlers) {
          // The handler's name counts as bound inside the handler block, so it is reported if this
          // is its first binding.
          if (h.name) note(*h.name, inner);
          walk_block(h.body, inner);
        }
        if (k.orelse) walk_block(*k.orelse, inner);
        if (k.finalbody) walk_block(*k.finalbody, inner);
        break;
      }
      case Stmt::Tag::With: {
        const auto& k = *s.as<Stmt::With>();
        for (const WithItem& item : k.items) note_walrus(item.context);
        // Only targets of the first item may keep the statement's own depth; later items count as
        // one block deeper. A top-level `with a() as x, b() as y` therefore reports y but not x,
        // unless x is also bound by an import.
        for (std::size_t i = 0; i < k.items.size(); ++i) {
          if (!k.items[i].target) continue;
          for_each_target_ident(*k.items[i].target,
                                [&](Ident n) { note(n, i == 0 && !import_bound.contains(n) ? depth : inner); });
        }
        walk_block(k.body, inner);
        break;
      }
      case Stmt::Tag::Assert: {
        const auto& k = *s.as<Stmt::Assert>();
        note_walrus(k.test);
        if (k.msg) note_walrus(*k.msg);
        break;
      }
      case Stmt::Tag::Del: {
        const auto& k = *s.as<Stmt::Del>();
        for (const Expr& t : k.targets) note_walrus(t);
        if (include_imports) {
          for (const Expr& t : k.targets) {
            if (const auto* name = t.as<Expr::Name>(); name != nullptr && import_bound.contains(name->id)) {
              // Import statements note nothing themselves, so a deleted import may have no entry
              // yet. Raising the depth to at least 1 makes even a top-level `del` report the name.
              note(name->id, std::max<std::uint32_t>(depth, 1));
            }
          }
        }
        break;
      }
      case Stmt::Tag::Match: {
        const auto& k = *s.as<Stmt::Match>();
        note_walrus(k.subject);
        // Guards of all cases are scanned before any capture is noted, so a name bound by `:=` in
        // a guard is recorded first.
        for (const MatchCase& c : k.cases) {
          if (c.guard) note_walrus(*c.guard);
        }
        for (const MatchCase& c : k.cases) {
          NameSet captures;
          collect_pattern_captures(c.pattern, captures);
          // The set's order must not reach the output: note in name order.
          std::vector<Ident> ordered(captures.begin(), captures.end());
          std::sort(ordered.begin(), ordered.end());
          for (const Ident n : ordered) {
            // A capture is noted only when it shares its name with an assigned local or a
            // parameter, so that both refer to one variable. Other captures add nothing to the
            // result here.
            if (assigned.contains(n) || (given_names != nullptr && given_names->contains(n))) {
              forced_hoist.insert(n);
              note(n, inner);
            }
          }
          walk_block(c.body, inner);
        }
        break;
      }
      case Stmt::Tag::Break:
      case Stmt::Tag::Continue:
      case Stmt::Tag::Pass:
      // Imports are not noted during the walk; analyze_local_bindings handles their names through
      // import_bound.
      case Stmt::Tag::Import:
      case Stmt::Tag::ImportSideEffect:
      case Stmt::Tag::ImportFrom:
      case Stmt::Tag::Global:
      case Stmt::Tag::Nonlocal:
        break;
    }
  }
};

// Gathers the target names of loops at any block depth of the body.
void collect_loop_targets(const Block& body, NameSet& out) {
  for (const Stmt& s : body) {
    if (const auto* loop = s.as<Stmt::For>()) collect_target_names(loop->target, out);
    for_each_nested_block(s, [&out](const Block& block) { collect_loop_targets(block, out); });
  }
}

// Finds which of the `wanted` names are read outside the loops that bind them. It holds references
// to `out` and `wanted`, so both sets must outlive it.
struct NamesRead {
  NameSet& out;
  // A stack of the targets of the loops whose bodies are being read. It is a vector because nested
  // loops may reuse a name: leaving the inner `for i` must remove one i and keep the outer one.
  std::vector<Ident> excluded;
  bool into_defs = false;  // count the free names of nested functions
  // Only these names are asked about: the others are not recorded, which
  // keeps the set as small as the question.
  const NameSet& wanted;

  bool is_excluded(Ident name) const { return std::find(excluded.begin(), excluded.end(), name) != excluded.end(); }

  void note(Ident name) {
    if (wanted.contains(name) && !is_excluded(name)) out.insert(name);
  }

  void read_expr(const Expr& x) {
    walk_expr(x, [this](const Expr& cur) {
      if (const auto* name = cur.as<Expr::Name>()) note(name->id);
      return true;
    });
  }

  // What an assignment target reads: the object and index of a subscript,
  // the object of an attribute; a plain name reads nothing.
  void read_target(const Expr& t) {
    if (const auto* sub = t.as<Expr::Subscript>()) {
      read_expr(*sub->value);
      read_expr(*sub->index);
    } else if (const auto* attr = t.as<Expr::Attribute>()) {
      read_expr(*attr->value);
    } else if (const auto* starred = t.as<Expr::Starred>()) {
      read_target(*starred->value);
    } else if (const auto* list = t.as<Expr::List>()) {
      for (const Expr& e : list->elements) read_target(e);
    } else if (const auto* tuple = t.as<Expr::Tuple>()) {
      for (const Expr& e : tuple->elements) read_target(e);
    }
  }

  void block(const Block& body) {
    for (const Stmt& s : body) stmt(s);
  }

  void stmt(const Stmt& s) {
    switch (s.tag()) {
      case Stmt::Tag::ExprStmt: {
        const auto& k = *s.as<Stmt::ExprStmt>();
        read_expr(k.value);
        break;
      }
      case Stmt::Tag::Return: {
        const auto& k = *s.as<Stmt::Return>();
        if (k.value) read_expr(*k.value);
        break;
      }
      case Stmt::Tag::Raise: {
        const auto& k = *s.as<Stmt::Raise>();
        if (k.exc) read_expr(*k.exc);
        if (k.cause) read_expr(*k.cause);
        break;
      }
      case Stmt::Tag::Assert: {
        const auto& k = *s.as<Stmt::Assert>();
        read_expr(k.test);
        if (k.msg) read_expr(*k.msg);
        break;
      }
      case Stmt::Tag::Assign: {
        const auto& k = *s.as<Stmt::Assign>();
        // A plain name on the left is not a read here, unlike in AugAssign below, where `x += 1`
        // reads the old x and the whole target goes through read_expr.
        read_expr(k.value);
        for (const Expr& t : k.targets) read_target(t);
        break;
      }
      case Stmt::Tag::AugAssign: {
        const auto& k = *s.as<Stmt::AugAssign>();
        read_expr(k.target);
        read_expr(k.value);
        break;
      }
      case Stmt::Tag::AnnAssign: {
        const auto& k = *s.as<Stmt::AnnAssign>();
        if (k.value) {
          read_expr(*k.value);
          read_target(k.target);
        }
        break;
      }
      case Stmt::Tag::If: {
        const auto& k = *s.as<Stmt::If>();
        read_expr(k.test);
        for (const ElifClause& elif : k.elifs) read_expr(elif.test);
        block(k.body);
        for (const ElifClause& elif : k.elifs) block(elif.body);
        if (k.orelse) block(*k.orelse);
        break;
      }
      case Stmt::Tag::While: {
        const auto& k = *s.as<Stmt::While>();
        read_expr(k.test);
        block(k.body);
        if (k.orelse) block(*k.orelse);
        break;
      }
      case Stmt::Tag::For: {
        const auto& k = *s.as<Stmt::For>();
        // Read before the targets are excluded: the iterable is evaluated outside the loop's body,
        // so in `for x in f(x)` x counts as read outside.
        read_expr(k.iter);
        const std::size_t mark = excluded.size();
        push_target_idents(k.target, excluded);
        block(k.body);
        // Drops exactly this loop's targets. The `else` block is read after that, because it runs
        // once the loop is over and sees the targets as later code does.
        excluded.resize(mark);
        if (k.orelse) block(*k.orelse);
        break;
      }
      case Stmt::Tag::Try: {
        const auto& k = *s.as<Stmt::Try>();
        block(k.body);
        for (const ExceptHandler& h : k.handlers) block(h.body);
        if (k.orelse) block(*k.orelse);
        if (k.finalbody) block(*k.finalbody);
        break;
      }
      case Stmt::Tag::With: {
        const auto& k = *s.as<Stmt::With>();
        for (const WithItem& item : k.items) read_expr(item.context);
        block(k.body);
        break;
      }
      case Stmt::Tag::Del: {
        const auto& k = *s.as<Stmt::Del>();
        // `del x` needs x to hold a value, so it counts as a read.
        for (const Expr& t : k.targets) read_expr(t);
        break;
      }
      case Stmt::Tag::Match: {
        const auto& k = *s.as<Stmt::Match>();
        read_expr(k.subject);
        for (const MatchCase& c : k.cases) {
          if (c.guard) read_expr(*c.guard);
          block(c.body);
        }
        break;
      }
      case Stmt::Tag::FuncDef: {
        const auto& k = *s.as<Stmt::FuncDef>();
        // With into_defs false the whole statement is passed over, including expressions outside
        // the function's body.
        if (!into_defs) return;
        // A nested function may run after a loop and read its target:
        // count the names it uses that are not its own locals.
        for_each_stmt_expr(s, [this](const Expr& x) { read_expr(x); });
        NameSet used;
        collect_used_names(k.body, used);
        std::vector<Ident> asked;
        // Names are filtered first, so that the function's locals are computed only if needed.
        // After a loop over i, `def f(): return i` leaves i in `asked` and adds it to `out`; `def
        // f(i): return i` also asks about i, but finds it among its own names.
        for (const Ident n : used) {
          if (wanted.contains(n) && !is_excluded(n)) asked.push_back(n);
        }
        // The function's own locals are found only when it names a target.
        if (asked.empty()) break;
        const NameSet own = function_local_names(k.body, k.params);
        for (const Ident n : asked) {
          if (!own.contains(n)) out.insert(n);
        }
        break;
      }
      case Stmt::Tag::ClassDef: {
        const auto& k = *s.as<Stmt::ClassDef>();
        if (!into_defs) return;
        for_each_stmt_expr(s, [this](const Expr& x) { read_expr(x); });
        // A class body runs where it stands, so its statements are read like those of an ordinary
        // block, and names the class binds itself are not subtracted.
        block(k.body);
        break;
      }
      case Stmt::Tag::Break:
      case Stmt::Tag::Continue:
      case Stmt::Tag::Pass:
      case Stmt::Tag::Import:
      case Stmt::Tag::ImportSideEffect:
      case Stmt::Tag::ImportFrom:
      case Stmt::Tag::Global:
      case Stmt::Tag::Nonlocal:
        break;
    }
  }
};

}  // namespace

// Adds the names declared `global` in this body itself and in the functions and classes nested in
// it, at any depth.
void all_global_names(const Block& body, NameSet& out) {
  for (const Stmt& s : body) {
    if (const auto* g = s.as<Stmt::Global>()) {
      for (const std::string& n : g->names) out.insert(n);
    } else if (const auto* def = s.as<Stmt::FuncDef>()) {
      all_global_names(def->body, out);
    } else if (const auto* cls = s.as<Stmt::ClassDef>()) {
      all_global_names(cls->body, out);
    }
    for_each_nested_block(s, [&out](const Block& block) { all_global_names(block, out); });
  }
}

// Like all_global_names, but leaves out declarations made directly by this body: for `global a`
// beside `def f(): global b` the result is b alone. It descends through plain blocks itself and
// hands over to all_global_names at the first def or class.
void collect_nested_global_names(const Block& body, NameSet& out) {
  for (const Stmt& s : body) {
    if (const auto* def = s.as<Stmt::FuncDef>()) {
      all_global_names(def->body, out);
    } else if (const auto* cls = s.as<Stmt::ClassDef>()) {
      all_global_names(cls->body, out);
    }
    for_each_nested_block(s, [&out](const Block& block) { collect_nested_global_names(block, out); });
  }
}

namespace {

// The counterpart of all_global_names for `nonlocal`, including the declarations of the body
// passed in.
void all_nonlocal_names(const Block& body, NameSet& out) {
  for (const Stmt& s : body) {
    if (const auto* n = s.as<Stmt::Nonlocal>()) {
      for (const std::string& name : n->names) out.insert(name);
    } else if (const auto* def = s.as<Stmt::FuncDef>()) {
      all_nonlocal_names(def->body, out);
    } else if (const auto* cls = s.as<Stmt::ClassDef>()) {
      all_nonlocal_names(cls->body, out);
    }
    for_each_nested_block(s, [&out](const Block& block) { all_nonlocal_names(block, out); });
  }
}

}  // namespace

// Names that functions or classes nested in the body declare `nonlocal`; the body's own
// declarations are not included.
void collect_nested_nonlocal_names(const Block& body, NameSet& out) {
  for (const Stmt& s : body) {
    if (const auto* def = s.as<Stmt::FuncDef>()) {
      all_nonlocal_names(def->body, out);
    } else if (const auto* cls = s.as<Stmt::ClassDef>()) {
      all_nonlocal_names(cls->body, out);
    }
    for_each_nested_block(s, [&out](const Block& block) { collect_nested_nonlocal_names(block, out); });
  }
}

void collect_pattern_captures(const Pattern& pattern, NameSet& out) { collect_pattern_names(pattern, out); }

namespace {

// Every name mentioned by a def, class or lambda nested anywhere in `body`:
// such a function may run after the iteration that made it.
void collect_deferred_names(const Block& body, NameSet& out) {
  for (const Stmt& s : body) {
    if (const auto* def = s.as<Stmt::FuncDef>()) {
      // The function's own locals are not subtracted here. A local that shares a loop target's
      // name can thus cause an extra hoist, which costs only a wider scope.
      collect_used_names(def->body, out);
    } else if (const auto* cls = s.as<Stmt::ClassDef>()) {
      collect_used_names(cls->body, out);
    }
    for_each_stmt_expr(s, [&out](const Expr& x) {
      walk_expr(x, [&out](const Expr& cur) {
        if (const auto* lambda = cur.as<Expr::Lambda>()) {
          collect_used_names_in_expr(*lambda->body, out);
          // The lambda's body has just been collected as a whole, so the walk need not enter it.
          return false;
        }
        return true;
      });
    });
    for_each_nested_block(s, [&out](const Block& block) { collect_deferred_names(block, out); });
  }
}

// Targets of the loops in `body` that a function made inside the loop's
// own body mentions.
void collect_loop_targets_captured(const Block& body, NameSet& out) {
  for (const Stmt& s : body) {
    if (const auto* loop = s.as<Stmt::For>()) {
      NameSet deferred;
      // Only this loop's body is searched. A closure made elsewhere is the concern of NamesRead,
      // when into_defs is set.
      collect_deferred_names(loop->body, deferred);
      for_each_target_ident(loop->target, [&](Ident n) {
        if (deferred.contains(n)) out.insert(n);
      });
    }
    for_each_nested_block(s, [&out](const Block& block) { collect_loop_targets_captured(block, out); });
  }
}

}  // namespace

// Returns the loop targets that cannot be scoped to their loop, either because they are read
// outside it or because a closure made in its body mentions them. into_defs affects only the first
// reason: closures made inside the loop count in both modes.
NameSet loop_targets_read_outside(const Block& body, bool into_defs) {
  NameSet targets;
  collect_loop_targets(body, targets);
  NameSet result;
  // Every name the answer can hold is some loop's target: a body without
  // loops needs no walk of its expressions.
  if (targets.empty()) return result;
  NameSet read;
  NamesRead reader{read, {}, into_defs, targets};
  reader.block(body);
  for (const Ident n : targets) {
    if (read.contains(n)) result.insert(n);
  }
  // A Python loop rebinds one variable, which every closure made in the
  // loop shares; a loop-scoped JavaScript binding would give each iteration
  // its own. Such targets are declared once for the whole function.
  collect_loop_targets_captured(body, result);
  return result;
}

// Returns the names to declare at the top of the body, in the order the walk first noted them,
// followed by imported names that only a nested `global` brings in. Names whose depth stays 0 are
// omitted.
std::vector<LocalBinding> analyze_local_bindings(const Block& body, bool include_imports, const NameSet& given) {
  BindingWalk walk;
  collect_import_bound_names(body, walk.import_bound);
  walk.given_names = &given;
  walk.include_imports = include_imports;
  collect_assignment_targets(body, walk.assigned);
  // Adding these to `assigned` is what makes the For case force them. For `for i in r: pass`
  // followed by `print(i)`, i is found here, gets depth 1 in the walk and is returned unmarked.
  for (const Ident n : loop_targets_read_outside(body, !include_imports)) walk.assigned.insert(n);
  walk.walk_block(body, 0);

  // Applied only to entries at depth 0, so a name the walk already placed in a nested block is
  // returned without the mark.
  auto raise = [](FirstBinding& b) {
    b.depth = 1;
    b.marked = true;
  };
  for (FirstBinding& b : walk.first_bindings) {
    if (b.depth == 0 && walk.forced_hoist.contains(b.name) && !walk.def_class_names.contains(b.name)) raise(b);
  }
  // A def or class name that an import also binds has two binders for one variable, so it is
  // hoisted even when include_imports is false.
  for (FirstBinding& b : walk.first_bindings) {
    if (b.depth == 0 && walk.def_class_names.contains(b.name) && walk.import_bound.contains(b.name)) raise(b);
  }
  if (include_imports) {
    for (FirstBinding& b : walk.first_bindings) {
      // With the loop above, this leaves no import-bound entry at depth 0 when include_imports is
      // set.
      if (b.depth == 0 && walk.import_bound.contains(b.name) && !walk.def_class_names.contains(b.name)) raise(b);
    }
    NameSet nested;
    collect_nested_global_names(body, nested);
    std::vector<Ident> ordered(nested.begin(), nested.end());
    // Set order is not stable enough for generated output, and the names appended below keep the
    // order of this loop.
    std::sort(ordered.begin(), ordered.end());
    for (const Ident n : ordered) {
      if (!walk.import_bound.contains(n) || walk.def_class_names.contains(n)) continue;
      if (auto it = walk.index.find(n); it != walk.index.end()) {
        FirstBinding& b = walk.first_bindings[it->second];
        if (b.depth == 0) b.depth = 1;
        b.marked = true;
      } else {
        // The walk has no entry for a name bound by an import alone. With `import json` and `def
        // f(): global json`, json is appended here at depth 1 and marked.
        walk.index.emplace(n, walk.first_bindings.size());
        walk.first_bindings.push_back(FirstBinding{n, 1, true});
      }
    }
  }
  std::vector<LocalBinding> result;
  for (FirstBinding& b : walk.first_bindings) {
    if (b.depth != 0) result.push_back(LocalBinding{b.name, b.marked});
  }
  return result;
}

// Narrows the loop targets read outside their loops to those whose whole target group is in
// `hoisted`, or that belong to no group. With `for a, b in p` and a later read of a, the candidate
// a is kept if both a and b are hoisted, and dropped if b is not.
NameSet filtered_binding_set(const Block& body, const NameSet& hoisted) {
  const std::vector<std::vector<std::string>> groups = collect_loop_target_groups(body);
  NameSet result;
  for (const std::string& candidate : loop_targets_read_outside(body, false)) {
    const std::vector<std::string>* first_group = nullptr;
    for (const auto& group : groups) {
      if (std::find(group.begin(), group.end(), candidate) != group.end()) {
        // The first group holding the name decides; later loops that reuse the name are not
        // consulted.
        first_group = &group;
        break;
      }
    }
    if (first_group == nullptr ||
        std::all_of(first_group->begin(), first_group->end(), [&hoisted](const std::string& n) { return hoisted.contains(n); })) {
      result.insert(candidate);
    }
  }
  return result;
}

}  // namespace norva::js
