// Definite assignment over a function body: which locals some read may
// reach before any binding of them.
//
// A local no read can reach unbound needs neither the unbound sentinel at
// the top of the body nor a check at its reads; it is declared with a bare
// `let`. Every other local keeps both, so UnboundLocalError is raised where
// Python raises it. The walk follows Python's flow forward, one state of
// "bound on every path" per point:
//   - a branch joins what all its arms bind; an arm that ends in return,
//     raise, break or continue does not restrict the join;
//   - a loop may run zero times, so nothing its body binds counts after it;
//   - an `except` handler and a `finally` suite may start anywhere in the
//     `try` body, so they start from the state before it;
//   - a `with` body may be cut short by a context manager that swallows the
//     exception, so what it binds does not count after it;
//   - a function, lambda, class body or comprehension made here may read the
//     enclosing local whenever it runs, so each name it mentions is read
//     where it is made.
// Uncertain constructs only ever count as reads (`:=` targets, match
// captures), never as bindings: the analysis may keep a sentinel it could
// drop, never drop one that is needed. Names a `del` or an `except ... as`
// may unbind again are left to the caller (they always keep the sentinel).
//
// The module's own code is walked the same way, per read rather than per
// name (`module_reads_before_binding`): a name first bound inside a block
// starts unbound, and a read of it at module level needs the check only
// where some path reaches it before a binding. There a `del` and the end of
// an `except ... as` clause unbind the name for what follows, so a loop
// body, an `except` handler, a `finally` suite and what follows a `with`
// start from a state without the names they (or what they may cut short)
// unbind. Reads inside a function, class body, lambda or comprehension are
// the nested scope's own: they run whenever it runs, so they never count
// as proven.

#include <cstdint>
#include <unordered_set>
#include <vector>

#include "codegen_js/lowering.h"
#include "codegen_js/tree_walk.h"

namespace norva::js {

namespace {

// The locals bound on every path to a point, one bit each; `live` is false
// past a return, raise, break or continue, where no read runs. Bits are
// joined a word at a time: a module has one name per block-bound global
// and one join per compound statement, so a bit-at-a-time join grows with
// the product of the two.
struct Flow {
  std::vector<std::uint64_t> words;
  bool live = true;

  bool test(std::size_t i) const { return ((words[i / 64] >> (i % 64)) & 1U) != 0; }
  void set(std::size_t i, bool on) {
    const std::uint64_t bit = std::uint64_t{1} << (i % 64);
    words[i / 64] = on ? (words[i / 64] | bit) : (words[i / 64] & ~bit);
  }
};

Flow join(const Flow& a, const Flow& b) {
  if (!a.live) return b;
  if (!b.live) return a;
  Flow out = a;
  for (std::size_t i = 0; i < out.words.size(); ++i) out.words[i] = a.words[i] & b.words[i];
  return out;
}

class DefiniteAssignment {
 public:
  DefiniteAssignment(const NameSet& locals, NameSet& unsafe) : unsafe_(unsafe) {
    for (const Ident n : locals) index_.emplace(n, index_.size());
  }
  // Module mode: each read proven bound is recorded by its node, and a name
  // only a nested scope reads counts as unsafe.
  DefiniteAssignment(const NameSet& names, ModuleReads& out) : DefiniteAssignment(names, out.unsafe) {
    proven_ = &out.proven;
  }

  Flow entry(const NameSet& bound) const {
    Flow f;
    f.words.assign((index_.size() + 63) / 64, 0);
    for (const Ident n : bound) {
      if (auto it = index_.find(n); it != index_.end()) f.set(it->second, true);
    }
    return f;
  }

  void block(const Block& body, Flow& f) {
    for (const Stmt& s : body) {
      if (!f.live) return;
      stmt(s, f);
    }
  }

 private:
  NameMap<std::size_t> index_;
  NameSet& unsafe_;
  std::unordered_set<const Expr*>* proven_ = nullptr;

  void read_name(const NameKey& id, const Flow& f) {
    if (!f.live) return;
    const auto it = index_.find(id);
    if (it != index_.end() && !f.test(it->second)) unsafe_.insert(it->first);
  }

  // A read by a scope that runs later, or again: never proven.
  void read_anytime(const NameKey& id) {
    const auto it = index_.find(id);
    if (it != index_.end()) unsafe_.insert(it->first);
  }

