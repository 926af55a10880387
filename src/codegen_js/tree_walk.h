#pragma once
// Generic read-only walks over the syntax tree, shared by the name
// collection passes and the binding analysis.

#include <vector>

#include "parser/ast.h"

namespace norva::js {

// Calls f on every direct sub-expression of x, in source order:
// comprehension targets, iterables and conditions, lambda parameter defaults
// and body, f-string expression parts, call keyword values and dict items
// included.
template <class F>
void for_each_child_expr(const Expr& x, F&& f) {
  auto all = [&f](const std::vector<Expr>& list) {
    for (const Expr& e : list) f(e);
  };
  auto gens = [&f](const std::vector<Comprehension>& generators) {
    for (const Comprehension& g : generators) {
      f(g.target);
      f(g.iter);
      for (const Expr& cond : g.ifs) f(cond);
    }
  };
  std::visit(
      [&](const auto& k) {
        using K = std::decay_t<decltype(k)>;
        if constexpr (std::is_same_v<K, Expr::FString>) {
          for (const FStringPart& part : k.parts) {
            if (const Expr* inner = part.expr()) f(*inner);
          }
        } else if constexpr (std::is_same_v<K, Expr::Binary>) {
          f(*k.left);
          f(*k.right);
        } else if constexpr (std::is_same_v<K, Expr::Unary>) {
          f(*k.operand);
        } else if constexpr (std::is_same_v<K, Expr::Compare>) {
          f(*k.left);
          for (const auto& pair : k.comparisons) f(pair.second);
        } else if constexpr (std::is_same_v<K, Expr::Call>) {
          f(*k.func);
          all(k.args);
          for (const Keyword& kw : k.keywords) f(kw.value);
        } else if constexpr (std::is_same_v<K, Expr::Attribute>) {
          f(*k.value);
        } else if constexpr (std::is_same_v<K, Expr::Subscript>) {
          f(*k.value);
          f(*k.index);
        } else if constexpr (std::is_same_v<K, Expr::Slice>) {
          if (k.lower) f(*k.lower);
          if (k.upper) f(*k.upper);
          if (k.step) f(*k.step);
        } else if constexpr (std::is_same_v<K, Expr::List> || std::is_same_v<K, Expr::Tuple> ||
                             std::is_same_v<K, Expr::Set>) {
          all(k.elements);
        } else if constexpr (std::is_same_v<K, Expr::Dict>) {
          for (const DictItem& item : k.items) {
            if (const auto* kv = item.template as<DictItem::KeyValue>()) {
              f(kv->key);
              f(kv->value);
            } else {
              f(item.template as<DictItem::Unpack>()->value);
            }
          }
        } else if constexpr (std::is_same_v<K, Expr::ListComp> || std::is_same_v<K, Expr::SetComp> ||
                             std::is_same_v<K, Expr::GeneratorExp>) {
          gens(k.generators);
          f(*k.element);
        } else if constexpr (std::is_same_v<K, Expr::DictComp>) {
          gens(k.generators);
          f(*k.key);
          f(*k.value);
        } else if constexpr (std::is_same_v<K, Expr::Lambda>) {
          for (const Param& p : k.params) {
            if (p.default_) f(*p.default_);
          }
          f(*k.body);
        } else if constexpr (std::is_same_v<K, Expr::IfExp>) {
          f(*k.test);
          f(*k.body);
          f(*k.orelse);
        } else if constexpr (std::is_same_v<K, Expr::Starred> || std::is_same_v<K, Expr::Await> ||
                             std::is_same_v<K, Expr::YieldFrom>) {
          f(*k.value);
        } else if constexpr (std::is_same_v<K, Expr::Yield>) {
          if (k.value) f(*k.value);
        } else if constexpr (std::is_same_v<K, Expr::NamedExpr>) {
          f(*k.target);
          f(*k.value);
        }
      },
      x.kind);
}

// Calls f on every expression a statement holds itself (not those of the
// statements of its nested blocks): targets and values, tests, iterables,
// handler types, with items, the header of a def (decorators, parameter
// defaults and annotations, return annotation) or class (bases,
// decorators), match subject and guards.
template <class F>
void for_each_stmt_expr(const Stmt& stmt, F&& f) {
  std::visit(
      [&](const auto& k) {
        using K = std::decay_t<decltype(k)>;
        if constexpr (std::is_same_v<K, Stmt::ExprStmt>) {
          f(k.value);
        } else if constexpr (std::is_same_v<K, Stmt::Assign>) {
          for (const Expr& t : k.targets) f(t);
          f(k.value);
        } else if constexpr (std::is_same_v<K, Stmt::AugAssign>) {
          f(k.target);
          f(k.value);
        } else if constexpr (std::is_same_v<K, Stmt::FuncDef>) {
          for (const Expr& d : k.decorators) f(d);
          for (const Param& p : k.params) {
            if (p.default_) f(*p.default_);
            if (p.annotation) f(*p.annotation);
          }
          if (k.return_annotation) f(*k.return_annotation);
        } else if constexpr (std::is_same_v<K, Stmt::ClassDef>) {
          for (const Expr& b : k.bases) f(b);
          for (const Expr& d : k.decorators) f(d);
        } else if constexpr (std::is_same_v<K, Stmt::Return>) {
          if (k.value) f(*k.value);
        } else if constexpr (std::is_same_v<K, Stmt::If>) {
          f(k.test);
          for (const ElifClause& elif : k.elifs) f(elif.test);
        } else if constexpr (std::is_same_v<K, Stmt::While>) {
          f(k.test);
        } else if constexpr (std::is_same_v<K, Stmt::For>) {
          f(k.target);
          f(k.iter);
        } else if constexpr (std::is_same_v<K, Stmt::Try>) {
          for (const ExceptHandler& h : k.handlers) {
            if (h.type) f(*h.type);
          }
        } else if constexpr (std::is_same_v<K, Stmt::Raise>) {
          if (k.exc) f(*k.exc);
          if (k.cause) f(*k.cause);
        } else if constexpr (std::is_same_v<K, Stmt::Assert>) {
          f(k.test);
          if (k.msg) f(*k.msg);
        } else if constexpr (std::is_same_v<K, Stmt::Del>) {
          for (const Expr& t : k.targets) f(t);
        } else if constexpr (std::is_same_v<K, Stmt::With>) {
          for (const WithItem& item : k.items) {
            f(item.context);
            if (item.target) f(*item.target);
          }
        } else if constexpr (std::is_same_v<K, Stmt::AnnAssign>) {
          f(k.target);
          f(k.annotation);
          if (k.value) f(*k.value);
        } else if constexpr (std::is_same_v<K, Stmt::Match>) {
          f(k.subject);
          for (const MatchCase& c : k.cases) {
            if (c.guard) f(*c.guard);
          }
        }
      },
      stmt.kind);
}

// Calls f on each block nested in a compound statement, not in def or class
// bodies: `if` body, elif bodies, else; `while` / `for` body and else; `try`
// body, handler bodies, else, finally; `with` body; `match` case bodies.
template <class F>
void for_each_nested_block(const Stmt& stmt, F&& f) {
  if (const auto* s1 = stmt.as<Stmt::If>()) {
    f(s1->body);
    for (const ElifClause& elif : s1->elifs) f(elif.body);
    if (s1->orelse) f(*s1->orelse);
  } else if (const auto* s2 = stmt.as<Stmt::While>()) {
    f(s2->body);
    if (s2->orelse) f(*s2->orelse);
  } else if (const auto* s3 = stmt.as<Stmt::For>()) {
    f(s3->body);
    if (s3->orelse) f(*s3->orelse);
  } else if (const auto* s4 = stmt.as<Stmt::Try>()) {
    f(s4->body);
    for (const ExceptHandler& h : s4->handlers) f(h.body);
    if (s4->orelse) f(*s4->orelse);
    if (s4->finalbody) f(*s4->finalbody);
  } else if (const auto* s5 = stmt.as<Stmt::With>()) {
    f(s5->body);
  } else if (const auto* s6 = stmt.as<Stmt::Match>()) {
    for (const MatchCase& c : s6->cases) f(c.body);
  }
}

// Visits x and every expression below it, depth first, without recursion.
// f returns false to skip the children of the expression it was given.
template <class F>
void walk_expr(const Expr& x, F&& f) {
  std::vector<const Expr*> stack{&x};
  std::vector<const Expr*> children;
  while (!stack.empty()) {
    const Expr* cur = stack.back();
    stack.pop_back();
    if (!f(*cur)) continue;
    children.clear();
    for_each_child_expr(*cur, [&children](const Expr& c) { children.push_back(&c); });
    for (auto it = children.rbegin(); it != children.rend(); ++it) stack.push_back(*it);
  }
}

}  // namespace norva::js
