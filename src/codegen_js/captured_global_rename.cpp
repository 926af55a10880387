// Captured-global rename.
//
// In JavaScript a nested function sees its enclosing functions' variables
// lexically. When a function f has a local x and a scope nested in f
// declares x `global`, the nested reads and writes of x must reach the
// module's x, not f's local. This pass gives every such local a fresh name
// ("x$l0"), on a copy of the module, so the nested `global x` is unshadowed.

#include <algorithm>
#include <deque>

#include <fmt/core.h>

#include "codegen_js/lowering.h"
#include "codegen_js/messages.h"
#include "codegen_js/tree_walk.h"

namespace norva::js {

namespace {

using RenameMap = NameMap<std::string>;

// Whether some function, at any depth, contains a `global` statement.
bool needs_pass(const Block& body, bool inside_function) {
  for (const Stmt& s : body) {
    // At module level (`inside_function` false) a `global` shadows nothing, so it does not count.
    // A class body passes the flag on unchanged: a `global` in a class matters just when that
    // class sits in a function.
    if (s.is<Stmt::Global>() && inside_function) return true;
    if (const auto* def = s.as<Stmt::FuncDef>()) {
      if (needs_pass(def->body, true)) return true;
      continue;
    }
    if (const auto* cls = s.as<Stmt::ClassDef>()) {
      if (needs_pass(cls->body, inside_function)) return true;
      continue;
    }
    if (any_nested_block(s, [inside_function](const Block& block) { return needs_pass(block, inside_function); })) {
      return true;
    }
  }
  return false;
}

// `import a.b` without an alias binds `a`, while `import a.b as n` binds the submodule, so an
// alias cannot carry a fresh name for `a`. Such an import is reported here instead of being
// rewritten. With `import os.path` in f and `global os` in a nested scope, the message names
// `os.path`, f and `os`.
void dotted_import_check(const Block& body, std::string_view function, const NameSet& nested_globals,
                         const NameSet& own_globals, std::vector<std::string>& messages) {
  for (const Stmt& s : body) {
    if (const auto* imp = s.as<Stmt::Import>()) {
      for (const ImportName& n : imp->names) {
        const std::size_t dot = n.name.find('.');
        if (n.alias || dot == std::string::npos) continue;
        const std::string_view head = std::string_view(n.name).substr(0, dot);
        // When the function itself declares the head `global`, the import binds the module's name
        // and there is no local to rename, so nothing is reported.
        if (nested_globals.contains(head) && !own_globals.contains(head)) {
          messages.push_back(fmt::format(fmt::runtime(msg::kDottedImportOfCapturedGlobal), n.name, function, head));
        }
      }
    }
    for_each_nested_block(s, [&](const Block& block) {
      dotted_import_check(block, function, nested_globals, own_globals, messages);
    });
  }
}

// Gives the map for a scope that binds or declares `names` itself: those names no longer mean the
// outer local. {x: x$l0, y: y$l1} without {x} is {y: y$l1}. The input map stays as it is, since
// sibling scopes still use it.
RenameMap without(const RenameMap& map, const NameSet& names) {
  RenameMap out;
  for (const auto& [from, to] : map) {
    if (!names.contains(from)) out.emplace(from, to);
  }
  return out;
}

class Renamer {
 public:
  std::vector<std::string> messages;
  // Shared by all functions of one run and never reset, so two functions that each rename an x get
  // different names, such as `x$l0` and `x$l1`.
  std::uint32_t counter = 0;
  bool changed = false;

  // Finds every function in source order, renames its captured locals, then
  // continues inside it.
  void find_functions(Block& body) {
    for (Stmt& s : body) {
      if (auto* def = s.as<Stmt::FuncDef>()) {
        // The outer function goes first, so by the time an inner function is examined, its reads
        // of the outer captured local already carry the fresh name.
        handle_function(*def);
        find_functions(def->body);
      } else if (auto* cls = s.as<Stmt::ClassDef>()) {
        find_functions(cls->body);
      } else {
        // The walk hands out const blocks; this pass owns its copy of the tree.
        for_each_nested_block(s, [this](const Block& block) { find_functions(const_cast<Block&>(block)); });
      }
    }
  }

 private:
  // A deque keeps references to its elements valid when it grows at the end. The rewriting code
  // holds references and pointers to earlier maps while it adds new ones, which a vector could
  // leave dangling.
  std::deque<RenameMap> maps_;  // maps derived while rewriting, kept alive

  static void refresh(std::string& name, const RenameMap& own) {
    if (auto it = own.find(name); it != own.end()) name = it->second;
  }
  static void refresh(Ident& name, const RenameMap& own) {
    if (auto it = own.find(name); it != own.end()) name = it->second;
  }

