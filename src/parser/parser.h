#pragma once
// The parser: source text in, a syntax tree (parser/ast.h) or every error of
// the text out.

#include <cstddef>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "lexer/span.h"
#include "parser/ast.h"

namespace norva {

// One error found in a module: the complete message, the range it is about,
// and help lines to show under it (often none). Lexical errors become
// ParseErrors with no notes.
struct ParseError {
  std::string message;
  Span span;
  std::vector<std::string> notes;

  friend bool operator==(const ParseError&, const ParseError&) = default;
};

// The debug form of one error and of a list of errors:
//   ParseError { message: "…", span: Span { start: 1, end: 2 }, notes: ["…"] }
//   [ParseError { … }, ParseError { … }]
// Strings are escaped as \" \\ \n \r \t \0, other control characters as
// \u{1b}; printable non-ASCII text is written raw.
[[nodiscard]] std::string debug_string(const ParseError& error);
[[nodiscard]] std::string debug_string(const std::vector<ParseError>& errors);

// Either the value or a non-empty list of errors.
template <class T>
class ParseOutcome {
 public:
  ParseOutcome(T value) : v_(std::move(value)) {}  // NOLINT: implicit by design
  ParseOutcome(std::vector<ParseError> errors) : v_(std::move(errors)) {}  // NOLINT

  [[nodiscard]] bool ok() const noexcept { return v_.index() == 0; }
  [[nodiscard]] explicit operator bool() const noexcept { return ok(); }

  // Only when ok().
  [[nodiscard]] T& value() & { return std::get<0>(v_); }
  [[nodiscard]] const T& value() const& { return std::get<0>(v_); }
  [[nodiscard]] T&& value() && { return std::get<0>(std::move(v_)); }

  // Only when !ok(); never empty.
  [[nodiscard]] const std::vector<ParseError>& errors() const& { return std::get<1>(v_); }
  [[nodiscard]] std::vector<ParseError>&& errors() && { return std::get<1>(std::move(v_)); }

 private:
  std::variant<T, std::vector<ParseError>> v_;
};

using ParseResult = ParseOutcome<Module>;
using ExprParseResult = ParseOutcome<Expr>;

// The nesting limit shared by statement levels, bracketed expressions,
// patterns and f-string fields on one thread.
inline constexpr std::size_t kMaxNesting = 1000;

// Parses one module. Returns the Module when the text has neither lexical nor
// syntax errors; otherwise every error, in this order: the lexical errors,
// then the errors of top-level statements in source order, then the errors
// recorded inside indented suites. Never fails in any other way, on any
// bytes; the tree keeps no reference to `source`. Accepts CR LF line ends.
[[nodiscard]] ParseResult parse(std::string_view source);

// Parses a text holding one expression (optionally followed by line breaks),
// under the nesting guard. Spans are offsets into `source`. Fails on a
// lexical error, a syntax error, or tokens left after the expression.
[[nodiscard]] ExprParseResult parse_expression(std::string_view source);

}  // namespace norva
