#pragma once
// Read-only walks over the syntax tree that name each direct child of a
// node. The compiler's analyses (JavaScript name collection, WebAssembly
// placement) build their own traversals on these, so a new node kind or
// child is added in one place.
//
// Both walks switch over `tag()` listing every kind, with no `default:`, and
// each case reads its record by name (`as<Expr::Call>()`), so a kind added
// to the tree, or a kind whose record changes, fails to compile here until
// the walk says what its children are; a `std::visit` testing
// `std::is_same_v` would pass such a kind by silently.

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "parser/ast.h"

namespace norva {

namespace detail {
// The elements of a display or the positional arguments of a call, in
// order: one `visit.elements(items)` when the visitor takes a whole run
// (a walk that keeps its own stack pushes it as one entry), else a visit
// per element.
template <class Visit>
void visit_elements(Visit& visit, const std::vector<Expr>& items) {
  if constexpr (requires { visit.elements(items); }) {
    visit.elements(items);
  } else {
    for (const Expr& x : items) visit(x);
  }
}
}  // namespace detail

// Calls `visit(child)` once per direct child expression of `e`, in the
// fixed child order (a call: callee, positional arguments, keyword values;
// a comprehension: per generator target, iterable, conditions, then the
// element(s); a lambda: defaults, then body). Does not recurse. A visitor
// with an `elements(const std::vector<Expr>&)` member gets the elements of
// a list, tuple or set display and a call's positional arguments in one
// call instead.
template <class Visit>
void for_each_child_expr(const Expr& e, Visit&& visit) {
  auto comprehensions = [&](const std::vector<Comprehension>& gens) {
    for (const Comprehension& g : gens) {
      visit(g.target);
      visit(g.iter);
      for (const Expr& cond : g.ifs) visit(cond);
    }
  };
  switch (e.tag()) {
    case Expr::Tag::FString:
      for (const FStringPart& part : e.as<Expr::FString>()->parts) {
        if (const Expr* x = part.expr()) visit(*x);
      }
      break;
    case Expr::Tag::Binary: {
      const auto& k = *e.as<Expr::Binary>();
      visit(*k.left);
      visit(*k.right);
      break;
    }
    case Expr::Tag::Unary:
      visit(*e.as<Expr::Unary>()->operand);
      break;
    case Expr::Tag::Starred:
      visit(*e.as<Expr::Starred>()->value);
      break;
    case Expr::Tag::Await:
      visit(*e.as<Expr::Await>()->value);
      break;
    case Expr::Tag::YieldFrom:
      visit(*e.as<Expr::YieldFrom>()->value);
      break;
    case Expr::Tag::Compare: {
      const auto& k = *e.as<Expr::Compare>();
      visit(*k.left);
      for (const auto& [op, operand] : k.comparisons) visit(operand);
      break;
    }
    case Expr::Tag::Call: {
      const auto& k = *e.as<Expr::Call>();
      visit(*k.func);
      detail::visit_elements(visit, k.args);
      for (const Keyword& kw : k.keywords) visit(kw.value);
      break;
    }
    case Expr::Tag::Attribute:
      visit(*e.as<Expr::Attribute>()->value);
      break;
    case Expr::Tag::Subscript: {
      const auto& k = *e.as<Expr::Subscript>();
      visit(*k.value);
      visit(*k.index);
      break;
    }
    case Expr::Tag::Slice: {
      const auto& k = *e.as<Expr::Slice>();
      if (k.lower) visit(*k.lower);
      if (k.upper) visit(*k.upper);
      if (k.step) visit(*k.step);
      break;
    }
    case Expr::Tag::List:
      detail::visit_elements(visit, e.as<Expr::List>()->elements);
      break;
    case Expr::Tag::Tuple:
      detail::visit_elements(visit, e.as<Expr::Tuple>()->elements);
      break;
    case Expr::Tag::Set:
      detail::visit_elements(visit, e.as<Expr::Set>()->elements);
      break;
    case Expr::Tag::Dict:
      for (const DictItem& item : e.as<Expr::Dict>()->items) {
        if (const auto* kv = item.as<DictItem::KeyValue>()) {
          visit(kv->key);
          visit(kv->value);
        } else if (const auto* u = item.as<DictItem::Unpack>()) {
          visit(u->value);
        }
      }
      break;
    case Expr::Tag::ListComp: {
      const auto& k = *e.as<Expr::ListComp>();
      comprehensions(k.generators);
      visit(*k.element);
      break;
    }
    case Expr::Tag::SetComp: {
      const auto& k = *e.as<Expr::SetComp>();
      comprehensions(k.generators);
      visit(*k.element);
      break;
    }
    case Expr::Tag::GeneratorExp: {
      const auto& k = *e.as<Expr::GeneratorExp>();
      comprehensions(k.generators);
      visit(*k.element);
      break;
    }
    case Expr::Tag::DictComp: {
      const auto& k = *e.as<Expr::DictComp>();
      comprehensions(k.generators);
      visit(*k.key);
      visit(*k.value);
      break;
    }
    case Expr::Tag::Lambda: {
      const auto& k = *e.as<Expr::Lambda>();
      for (const Param& p : k.params) {
        if (p.default_) visit(*p.default_);
      }
      visit(*k.body);
      break;
    }
    case Expr::Tag::IfExp: {
      const auto& k = *e.as<Expr::IfExp>();
      visit(*k.test);
      visit(*k.body);
      visit(*k.orelse);
      break;
    }
    case Expr::Tag::Yield: {
      const auto& k = *e.as<Expr::Yield>();
      if (k.value) visit(*k.value);
      break;
    }
    case Expr::Tag::NamedExpr: {
      const auto& k = *e.as<Expr::NamedExpr>();
      visit(*k.target);
      visit(*k.value);
      break;
    }
    // Literals and names have no children.
    case Expr::Tag::IntLiteral:
    case Expr::Tag::FloatLiteral:
    case Expr::Tag::ImaginaryLiteral:
    case Expr::Tag::StringLiteral:
    case Expr::Tag::BytesLiteral:
    case Expr::Tag::BoolLiteral:
    case Expr::Tag::NoneLiteral:
    case Expr::Tag::Name:
      break;
  }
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
  switch (stmt.tag()) {
    case Stmt::Tag::ExprStmt:
      value(stmt.as<Stmt::ExprStmt>()->value);
      break;
    case Stmt::Tag::Assign: {
      const auto& k = *stmt.as<Stmt::Assign>();
      for (const Expr& t : k.targets) value(t);
      value(k.value);
      break;
    }
    case Stmt::Tag::AugAssign: {
      const auto& k = *stmt.as<Stmt::AugAssign>();
      value(k.target);
      value(k.value);
      break;
    }
    case Stmt::Tag::AnnAssign: {
      const auto& k = *stmt.as<Stmt::AnnAssign>();
      value(k.target);
      on_expr(k.annotation, ExprPart::Annotation);
      if (k.value) value(*k.value);
      break;
    }
    case Stmt::Tag::Return: {
      const auto& k = *stmt.as<Stmt::Return>();
      if (k.value) value(*k.value);
      break;
    }
    case Stmt::Tag::Raise: {
      const auto& k = *stmt.as<Stmt::Raise>();
      if (k.exc) on_expr(*k.exc, ExprPart::RaiseOperand);
      if (k.cause) on_expr(*k.cause, ExprPart::RaiseOperand);
      break;
    }
    case Stmt::Tag::Assert: {
      const auto& k = *stmt.as<Stmt::Assert>();
      value(k.test);
      if (k.msg) on_expr(*k.msg, ExprPart::AssertMessage);
      break;
    }
    case Stmt::Tag::Del:
      for (const Expr& t : stmt.as<Stmt::Del>()->targets) on_expr(t, ExprPart::DelTarget);
      break;
    case Stmt::Tag::FuncDef: {
      const auto& k = *stmt.as<Stmt::FuncDef>();
      for (const Expr& d : k.decorators) on_expr(d, ExprPart::Decorator);
      for (const Param& p : k.params) {
        if (p.default_) on_expr(*p.default_, ExprPart::ParamDefault);
        if (p.annotation) on_expr(*p.annotation, ExprPart::Annotation);
      }
      if (k.return_annotation) on_expr(*k.return_annotation, ExprPart::Annotation);
      on_block(k.body, BlockPart::FunctionBody);
      break;
    }
    case Stmt::Tag::ClassDef: {
      const auto& k = *stmt.as<Stmt::ClassDef>();
      for (const Expr& d : k.decorators) on_expr(d, ExprPart::Decorator);
      for (const Expr& b : k.bases) on_expr(b, ExprPart::ClassBase);
      for (const Keyword& kw : k.keywords) on_expr(kw.value, ExprPart::ClassBase);
      on_block(k.body, BlockPart::ClassBody);
      break;
    }
    case Stmt::Tag::If: {
      const auto& k = *stmt.as<Stmt::If>();
      value(k.test);
      nested(k.body);
      for (const ElifClause& elif : k.elifs) {
        value(elif.test);
        nested(elif.body);
      }
      if (k.orelse) nested(*k.orelse);
      break;
    }
    case Stmt::Tag::While: {
      const auto& k = *stmt.as<Stmt::While>();
      value(k.test);
      nested(k.body);
      if (k.orelse) nested(*k.orelse);
      break;
    }
    case Stmt::Tag::For: {
      const auto& k = *stmt.as<Stmt::For>();
      on_expr(k.target, ExprPart::ForTarget);
      value(k.iter);
      nested(k.body);
      if (k.orelse) nested(*k.orelse);
      break;
    }
    case Stmt::Tag::Try: {
      const auto& k = *stmt.as<Stmt::Try>();
      nested(k.body);
      for (const ExceptHandler& h : k.handlers) {
        if (h.type) on_expr(*h.type, ExprPart::HandlerType);
        nested(h.body);
      }
      if (k.orelse) nested(*k.orelse);
      if (k.finalbody) nested(*k.finalbody);
      break;
    }
    case Stmt::Tag::With: {
      const auto& k = *stmt.as<Stmt::With>();
      for (const WithItem& item : k.items) {
        on_expr(item.context, ExprPart::WithItem);
        if (item.target) on_expr(*item.target, ExprPart::WithItem);
      }
      nested(k.body);
      break;
    }
    case Stmt::Tag::Match: {
      const auto& k = *stmt.as<Stmt::Match>();
      on_expr(k.subject, ExprPart::MatchSubject);
      for (const MatchCase& c : k.cases) {
        if (c.guard) on_expr(*c.guard, ExprPart::CaseGuard);
        nested(c.body);
      }
      break;
    }
    case Stmt::Tag::Import:
    case Stmt::Tag::ImportSideEffect:
    case Stmt::Tag::ImportFrom:
    case Stmt::Tag::Global:
    case Stmt::Tag::Nonlocal:
    case Stmt::Tag::Pass:
    case Stmt::Tag::Break:
    case Stmt::Tag::Continue:
      break;
  }
}

// Calls `visit(node)` for each `Binary` node of `top`'s left spine (`top`,
// its left operand while that is a `Binary`, and so on; at most `limit`
// of them from the top), the deepest first: the order in which an
// operator chain such as `a + b + ... + z` is evaluated. The spine is not
// kept a word per node (a chain of a million terms would hold 8 MB of
// them beside a tree that is already as large as it gets): every
// `kSpineStride`-th node is kept on the way down, and the nodes between
// two kept ones are found again by walking down from the upper one, so
// the spine is walked twice and held in a few kilobytes.
inline constexpr std::size_t kSpineStride = 256;

template <class Visit>
void for_each_left_spine_up(const Expr& top, Visit&& visit, std::size_t limit = SIZE_MAX) {
  std::vector<const Expr*> kept;
  std::size_t depth = 0;
  for (const Expr* at = &top; depth < limit && at->is<Expr::Binary>(); at = at->as<Expr::Binary>()->left.get()) {
    if (depth++ % kSpineStride == 0) kept.push_back(at);
  }
  std::array<const Expr*, kSpineStride> segment{};
  for (std::size_t k = kept.size(); k-- > 0;) {
    const std::size_t n = std::min(kSpineStride, depth - k * kSpineStride);
    const Expr* at = kept[k];
    for (std::size_t i = 0; i < n; ++i, at = at->as<Expr::Binary>()->left.get()) segment[i] = at;
    for (std::size_t i = n; i-- > 0;) visit(*segment[i]);
  }
}

}  // namespace norva
