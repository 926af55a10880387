#pragma once
// The token vocabulary shared by the lexer and the parser.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace norva {

// A byte range [start, end) into the text that was tokenized. Layout
// tokens have empty spans. No line or column is stored; they are derived
// from the text when a message is rendered.
struct Span {
  std::size_t start = 0;
  std::size_t end = 0;

  // The smallest span covering both.
  [[nodiscard]] Span join(Span other) const {
    return Span{start < other.start ? start : other.start, end > other.end ? end : other.end};
  }
  [[nodiscard]] std::size_t size() const { return end - start; }
  [[nodiscard]] bool empty() const { return start == end; }
  friend bool operator==(Span, Span) = default;
};

// The 98 token kinds. The numbering is relied on: the brackets are the six
// consecutive kinds LParen..RBrace with the openers on the even numbers,
// and the kinds that carry text are the four consecutive kinds
// String_..Identifier.
enum class TokenKind : std::uint8_t {
  False,
  None_,
  True_,
  And,
  As,
  Assert,
  Async,
  Await,
  Break,
  Class,
  Continue,
  Def,
  Del,
  Elif,
  Else,
  Except,
  Finally,
  For,
  From,
  Global,
  If,
  Import,
  In,
  Is,
  Lambda,
  Nonlocal,
  Not,
  Or,
  Pass,
  Raise,
  Return,
  Try,
  While,
  With,
  Yield,
  Match,  // never produced from source: `match` reaches the parser as an Identifier
  Integer,
  Float,
  Imaginary,
  String_,
  BytesString,
  FString,
  Identifier,
  Plus,
  Minus,
  Star,
  DoubleStar,
  Slash,
  DoubleSlash,
  Percent,
  At,
  AtEq,
  EqEq,
  NotEq,
  Lt,
  LtEq,
  Gt,
  GtEq,
  Eq,
  PlusEq,
  MinusEq,
  StarEq,
  SlashEq,
  DoubleSlashEq,
  PercentEq,
  DoubleStarEq,
  AmpEq,
  PipeEq,
  CaretEq,
  ShiftLeftEq,
  ShiftRightEq,
  ColonEq,
  Amp,
  Pipe,
  Caret,
  Tilde,
  ShiftLeft,
  ShiftRight,
  Arrow,
  QuestionDot,
  QuestionQuestion,
  PipeGt,
  LParen,
  RParen,
  LBracket,
  RBracket,
  LBrace,
  RBrace,
  Comma,
  Colon,
  Semicolon,
  Dot,
  Ellipsis,
  Comment,
  Newline,
  Indent,
  Dedent,
  Eof,
};

inline constexpr int kTokenKindCount = 98;
static_assert(static_cast<int>(TokenKind::Eof) + 1 == kTokenKindCount);

// True for the kinds whose payload is text (String_, BytesString, FString,
// Identifier).
[[nodiscard]] constexpr bool has_text_payload(TokenKind k) {
  return k >= TokenKind::String_ && k <= TokenKind::Identifier;
}
[[nodiscard]] constexpr bool is_opening_bracket(TokenKind k) {
  return k == TokenKind::LParen || k == TokenKind::LBracket || k == TokenKind::LBrace;
}
[[nodiscard]] constexpr bool is_closing_bracket(TokenKind k) {
  return k == TokenKind::RParen || k == TokenKind::RBracket || k == TokenKind::RBrace;
}

// One token. Which payload field is meaningful depends on the kind:
//   Integer             -> integer (never negative as lexed, at most 2^127-1)
//   Float, Imaginary    -> number (for Imaginary, the coefficient before j)
//   String_, BytesString, FString, Identifier -> text (owned UTF-8)
// Every other kind carries nothing. A BytesString's payload is decoded text
// like a String_'s, not a byte array; an FString's is its raw body.
struct Token {
  TokenKind kind = TokenKind::Eof;
  Span span;
  __int128 integer = 0;
  double number = 0.0;
  std::string text;

  static Token simple(TokenKind k, Span s) { return Token{k, s, 0, 0.0, {}}; }
  static Token with_text(TokenKind k, Span s, std::string t) { return Token{k, s, 0, 0.0, std::move(t)}; }
  static Token with_integer(Span s, __int128 v) { return Token{TokenKind::Integer, s, v, 0.0, {}}; }
  static Token with_number(TokenKind k, Span s, double v) { return Token{k, s, 0, v, {}}; }
};

// One lexical error: the final message text and the range it is about.
struct LexError {
  std::string message;
  Span span;
};

// The result of tokenizing one text: tokens in source order ending with
// exactly one Eof, and the errors (scan errors in source order, then
// indentation errors in line order).
struct LexOutput {
  std::vector<Token> tokens;
  std::vector<LexError> errors;
};

// The name of a kind as the debug form prints it ("None_", "Identifier").
[[nodiscard]] std::string_view token_kind_name(TokenKind kind);

// The spelling of a kind without looking at a payload: "+", "if", "NEWLINE".
// For the payload kinds this is a generic word ("integer", "identifier", ...)
// fit for "Expected {}" messages about a kind rather than a token.
[[nodiscard]] std::string_view token_kind_spelling(TokenKind kind);

// The text messages print for a token: the spelling of its kind, with the
// payload formatted for the seven payload kinds (Integer 0xff -> "255",
// Float 2.0 -> "2", String_ a -> "\"a\"" with no escaping).
void append_token_spelling(std::string& out, const Token& token);
[[nodiscard]] std::string token_spelling(const Token& token);

// The debug form: the kind's name, and for payload kinds the payload in
// parentheses: Integer(42), Float(2.0), Identifier("x").
[[nodiscard]] std::string token_debug(const Token& token);

// Tokenizes one UTF-8 text (a module, or an f-string replacement field).
// Never fails as a whole: every problem is a LexError and the tokens always
// end with Eof. Spans are byte offsets into `text`.
[[nodiscard]] LexOutput tokenize(std::string_view text);

// The strict form: the tokens when there was no error, otherwise only the
// first error.
struct TokenizeResult {
  std::vector<Token> tokens;
  std::optional<LexError> error;

  [[nodiscard]] bool ok() const { return !error.has_value(); }
};
[[nodiscard]] TokenizeResult try_tokenize(std::string_view text);

}  // namespace norva
