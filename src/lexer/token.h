#pragma once
// The token vocabulary shared by the lexer and the parser.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/heap.h"
#include "lexer/span.h"

namespace norva {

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

// The largest text the lexer takes: token offsets are 32-bit.
inline constexpr std::size_t kMaxTokenizedBytes = 0xFFFFFFFFu;

// A token's byte range: a Span, whose offsets are 32-bit already.
using TokenSpan = Span;

// One token: 16 bytes. A big module has about one token per four bytes of
// source, and a token list that is written once and read once costs mostly
// the fresh memory it lands in, so the token holds only its kind, its range
// and a 32-bit payload; what the payload stands for lives in the
// TokenPayloads of the tokenization:
//   Integer             -> the value itself when below 2^31, otherwise
//                          kLargeInteger | the index of the value
//   Float, Imaginary    -> the index of the number (for Imaginary, the
//                          coefficient before j)
//   String_, BytesString, FString, Identifier -> the text's index + 1, or 0
//                          for the empty text
// Every other kind carries 0. Identifiers are interned: every `x` of a
// module has the same payload, so a name compares by its payload alone. A
// BytesString's text is decoded text like a String_'s, not a byte array;
// an FString's is its raw body.
struct Token {
  TokenKind kind = TokenKind::Eof;
  TokenSpan span;
  std::uint32_t payload = 0;

  static constexpr std::uint32_t kLargeInteger = 0x80000000u;
  // A literal's body read back from the scanned text by the token's span
  // (see `TokenPayloads::read_bodies_from`): the flag, the bytes between the
  // span's start and the body (low byte) and between the body and the
  // span's end (next byte).
  static constexpr std::uint32_t kBodyInSource = 0x80000000u;

  Token() noexcept = default;
  Token(TokenKind k, Span s, std::uint32_t p = 0) noexcept : kind(k), span(s), payload(p) {}
  static Token simple(TokenKind k, Span s) { return Token{k, s}; }
};
static_assert(sizeof(Token) == 16);

// The payloads of one tokenization: names (interned), string bodies,
// numbers, and the texts they are views of. A text payload is a view into
// the tokenized text when it is spelled there as it is (identifiers,
// literals without escapes), otherwise into a text kept here; both must
// outlive the use of the texts. Entries never move once added, so a view
// taken stays valid as more tokens come (moving the payloads keeps them
// too).
class TokenPayloads {
 public:
  TokenPayloads() = default;
  TokenPayloads(TokenPayloads&&) noexcept = default;
  TokenPayloads& operator=(TokenPayloads&&) noexcept = default;
  TokenPayloads(const TokenPayloads&) = delete;
  TokenPayloads& operator=(const TokenPayloads&) = delete;

  // Keeps a text for the life of the payloads (a decoded body, a cleaned
  // source) and returns a view of it.
  std::string_view keep(std::string text) {
    return *kept_.emplace_back(std::make_unique<std::string>(std::move(text)));
  }
  // The same for a text in pages of its own (a copy as large as the
  // source), given back to the kernel with the payloads.
  std::string_view keep(PageText text) { return kept_pages_.emplace_back(std::move(text)).view(); }

  // Each returns the payload of a token that carries the value.
  [[nodiscard]] std::uint32_t add_name(std::string_view name);  // the same payload for the same name
  [[nodiscard]] std::uint32_t add_text(std::string_view text);  // a view that outlives the payloads' use
  // The payload of a literal token whose body is spelled as its value:
  // where bodies are read from the source, the body's place in the token's
  // span; else its text's.
  [[nodiscard]] std::uint32_t add_body(std::string_view body, Span span);

  // From here on, literal bodies that are views of `source` (the scanned
  // text, which outlives the payloads' use) take no entry in the text
  // table: text() reads them from the source by the token's span. A module
  // of a million string literals otherwise holds a 16-byte entry for each
  // until the parse ends. Only for tokens whose spans nobody moves.
  void read_bodies_from(std::string_view source) noexcept { source_ = source; }
  [[nodiscard]] std::uint32_t add_integer(__int128 value);      // 0 <= value
  // Forgets every payload, as a fresh TokenPayloads holds none, but keeps
  // the room of the small tables for the next text: the field tokenizer of
  // f-strings starts over thousands of times a module.
  void clear() noexcept;
  [[nodiscard]] std::uint32_t add_number(double value);

  // The payload of `token` read as its kind's value. text() is empty for the
  // kinds without text.
  [[nodiscard]] std::string_view text(const Token& token) const noexcept {
    if (!has_text_payload(token.kind) || token.payload == 0) return {};
    if ((token.payload & Token::kBodyInSource) != 0) {
      const std::size_t start = token.span.start + (token.payload & 0xFFu);
      const std::size_t end = token.span.end - ((token.payload >> 8) & 0xFFu);
      return source_.substr(start, end - start);
    }
    return texts_[token.payload - 1];
  }
  [[nodiscard]] __int128 integer(const Token& token) const noexcept {
    return (token.payload & Token::kLargeInteger) != 0 ? integers_[token.payload & ~Token::kLargeInteger]
                                                       : static_cast<__int128>(token.payload);
  }
  [[nodiscard]] double number(const Token& token) const noexcept {
    return token.payload < numbers_.size() ? numbers_[token.payload] : 0.0;
  }

 private:
  void grow_names();

  std::vector<std::string_view> texts_;
  std::string_view source_;  // where literal bodies are read back (empty: nowhere)
  std::vector<__int128> integers_;
  std::vector<double> numbers_;
  // Open addressing over texts_: 0 is a free slot, otherwise a name's
  // payload. Its size is a power of two at most half full.
  std::vector<std::uint32_t> name_slots_;
  std::size_t name_count_ = 0;
  // Each text boxed on its own: the list may grow and move its pointers,
  // the texts stay put. An empty list allocates nothing, which matters for
  // the many short f-string field tokenizations.
  std::vector<std::unique_ptr<std::string>> kept_;
  std::vector<PageText> kept_pages_;
};

// One lexical error: the final message text and the range it is about.
struct LexError {
  std::string message;
  Span span;
};

// The result of tokenizing one text: tokens in source order ending with
// exactly one Eof, and the errors (scan errors in source order, then
// indentation errors in line order). The token texts point into the
// tokenized text or into `payloads`.
struct LexOutput {
  std::vector<Token> tokens;
  std::vector<LexError> errors;
  TokenPayloads payloads;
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
void append_token_spelling(std::string& out, const Token& token, const TokenPayloads& payloads);
[[nodiscard]] std::string token_spelling(const Token& token, const TokenPayloads& payloads);

// The debug form: the kind's name, and for payload kinds the payload in
// parentheses: Integer(42), Float(2.0), Identifier("x").
[[nodiscard]] std::string token_debug(const Token& token, const TokenPayloads& payloads);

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
  TokenPayloads payloads;

  [[nodiscard]] bool ok() const { return !error.has_value(); }
};
[[nodiscard]] TokenizeResult try_tokenize(std::string_view text);

}  // namespace norva