  // Renames the locals of this one function that are declared `global` somewhere within it.
  // Returning early is harmless to inner functions, because `find_functions` descends into the
  // body in either case.
  void handle_function(Stmt::FuncDef& def) {
    const NameSet locals = function_local_names(def.body, def.params);
    NameSet globals;
    all_global_names(def.body, globals);
    if (globals.empty()) return;
    NameSet nested_globals;
    collect_nested_global_names(def.body, nested_globals);
    NameSet own_globals;
    collect_global_declarations(def.body, own_globals);
    dotted_import_check(def.body, def.name, nested_globals, own_globals, messages);

    std::vector<std::string> renamed;
    for (const std::string& n : locals) {
      if (globals.contains(n)) renamed.push_back(n);
    }
    if (renamed.empty()) return;
    // Numbers are handed out in sorted order, so the output does not depend on the set's iteration
    // order. With the counter at 3 and captured locals y and x, x becomes `x$l3` and y becomes
    // `y$l4`.
    std::sort(renamed.begin(), renamed.end());
    RenameMap& map = maps_.emplace_back();
    for (const std::string& n : renamed) map.emplace(n, fmt::format("{}$l{}", n, counter++));
    changed = true;
    // Parameter names are not part of the body, so they are renamed here. Defaults and annotations
    // are left out because they are evaluated in the enclosing scope; they are rewritten when that
    // scope's own statements are.
    for (Param& p : def.params) refresh(p.name, map);
    // In a function body the same locals are visible directly and from nested scopes, so one map
    // serves as both `own` and `nested`.
    rewrite_block(def.body, map, map);
  }

  // `own` holds the renames for names used directly in this block, `nested` those that functions,
  // lambdas and comprehensions inside it see. The two differ only in a class body, whose names are
  // hidden from the scopes nested in it.
  void rewrite_block(Block& body, const RenameMap& own, const RenameMap& nested) {
    for (Stmt& s : body) rewrite_stmt(s, own, nested);
  }

