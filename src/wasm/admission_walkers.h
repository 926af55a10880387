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

// The deepest subscript nesting of an expression: a[i] is 1, a[i][j] and
// a[b[i]] are 2. Lambda defaults do not count.
[[nodiscard]] std::size_t subscript_nesting_depth(const Expr& e);

// Raises `max` to the nesting of every measured expression of `stmt`,
// nested blocks included (annotations, parameter defaults, del targets and
// patterns are not measured).
void stmt_subscript_nesting(const Stmt& stmt, std::size_t& max);

// The deepest nesting over a statement list; 0 when empty.
[[nodiscard]] std::size_t max_subscript_nesting(const Block& stmts);

// Whether `e` is a subscript or holds one, searching only through
// operators, calls, attributes, list and tuple displays and conditionals.
[[nodiscard]] bool has_subscript(const Expr& e);

}  // namespace norva
