// Read-only name-collection walks over statement lists and expressions.
// They decide which names get declarations, which temporaries must avoid
// which names, and which module globals are declared, so each rule is
// exact about what it enters and what it collects.

#include <algorithm>

#include <fmt/core.h>

#include "codegen_js/entry_points.h"
#include "codegen_js/lowering.h"
#include "codegen_js/text_pieces.h"
#include "codegen_js/tree_walk.h"
#include "codegen_js/used_names.h"

namespace norva {

namespace {
// The flag is per thread, so lowering on one thread cannot change what another collects. While it
// is true, the `:=` walks below return at once and declared_in_stmt skips its expression walk, so
// setting it for a module that does contain `:=` would silently lose those names.
thread_local bool t_walrus_free = false;
}  // namespace

// The constructor keeps the previous value and the destructor puts it back, so scopes may nest on
// a thread as long as they end in reverse order of creation.
WalrusFreeScope::WalrusFreeScope(bool no_walrus) noexcept : was_(t_walrus_free) { t_walrus_free = no_walrus; }
WalrusFreeScope::~WalrusFreeScope() { t_walrus_free = was_; }

namespace js {

bool module_is_walrus_free() noexcept { return t_walrus_free; }

}  // namespace js
}  // namespace norva

namespace norva::js {

namespace {

// `import a.b.c` binds only `a`, which is the part wanted here. With no dot, find gives npos and
// substr then returns the whole name.
std::string_view first_segment(std::string_view dotted) { return dotted.substr(0, dotted.find('.')); }

// Calls `visit` on a pattern and on each of its sub-patterns, outer first.
template <class Visit>
void for_each_subpattern(const Pattern& pattern, const Visit& visit) {
  visit(pattern);
  if (const auto* cls = pattern.as<Pattern::Class>()) {
    for (const Pattern& p : cls->args) for_each_subpattern(p, visit);
  } else if (const auto* seq = pattern.as<Pattern::Sequence>()) {
    for (const Pattern& p : seq->elements) for_each_subpattern(p, visit);
  } else if (const auto* mapping = pattern.as<Pattern::Mapping>()) {
    for (const auto& entry : mapping->entries) for_each_subpattern(entry.second, visit);
  } else if (const auto* alt = pattern.as<Pattern::Or>()) {
    for (const Pattern& p : alt->alternatives) for_each_subpattern(p, visit);
  } else if (const auto* as = pattern.as<Pattern::As>()) {
    for_each_subpattern(*as->pattern, visit);
  }
}

// Names bound by a `for` or `with` target, an `except ... as` name, a
// `def` or `class` name, or the captures of a `match` statement.
void add_compound_bound_names(const Stmt& s, NameSet& out);

// The name one pattern node binds itself (capture, as-name, star name).
void add_pattern_binding(const Pattern& pattern, NameSet& out) {
  // Only the node itself is looked at; for_each_subpattern supplies the recursion. A star without
  // a name, as in `[a, *_]` when the parser leaves it unnamed, binds nothing, hence the check
  // before the dereference.
  if (const auto* capture = pattern.as<Pattern::Capture>()) {
    out.insert(capture->name);
  } else if (const auto* as = pattern.as<Pattern::As>()) {
    out.insert(as->name);
  } else if (const auto* star = pattern.as<Pattern::Star>(); star != nullptr && star->name) {
    out.insert(*star->name);
  }
}

// Where the used-name walks put the names they meet: every name, or (with
// a prefix) only those a generated temporary could collide with, which
// keeps a module-wide set of tens of thousands of names from being built.
struct UsedNames {
  // Both members refer to storage the caller owns, so a UsedNames must not outlive the set or the
  // prefix text. An empty prefix admits every name, because each string starts with the empty one;
  // that is how the unfiltered walks share this code.
  NameSet& out;
  std::string_view prefix;
  void add(const std::string& n) const {
    if (n.starts_with(prefix)) out.insert(n);
  }
  void add(std::string_view n) const {
    if (n.starts_with(prefix)) out.emplace(n);
  }
  void add(Ident n) const {
    if (n.starts_with(prefix)) out.insert(n);
  }
};

// Lambda parameters count as used although they are bound and not read, since a temporary with the
// same name would be shadowed inside the lambda. Returning true keeps the walk going into the
// children, so the lambda's body is visited too.
void used_in_expr(const Expr& expr, const UsedNames& used) {
  walk_expr(expr, [&used](const Expr& x) {
    if (const auto* name = x.as<Expr::Name>()) {
      used.add(name->id);
    } else if (const auto* lambda = x.as<Expr::Lambda>()) {
      for (const Param& p : lambda->params) used.add(p.name);
    }
    return true;
  });
}

void used_in_block(const Block& body, const UsedNames& used);

// The names a statement binds or declares by itself (its defined name and
// parameters, imports, handler names, `global`/`nonlocal` names, pattern
// captures): what the used-name walks add besides the names its
// expressions read.
void used_in_stmt_header(const Stmt& stmt, const UsedNames& used) {
  if (const auto* def = stmt.as<Stmt::FuncDef>()) {
    used.add(def->name);
    for (const Param& p : def->params) used.add(p.name);
  } else if (const auto* cls = stmt.as<Stmt::ClassDef>()) {
    used.add(cls->name);
  } else if (const auto* imp = stmt.as<Stmt::Import>()) {
    // The name counted is the one the import binds: `import a.b` adds `a`, while `import a.b as c`
    // adds `c`.
    for (const ImportName& n : imp->names) used.add(n.alias ? std::string_view(*n.alias) : first_segment(n.name));
  } else if (const auto* from = stmt.as<Stmt::ImportFrom>()) {
    for (const ImportName& n : from->names) {
      // A star import has no single name to record, so `*` is left out here and in the other
      // import walks below.
      if (n.alias || n.name != "*") used.add(n.bound_name());
    }
  } else if (const auto* t = stmt.as<Stmt::Try>()) {
    for (const ExceptHandler& h : t->handlers) {
      if (h.name) used.add(*h.name);
    }
  } else if (const auto* g = stmt.as<Stmt::Global>()) {
    for (const std::string& n : g->names) used.add(n);
  } else if (const auto* nl = stmt.as<Stmt::Nonlocal>()) {
    for (const std::string& n : nl->names) used.add(n);
  } else if (const auto* m = stmt.as<Stmt::Match>()) {
    // Patterns are rare: their names are gathered whole and then admitted.
    NameSet names;
    // collect_used_pattern_names takes a plain set and knows no prefix, so the filter is applied
    // when the gathered names are copied through `used.add`.
    for (const MatchCase& c : m->cases) collect_used_pattern_names(c.pattern, names);
    for (const std::string& n : names) used.add(n);
  }
}

// A def's or class's body, walked after the statement's own names.
const Block* scope_body(const Stmt& stmt) {
  // Bodies of defs and classes are separate from the blocks that for_each_nested_block visits,
  // such as those of an `if` or a loop. A walk that must cross into inner scopes therefore asks
  // for this body explicitly, and one that must stay in its scope simply does not.
  if (const auto* def = stmt.as<Stmt::FuncDef>()) return &def->body;
  if (const auto* cls = stmt.as<Stmt::ClassDef>()) return &cls->body;
  return nullptr;
}

// The used names are deliberately flat: inner functions and classes add to the same set as the
// code around them. A name is reported wherever it appears under the statement, without saying
// which scope it belongs to.
void used_in_stmt(const Stmt& stmt, const UsedNames& used) {
  for_each_stmt_expr(stmt, [&used](const Expr& x) { used_in_expr(x, used); });
  used_in_stmt_header(stmt, used);
  if (const Block* body = scope_body(stmt)) used_in_block(*body, used);
  for_each_nested_block(stmt, [&used](const Block& block) { used_in_block(block, used); });
}

void used_in_block(const Block& body, const UsedNames& used) {
  for (const Stmt& s : body) used_in_stmt(s, used);
}

// Classes are found at any depth: inside other classes, inside functions and inside nested blocks.
// Two classes of the same name in different scopes become one entry.
void collect_class_names_in(const Block& body, NameSet& out) {
  for (const Stmt& s : body) {
    if (const auto* cls = s.as<Stmt::ClassDef>()) {
      out.insert(cls->name);
      collect_class_names_in(cls->body, out);
    } else if (const auto* def = s.as<Stmt::FuncDef>()) {
      collect_class_names_in(def->body, out);
    }
    for_each_nested_block(s, [&out](const Block& block) { collect_class_names_in(block, out); });
  }
}

// Only a plain name directly under the subscript is recorded, and only for a key that is not
// string-like. `d[1] = x` records `d`, but `a.b[1] = x` records nothing, nor does `d[1][2] = x`,
// whose outer base is itself a subscript. With `in_pattern`, list, tuple and starred targets are
// opened, so `d[1], *e[2] = v` records both `d` and `e`; an augmented assignment takes a single
// target and passes false.
void note_subscript_base(const Expr& target, NameSet& out, bool in_pattern) {
  if (const auto* sub = target.as<Expr::Subscript>()) {
    const auto* base = sub->value->as<Expr::Name>();
    if (base != nullptr && !is_string_like_key(*sub->index)) {
      out.insert(base->id);
    }
    return;
  }
  if (!in_pattern) return;
  const std::vector<Expr>* elements = nullptr;
  if (const auto* list = target.as<Expr::List>()) elements = &list->elements;
  if (const auto* tuple = target.as<Expr::Tuple>()) elements = &tuple->elements;
  if (elements != nullptr) {
    for (const Expr& e : *elements) note_subscript_base(e, out, true);
  } else if (const auto* starred = target.as<Expr::Starred>()) {
    note_subscript_base(*starred->value, out, true);
  }
}

// A dict argument of `update` whose keys may not all be strings (anything
// but a display with string-like keys only).
bool may_add_non_string_keys(const Expr& arg) {
  // The answer leans towards true: a variable, a call, an empty display and an item that is not a
  // key-value pair all count as possibly adding other keys. Only a non-empty display whose keys
  // are all string-like gives false.
  const auto* dict = arg.as<Expr::Dict>();
  if (dict == nullptr || dict->items.empty()) return true;
  for (const DictItem& item : dict->items) {
    const auto* kv = item.as<DictItem::KeyValue>();
    if (kv == nullptr || !is_string_like_key(kv->key)) return true;
  }
  return false;
}

// `name.setdefault(key, ...)` and `name.update(...)` add keys exactly as an
// item assignment does, so such a name's dict must keep non-string keys
// too. Keys proven to be strings (string-like keys, keyword arguments,
// which are always strings) leave the name alone.
void note_key_adding_call(const Expr::Call& call, NameSet& out) {
  // The match is by method name and a plain-name receiver alone, with no knowledge of the
  // receiver's type, so any object with an `update` method may be noted. `a.b.update(x)` is
  // ignored because its receiver is not a plain name.
  const auto* method = call.func->as<Expr::Attribute>();
  const auto* base = method != nullptr ? method->value->as<Expr::Name>() : nullptr;
  if (base == nullptr) return;
  bool adds = false;
  if (method->attr == "setdefault") {
    adds = call.args.empty() || !is_string_like_key(call.args[0]);
  } else if (method->attr == "update") {
    for (const Expr& arg : call.args) adds = adds || may_add_non_string_keys(arg);
  }
  if (adds) out.insert(base->id);
}

void note_key_adding_calls(const Expr& expr, NameSet& out) {
  walk_expr(expr, [&out](const Expr& x) {
    if (const auto* call = x.as<Expr::Call>()) note_key_adding_call(*call, out);
    return true;
  });
}

void collect_subscript_assigned_in(const Block& body, NameSet& out);

void subscript_assigned_in_stmt(const Stmt& s, NameSet& out) {
  {
    if (const auto* assign = s.as<Stmt::Assign>()) {
      for (const Expr& t : assign->targets) note_subscript_base(t, out, true);
    } else if (const auto* aug = s.as<Stmt::AugAssign>()) {
      note_subscript_base(aug->target, out, false);
    } else if (const auto* def = s.as<Stmt::FuncDef>()) {
      collect_subscript_assigned_in(def->body, out);
    } else if (const auto* cls = s.as<Stmt::ClassDef>()) {
      collect_subscript_assigned_in(cls->body, out);
    }
    // This runs for every kind of statement, not as another branch of the chain above, because a
    // call can sit in any expression. In `x[1] = d.setdefault(2, 0)` the target records `x` and
    // this walk records `d`.
    for_each_stmt_expr(s, [&out](const Expr& x) { note_key_adding_calls(x, out); });
    for_each_nested_block(s, [&out](const Block& block) { collect_subscript_assigned_in(block, out); });
  }
}

void collect_subscript_assigned_in(const Block& body, NameSet& out) {
  for (const Stmt& s : body) subscript_assigned_in_stmt(s, out);
}

// The two module-wide walks in one: the used names of `used_in_stmt` and
// the subscript-assigned names of `subscript_assigned_in_stmt`, visiting
// every expression once for both.
struct ModuleNameFacts {
  // This must give the same two sets as the separate walks. A rule changed in used_in_expr,
  // used_in_stmt or subscript_assigned_in_stmt has to be changed here as well, or module-wide
  // results will differ from those for a single block.
  const UsedNames& used;
  NameSet& subscript_assigned;