  void rewrite_stmt(Stmt& stmt, const RenameMap& own, const RenameMap& nested) {
    auto expr = [&](Expr& x) { rewrite_expr(x, own, nested); };
    auto block = [&](Block& b) { rewrite_block(b, own, nested); };
    switch (stmt.tag()) {
      case Stmt::Tag::ExprStmt: {
        auto& k = *stmt.as<Stmt::ExprStmt>();
        expr(k.value);
        break;
      }
      case Stmt::Tag::Return: {
        auto& k = *stmt.as<Stmt::Return>();
        if (k.value) expr(*k.value);
        break;
      }
      case Stmt::Tag::Raise: {
        auto& k = *stmt.as<Stmt::Raise>();
        if (k.exc) expr(*k.exc);
        if (k.cause) expr(*k.cause);
        break;
      }
      case Stmt::Tag::Assert: {
        auto& k = *stmt.as<Stmt::Assert>();
        expr(k.test);
        if (k.msg) expr(*k.msg);
        break;
      }
      case Stmt::Tag::Assign: {
        auto& k = *stmt.as<Stmt::Assign>();
        // Targets are ordinary expressions, so a binding is renamed by the same `Name` case as a
        // read and the two cannot drift apart.
        for (Expr& t : k.targets) expr(t);
        expr(k.value);
        break;
      }
      case Stmt::Tag::AugAssign: {
        auto& k = *stmt.as<Stmt::AugAssign>();
        expr(k.target);
        expr(k.value);
        break;
      }
      case Stmt::Tag::AnnAssign: {
        auto& k = *stmt.as<Stmt::AnnAssign>();
        expr(k.target);
        expr(k.annotation);
        if (k.value) expr(*k.value);
        break;
      }
      case Stmt::Tag::For: {
        auto& k = *stmt.as<Stmt::For>();
        expr(k.target);
        expr(k.iter);
        block(k.body);
        if (k.orelse) block(*k.orelse);
        break;
      }
      case Stmt::Tag::If: {
        auto& k = *stmt.as<Stmt::If>();
        expr(k.test);
        block(k.body);
        for (ElifClause& elif : k.elifs) {
          expr(elif.test);
          block(elif.body);
        }
        if (k.orelse) block(*k.orelse);
        break;
      }
      case Stmt::Tag::While: {
        auto& k = *stmt.as<Stmt::While>();
        expr(k.test);
        block(k.body);
        if (k.orelse) block(*k.orelse);
        break;
      }
      case Stmt::Tag::Try: {
        auto& k = *stmt.as<Stmt::Try>();
        block(k.body);
        for (ExceptHandler& h : k.handlers) {
          if (h.type) expr(*h.type);
          // The name bound by `except ... as x` is stored outside any expression, so the
          // expression walk would miss it.
          if (h.name) refresh(*h.name, own);
          block(h.body);
        }
        if (k.orelse) block(*k.orelse);
        if (k.finalbody) block(*k.finalbody);
        break;
      }
      case Stmt::Tag::With: {
        auto& k = *stmt.as<Stmt::With>();
        for (WithItem& item : k.items) {
          expr(item.context);
          if (item.target) expr(*item.target);
        }
        block(k.body);
        break;
      }
      case Stmt::Tag::Match: {
        auto& k = *stmt.as<Stmt::Match>();
        expr(k.subject);
        for (MatchCase& c : k.cases) {
          rewrite_pattern(c.pattern, own, nested);
          if (c.guard) expr(*c.guard);
          block(c.body);
        }
        break;
      }
      case Stmt::Tag::Del: {
        auto& k = *stmt.as<Stmt::Del>();
        for (Expr& t : k.targets) expr(t);
        break;
      }
      case Stmt::Tag::Nonlocal: {
        auto& k = *stmt.as<Stmt::Nonlocal>();
        // A `nonlocal x` has to follow its variable to the new name; left as x, it would no longer
        // refer to the enclosing function's renamed local.
        for (std::string& n : k.names) refresh(n, own);
        break;
      }
      case Stmt::Tag::Import: {
        auto& k = *stmt.as<Stmt::Import>();
        for (ImportName& n : k.names) {
          // The imported module must keep its real name, so the binding alone changes: `import x`
          // becomes `import x as x$l0`, and `import m as x` becomes `import m as x$l0`.
          if (n.alias) {
            refresh(*n.alias, own);
          } else if (n.name.find('.') == std::string::npos) {
            if (auto it = own.find(n.name); it != own.end()) n.alias = it->second;
          }
          // A dotted import without alias keeps its name; the check has
          // reported it.
        }
        break;
      }
      case Stmt::Tag::ImportFrom: {
        auto& k = *stmt.as<Stmt::ImportFrom>();
        for (ImportName& n : k.names) {
          // The lookup uses the name the import binds, while `n.name`, the name sought in the
          // module, stays. The fresh name goes into the alias and replaces one that is already
          // there.
          if (auto it = own.find(n.bound_name()); it != own.end()) n.alias = it->second;
        }
        break;
      }
      case Stmt::Tag::FuncDef: {
        auto& k = *stmt.as<Stmt::FuncDef>();
        // The function's name, decorators, annotations and defaults belong to the scope holding
        // the `def`, so they use the current maps. The body alone gets a reduced map.
        refresh(k.name, own);
        for (Expr& d : k.decorators) expr(d);
        if (k.return_annotation) expr(*k.return_annotation);
        for (Param& p : k.params) {
          if (p.annotation) expr(*p.annotation);
          if (p.default_) expr(*p.default_);
        }
        NameSet hidden = function_local_names(k.body, k.params);
        // Names the nested function declares `global` are dropped from its map as well as its
        // locals. This is what leaves x unrenamed there, so that it reaches the module's x while
        // the outer local has moved to `x$l0`.
        collect_global_declarations(k.body, hidden);
        RenameMap& inner = maps_.emplace_back(without(nested, hidden));
        // With no renames left, nothing deeper can need one either, since maps only shrink on the
        // way down, so the whole body is skipped.
        if (!inner.empty()) rewrite_block(k.body, inner, inner);
        break;
      }
      case Stmt::Tag::ClassDef: {
        auto& k = *stmt.as<Stmt::ClassDef>();
        refresh(k.name, own);
        for (Expr& d : k.decorators) expr(d);
        for (Expr& b : k.bases) expr(b);
        for (Keyword& kw : k.keywords) expr(kw.value);
        // Names bound in the class body are class attributes and keep their names, but methods do
        // not see them. If f's x is now `x$l0`, then `x = 1` in the class body stays x, while a
        // method reading x gets `x$l0`.
        NameSet hidden;
        collect_declared_names(k.body, hidden, true);
        collect_global_declarations(k.body, hidden);
        RenameMap& class_own = maps_.emplace_back(without(nested, hidden));
        // `nested` is passed on undiminished for the methods, so the body must be walked even when
        // `class_own` is empty.
        rewrite_block(k.body, class_own, nested);
        break;
      }
      case Stmt::Tag::Break:
      case Stmt::Tag::Continue:
      case Stmt::Tag::Pass:
      case Stmt::Tag::ImportSideEffect:
      // A `global` statement names the module's variable, which this pass never renames, so it
      // stays as written.
      case Stmt::Tag::Global:
        break;
    }
  }

