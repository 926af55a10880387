#pragma once
// The positions the lowering reaches. Every pre-scan that decides what a
// module or a function needs (memory, imports, string constants, locals)
// walks exactly these, so nothing the lowering meets was missed by a scan.

#include "parser/ast.h"

namespace norva::wasm_emit {

// Calls `f(child)` for each direct child expression of `e` that the
// lowering lowers (or that a lifted lambda lowers: a lambda's body), in
// source order. Keyword arguments, comprehensions, slices and the other
// placeholder kinds are not lowered and not visited. An f-string's literal
// parts are not expressions: callers that care read them themselves.
template <class F>
void for_each_lowered_child(const Expr& e, F&& f) {
  std::visit(
      [&](const auto& k) {
        using K = std::decay_t<decltype(k)>;
        if constexpr (std::is_same_v<K, Expr::Binary>) {
          f(*k.left);
          f(*k.right);
        } else if constexpr (std::is_same_v<K, Expr::Unary>) {
          f(*k.operand);
        } else if constexpr (std::is_same_v<K, Expr::Compare>) {
          f(*k.left);
          for (const auto& [op, x] : k.comparisons) f(x);
        } else if constexpr (std::is_same_v<K, Expr::Call>) {
          f(*k.func);
          for (const Expr& a : k.args) f(a);
        } else if constexpr (std::is_same_v<K, Expr::Attribute>) {
          f(*k.value);
        } else if constexpr (std::is_same_v<K, Expr::Subscript>) {
          f(*k.value);
          f(*k.index);
        } else if constexpr (std::is_same_v<K, Expr::List> || std::is_same_v<K, Expr::Tuple>) {
          for (const Expr& x : k.elements) f(x);
        } else if constexpr (std::is_same_v<K, Expr::Dict>) {
          for (const DictItem& item : k.items) {
            if (const auto* kv = item.template as<DictItem::KeyValue>()) {
              f(kv->key);
              f(kv->value);
            }
          }
        } else if constexpr (std::is_same_v<K, Expr::IfExp>) {
          f(*k.test);
          f(*k.body);
          f(*k.orelse);
        } else if constexpr (std::is_same_v<K, Expr::Lambda>) {
          f(*k.body);
        } else if constexpr (std::is_same_v<K, Expr::FString>) {
          for (const FStringPart& part : k.parts) {
            if (const Expr* x = part.expr()) f(*x);
          }
        }
      },
      e.kind);
}

// Calls `on_expr(e)` for each expression of `s` that the lowering lowers and
// `on_block(b)` for each nested statement list, in the order the lowering
// meets them: an assignment's value before its targets, a loop's target and
// iterable before its body. Handler types, annotations, an assert's message
// and a raise's cause are never lowered.
template <class OnExpr, class OnBlock>
void for_each_lowered_part(const Stmt& s, OnExpr&& on_expr, OnBlock&& on_block) {
  std::visit(
      [&](const auto& k) {
        using K = std::decay_t<decltype(k)>;
        if constexpr (std::is_same_v<K, Stmt::ExprStmt>) {
          on_expr(k.value);
        } else if constexpr (std::is_same_v<K, Stmt::Assign>) {
          on_expr(k.value);
          for (const Expr& t : k.targets) on_expr(t);
        } else if constexpr (std::is_same_v<K, Stmt::AugAssign>) {
          on_expr(k.target);
          on_expr(k.value);
        } else if constexpr (std::is_same_v<K, Stmt::AnnAssign>) {
          if (k.value) on_expr(*k.value);
          on_expr(k.target);
        } else if constexpr (std::is_same_v<K, Stmt::Return>) {
          if (k.value) on_expr(*k.value);
        } else if constexpr (std::is_same_v<K, Stmt::If>) {
          on_expr(k.test);
          on_block(k.body);
          for (const ElifClause& c : k.elifs) {
            on_expr(c.test);
            on_block(c.body);
          }
          if (k.orelse) on_block(*k.orelse);
        } else if constexpr (std::is_same_v<K, Stmt::While>) {
          on_expr(k.test);
          on_block(k.body);
          if (k.orelse) on_block(*k.orelse);
        } else if constexpr (std::is_same_v<K, Stmt::For>) {
          on_expr(k.target);
          on_expr(k.iter);
          on_block(k.body);
          if (k.orelse) on_block(*k.orelse);
        } else if constexpr (std::is_same_v<K, Stmt::Try>) {
          on_block(k.body);
          for (const ExceptHandler& h : k.handlers) on_block(h.body);
        } else if constexpr (std::is_same_v<K, Stmt::Raise>) {
          if (k.exc) on_expr(*k.exc);
        } else if constexpr (std::is_same_v<K, Stmt::Assert>) {
          on_expr(k.test);
        }
      },
      s.kind);
}

// Calls `on_expr(x)` for `e` and every expression node below it that the
// lowering lowers, parents before children, in source order.
template <class OnExpr>
void walk_lowered_expr(const Expr& e, const OnExpr& on_expr) {
  on_expr(e);
  for_each_lowered_child(e, [&](const Expr& c) { walk_lowered_expr(c, on_expr); });
}

// Calls `on_stmt(x)` for `s` and every statement nested in its lowered
// blocks, and `on_expr` for every expression node they lower, in the order
// the lowering meets them.
template <class OnExpr, class OnStmt>
void walk_lowered_stmt(const Stmt& s, const OnExpr& on_expr, const OnStmt& on_stmt) {
  on_stmt(s);
  for_each_lowered_part(
      s, [&](const Expr& e) { walk_lowered_expr(e, on_expr); },
      [&](const Block& b) {
        for (const Stmt& x : b) walk_lowered_stmt(x, on_expr, on_stmt);
      });
}

template <class OnExpr>
void walk_lowered_stmt(const Stmt& s, const OnExpr& on_expr) {
  walk_lowered_stmt(s, on_expr, [](const Stmt&) {});
}

}  // namespace norva::wasm_emit