  void block(const Block& body) {
    for (const Stmt& s : body) stmt(s);
  }

  void stmt(const Stmt& s) {
    if (const auto* assign = s.as<Stmt::Assign>()) {
      for (const Expr& t : assign->targets) note_subscript_base(t, subscript_assigned, true);
    } else if (const auto* aug = s.as<Stmt::AugAssign>()) {
      note_subscript_base(aug->target, subscript_assigned, false);
    }
    for_each_stmt_expr(s, [this](const Expr& x) {
      walk_expr(x, [this](const Expr& cur) {
        if (const auto* name = cur.as<Expr::Name>()) {
          used.add(name->id);
        } else if (const auto* lambda = cur.as<Expr::Lambda>()) {
          for (const Param& p : lambda->params) used.add(p.name);
        } else if (const auto* call = cur.as<Expr::Call>()) {
          // Name, lambda and call are distinct node kinds, so the else-if chain loses nothing. The
          // callee and arguments of the call are still visited as children, which is where their
          // own names are added.
          note_key_adding_call(*call, subscript_assigned);
        }
        return true;
      });
    });
    used_in_stmt_header(s, used);
    // One call covers def and class bodies for both sets, in place of the separate recursion each
    // single walk does.
    if (const Block* body = scope_body(s)) block(*body);
    for_each_nested_block(s, [this](const Block& nested) { block(nested); });
  }
};

// The names a statement binds in its own scope. For a def or class that is its name alone, as the
// body is another scope and is not entered; the blocks of `if`, loops, `try` and the like belong
// to the same scope and are.
void declared_in_stmt(const Stmt& s, NameSet& out, bool skip_bare_annotations) {
  if (!module_is_walrus_free()) for_each_stmt_expr(s, [&out](const Expr& x) { collect_walrus_names(x, out); });
  if (const auto* assign = s.as<Stmt::Assign>()) {
    for (const Expr& t : assign->targets) collect_target_names(t, out);
  } else if (const auto* aug = s.as<Stmt::AugAssign>()) {
    collect_target_names(aug->target, out);
  } else if (const auto* ann = s.as<Stmt::AnnAssign>()) {
    // `x: int` assigns nothing, so the caller chooses whether it counts; `x: int = 0` counts
    // either way.
    if (ann->value || !skip_bare_annotations) collect_target_names(ann->target, out);
  } else if (const auto* del = s.as<Stmt::Del>()) {
    // In Python `del x` makes `x` local to the scope just as an assignment does, so its targets
    // are declared names too.
    for (const Expr& t : del->targets) collect_target_names(t, out);
  } else if (const auto* imp = s.as<Stmt::Import>()) {
    for (const ImportName& n : imp->names) out.insert(n.bound_name());
  } else if (const auto* from = s.as<Stmt::ImportFrom>()) {
    for (const ImportName& n : from->names) {
      if (n.alias || n.name != "*") out.insert(n.bound_name());
    }
  } else {
    add_compound_bound_names(s, out);
  }
  for_each_nested_block(s, [&out, skip_bare_annotations](const Block& block) {
    collect_declared_names(block, out, skip_bare_annotations);
  });
}

// Collects the names bound by `:=` in the scope that holds the expression. A shallow walk descends
// only through the kinds listed below and through the value of a `:=`, so it finds `n` in `f(n :=
// 1)` but not in a dict display or a comprehension.
void walrus_walk(const Expr& x, NameSet& out, bool shallow) {
  if (module_is_walrus_free()) return;
  walk_expr(x, [&out, shallow](const Expr& cur) {
    if (const auto* named = cur.as<Expr::NamedExpr>()) {
      if (const auto* name = named->target->as<Expr::Name>()) out.insert(name->id);
      // The value is walked by hand and false returned, so the walker does not go through it a
      // second time. For `(a := (b := 1))` this adds `a` and then `b`.
      walrus_walk(*named->value, out, shallow);
      return false;
    }
    // A `:=` inside a lambda binds a name of the lambda, not of the scope around it.
    if (cur.is<Expr::Lambda>()) return false;
    if (shallow) {
      return cur.is<Expr::Binary>() || cur.is<Expr::Unary>() || cur.is<Expr::Compare>() || cur.is<Expr::Call>() ||
             cur.is<Expr::Attribute>() || cur.is<Expr::Subscript>() || cur.is<Expr::List>() ||
             cur.is<Expr::Tuple>() || cur.is<Expr::Set>() || cur.is<Expr::IfExp>();
    }
    // Comprehension targets bind the comprehension's own names.
    auto gens = [&out](const std::vector<Comprehension>& generators) {
      // Python binds a `:=` inside a comprehension in the enclosing scope, so `[y := f(x) for x in
      // xs]` must give `y` but not `x`. The iterables, conditions and element are walked one by
      // one for that reason, and each branch below then returns false to keep the walker from
      // entering the comprehension itself.
      for (const Comprehension& g : generators) {
        walrus_walk(g.iter, out, false);
        for (const Expr& cond : g.ifs) walrus_walk(cond, out, false);
      }
    };
    if (const auto* c = cur.as<Expr::ListComp>()) {
      gens(c->generators);
      walrus_walk(*c->element, out, false);
      return false;
    }
    if (const auto* c = cur.as<Expr::SetComp>()) {
      gens(c->generators);
      walrus_walk(*c->element, out, false);
      return false;
    }
    if (const auto* c = cur.as<Expr::GeneratorExp>()) {
      gens(c->generators);
      walrus_walk(*c->element, out, false);
      return false;
    }
    if (const auto* c = cur.as<Expr::DictComp>()) {
      gens(c->generators);
      walrus_walk(*c->key, out, false);
      walrus_walk(*c->value, out, false);
      return false;
    }
    return true;
  });
}

// Covers the statements and their nested blocks with the full walk. Bodies of defs and classes are
// not entered, because a `:=` there binds in that inner scope.
void collect_walrus_in_block(const Block& body, NameSet& out) {
  if (module_is_walrus_free()) return;
  for (const Stmt& s : body) {
    for_each_stmt_expr(s, [&out](const Expr& x) { walrus_walk(x, out, false); });
    for_each_nested_block(s, [&out](const Block& block) { collect_walrus_in_block(block, out); });
  }
}

}  // namespace

void collect_used_names(const Block& body, NameSet& out) { used_in_block(body, UsedNames{out, {}}); }

void collect_used_names_with_prefix(const Block& body, std::string_view prefix, NameSet& out) {
  used_in_block(body, UsedNames{out, prefix});
}

// Both sets are added to and not cleared. The prefix filters only `used`; `subscript_assigned`
// receives every matching name.
void collect_module_name_facts(const Block& body, std::string_view prefix, NameSet& used,
                               NameSet& subscript_assigned) {
  const UsedNames adder{used, prefix};
  ModuleNameFacts{adder, subscript_assigned}.block(body);
}

void collect_used_names_in_expr(const Expr& expr, NameSet& out) { used_in_expr(expr, UsedNames{out, {}}); }

// Gathers what a pattern reads as well as what it binds. For `case {m.K: v}` the capture gives `v`
// and the key expression gives `m`; a class pattern also adds the name of its class.
// collect_pattern_names is the variant for bindings alone.
void collect_used_pattern_names(const Pattern& pattern, NameSet& out) {
  for_each_subpattern(pattern, [&out](const Pattern& p) {
    add_pattern_binding(p, out);
    if (const auto* value = p.as<Pattern::Value>()) {
      collect_used_names_in_expr(value->value, out);
    } else if (const auto* dotted = p.as<Pattern::DottedValue>()) {
      collect_used_names_in_expr(dotted->value, out);
    } else if (const auto* cls = p.as<Pattern::Class>()) {
      out.insert(cls->name);
    } else if (const auto* mapping = p.as<Pattern::Mapping>()) {
      for (const auto& entry : mapping->entries) collect_used_names_in_expr(entry.first, out);
    }
  });
}

void collect_class_names(const Block& body, NameSet& out) { collect_class_names_in(body, out); }

// The walk goes in text order and reads `out` while filling it, which is how inheritance is
// followed: once `A` with its own `__new__` is recorded, `class B(A)` is recorded through its
// base, and then `class C(B)`. Reordering the walk would break such chains. Only bases written as
// plain names are followed, and the match is by name whatever the scope.
void collect_classes_with_new(const Block& body, NameSet& out) {
  for (const Stmt& s : body) {
    if (const auto* cls = s.as<Stmt::ClassDef>()) {
      bool has_new = false;
      for (const Stmt& member : cls->body) {
        // Only a def standing directly in the class body counts, not one inside a nested block of
        // it.
        if (const auto* def = member.as<Stmt::FuncDef>(); def != nullptr && def->name == "__new__") has_new = true;
      }
      for (const Expr& base : cls->bases) {
        if (const auto* name = base.as<Expr::Name>(); name != nullptr && out.contains(name->id)) has_new = true;
      }
      if (has_new) out.insert(cls->name);
      collect_classes_with_new(cls->body, out);
    } else if (const auto* def = s.as<Stmt::FuncDef>()) {
      collect_classes_with_new(def->body, out);
    }
    for_each_nested_block(s, [&out](const Block& block) { collect_classes_with_new(block, out); });
  }
}

// Works in two passes over the top-level statements. After `from typing import NewType as NT` the
// first pass holds `NT`, and the second then records `UserId` for `UserId = NT("UserId", int)`. A
// call spelled `typing.NewType(...)` is not matched, since the callee must be a plain name, and
// neither are chained assignments or anything in nested blocks.
void collect_new_type_names(const Block& body, NameSet& out) {
  NameSet makers;
  for (const Stmt& s : body) {
    const auto* from = s.as<Stmt::ImportFrom>();
    // A non-zero level is a relative import, whose `typing` would be a module of the program's own
    // package.
    if (from == nullptr || from->level != 0 || from->module != "typing") continue;
    for (const ImportName& entry : from->names) {
      if (entry.name == "NewType") makers.insert(entry.alias ? *entry.alias : entry.name);
    }
  }
  if (makers.empty()) return;
  for (const Stmt& s : body) {
    const auto* assign = s.as<Stmt::Assign>();
    if (assign == nullptr || assign->targets.size() != 1) continue;
    const auto* target = assign->targets.front().as<Expr::Name>();
    const auto* call = assign->value.as<Expr::Call>();
    const auto* callee = call != nullptr ? call->func->as<Expr::Name>() : nullptr;
    if (target != nullptr && callee != nullptr && makers.contains(callee->id)) out.insert(target->id);
  }
}

void collect_subscript_assigned_names(const Block& body, NameSet& out) { collect_subscript_assigned_in(body, out); }

void collect_compound_header_names(const Stmt& stmt, NameSet& out) { add_compound_bound_names(stmt, out); }

void collect_declared_names_in_stmt(const Stmt& stmt, NameSet& out, bool skip_bare_annotations) {
  declared_in_stmt(stmt, out, skip_bare_annotations);
}

void collect_declared_names(const Block& body, NameSet& out, bool skip_bare_annotations) {
  for (const Stmt& s : body) declared_in_stmt(s, out, skip_bare_annotations);
}

// Narrower than collect_declared_names: only `=`, augmented assignments and annotated assignments
// with a value count. Names bound by loops, `with`, imports, defs, `del` or `:=` are left out.
void collect_assignment_targets(const Block& body, NameSet& out) {
  for (const Stmt& s : body) {
    if (const auto* assign = s.as<Stmt::Assign>()) {
      for (const Expr& t : assign->targets) collect_target_names(t, out);
    } else if (const auto* aug = s.as<Stmt::AugAssign>()) {
      collect_target_names(aug->target, out);
    } else if (const auto* ann = s.as<Stmt::AnnAssign>(); ann != nullptr && ann->value) {
      collect_target_names(ann->target, out);
    }
    for_each_nested_block(s, [&out](const Block& block) { collect_assignment_targets(block, out); });
  }
}

// Splits the bindings in two: a plain name under an augmented assignment goes to `aug_names`, once
// and in order of first appearance, and the other bindings handled here go to `out`. The same name
// can land in both, which the caller relies on to tell them apart.
void collect_assigned_names_in(const Block& body, NameSet& out, std::vector<std::string>& aug_names) {
  for (const Stmt& s : body) {
    for_each_stmt_expr(s, [&out](const Expr& x) { collect_walrus_names_shallow(x, out); });
    if (const auto* assign = s.as<Stmt::Assign>()) {
      for (const Expr& t : assign->targets) collect_target_names(t, out);
    } else if (const auto* aug = s.as<Stmt::AugAssign>()) {
      if (const auto* name = aug->target.as<Expr::Name>()) {
        if (std::find(aug_names.begin(), aug_names.end(), name->id) == aug_names.end()) aug_names.push_back(name->id);
      } else {
        collect_target_names(aug->target, out);
      }
    } else if (const auto* ann = s.as<Stmt::AnnAssign>(); ann != nullptr && ann->value) {
      collect_target_names(ann->target, out);
    } else {
      // Statements that bind nothing of this sort, including an annotation without a value, also
      // reach this branch and add nothing.
      add_compound_bound_names(s, out);
    }
    for_each_nested_block(s, [&out, &aug_names](const Block& block) { collect_assigned_names_in(block, out, aug_names); });
  }
}

// Returns only the names the block updates by augmented assignment without binding them in any
// other way, so their value must come from outside the block. For `total += x`, `n = 0`, `n += 1`
// the result is just `total`. The order is that of first update, which keeps generated output
// stable.
std::vector<std::string> collect_block_assigned_names(const Block& body) {
  NameSet bound;
  std::vector<std::string> aug_names;
  collect_assigned_names_in(body, bound, aug_names);
  // Imports and `:=` anywhere in the statements bind too.
  NameSet imported;
  collect_import_bound_names(body, imported);
  // The walk above took only the shallow `:=` names, so this full one adds those in places such as
  // comprehensions. It has to run before the filter below, or such a name would wrongly be
  // returned.
  collect_walrus_in_block(body, bound);
  std::vector<std::string> result;
  for (std::string& name : aug_names) {
    if (!bound.contains(name) && !imported.contains(name)) result.push_back(std::move(name));
  }
  return result;
}

void collect_import_bound_names(const Block& body, NameSet& out) {
  for (const Stmt& s : body) {
    if (const auto* imp = s.as<Stmt::Import>()) {
      for (const ImportName& n : imp->names) out.emplace(n.alias ? std::string_view(*n.alias) : first_segment(n.name));
    } else if (const auto* from = s.as<Stmt::ImportFrom>()) {
      for (const ImportName& n : from->names) {
        if (n.alias || n.name != "*") out.insert(n.bound_name());
      }
    }
    for_each_nested_block(s, [&out](const Block& block) { collect_import_bound_names(block, out); });
  }
}

// Stays within one scope: a `global` in an inner def or class is not collected.
void collect_global_declarations(const Block& body, NameSet& out) {
  for (const Stmt& s : body) {
    if (const auto* g = s.as<Stmt::Global>()) {
      for (const std::string& n : g->names) out.insert(n);
    }
    for_each_nested_block(s, [&out](const Block& block) { collect_global_declarations(block, out); });
  }
}

namespace {

void scope_declarations_in(const Block& body, std::vector<std::string>& out, NameSet& seen) {
  for (const Stmt& s : body) {
    const std::vector<std::string>* names = nullptr;
    if (const auto* g = s.as<Stmt::Global>()) names = &g->names;
    if (const auto* nl = s.as<Stmt::Nonlocal>()) names = &nl->names;
    if (names != nullptr) {
      for (const std::string& n : *names) {
        // The set only answers whether a name was seen before, while the vector keeps the order of
        // first appearance. A name declared twice is listed once.
        if (seen.insert(n).second) out.push_back(n);
      }
    }
    for_each_nested_block(s, [&out, &seen](const Block& block) { scope_declarations_in(block, out, seen); });
  }
}

// Each loop gives its own group, an outer loop before those in its body: `for k, v in a` holding
// `for i in b` gives {k, v} and then {i}. A target that is not a name, list or tuple, such as
// `d[0]`, gives no group, so groups cannot be matched to loops by position.
void loop_groups_in(const Block& body, std::vector<std::vector<std::string>>& out) {
  for (const Stmt& s : body) {
    if (const auto* loop = s.as<Stmt::For>()) {
      if (const auto* name = loop->target.as<Expr::Name>()) {
        out.push_back({name->id});
      } else if (const auto* list = loop->target.as<Expr::List>()) {
        std::vector<std::string> group;
        target_name_list(list->elements, group);
        out.push_back(std::move(group));
      } else if (const auto* tuple = loop->target.as<Expr::Tuple>()) {
        std::vector<std::string> group;
        target_name_list(tuple->elements, group);
        out.push_back(std::move(group));
      }
    }
    for_each_nested_block(s, [&out](const Block& block) { loop_groups_in(block, out); });
  }
}

}  // namespace

std::vector<std::string> collect_scope_declarations(const Block& body) {
  std::vector<std::string> out;
  NameSet seen;
  scope_declarations_in(body, out, seen);
  return out;
}

std::vector<std::vector<std::string>> collect_loop_target_groups(const Block& body) {
  std::vector<std::vector<std::string>> out;
  loop_groups_in(body, out);
  return out;
}

namespace {

// Whether a `global` statement stands in the scope of `body` (its nested
// blocks included, the bodies of its defs and classes not).
bool scope_has_global(const Block& body) {
  for (const Stmt& s : body) {
    if (s.is<Stmt::Global>() || any_nested_block(s, [](const Block& block) { return scope_has_global(block); })) {
      return true;
    }
  }
  return false;
}

}  // namespace

// Finds names that some function or class both declares `global` and binds. `def f()` with `global
// n` and `n = 1` gives `n`, while a function that only reads `n` after the declaration gives
// nothing. `bound` holds the names bound by the scope being walked; when it is null, a `global`
// statement met there is ignored.
void collect_global_assigned_names(const Block& body, NameSet& out, const NameSet* bound) {
  for (const Stmt& s : body) {
    if (const auto* g = s.as<Stmt::Global>()) {
      if (bound != nullptr) {
        for (const std::string& n : g->names) {
          if (bound->contains(n)) out.insert(n);
        }
      }
    } else if (const auto* def = s.as<Stmt::FuncDef>()) {
      // The names a scope binds are asked about only by its own `global`
      // statements; most functions have none and skip the walk.
      NameSet def_bound;
      if (scope_has_global(def->body)) collect_declared_names(def->body, def_bound, false);
      // The recursion is needed even when this function has no `global`, since a function inside
      // it may have one. Each def passes on its own set, so an inner `global` is tested against
      // the inner bindings and never against those of the outer function.
      collect_global_assigned_names(def->body, out, &def_bound);
    } else if (const auto* cls = s.as<Stmt::ClassDef>()) {
      NameSet class_bound;
      if (scope_has_global(cls->body)) {
        for (const Stmt& member : cls->body) {
          if (member.is<Stmt::FuncDef>() || member.is<Stmt::ClassDef>()) continue;
          declared_in_stmt(member, class_bound, true);
        }
      }
      collect_global_assigned_names(cls->body, out, &class_bound);
    }
    // Nested blocks share the scope, so they receive the same `bound`.
    for_each_nested_block(s, [&out, bound](const Block& block) { collect_global_assigned_names(block, out, bound); });
  }
}

void collect_pattern_names(const Pattern& pattern, NameSet& out) {
  for_each_subpattern(pattern, [&out](const Pattern& p) { add_pattern_binding(p, out); });
}

namespace {

// Adds only the names of the statement's header and handlers; names bound in its blocks are left
// to the callers' own recursion. Any other kind of statement adds nothing.
void add_compound_bound_names(const Stmt& s, NameSet& out) {
  if (const auto* loop = s.as<Stmt::For>()) {
    collect_target_names(loop->target, out);
  } else if (const auto* with = s.as<Stmt::With>()) {
    for (const WithItem& item : with->items) {
      if (item.target) collect_target_names(*item.target, out);
    }
  } else if (const auto* t = s.as<Stmt::Try>()) {
    for (const ExceptHandler& h : t->handlers) {
      if (h.name) out.insert(*h.name);
    }
  } else if (const auto* def = s.as<Stmt::FuncDef>()) {
    out.insert(def->name);
  } else if (const auto* cls = s.as<Stmt::ClassDef>()) {
    out.insert(cls->name);
  } else if (const auto* m = s.as<Stmt::Match>()) {
    for (const MatchCase& c : m->cases) collect_pattern_names(c.pattern, out);
  }
}

}  // namespace

void collect_target_names(const Expr& target, NameSet& out) {
  for_each_target_ident(target, [&out](Ident n) { out.insert(n); });
}

// Unlike collect_target_names this keeps the order of the targets and any repeats, and it appends
// to what `out` already holds.
void push_target_idents(const Expr& target, std::vector<Ident>& out) {
  for_each_target_ident(target, [&out](Ident n) { out.push_back(n); });
}

void target_name_list(const std::vector<Expr>& targets, std::vector<std::string>& out) {
  for (const Expr& t : targets) push_target_names(t, out);
}

void collect_walrus_names(const Expr& expr, NameSet& out) { walrus_walk(expr, out, false); }

void collect_walrus_names_shallow(const Expr& expr, NameSet& out) { walrus_walk(expr, out, true); }

// Returns the outermost `:=` expressions themselves, so `(a := (b := 1))` gives one entry.
// Comprehensions are not entered, unlike in collect_walrus_names, nor are lambdas and yields. The
// pointers refer into the tree and are valid only while it stays unchanged.
void collect_walrus_exprs(const Expr& expr, std::vector<const Expr*>& out) {
  if (module_is_walrus_free()) return;
  walk_expr(expr, [&out](const Expr& x) {
    if (x.is<Expr::NamedExpr>()) {
      out.push_back(&x);
      return false;
    }
    return !(x.is<Expr::ListComp>() || x.is<Expr::SetComp>() || x.is<Expr::DictComp>() ||
             x.is<Expr::GeneratorExp>() || x.is<Expr::Lambda>() || x.is<Expr::Yield>() || x.is<Expr::YieldFrom>());
  });
}

std::vector<std::string> quoted_param_names(const std::vector<Param>& params, std::optional<std::size_t> limit) {
  std::vector<std::string> out;
  for (std::size_t i = 0; i < params.size(); ++i) {
    const Param& p = params[i];
    // The limit counts positions in the whole parameter list, starred ones included. With a limit
    // of 2, `(a, *args, b)` gives only `a`; without a limit it gives `a` and `b`.
    if (limit && i >= *limit) break;
    if (p.star || p.double_star) continue;
    out.push_back(concat('"', strip_rename_marker(p.name), '"'));
  }
  return out;
}

std::vector<std::string> quoted_lambda_param_names(const std::vector<Param>& params) {
  std::vector<std::string> out;
  for (const Param& p : params) {
    // Keyword-only parameters are dropped here but kept by quoted_param_names: `lambda a, *r, k:
    // 0` gives only `a`.
    if (p.star || p.double_star || p.keyword_only) continue;
    out.push_back(concat('"', strip_rename_marker(p.name), '"'));
  }
  return out;
}

// The test is on the name and not the position, so a parameter called `self` or `cls` is left out
// wherever it stands. The result points into `params`, which must outlive it and not be resized
// meanwhile.
std::vector<const Param*> param_names_without_self(const std::vector<Param>& params) {
  std::vector<const Param*> out;
  for (const Param& p : params) {
    if (p.name != "self" && p.name != "cls") out.push_back(&p);
  }
  return out;
}

// True only when the name is in none of the three sets: the caller's, the module's hoisted names
// and those declared in the innermost scope. Scopes between the innermost one and the module are
// not consulted.
bool is_undeclared_global(const Emitter& e, std::string_view name, const NameSet& given) {
  return !given.contains(name) && !e.module_hoisted_names.contains(name) &&
         !e.innermost().declared_names.contains(name);
}

bool stmt_binds_any_of(const Stmt& stmt, const NameSet& names) {
  // A def or class is answered with false even if its own name is among `names`.
  if (stmt.is<Stmt::FuncDef>() || stmt.is<Stmt::ClassDef>()) return false;
  NameSet bound;
  // Nested blocks count, so `if c: x = 1` binds `x`, while a bare `x: int` does not.
  declared_in_stmt(stmt, bound, true);
  for (const std::string& n : bound) {
    if (names.contains(n)) return true;
  }
  return false;
}

}  // namespace norva::js
