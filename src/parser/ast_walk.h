#pragma once
// Read-only walks over the syntax tree that name each direct child of a
// node. The compiler's analyses (JavaScript name collection, WebAssembly
// placement) build their own traversals on these, so a new node kind or
// child is added in one place.

#include <type_traits>
#include <variant>
#include <vector>

#include "parser/ast.h"

namespace norva {

// Calls `visit(child)` once per direct child expression of `e`, in the
// fixed child order (a call: callee, positional arguments, keyword values;
// a comprehension: per generator target, iterable, conditions, then the
// element(s); a lambda: defaults, then body). Does not recurse.
template <class Visit>
void for_each_child_expr(const Expr& e, Visit&& visit) {
  auto comprehensions = [&](const std::vector<Comprehension>& gens) {
    for (const Comprehension& g : gens) {
      visit(g.target);
      visit(g.iter);
      for (const Expr& cond : g.ifs) visit(cond);
    }
  };
  std::visit(
      [&](const auto& k) {
        using K = std::decay_t<decltype(k)>;
        if constexpr (std::is_same_v<K, Expr::FString>) {
          for (const FStringPart& part : k.parts) {
            if (const Expr* x = part.expr()) visit(*x);
          }
        } else if constexpr (std::is_same_v<K, Expr::Binary>) {
          visit(*k.left);
          visit(*k.right);
        } else if constexpr (std::is_same_v<K, Expr::Unary>) {
          visit(*k.operand);
        } else if constexpr (std::is_same_v<K, Expr::Starred> || std::is_same_v<K, Expr::Await> ||
                             std::is_same_v<K, Expr::YieldFrom>) {
          visit(*k.value);
        } else if constexpr (std::is_same_v<K, Expr::Compare>) {
          visit(*k.left);
          for (const auto& [op, operand] : k.comparisons) visit(operand);
        } else if constexpr (std::is_same_v<K, Expr::Call>) {
          visit(*k.func);
          for (const Expr& a : k.args) visit(a);
          for (const Keyword& kw : k.keywords) visit(kw.value);
        } else if constexpr (std::is_same_v<K, Expr::Attribute>) {
          visit(*k.value);
        } else if constexpr (std::is_same_v<K, Expr::Subscript>) {
          visit(*k.value);
          visit(*k.index);
        } else if constexpr (std::is_same_v<K, Expr::Slice>) {
          if (k.lower) visit(*k.lower);
          if (k.upper) visit(*k.upper);
          if (k.step) visit(*k.step);
        } else if constexpr (std::is_same_v<K, Expr::List> || std::is_same_v<K, Expr::Tuple> ||
                             std::is_same_v<K, Expr::Set>) {
          for (const Expr& el : k.elements) visit(el);
        } else if constexpr (std::is_same_v<K, Expr::Dict>) {
          for (const DictItem& item : k.items) {
            if (const auto* kv = item.as<DictItem::KeyValue>()) {
              visit(kv->key);
              visit(kv->value);
            } else if (const auto* u = item.as<DictItem::Unpack>()) {
              visit(u->value);
            }
          }
        } else if constexpr (std::is_same_v<K, Expr::ListComp> || std::is_same_v<K, Expr::SetComp> ||
                             std::is_same_v<K, Expr::GeneratorExp>) {
          comprehensions(k.generators);
          visit(*k.element);
        } else if constexpr (std::is_same_v<K, Expr::DictComp>) {
          comprehensions(k.generators);
          visit(*k.key);
          visit(*k.value);
        } else if constexpr (std::is_same_v<K, Expr::Lambda>) {
          for (const Param& p : k.params) {
            if (p.default_) visit(*p.default_);
          }
          visit(*k.body);
        } else if constexpr (std::is_same_v<K, Expr::IfExp>) {
          visit(*k.test);
          visit(*k.body);
          visit(*k.orelse);
        } else if constexpr (std::is_same_v<K, Expr::Yield>) {
          if (k.value) visit(*k.value);
        } else if constexpr (std::is_same_v<K, Expr::NamedExpr>) {
          visit(*k.target);
          visit(*k.value);
        }
        // Literals and names have no children.
      },
      e.kind);
}

// Which part of its statement a child is, so that each analysis can leave
// out the parts it does not look at.
enum class ExprPart {
  Value,
  Annotation,
  ParamDefault,
  Decorator,
  ClassBase,
  DelTarget,
  RaiseOperand,
  AssertMessage,
  ForTarget,
  WithItem,
  MatchSubject,
  CaseGuard,
  HandlerType,
};
enum class BlockPart { Nested, FunctionBody, ClassBody };

// Calls `on_expr(child, part)` for each direct child expression of `stmt`
// and `on_block(block, part)` for each nested statement list, in source
// order. Patterns, imports and the names of global/nonlocal are not
// visited. Does not recurse.
template <class OnExpr, class OnBlock>
void for_each_stmt_child(const Stmt& stmt, OnExpr&& on_expr, OnBlock&& on_block) {
  auto value = [&](const Expr& x) { on_expr(x, ExprPart::Value); };
  auto nested = [&](const Block& b) { on_block(b, BlockPart::Nested); };
  std::visit(
      [&](const auto& k) {
        using K = std::decay_t<decltype(k)>;
        if constexpr (std::is_same_v<K, Stmt::ExprStmt>) {
          value(k.value);
        } else if constexpr (std::is_same_v<K, Stmt::Assign>) {
          for (const Expr& t : k.targets) value(t);
          value(k.value);
        } else if constexpr (std::is_same_v<K, Stmt::AugAssign>) {
          value(k.target);
          value(k.value);
        } else if constexpr (std::is_same_v<K, Stmt::AnnAssign>) {
          value(k.target);
          on_expr(k.annotation, ExprPart::Annotation);
          if (k.value) value(*k.value);
        } else if constexpr (std::is_same_v<K, Stmt::Return>) {
          if (k.value) value(*k.value);
        } else if constexpr (std::is_same_v<K, Stmt::Raise>) {
          if (k.exc) on_expr(*k.exc, ExprPart::RaiseOperand);
          if (k.cause) on_expr(*k.cause, ExprPart::RaiseOperand);
        } else if constexpr (std::is_same_v<K, Stmt::Assert>) {
          value(k.test);
          if (k.msg) on_expr(*k.msg, ExprPart::AssertMessage);
        } else if constexpr (std::is_same_v<K, Stmt::Del>) {
          for (const Expr& t : k.targets) on_expr(t, ExprPart::DelTarget);
        } else if constexpr (std::is_same_v<K, Stmt::FuncDef>) {
          for (const Expr& d : k.decorators) on_expr(d, ExprPart::Decorator);
          for (const Param& p : k.params) {
            if (p.default_) on_expr(*p.default_, ExprPart::ParamDefault);
            if (p.annotation) on_expr(*p.annotation, ExprPart::Annotation);
          }
          if (k.return_annotation) on_expr(*k.return_annotation, ExprPart::Annotation);
          on_block(k.body, BlockPart::FunctionBody);
        } else if constexpr (std::is_same_v<K, Stmt::ClassDef>) {
          for (const Expr& d : k.decorators) on_expr(d, ExprPart::Decorator);
          for (const Expr& b : k.bases) on_expr(b, ExprPart::ClassBase);
          on_block(k.body, BlockPart::ClassBody);
        } else if constexpr (std::is_same_v<K, Stmt::If>) {
          value(k.test);
          nested(k.body);
          for (const ElifClause& elif : k.elifs) {
            value(elif.test);
            nested(elif.body);
          }
          if (k.orelse) nested(*k.orelse);
        } else if constexpr (std::is_same_v<K, Stmt::While>) {
          value(k.test);
          nested(k.body);
          if (k.orelse) nested(*k.orelse);
        } else if constexpr (std::is_same_v<K, Stmt::For>) {
          on_expr(k.target, ExprPart::ForTarget);
          value(k.iter);
          nested(k.body);
          if (k.orelse) nested(*k.orelse);
        } else if constexpr (std::is_same_v<K, Stmt::Try>) {
          nested(k.body);
          for (const ExceptHandler& h : k.handlers) {
            if (h.type) on_expr(*h.type, ExprPart::HandlerType);
            nested(h.body);
          }
          if (k.orelse) nested(*k.orelse);
          if (k.finalbody) nested(*k.finalbody);
        } else if constexpr (std::is_same_v<K, Stmt::With>) {
          for (const WithItem& item : k.items) {
            on_expr(item.context, ExprPart::WithItem);
            if (item.target) on_expr(*item.target, ExprPart::WithItem);
          }
          nested(k.body);
        } else if constexpr (std::is_same_v<K, Stmt::Match>) {
          on_expr(k.subject, ExprPart::MatchSubject);
          for (const MatchCase& c : k.cases) {
            if (c.guard) on_expr(*c.guard, ExprPart::CaseGuard);
            nested(c.body);
          }
        }
        // Imports, Global, Nonlocal, Pass, Break, Continue: nothing.
      },
      stmt.kind);
}

}  // namespace norva
