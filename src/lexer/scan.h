#pragma once
// Internal pieces of the token automaton shared by its source files.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "lexer/cursor.h"

namespace norva::lex {

inline void finish_token(LexCursor& c, TokenKind kind, std::size_t end) {
  c.outcome = LexOutcome::Token;
  c.position = end;
  c.token.kind = kind;
  c.token.span = TokenSpan(Span{c.token_start, end});
  c.token.payload = 0;
}

inline void finish_error(LexCursor& c, std::size_t end) {
  c.outcome = LexOutcome::Error;
  c.position = end;
}

inline bool is_ascii_digit(char ch) { return ch >= '0' && ch <= '9'; }

// Identifier characters (ASCII letters, digits, "_" and the Unicode classes).
// Both return the length in bytes of the character at `pos` when it is in
// the class, 0 otherwise (including at the end and on malformed UTF-8).
unsigned identifier_start_length(std::string_view text, std::size_t pos);
unsigned identifier_continue_length(std::string_view text, std::size_t pos);
// The end of the identifier run whose first character ends at `pos`.
std::size_t identifier_run_end(std::string_view text, std::size_t pos);

// Numbers: entered at a digit, or at a point followed by a digit.
void scan_number(LexCursor& c);

enum class StringPrefix : std::uint8_t { None, Bytes, Raw, Format };
// Strings: token_start is at the prefix letter (or the quote when there is
// none); `quote` is the offset of the opening quote.
void scan_string(LexCursor& c, StringPrefix prefix, std::size_t quote);

// Number value helpers.
std::string strip_underscores(std::string_view text);
// The value of an integer literal's digits (the base prefix already
// dropped, underscores allowed); nothing when it exceeds 2^127 - 1.
std::optional<__int128> integer_value(std::string_view digits, unsigned base);
double float_value(std::string_view text);
double imaginary_value(std::string_view text);

// Line breaks of a triple-quoted body: CR LF -> LF, then lone CR -> LF.
std::string normalize_line_breaks(std::string_view body);

}  // namespace norva::lex
