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
  switch (e.tag()) {
    case Expr::Tag::Binary: {
      const auto& k = *e.as<Expr::Binary>();
      f(*k.left);
      f(*k.right);
      break;
    }
    case Expr::Tag::Unary: {
      const auto& k = *e.as<Expr::Unary>();
      f(*k.operand);
      break;
    }
    case Expr::Tag::Compare: {
      const auto& k = *e.as<Expr::Compare>();
      f(*k.left);
      for (const auto& [op, x] : k.comparisons) f(x);
      break;
    }
    case Expr::Tag::Call: {
      const auto& k = *e.as<Expr::Call>();
      f(*k.func);
      for (const Expr& a : k.args) f(a);
      break;
    }
    case Expr::Tag::Attribute: {
      const auto& k = *e.as<Expr::Attribute>();
      f(*k.value);
      break;
    }
    case Expr::Tag::Subscript: {
      const auto& k = *e.as<Expr::Subscript>();
      f(*k.value);
      f(*k.index);
      break;
    }
    case Expr::Tag::List: {
      const auto& k = *e.as<Expr::List>();
      for (const Expr& x : k.elements) f(x);
      break;
    }
    case Expr::Tag::Tuple: {
      const auto& k = *e.as<Expr::Tuple>();
      for (const Expr& x : k.elements) f(x);
      break;
    }
    case Expr::Tag::Dict: {
      const auto& k = *e.as<Expr::Dict>();
      for (const DictItem& item : k.items) {
        if (const auto* kv = item.template as<DictItem::KeyValue>()) {
          f(kv->key);
          f(kv->value);
        }
      }
      break;
    }
    case Expr::Tag::IfExp: {
      const auto& k = *e.as<Expr::IfExp>();
      f(*k.test);
      f(*k.body);
      f(*k.orelse);
      break;
    }
    case Expr::Tag::Lambda: {
      const auto& k = *e.as<Expr::Lambda>();
      f(*k.body);
      break;
    }
    case Expr::Tag::FString: {
      const auto& k = *e.as<Expr::FString>();
      for (const FStringPart& part : k.parts) {
        if (const Expr* x = part.expr()) f(*x);
      }
      break;
    }
    case Expr::Tag::IntLiteral:
    case Expr::Tag::FloatLiteral:
    case Expr::Tag::ImaginaryLiteral:
    case Expr::Tag::StringLiteral:
    case Expr::Tag::BytesLiteral:
    case Expr::Tag::BoolLiteral:
    case Expr::Tag::NoneLiteral:
    case Expr::Tag::Name:
    case Expr::Tag::Slice:
    case Expr::Tag::Set:
    case Expr::Tag::ListComp:
    case Expr::Tag::DictComp:
    case Expr::Tag::SetComp:
    case Expr::Tag::GeneratorExp:
    case Expr::Tag::Starred:
    case Expr::Tag::Await:
    case Expr::Tag::Yield:
    case Expr::Tag::YieldFrom:
    case Expr::Tag::NamedExpr:
      break;
  }
}

// Calls `on_expr(e)` for each expression of `s` that the lowering lowers and
// `on_block(b)` for each nested statement list, in the order the lowering
// meets them: an assignment's value before its targets, a loop's target and
// iterable before its body. Handler types, annotations, an assert's message
// and a raise's cause are never lowered.
template <class OnExpr, class OnBlock>
void for_each_lowered_part(const Stmt& s, OnExpr&& on_expr, OnBlock&& on_block) {
  switch (s.tag()) {
    case Stmt::Tag::ExprStmt: {
      const auto& k = *s.as<Stmt::ExprStmt>();
      on_expr(k.value);
      break;
    }
    case Stmt::Tag::Assign: {
      const auto& k = *s.as<Stmt::Assign>();
      on_expr(k.value);
      for (const Expr& t : k.targets) on_expr(t);
      break;
    }
    case Stmt::Tag::AugAssign: {
      const auto& k = *s.as<Stmt::AugAssign>();
      on_expr(k.target);
      on_expr(k.value);
      break;
    }
    case Stmt::Tag::AnnAssign: {
      const auto& k = *s.as<Stmt::AnnAssign>();
      if (k.value) on_expr(*k.value);
      on_expr(k.target);
      break;
    }
    case Stmt::Tag::Return: {
      const auto& k = *s.as<Stmt::Return>();
      if (k.value) on_expr(*k.value);
      break;
    }
    case Stmt::Tag::If: {
      const auto& k = *s.as<Stmt::If>();
      on_expr(k.test);
      on_block(k.body);
      for (const ElifClause& c : k.elifs) {
        on_expr(c.test);
        on_block(c.body);
      }
      if (k.orelse) on_block(*k.orelse);
      break;
    }
    case Stmt::Tag::While: {
      const auto& k = *s.as<Stmt::While>();
      on_expr(k.test);
      on_block(k.body);
      if (k.orelse) on_block(*k.orelse);
      break;
    }
    case Stmt::Tag::For: {
      const auto& k = *s.as<Stmt::For>();
      on_expr(k.target);
      on_expr(k.iter);
      on_block(k.body);
      if (k.orelse) on_block(*k.orelse);
      break;
    }
    case Stmt::Tag::Try: {
      const auto& k = *s.as<Stmt::Try>();
      on_block(k.body);
      for (const ExceptHandler& h : k.handlers) on_block(h.body);
      break;
    }
    case Stmt::Tag::Raise: {
      const auto& k = *s.as<Stmt::Raise>();
      if (k.exc) on_expr(*k.exc);
      break;
    }
    case Stmt::Tag::Assert: {
      const auto& k = *s.as<Stmt::Assert>();
      on_expr(k.test);
      break;
    }
    case Stmt::Tag::FuncDef:
    case Stmt::Tag::ClassDef:
    case Stmt::Tag::Break:
    case Stmt::Tag::Continue:
    case Stmt::Tag::Pass:
    case Stmt::Tag::Import:
    case Stmt::Tag::ImportSideEffect:
    case Stmt::Tag::ImportFrom:
    case Stmt::Tag::Global:
    case Stmt::Tag::Nonlocal:
    case Stmt::Tag::Del:
    case Stmt::Tag::With:
    case Stmt::Tag::Match:
      break;
  }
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
