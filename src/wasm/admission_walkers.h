#pragma once
// The depth of subscript nesting that the WebAssembly emitter sizes its
// scratch locals by, and the subscript search of the placement analysis.
//
// They recurse: trees are bounded by the parser's nesting guard and
// the analysis runs on the compiler's big-stack worker thread.

#include <cstddef>

#include "parser/ast.h"
#include "parser/ast_walk.h"

namespace norva {

// Calls `check(child)` on each direct child expression of `stmt` whose part
// `looks_at(part)` accepts, and walks nested blocks (not def or class
// bodies) the same way, in source order. The first truthy result ends the
// walk and is returned; a default `Result` when none.
template <class Result, class LooksAt, class Check>
Result first_in_statement(const Stmt& stmt, const LooksAt& looks_at, const Check& check);

template <class Result, class LooksAt, class Check>
Result first_in_block(const Block& block, const LooksAt& looks_at, const Check& check) {
  for (const Stmt& s : block) {
    if (Result r = first_in_statement<Result>(s, looks_at, check)) return r;
  }
  return Result{};
}

template <class Result, class LooksAt, class Check>
Result first_in_statement(const Stmt& stmt, const LooksAt& looks_at, const Check& check) {
  Result found{};
  for_each_stmt_child(
      stmt,
      [&](const Expr& e, ExprPart part) {
        if (!found && looks_at(part)) found = check(e);
      },
      [&](const Block& b, BlockPart part) {
        if (!found && part == BlockPart::Nested) found = first_in_block<Result>(b, looks_at, check);
      });
  return found;
}

// The deepest subscript nesting of an expression: a[i] is 1, a[i][j] and
// a[b[i]] are 2. Lambda defaults do not count.
[[nodiscard]] std::size_t subscript_nesting_depth(const Expr& e);

// Raises `max` to the nesting of every measured expression of `stmt`,
// nested blocks included (annotations, parameter defaults, del targets and
// patterns are not measured).
void stmt_subscript_nesting(const Stmt& stmt, std::size_t& max);

// The deepest nesting over a statement list; 0 when empty.
[[nodiscard]] std::size_t max_subscript_nesting(const Block& stmts);

// The kinds the admission's searches look inside: operators, comparisons,
// calls, attributes, subscripts, list and tuple displays and conditionals.
// Every other kind is a leaf to them.
[[nodiscard]] bool is_entered(const Expr& e);

// Whether `e` is a subscript or holds one, searching only through the
// kinds `is_entered` names.
[[nodiscard]] bool has_subscript(const Expr& e);

}  // namespace norva
