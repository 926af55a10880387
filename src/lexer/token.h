#pragma once
// The token vocabulary shared by the lexer and the parser.

#include <cstddef>
#include <cstdint>
#include <memory>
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

// Keeps the token payloads that are not slices of the tokenized text:
// decoded string bodies, and the text itself when it had to be cleaned of
// malformed UTF-8. Entries never move once kept, so tokens may point into
// them for as long as the store lives (moving the store keeps them too).
class TokenStore {
 public:
  TokenStore() = default;
  TokenStore(TokenStore&&) noexcept = default;
  TokenStore& operator=(TokenStore&&) noexcept = default;
  TokenStore(const TokenStore&) = delete;
  TokenStore& operator=(const TokenStore&) = delete;

  std::string_view keep(std::string text) {
    return *texts_.emplace_back(std::make_unique<std::string>(std::move(text)));
  }

 private:
  // Each text boxed on its own: the vector may grow and move its pointers,
  // the texts stay put. Unlike a deque, an empty store allocates nothing,
  // which matters for the many short f-string field tokenizations.
  std::vector<std::unique_ptr<std::string>> texts_;
};

// One token: 40 bytes, trivially copyable, so a list of a million tokens
// stays small and moves cheaply. Which payload is meaningful depends on the
// kind:
//   Integer             -> integer() (never negative as lexed, at most 2^127-1)
//   Float, Imaginary    -> number() (for Imaginary, the coefficient before j)
//   String_, BytesString, FString, Identifier -> text() (UTF-8)
// Every other kind carries nothing. A BytesString's payload is decoded text
// like a String_'s, not a byte array; an FString's is its raw body.
//
// text() is a view, not an owned copy: into the tokenized text when the
// payload is spelled there as it is (identifiers, literals without escapes),
// otherwise into the TokenStore that came with the tokens. Both must outlive
// the token's use of text().
struct Token {
  TokenKind kind = TokenKind::Eof;
  Span span;

  Token() noexcept = default;
  Token(TokenKind k, Span s) noexcept : kind(k), span(s) {}

  [[nodiscard]] __int128 integer() const noexcept {
    return static_cast<__int128>((static_cast<unsigned __int128>(high_) << 64) | low_);
  }
  [[nodiscard]] double number() const noexcept { return number_; }
  // Empty for the kinds without text.
  [[nodiscard]] std::string_view text() const noexcept {
    return has_text_payload(kind) && text_ != nullptr ? std::string_view(text_, high_) : std::string_view();
  }

  void set_integer(__int128 v) noexcept {
    const auto u = static_cast<unsigned __int128>(v);
    low_ = static_cast<std::uint64_t>(u);
    high_ = static_cast<std::uint64_t>(u >> 64);
  }
  void set_number(double v) noexcept {
    number_ = v;
    high_ = 0;
  }
  void set_text(std::string_view t) noexcept {
    text_ = t.data();
    high_ = t.size();
  }
  void clear_payload() noexcept {
    low_ = 0;
    high_ = 0;
  }

  static Token simple(TokenKind k, Span s) { return Token{k, s}; }
  static Token with_text(TokenKind k, Span s, std::string_view t) {
    Token token{k, s};
    token.set_text(t);
    return token;
  }
  static Token with_integer(Span s, __int128 v) {
    Token token{TokenKind::Integer, s};
    token.set_integer(v);
    return token;
  }
  static Token with_number(TokenKind k, Span s, double v) {
    Token token{k, s};
    token.set_number(v);
    return token;
  }

 private:
  // The low half of an integer, a number, or the start of the text.
  union {
    std::uint64_t low_ = 0;
    double number_;
    const char* text_;
  };
  // The high half of an integer, or the size of the text.
  std::uint64_t high_ = 0;
};
static_assert(sizeof(Token) <= 40);

// One lexical error: the final message text and the range it is about.
struct LexError {
  std::string message;
  Span span;
};

// The result of tokenizing one text: tokens in source order ending with
// exactly one Eof, and the errors (scan errors in source order, then
// indentation errors in line order). The token texts point into the
// tokenized text or into `store`.
struct LexOutput {
  std::vector<Token> tokens;
  std::vector<LexError> errors;
  TokenStore store;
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
// end with Eof. Spans are byte offsets into `text`; token texts may point
// into `text`, so it must outlive the tokens.
[[nodiscard]] LexOutput tokenize(std::string_view text);

// The strict form: the tokens when there was no error, otherwise only the
// first error.
struct TokenizeResult {
  std::vector<Token> tokens;
  std::optional<LexError> error;
  TokenStore store;

  [[nodiscard]] bool ok() const { return !error.has_value(); }
};
[[nodiscard]] TokenizeResult try_tokenize(std::string_view text);

}  // namespace norva
