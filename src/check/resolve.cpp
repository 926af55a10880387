/*
 * Walks a module once in source order, entering names into the scope that binds them and marking a
 * name used when a read finds it. Statement handlers read expressions and bind targets, and their
 * order decides which binding a read meets. A stack of indexes tracks the open scopes, while the
 * scopes themselves stay in one growing list that is handed out at the end. A read sees just the
 * names entered so far, so the order of the walk is part of the result.
 */
#include "check/resolve.h"

#include "parser/ast_walk.h"

namespace norva {
namespace {

class Resolver {
 public:
  // The module scope must exist before the first statement, since entering a name uses the top of
  // the stack.
  Resolver() {
    scopes_.push_back(Scope{std::nullopt, {}, ScopeKind::Module});
    stack_.push_back(0);
  }

  // Moves the scopes out, so the resolver cannot be used again afterwards.
  Resolution finish() { return Resolution{std::move(scopes_)}; }

  void block(const Block& b) {
    for (const Stmt& s : b) stmt(s);
  }

  // The span is restored because a nested block overwrites it: in a `match`, the second case's
  // pattern is bound after the first case's body was walked, and its names must still be placed at
  // the start of the `match`.
  void stmt(const Stmt& s) {
    const Span outer = statement_;
    statement_ = s.span;
    visit_kind([&](const auto& k) { on(k); }, s);
    statement_ = outer;
  }

 private:
  NameInfo& entry(const std::string& name) { return scopes_[stack_.back()].names[name]; }
  // Rebinding keeps the first position: after `x = 1` and then `x = 2`, first_bound still points
  // at the first x.
  NameInfo& bound(const std::string& name, Span at) {
    NameInfo& info = entry(name);
    info.assigned = true;
    if (!info.first_bound) info.first_bound = at;
    return info;
  }
  void define(const std::string& name, Span at) { bound(name, at); }
  // A name the statement binds without writing it as an expression.
  void define(const std::string& name) { bound(name, Span{statement_.start, statement_.start}); }
  // Searches from the innermost open scope outwards and marks the nearest entry alone. A name
  // found in no scope, such as a builtin, is ignored and creates no entry.
  void use(const std::string& name) {
    std::optional<std::size_t> at = stack_.back();
    while (at) {
      Scope& scope = scopes_[*at];
      auto it = scope.names.find(name);
      if (it != scope.names.end()) {
        it->second.used = true;
        return;
      }
      at = scope.parent;
    }
  }
  // The parent is the scope on top of the stack before the push. Closing pops the index but keeps
  // the scope, so its flags reach the result.
  void open(ScopeKind kind) {
    scopes_.push_back(Scope{stack_.back(), {}, kind});
    stack_.push_back(scopes_.size() - 1);
  }
  void close() { stack_.pop_back(); }
  void parameter(const Param& p) { bound(p.name, p.span).parameter = true; }

  void walk_opt(const std::optional<Expr>& e) {
    if (e) walk(*e);
  }
  void walk_opt(const Box<Expr>& e) {
    if (e) walk(*e);
  }
  void walk_all(const std::vector<Expr>& es) {
    for (const Expr& e : es) walk(e);
  }

