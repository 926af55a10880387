#pragma once
// The canonical printer: a `.nv` text parsed and printed back in one fixed
// layout, so that two sources which parse to the same tree print the same,
// whatever their layout, comments, blank lines, quoting, number spellings and
// redundant parentheses. `expand --verify` compares canonical texts.
//
// The printed text parses back to the tree it was printed from: where a bare
// child would group differently on reading (a comparison inside a comparison,
// a conditional inside a conditional, a slice inside a tuple index), the
// printer adds the parentheses or drops the ones the grammar refuses.

#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "parser/ast.h"
#include "parser/parser.h"

namespace norva {

// The state of one printing run.
struct CanonicalPrinter {
  std::string out;           // the lines printed so far
  std::size_t indent = 0;    // block depth; four spaces per level
  bool unrepresentable_fstring = false;  // an f-string had no valid spelling
};

// The canonical text of `text`, or the parser's errors unchanged, or the one
// error for an f-string that cannot be written (its span covers the input).
// Not to be confused with the path function of base/fs.h, which takes a
// `const std::string&`: where both are visible, pass a std::string_view.
using CanonicalResult = std::variant<std::string, std::vector<ParseError>>;
[[nodiscard]] CanonicalResult canonicalize(std::string_view text);

// Statements: the lines of one statement and its nested blocks, at the
// printer's indent.
void print_stmt(CanonicalPrinter& printer, const Stmt& stmt);
void write_line(CanonicalPrinter& printer, std::string_view text);
[[nodiscard]] std::string print_pattern(CanonicalPrinter& printer, const Pattern& pattern);

// Expressions. Each returns a new text; only the f-string flag is set on the
// printer.
[[nodiscard]] std::string print_expr(CanonicalPrinter& printer, const Expr& expr);
// Binding strength of operator-like expressions (higher binds tighter), none
// for atoms, postfix forms, displays and comprehensions.
[[nodiscard]] std::optional<int> precedence(const Expr& expr);
// A string literal's body: \t \n \r \" \\ and \xNN for other controls and DEL.
[[nodiscard]] std::string escape_string(std::string_view text);
[[nodiscard]] std::string print_param(CanonicalPrinter& printer, const Param& param);
// A parameter list with the `/` and bare `*` markers the tree records.
[[nodiscard]] std::string print_params(CanonicalPrinter& printer, const std::vector<Param>& params);
[[nodiscard]] std::string print_comprehension(CanonicalPrinter& printer,
                                              const std::vector<Comprehension>& clauses);

}  // namespace norva
