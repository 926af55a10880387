#include "wasm/admission_walkers.h"

#include <algorithm>

namespace norva {

std::size_t subscript_nesting_depth(const Expr& e) {
  std::size_t deepest = 0;
  if (const auto* lambda = e.as<Expr::Lambda>()) {
    // A default is evaluated where the lambda is made, not in the kernel's
    // subscript chain: only the body counts.
    deepest = subscript_nesting_depth(*lambda->body);
  } else {
    for_each_child_expr(e, [&](const Expr& child) {
      deepest = std::max(deepest, subscript_nesting_depth(child));
    });
  }
  return deepest + (e.is<Expr::Subscript>() ? 1 : 0);
}

namespace {

void raise_to(const Expr& e, std::size_t& max) { max = std::max(max, subscript_nesting_depth(e)); }

void block_nesting(const Block& block, std::size_t& max) {
  for (const Stmt& s : block) stmt_subscript_nesting(s, max);
}

}  // namespace

void stmt_subscript_nesting(const Stmt& stmt, std::size_t& max) {
  std::visit(
      [&](const auto& k) {
        using K = std::decay_t<decltype(k)>;
        if constexpr (std::is_same_v<K, Stmt::ExprStmt>) {
          raise_to(k.value, max);
        } else if constexpr (std::is_same_v<K, Stmt::Assign>) {
          for (const Expr& t : k.targets) raise_to(t, max);
          raise_to(k.value, max);
        } else if constexpr (std::is_same_v<K, Stmt::AugAssign>) {
          raise_to(k.target, max);
          raise_to(k.value, max);
        } else if constexpr (std::is_same_v<K, Stmt::AnnAssign>) {
          raise_to(k.target, max);
          if (k.value) raise_to(*k.value, max);
        } else if constexpr (std::is_same_v<K, Stmt::Return>) {
          if (k.value) raise_to(*k.value, max);
        } else if constexpr (std::is_same_v<K, Stmt::Raise>) {
          if (k.exc) raise_to(*k.exc, max);
          if (k.cause) raise_to(*k.cause, max);
        } else if constexpr (std::is_same_v<K, Stmt::Assert>) {
          raise_to(k.test, max);
          if (k.msg) raise_to(*k.msg, max);
        } else if constexpr (std::is_same_v<K, Stmt::FuncDef>) {
          for (const Expr& d : k.decorators) raise_to(d, max);
          block_nesting(k.body, max);
        } else if constexpr (std::is_same_v<K, Stmt::ClassDef>) {
          for (const Expr& d : k.decorators) raise_to(d, max);
          for (const Expr& b : k.bases) raise_to(b, max);
          block_nesting(k.body, max);
        } else if constexpr (std::is_same_v<K, Stmt::If>) {
          raise_to(k.test, max);
          block_nesting(k.body, max);
          for (const ElifClause& elif : k.elifs) {
            raise_to(elif.test, max);
            block_nesting(elif.body, max);
          }
          if (k.orelse) block_nesting(*k.orelse, max);
        } else if constexpr (std::is_same_v<K, Stmt::While>) {
          raise_to(k.test, max);
          block_nesting(k.body, max);
          if (k.orelse) block_nesting(*k.orelse, max);
        } else if constexpr (std::is_same_v<K, Stmt::For>) {
          raise_to(k.target, max);
          raise_to(k.iter, max);
          block_nesting(k.body, max);
          if (k.orelse) block_nesting(*k.orelse, max);
        } else if constexpr (std::is_same_v<K, Stmt::Try>) {
          block_nesting(k.body, max);
          for (const ExceptHandler& h : k.handlers) {
            if (h.type) raise_to(*h.type, max);
            block_nesting(h.body, max);
          }
          if (k.orelse) block_nesting(*k.orelse, max);
          if (k.finalbody) block_nesting(*k.finalbody, max);
        } else if constexpr (std::is_same_v<K, Stmt::With>) {
          for (const WithItem& item : k.items) {
            raise_to(item.context, max);
            if (item.target) raise_to(*item.target, max);
          }
          block_nesting(k.body, max);
        } else if constexpr (std::is_same_v<K, Stmt::Match>) {
          raise_to(k.subject, max);
          for (const MatchCase& c : k.cases) {
            if (c.guard) raise_to(*c.guard, max);
            block_nesting(c.body, max);
          }
        }
        // Del, imports, Global, Nonlocal, Pass, Break, Continue: nothing.
      },
      stmt.kind);
}

std::size_t max_subscript_nesting(const Block& stmts) {
  std::size_t max = 0;
  block_nesting(stmts, max);
  return max;
}

bool has_subscript(const Expr& e) {
  if (e.is<Expr::Subscript>()) return true;
  switch (e.kind_index()) {
    case Expr::index_of<Expr::Binary>:
    case Expr::index_of<Expr::Unary>:
    case Expr::index_of<Expr::Compare>:
    case Expr::index_of<Expr::Call>:
    case Expr::index_of<Expr::Attribute>:
    case Expr::index_of<Expr::List>:
    case Expr::index_of<Expr::Tuple>:
    case Expr::index_of<Expr::IfExp>: {
      bool found = false;
      for_each_child_expr(e, [&](const Expr& child) { found = found || has_subscript(child); });
      return found;
    }
    default:
      return false;
  }
}

}  // namespace norva