  // Statements.
  void on(const Stmt::ExprStmt& s) { walk(s.value); }
  // The value is read before the targets are bound. In a function whose first statement is `x =
  // x`, the read therefore marks an outer x and not the local one about to be entered.
  void on(const Stmt::Assign& s) {
    walk(s.value);
    for (const Expr& t : s.targets) bind(t);
  }
  // The target is walked as well because `x += 1` reads x before binding it; an attribute or
  // subscript target is just read.
  void on(const Stmt::AugAssign& s) {
    walk(s.value);
    walk(s.target);
    if (const auto* n = s.target.as<Expr::Name>()) define(n->id, s.target.span);
  }
  // The name goes into the enclosing scope before the body is walked, so a recursive call finds it
  // and marks it used.
  void on(const Stmt::FuncDef& s) {
    define(s.name);
    walk_all(s.decorators);
    open(ScopeKind::Function);
    for (const Param& p : s.params) {
      parameter(p);
      walk_opt(p.default_);
    }
    block(s.body);
    close();
  }
  void on(const Stmt::ClassDef& s) {
    define(s.name);
    walk_all(s.decorators);
    walk_all(s.bases);
    for (const Keyword& kw : s.keywords) walk(kw.value);
    open(ScopeKind::Class);
    block(s.body);
    close();
  }
  void on(const Stmt::Return& s) { walk_opt(s.value); }
  void on(const Stmt::If& s) {
    walk(s.test);
    block(s.body);
    for (const ElifClause& c : s.elifs) {
      walk(c.test);
      block(c.body);
    }
    if (s.orelse) block(*s.orelse);
  }
  void on(const Stmt::While& s) {
    walk(s.test);
    block(s.body);
    if (s.orelse) block(*s.orelse);
  }
  // The iterable is read before the target is bound, so in `for x in x` the read meets the earlier
  // x.
  void on(const Stmt::For& s) {
    walk(s.iter);
    bind(s.target);
    block(s.body);
    if (s.orelse) block(*s.orelse);
  }
  void on(const Stmt::Break&) {}
  void on(const Stmt::Continue&) {}
  void on(const Stmt::Pass&) {}
  void on(const Stmt::ImportSideEffect&) {}
  void imported(const std::vector<ImportName>& names) {
    for (const ImportName& n : names) {
      // An import name without a span of its own is placed at the start of the statement, as a
      // zero-length span.
      bound(n.bound_name(), n.span.empty() ? Span{statement_.start, statement_.start} : n.span).imported = true;
    }
  }
  void on(const Stmt::Import& s) { imported(s.names); }
  void on(const Stmt::ImportFrom& s) { imported(s.names); }
  void on(const Stmt::Try& s) {
    block(s.body);
    for (const ExceptHandler& h : s.handlers) {
      walk_opt(h.type);
      // Placed at the start of its handler, not of the whole `try`, so that names of different
      // handlers get different positions.
      if (h.name) define(*h.name, Span{h.span.start, h.span.start});
      block(h.body);
    }
    if (s.orelse) block(*s.orelse);
    if (s.finalbody) block(*s.finalbody);
  }
  void on(const Stmt::Raise& s) {
    walk_opt(s.exc);
    walk_opt(s.cause);
  }
  void on(const Stmt::Assert& s) {
    walk(s.test);
    walk_opt(s.msg);
  }
  // The entry records the declaration without counting as a binding: assigned and first_bound stay
  // unset until a later statement binds the name in this scope.
  void on(const Stmt::Global& s) {
    for (const std::string& n : s.names) entry(n).is_global = true;
  }
  void on(const Stmt::Nonlocal& s) {
    for (const std::string& n : s.names) entry(n).is_nonlocal = true;
  }
  // `del x` counts as a read of x, and its entry stays in the scope.
  void on(const Stmt::Del& s) { walk_all(s.targets); }
  void on(const Stmt::With& s) {
    for (const WithItem& item : s.items) {
      walk(item.context);
      if (item.target) bind(*item.target);
    }
    block(s.body);
  }
  // A bare `x: int` without a value still binds x.
  void on(const Stmt::AnnAssign& s) {
    walk_opt(s.value);
    bind(s.target);
  }
  void on(const Stmt::Match& s) {
    walk(s.subject);
    for (const MatchCase& c : s.cases) {
      walk_opt(c.guard);
      bind_pattern(c.pattern);
      block(c.body);
    }
  }

  // Splits a target into the names it binds and the expressions it merely reads. For `a, *b[i] =
  // v` the tuple binds a, the star is stripped, and b and i are read, since storing into an
  // element binds no name.
  void bind(const Expr& target) {
    const Expr* t = &target;
    while (const auto* starred = t->as<Expr::Starred>()) t = starred->value.get();
    if (const auto* n = t->as<Expr::Name>()) {
      define(n->id, t->span);
    } else if (const auto* a = t->as<Expr::Attribute>()) {
      walk(*a->value);
    } else if (const auto* sub = t->as<Expr::Subscript>()) {
      walk(*sub->value);
      walk(*sub->index);
    } else if (const auto* l = t->as<Expr::List>()) {
      for (const Expr& e : l->elements) bind(e);
    } else if (const auto* tu = t->as<Expr::Tuple>()) {
      for (const Expr& e : tu->elements) bind(e);
    } else {
      walk(*t);
    }
  }

