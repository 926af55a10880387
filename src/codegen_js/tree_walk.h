#pragma once
// Generic read-only walks over the syntax tree, shared by the name
// collection passes and the binding analysis.

#include <vector>

#include "parser/ast.h"
#include "parser/ast_walk.h"

namespace norva::js {

// Calls f on every expression a statement holds itself (not those of the
// statements of its nested blocks): targets and values, tests, iterables,
// handler types, with items, the header of a def (decorators, parameter
// defaults and annotations, return annotation) or class (decorators,
// bases), match subject and guards.
template <class F>
void for_each_stmt_expr(const Stmt& stmt, F&& f) {
  for_each_stmt_child(stmt, [&f](const Expr& x, ExprPart) { f(x); }, [](const Block&, BlockPart) {});
}

// Calls f on each block nested in a compound statement, not in def or class
// bodies: `if` body, elif bodies, else; `while` / `for` body and else; `try`
// body, handler bodies, else, finally; `with` body; `match` case bodies.
template <class F>
void for_each_nested_block(const Stmt& stmt, F&& f) {
  for_each_stmt_child(
      stmt, [](const Expr&, ExprPart) {},
      [&f](const Block& block, BlockPart part) {
        if (part == BlockPart::Nested) f(block);
      });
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