  void rewrite_pattern(Pattern& pattern, const RenameMap& own, const RenameMap& nested) {
    switch (pattern.tag()) {
      case Pattern::Tag::Capture: {
        auto& k = *pattern.as<Pattern::Capture>();
        refresh(k.name, own);
        break;
      }
      case Pattern::Tag::Value: {
        auto& k = *pattern.as<Pattern::Value>();
        rewrite_expr(k.value, own, nested);
        break;
      }
      case Pattern::Tag::DottedValue: {
        auto& k = *pattern.as<Pattern::DottedValue>();
        rewrite_expr(k.value, own, nested);
        break;
      }
      case Pattern::Tag::Class: {
        auto& k = *pattern.as<Pattern::Class>();
        // The class name is plain text, possibly dotted, and its head alone is a variable. With
        // mod renamed to `mod$l2`, `mod.Point` becomes `mod$l2.Point`; everything after the first
        // dot is kept.
        const std::size_t dot = k.name.find('.');
        if (dot == std::string::npos) {
          refresh(k.name, own);
        } else if (auto it = own.find(std::string_view(k.name).substr(0, dot)); it != own.end()) {
          k.name = fmt::format("{}.{}", it->second, std::string_view(k.name).substr(dot + 1));
        }
        for (Pattern& p : k.args) rewrite_pattern(p, own, nested);
        break;
      }
      case Pattern::Tag::Sequence: {
        auto& k = *pattern.as<Pattern::Sequence>();
        for (Pattern& p : k.elements) rewrite_pattern(p, own, nested);
        break;
      }
      case Pattern::Tag::Mapping: {
        auto& k = *pattern.as<Pattern::Mapping>();
        for (auto& [key, value] : k.entries) {
          rewrite_expr(key, own, nested);
          rewrite_pattern(value, own, nested);
        }
        break;
      }
      case Pattern::Tag::Or: {
        auto& k = *pattern.as<Pattern::Or>();
        for (Pattern& p : k.alternatives) rewrite_pattern(p, own, nested);
        break;
      }
      case Pattern::Tag::As: {
        auto& k = *pattern.as<Pattern::As>();
        rewrite_pattern(*k.pattern, own, nested);
        refresh(k.name, own);
        break;
      }
      case Pattern::Tag::Star: {
        auto& k = *pattern.as<Pattern::Star>();
        // A star pattern may bind no name, and then there is nothing to rename.
        if (k.name) refresh(*k.name, own);
        break;
      }
      case Pattern::Tag::Wildcard:
        break;
    }
  }