  void bind_pattern(const Pattern& p) {
    if (const auto* c = p.as<Pattern::Capture>()) {
      define(c->name);
    } else if (const auto* cls = p.as<Pattern::Class>()) {
      for (const Pattern& a : cls->args) bind_pattern(a);
    } else if (const auto* seq = p.as<Pattern::Sequence>()) {
      for (const Pattern& e : seq->elements) bind_pattern(e);
    } else if (const auto* m = p.as<Pattern::Mapping>()) {
      for (const auto& entry_pair : m->entries) bind_pattern(entry_pair.second);
    } else if (const auto* o = p.as<Pattern::Or>()) {
      // Alternatives usually bind the same names; entering one again leaves its first position
      // alone.
      for (const Pattern& a : o->alternatives) bind_pattern(a);
    } else if (const auto* as = p.as<Pattern::As>()) {
      define(as->name);
      bind_pattern(*as->pattern);
    } else if (const auto* star = p.as<Pattern::Star>()) {
      if (star->name) define(*star->name);
    }
    // Wildcards and value patterns bind nothing; their expressions are not read.
  }

  // A comprehension has a scope of its own holding its targets; the
  // element (or key and value) is read inside it.
  void comprehension(const std::vector<Comprehension>& generators, const Expr& element,
                     const Expr* value = nullptr) {
    // The element is written first but walked last, after the targets exist. In `[y for x in xs
    // for y in x]`, x is entered before the second iterable reads it, and y before the element
    // does.
    open(ScopeKind::Function);
    for (const Comprehension& g : generators) {
      walk(g.iter);
      bind(g.target);
      walk_all(g.ifs);
    }
    walk(element);
    if (value != nullptr) walk(*value);
    close();
  }

  // Names read, and the scopes of comprehensions and lambdas; every other
  // expression just reads its children.
  void walk(const Expr& e) {
    using E = Expr;
    if (const auto* n = e.as<E::Name>()) {
      use(n->id);
    } else if (const auto* lc = e.as<E::ListComp>()) {
      comprehension(lc->generators, *lc->element);
    } else if (const auto* sc = e.as<E::SetComp>()) {
      comprehension(sc->generators, *sc->element);
    } else if (const auto* ge = e.as<E::GeneratorExp>()) {
      comprehension(ge->generators, *ge->element);
    } else if (const auto* dc = e.as<E::DictComp>()) {
      comprehension(dc->generators, *dc->key, dc->value.get());
    } else if (const auto* lam = e.as<E::Lambda>()) {
      // Defaults are read where the lambda is written, the body in its own scope.
      for (const Param& p : lam->params) walk_opt(p.default_);
      open(ScopeKind::Function);
      for (const Param& p : lam->params) parameter(p);
      walk(*lam->body);
      close();
    } else if (const auto* ne = e.as<E::NamedExpr>()) {
      // The value is read first, so in `(n := n + 1)` the read meets the earlier n.
      walk(*ne->value);
      if (const auto* target = ne->target->as<E::Name>()) define(target->id, ne->target->span);
    } else {
      for_each_child_expr(e, [this](const Expr& child) { walk(child); });
    }
  }

  // Scopes are appended and never removed, so an index stays valid for the whole walk.
  std::vector<Scope> scopes_;
  // Indexes of the open scopes, innermost last. Pointers would dangle when scopes_ grows and moves
  // its elements.
  std::vector<std::size_t> stack_;
  Span statement_{};  // the statement being walked
};

}  // namespace

Resolution resolve_module(const Block& statements) {
  Resolver r;
  r.block(statements);
  return r.finish();
}

}  // namespace norva