  void bind(const NameKey& id, Flow& f) {
    const auto it = index_.find(id);
    if (it != index_.end()) f.set(it->second, true);
  }

  void unbind(const NameKey& id, Flow& f) {
    if (proven_ == nullptr) return;
    const auto it = index_.find(id);
    if (it != index_.end()) f.set(it->second, false);
  }

  // The names some statement of `block` may unbind (`del`, the end of an
  // `except ... as` clause) are not known bound after any part of it ran.
  // (A function body leaves such names to its caller, which keeps their
  // sentinel and checks.)
  void forget_unbound_in(const Block& block, Flow& f) {
    if (proven_ == nullptr) return;
    NameSet unbound;
    collect_unbound_names(block, unbound);
    for (const Ident n : unbound) unbind(n, f);
  }

  // Every name below x counts as read here: those of nested lambdas and
  // comprehensions, and `:=` targets, included. In module mode a read at
  // this level is recorded where it is proven bound; the names of a lambda
  // or comprehension below it are read in their own scope, at any time.
  void reads(const Expr& x, const Flow& f) {
    if (!f.live) return;
    if (proven_ == nullptr) {
      walk_expr(x, [this, &f](const Expr& cur) {
        if (const auto* name = cur.as<Expr::Name>()) read_name(name->id, f);
        return true;
      });
      return;
    }
    walk_expr(x, [this, &f](const Expr& cur) {
      if (const auto* name = cur.as<Expr::Name>()) {
        const auto it = index_.find(name->id);
        if (it == index_.end()) return true;
        if (f.test(it->second)) {
          proven_->insert(&cur);
        } else {
          unsafe_.insert(it->first);
        }
        return true;
      }
      if (cur.is<Expr::Lambda>() || cur.is<Expr::ListComp>() || cur.is<Expr::SetComp>() ||
          cur.is<Expr::DictComp>() || cur.is<Expr::GeneratorExp>()) {
        walk_expr(cur, [this](const Expr& inner) {
          if (const auto* name = inner.as<Expr::Name>()) read_anytime(name->id);
          return true;
        });
        return false;
      }
      return true;
    });
  }

  void reads_of_nested_scope(const Block& body, const Flow& f) {
    if (proven_ != nullptr) {
      mentions_of_nested_scope(body);
      return;
    }
    NameSet used;
    collect_used_names(body, used);
    for (const Ident n : used) read_name(n, f);
  }

  // Module mode: the names of `index_` a nested scope mentions, found by
  // looking each name up rather than collecting them all (every function
  // of the module is walked here). A `match` statement's patterns may name
  // one too: its names are collected as the function analysis does.
  void mentions_of_nested_scope(const Block& body) {
    const auto mark = [this](const Expr& x) {
      walk_expr(x, [this](const Expr& cur) {
        if (const auto* name = cur.as<Expr::Name>()) read_anytime(name->id);
        return true;
      });
    };
    for (const Stmt& stmt : body) {
      if (stmt.is<Stmt::Match>()) {
        NameSet used;
        for_each_stmt_child(
            stmt, [&mark](const Expr& x, ExprPart) { mark(x); },
            [this](const Block& nested, BlockPart) { mentions_of_nested_scope(nested); });
        for (const MatchCase& c : stmt.as<Stmt::Match>()->cases) {
          collect_used_pattern_names(c.pattern, used);
        }
        for (const Ident n : used) read_anytime(n);
        continue;
      }
      for_each_stmt_child(
          stmt, [&mark](const Expr& x, ExprPart) { mark(x); },
          [this](const Block& nested, BlockPart) { mentions_of_nested_scope(nested); });
    }
  }

  // What evaluating a target reads before it is stored into: the object and
  // index of an attribute or item target.
  void target_reads(const Expr& t, const Flow& f) {
    if (t.is<Expr::Name>()) return;
    if (const auto* starred = t.as<Expr::Starred>()) {
      target_reads(*starred->value, f);
    } else if (const auto* tuple = t.as<Expr::Tuple>()) {
      for (const Expr& x : tuple->elements) target_reads(x, f);
    } else if (const auto* list = t.as<Expr::List>()) {
      for (const Expr& x : list->elements) target_reads(x, f);
    } else {
      reads(t, f);
    }
  }