  // Iterative: long operand chains are ordinary input.
  void rewrite_expr(Expr& root, const RenameMap& own_root, const RenameMap& nested_root) {
    // Each pending expression carries its own maps, because expressions from different scopes wait
    // on the stack together.
    struct Item {
      Expr* expr;
      const RenameMap* own;
      const RenameMap* nested;
    };
    std::vector<Item> stack{{&root, &own_root, &nested_root}};
    while (!stack.empty()) {
      // Taken by value: the pushes below may reallocate the stack, and a reference into it would
      // dangle. Children come off in reverse order, which does not matter because each name is
      // rewritten independently.
      const Item item = stack.back();
      stack.pop_back();
      const RenameMap& own = *item.own;
      const RenameMap& nested = *item.nested;
      auto push = [&stack, &item](Expr& x) { stack.push_back(Item{&x, item.own, item.nested}); };
      auto push_with = [&stack](Expr& x, const RenameMap& map) { stack.push_back(Item{&x, &map, &map}); };
      // A comprehension's first iterable is read outside it; the rest of the
      // comprehension sees the outer names less its own targets.
      auto comprehension = [&](std::vector<Comprehension>& generators, auto&& push_elements) {
        if (generators.empty()) return;
        push(generators[0].iter);
        NameSet targets;
        for (const Comprehension& g : generators) collect_target_names(g.target, targets);
        // Built from `nested`, not `own`, since a comprehension in a class body does not see the
        // class's names. The targets are collected before the walk can change them. With x renamed
        // to `x$l0`, `[x for x in x]` becomes `[x for x in x$l0]`.
        const RenameMap& inner = maps_.emplace_back(without(nested, targets));
        for (std::size_t i = 0; i < generators.size(); ++i) {
          if (i > 0) push_with(generators[i].iter, inner);
          // The plain target names are absent from `inner` and stay; other names inside a target,
          // such as an index, are still renamed.
          push_with(generators[i].target, inner);
          for (Expr& cond : generators[i].ifs) push_with(cond, inner);
        }
        push_elements(inner);
      };
      Expr& x = *item.expr;
      switch (x.tag()) {
        case Expr::Tag::Name:
          refresh(x.as<Expr::Name>()->id, own);
          break;
        case Expr::Tag::Lambda: {
          auto& k = *x.as<Expr::Lambda>();
          for (Param& p : k.params) {
            // Defaults are evaluated outside the lambda, so they use the surrounding maps, while
            // the body loses the parameter names. With x renamed to `x$l0`, `lambda x, y=x: x + y`
            // becomes `lambda x, y=x$l0: x + y`.
            if (p.default_) push(*p.default_);
          }
          NameSet params;
          for (const Param& p : k.params) params.insert(p.name);
          push_with(*k.body, maps_.emplace_back(without(nested, params)));
          break;
        }
        case Expr::Tag::ListComp: {
          auto& k = *x.as<Expr::ListComp>();
          comprehension(k.generators, [&](const RenameMap& inner) { push_with(*k.element, inner); });
          break;
        }
        case Expr::Tag::SetComp: {
          auto& k = *x.as<Expr::SetComp>();
          comprehension(k.generators, [&](const RenameMap& inner) { push_with(*k.element, inner); });
          break;
        }
        case Expr::Tag::GeneratorExp: {
          auto& k = *x.as<Expr::GeneratorExp>();
          comprehension(k.generators, [&](const RenameMap& inner) { push_with(*k.element, inner); });
          break;
        }
        case Expr::Tag::DictComp: {
          auto& k = *x.as<Expr::DictComp>();
          comprehension(k.generators, [&](const RenameMap& inner) {
            push_with(*k.key, inner);
            push_with(*k.value, inner);
          });
          break;
        }
        // These kinds open no scope, so their children inherit the item's maps. They are listed
        // without a default label so that a compiler with switch warnings enabled points out a
        // newly added tag.
        case Expr::Tag::IntLiteral:
        case Expr::Tag::FloatLiteral:
        case Expr::Tag::ImaginaryLiteral:
        case Expr::Tag::StringLiteral:
        case Expr::Tag::BytesLiteral:
        case Expr::Tag::FString:
        case Expr::Tag::BoolLiteral:
        case Expr::Tag::NoneLiteral:
        case Expr::Tag::Binary:
        case Expr::Tag::Unary:
        case Expr::Tag::Compare:
        case Expr::Tag::Call:
        case Expr::Tag::Attribute:
        case Expr::Tag::Subscript:
        case Expr::Tag::Slice:
        case Expr::Tag::List:
        case Expr::Tag::Tuple:
        case Expr::Tag::Dict:
        case Expr::Tag::Set:
        case Expr::Tag::IfExp:
        case Expr::Tag::Starred:
        case Expr::Tag::Await:
        case Expr::Tag::Yield:
        case Expr::Tag::YieldFrom:
        case Expr::Tag::NamedExpr:
          for_each_child_expr(x, [&push](const Expr& child) { push(const_cast<Expr&>(child)); });
          break;
      }
    }
  }
};

}  // namespace

// Undoes one renaming: `x$l12` gives `x`. The last marker counts, so `a$l1$l2` gives `a$l1`. Names
// with nothing before the marker (`$l3`), or with no digits or other characters after it (`x$l`,
// `x$l1b`), come back whole. The result is a view into the argument's storage, which must outlive
// it.
std::string_view strip_rename_marker(std::string_view name) {
  const std::size_t pos = name.rfind("$l");
  if (pos == std::string_view::npos || pos == 0) return name;
  const std::string_view digits = name.substr(pos + 2);
  if (digits.empty()) return name;
  for (char c : digits) {
    if (c < '0' || c > '9') return name;
  }
  return name.substr(0, pos);
}

// The caller's module is never modified. The clone is made only once a `global` inside a function
// has been found, so other modules are not copied.
RenameResult rename_captured_globals(const Block& module) {
  RenameResult result;
  if (!needs_pass(module, false)) return result;
  Block copy = clone(module);
  Renamer renamer;
  renamer.find_functions(copy);
  result.messages = std::move(renamer.messages);
  // `rewritten` is set only if some local was renamed; otherwise the copy is discarded. Messages
  // are handed over in both cases, so they need checking even when there is no rewritten module.
  if (renamer.changed) result.rewritten = std::move(copy);
  return result;
}

}  // namespace norva::js