  void target_binds(const Expr& t, Flow& f) {
    for_each_target_ident(t, [this, &f](Ident n) { bind(n, f); });
  }

  void assign_target(const Expr& t, Flow& f) {
    target_reads(t, f);
    target_binds(t, f);
  }

  void params_and_decorators(const std::vector<Param>& params, const std::vector<Expr>& decorators,
                             const Flow& f) {
    for (const Expr& d : decorators) reads(d, f);
    for (const Param& p : params) {
      if (p.default_) reads(*p.default_, f);
      if (p.annotation) reads(*p.annotation, f);
    }
  }

  void stmt(const Stmt& s, Flow& f) {
    switch (s.tag()) {
      case Stmt::Tag::ExprStmt: reads(s.as<Stmt::ExprStmt>()->value, f); return;
      case Stmt::Tag::Assign: {
        const auto& k = *s.as<Stmt::Assign>();
        reads(k.value, f);
        for (const Expr& t : k.targets) assign_target(t, f);
        return;
      }
      case Stmt::Tag::AugAssign: {
        const auto& k = *s.as<Stmt::AugAssign>();
        // The target is read before the value is computed.
        if (const auto* name = k.target.as<Expr::Name>()) {
          read_name(name->id, f);
        } else {
          target_reads(k.target, f);
        }
        reads(k.value, f);
        target_binds(k.target, f);
        return;
      }
      case Stmt::Tag::AnnAssign: {
        const auto& k = *s.as<Stmt::AnnAssign>();
        reads(k.annotation, f);
        if (!k.value) return;
        reads(*k.value, f);
        assign_target(k.target, f);
        return;
      }
      case Stmt::Tag::FuncDef: {
        const auto& k = *s.as<Stmt::FuncDef>();
        params_and_decorators(k.params, k.decorators, f);
        if (k.return_annotation) reads(*k.return_annotation, f);
        reads_of_nested_scope(k.body, f);
        bind(k.name, f);
        return;
      }
      case Stmt::Tag::ClassDef: {
        const auto& k = *s.as<Stmt::ClassDef>();
        for (const Expr& d : k.decorators) reads(d, f);
        for (const Expr& b : k.bases) reads(b, f);
        for (const Keyword& kw : k.keywords) reads(kw.value, f);
        reads_of_nested_scope(k.body, f);
        bind(k.name, f);
        return;
      }
      case Stmt::Tag::Return: {
        const auto& k = *s.as<Stmt::Return>();
        if (k.value) reads(*k.value, f);
        f.live = false;
        return;
      }
      case Stmt::Tag::If: {
        const auto& k = *s.as<Stmt::If>();
        reads(k.test, f);
        Flow arm = f;
        block(k.body, arm);
        Flow out = arm;
        for (const ElifClause& elif : k.elifs) {
          reads(elif.test, f);
          Flow other = f;
          block(elif.body, other);
          out = join(out, other);
        }
        if (k.orelse) {
          Flow other = f;
          block(*k.orelse, other);
          out = join(out, other);
        } else {
          out = join(out, f);
        }
        f = std::move(out);
        return;
      }
      case Stmt::Tag::While: {
        const auto& k = *s.as<Stmt::While>();
        // The test runs again after each pass of the body.
        forget_unbound_in(k.body, f);
        reads(k.test, f);
        Flow body = f;
        block(k.body, body);
        if (k.orelse) {
          Flow other = f;
          block(*k.orelse, other);
          forget_unbound_in(*k.orelse, f);
        }
        return;
      }
      case Stmt::Tag::For: {
        const auto& k = *s.as<Stmt::For>();
        reads(k.iter, f);
        forget_unbound_in(k.body, f);
        Flow body = f;
        assign_target(k.target, body);
        block(k.body, body);
        if (k.orelse) {
          Flow other = f;
          block(*k.orelse, other);
          forget_unbound_in(*k.orelse, f);
        }
        return;
      }
      case Stmt::Tag::Break:
      case Stmt::Tag::Continue: f.live = false; return;
      case Stmt::Tag::Pass:
      case Stmt::Tag::ImportSideEffect:
      case Stmt::Tag::Global:
      case Stmt::Tag::Nonlocal: return;
      case Stmt::Tag::Import: {
        for (const ImportName& n : s.as<Stmt::Import>()->names) {
          if (n.alias) {
            bind(*n.alias, f);
          } else {
            bind(std::string_view(n.name).substr(0, n.name.find('.')), f);
          }
        }
        return;
      }
      case Stmt::Tag::ImportFrom: {
        for (const ImportName& n : s.as<Stmt::ImportFrom>()->names) {
          if (n.alias || n.name != "*") bind(n.bound_name(), f);
        }
        return;
      }
      case Stmt::Tag::Try: {
        const auto& k = *s.as<Stmt::Try>();
        // A handler may start anywhere in the body, the finally suite
        // anywhere in the body, the else suite or a handler.
        Flow before = f;
        forget_unbound_in(k.body, before);
        Flow out = f;
        block(k.body, out);
        if (k.orelse) block(*k.orelse, out);
        for (const ExceptHandler& handler : k.handlers) {
          Flow h = before;
          if (handler.type) reads(*handler.type, h);
          if (handler.name && proven_ != nullptr) bind(*handler.name, h);
          block(handler.body, h);
          // The clause's name is unbound again on the way out.
          if (handler.name) unbind(*handler.name, h);
          out = join(out, h);
        }
        if (k.finalbody) {
          if (k.orelse) forget_unbound_in(*k.orelse, before);
          for (const ExceptHandler& handler : k.handlers) {
            forget_unbound_in(handler.body, before);
            if (handler.name) unbind(*handler.name, before);
          }
          Flow fin = before;
          block(*k.finalbody, fin);
          if (!fin.live) {
            out = std::move(fin);
          } else if (out.live) {
            forget_unbound_in(*k.finalbody, out);
            for (std::size_t i = 0; i < out.words.size(); ++i) out.words[i] |= fin.words[i];
          }
        }
        f = std::move(out);
        return;
      }
      case Stmt::Tag::Raise: {
        const auto& k = *s.as<Stmt::Raise>();
        if (k.exc) reads(*k.exc, f);
        if (k.cause) reads(*k.cause, f);
        f.live = false;
        return;
      }
      case Stmt::Tag::Assert: {
        const auto& k = *s.as<Stmt::Assert>();
        reads(k.test, f);
        if (k.msg) reads(*k.msg, f);
        return;
      }
      case Stmt::Tag::Del: {
        for (const Expr& t : s.as<Stmt::Del>()->targets) {
          NameSet names;
          collect_target_names(t, names);
          for (const std::string& n : names) {
            if (index_.contains(n)) unsafe_.insert(n);
            unbind(n, f);
          }
          target_reads(t, f);
        }
        return;
      }
      case Stmt::Tag::With: {
        const auto& k = *s.as<Stmt::With>();
        for (const WithItem& item : k.items) {
          reads(item.context, f);
          if (item.target) assign_target(*item.target, f);
        }
        Flow body = f;
        block(k.body, body);
        // A context manager may swallow an exception raised part way.
        forget_unbound_in(k.body, f);
        return;
      }
      case Stmt::Tag::Match: {
        const auto& k = *s.as<Stmt::Match>();
        reads(k.subject, f);
        Flow out = f;  // no case matched
        for (const MatchCase& c : k.cases) {
          NameSet used;
          collect_used_pattern_names(c.pattern, used);
          for (const Ident n : used) read_name(n, f);
          Flow arm = f;
          if (c.guard) reads(*c.guard, arm);
          block(c.body, arm);
          out = join(out, arm);
        }
        f = std::move(out);
        return;
      }
    }
  }
};

}  // namespace

NameSet locals_maybe_read_unbound(const Block& body, const NameSet& locals, const NameSet& bound_at_entry) {
  NameSet unsafe;
  DefiniteAssignment walk(locals, unsafe);
  Flow f = walk.entry(bound_at_entry);
  walk.block(body, f);
  return unsafe;
}

ModuleReads module_reads_before_binding(const Block& body, const NameSet& names) {
  ModuleReads out;
  DefiniteAssignment walk(names, out);
  Flow f = walk.entry(NameSet{});
  walk.block(body, f);
  return out;
}

}  // namespace norva::js
