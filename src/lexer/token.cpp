/*
 * Turns token values into the 32-bit payloads that tokens carry, and turns tokens back into text
 * for messages and debug output. Adding a value yields the value itself, an index into one of the
 * tables, or a place in the source; the same bits can mean any of these, so a payload is only
 * readable together with its token's kind. Names and literal texts share one text table, and a
 * hash table over it finds names seen before. The printing functions need the same TokenPayloads
 * the token was made with, not cleared since.
 */
#include "lexer/token.h"

#include <fmt/format.h>

#include <cstring>

#include "base/debug_text.h"
#include "base/float_text.h"
#include "base/int128_text.h"

namespace norva {
namespace {

// Indexed by the numeric value of TokenKind, as is kSpellings, so both must follow the enum's
// order exactly. The array size catches an entry too many, but a missing one just leaves an empty
// view at the end.
constexpr std::string_view kNames[kTokenKindCount] = {
    "False", "None_", "True_", "And", "As", "Assert", "Async", "Await", "Break", "Class",
    "Continue", "Def", "Del", "Elif", "Else", "Except", "Finally", "For", "From", "Global",
    "If", "Import", "In", "Is", "Lambda", "Nonlocal", "Not", "Or", "Pass", "Raise",
    "Return", "Try", "While", "With", "Yield", "Match", "Integer", "Float", "Imaginary",
    "String_", "BytesString", "FString", "Identifier", "Plus", "Minus", "Star", "DoubleStar",
    "Slash", "DoubleSlash", "Percent", "At", "AtEq", "EqEq", "NotEq", "Lt", "LtEq", "Gt",
    "GtEq", "Eq", "PlusEq", "MinusEq", "StarEq", "SlashEq", "DoubleSlashEq", "PercentEq",
    "DoubleStarEq", "AmpEq", "PipeEq", "CaretEq", "ShiftLeftEq", "ShiftRightEq", "ColonEq",
    "Amp", "Pipe", "Caret", "Tilde", "ShiftLeft", "ShiftRight", "Arrow", "QuestionDot",
    "QuestionQuestion", "PipeGt", "LParen", "RParen", "LBracket", "RBracket", "LBrace",
    "RBrace", "Comma", "Colon", "Semicolon", "Dot", "Ellipsis", "Comment", "Newline",
    "Indent", "Dedent", "Eof",
};

// For the payload kinds these are words for the kind itself; a token's
// spelling formats its payload instead (append_token_spelling).
constexpr std::string_view kSpellings[kTokenKindCount] = {
    "False", "None", "True", "and", "as", "assert", "async", "await", "break", "class",
    "continue", "def", "del", "elif", "else", "except", "finally", "for", "from", "global",
    "if", "import", "in", "is", "lambda", "nonlocal", "not", "or", "pass", "raise",
    "return", "try", "while", "with", "yield", "match", "integer", "float", "imaginary",
    "string", "bytes", "f-string", "identifier", "+", "-", "*", "**",
    "/", "//", "%", "@", "@=", "==", "!=", "<", "<=", ">",
    ">=", "=", "+=", "-=", "*=", "/=", "//=", "%=",
    "**=", "&=", "|=", "^=", "<<=", ">>=", ":=",
    "&", "|", "^", "~", "<<", ">>", "->", "?.",
    "??", "|>", "(", ")", "[", "]", "{",
    "}", ",", ":", ";", ".", "...", "#comment", "NEWLINE",
    "INDENT", "DEDENT", "EOF",
};

}  // namespace

namespace {

// A quick mix of the name's bytes, eight at a time: names are short, and
// the table only needs the slots spread.
std::uint64_t hash_name(std::string_view name) noexcept {
  // The length is mixed in because the tail below is padded with zeros: without it, "a" and "a"
  // followed by a NUL byte would hash alike.
  std::uint64_t h = 0x9E3779B97F4A7C15ull ^ name.size();
  std::size_t i = 0;
  for (; i + 8 <= name.size(); i += 8) {
    std::uint64_t word = 0;
    std::memcpy(&word, name.data() + i, 8);
    h = (h ^ word) * 0xBF58476D1CE4E5B9ull;
    // A multiplication carries only upwards, while slots are picked by the low bits, so the high
    // bits are folded back down.
    h ^= h >> 31;
  }
  std::uint64_t tail = 0;
  // Zero to seven bytes are left here: an 11-byte name takes one round of the loop and leaves
  // three.
  if (i < name.size()) std::memcpy(&tail, name.data() + i, name.size() - i);
  h = (h ^ tail) * 0x94D049BB133111EBull;
  return h ^ (h >> 29);
}

}  // namespace

void TokenPayloads::grow_names() {
  // Small at first: an f-string field is tokenized on its own and holds a
  // name or two; a module doubles its way up in a few steps.
  const std::size_t size = name_slots_.empty() ? 16 : name_slots_.size() * 2;
  std::vector<std::uint32_t> slots(size, 0);
  for (const std::uint32_t payload : name_slots_) {
    if (payload == 0) continue;
    // The table keeps no hashes, so each is computed again from the text. Names in the table are
    // distinct, so the first free slot will do without comparing.
    std::size_t at = hash_name(texts_[payload - 1]) & (size - 1);
    while (slots[at] != 0) at = (at + 1) & (size - 1);
    // Payloads are carried over unchanged, so tokens already made stay valid; only the slots move.
    slots[at] = payload;
  }
  name_slots_ = std::move(slots);
}

std::uint32_t TokenPayloads::add_name(std::string_view name) {
  if (name.empty()) return 0;
  // Checked before probing, so there is a table to mask and a free slot to end the search. With 16
  // slots, the ninth name gives 18 > 16 and doubles the table to 32.
  if ((name_count_ + 1) * 2 > name_slots_.size()) grow_names();
  const std::size_t mask = name_slots_.size() - 1;
  std::size_t at = hash_name(name) & mask;
  while (const std::uint32_t payload = name_slots_[at]) {
    if (texts_[payload - 1] == name) return payload;
    at = (at + 1) & mask;
  }
  // Only the view is stored, so the bytes behind `name` must outlive the payloads' use.
  const std::uint32_t payload = add_text(name);
  name_slots_[at] = payload;
  ++name_count_;
  return payload;
}

void TokenPayloads::clear() noexcept {
  texts_.clear();
  source_ = {};
  integers_.clear();
  numbers_.clear();
  // A name table grown by one big text is dropped, not zeroed: every later
  // small text would otherwise pay for clearing it.
  if (name_slots_.size() > 64) {
    // Swapping with an empty vector releases the memory, which clear() would hold on to; the next
    // name starts again at 16 slots.
    std::vector<std::uint32_t>().swap(name_slots_);
  } else {
    // Old slots must go, as they would index texts that are no longer there.
    std::fill(name_slots_.begin(), name_slots_.end(), 0u);
  }
  name_count_ = 0;
  kept_.clear();
  kept_pages_.clear();
}

std::uint32_t TokenPayloads::add_text(std::string_view text) {
  if (text.empty()) return 0;
  texts_.push_back(text);
  // The size after the push is the index plus one, which keeps 0 for the empty text.
  return static_cast<std::uint32_t>(texts_.size());
}

std::uint32_t TokenPayloads::add_body(std::string_view body, Span span) {
  if (body.empty()) return 0;
  if (!source_.empty() && body.data() >= source_.data() && body.data() + body.size() <= source_.data() + source_.size()) {
    const auto at = static_cast<std::size_t>(body.data() - source_.data());
    // For b"abc" at span [10, 16) the body starts at 12, so open is 2 and close is 1, giving
    // 0x80000102. For a body outside the span these subtractions wrap, and the test below turns it
    // away.
    const std::size_t open = at - span.start;
    const std::size_t close = span.end - (at + body.size());
    if (at >= span.start && at + body.size() <= span.end && open <= 0xFF && close <= 0xFF) {
      return Token::kBodyInSource | static_cast<std::uint32_t>(open) | static_cast<std::uint32_t>(close << 8);
    }
  }
  // Decoded bodies, and those more than 255 bytes from either end of the span, take a table entry.
  return add_text(body);
}

std::uint32_t TokenPayloads::add_integer(__int128 value) {
  // 2147483647 is still stored directly; 2147483648 goes to the table, and as its first entry gets
  // the payload 0x80000000.
  if (value >= 0 && value < Token::kLargeInteger) return static_cast<std::uint32_t>(value);
  integers_.push_back(value);
  return Token::kLargeInteger | static_cast<std::uint32_t>(integers_.size() - 1);
}

std::uint32_t TokenPayloads::add_number(double value) {
  numbers_.push_back(value);
  // Counted from 0, unlike texts, so payload 0 here is the first number.
  return static_cast<std::uint32_t>(numbers_.size() - 1);
}

std::string_view token_kind_name(TokenKind kind) { return kNames[static_cast<int>(kind)]; }

std::string_view token_kind_spelling(TokenKind kind) { return kSpellings[static_cast<int>(kind)]; }

void append_token_spelling(std::string& out, const Token& token, const TokenPayloads& payloads) {
  switch (token.kind) {
    case TokenKind::Integer: append_int128(out, payloads.integer(token)); return;
    case TokenKind::Float: append_float_display(out, payloads.number(token)); return;
    case TokenKind::Imaginary:
      append_float_display(out, payloads.number(token));
      out += 'j';
      return;
    // A raw literal has this kind too, so it prints without its prefix.
    case TokenKind::String_:
      out += '"';
      out += payloads.text(token);
      out += '"';
      return;
    case TokenKind::BytesString:
      out += "b\"";
      out += payloads.text(token);
      out += '"';
      return;
    case TokenKind::FString:
      out += "f\"";
      out += payloads.text(token);
      out += '"';
      return;
    case TokenKind::Identifier: out += payloads.text(token); return;
    default: out += token_kind_spelling(token.kind); return;
  }
}

std::string token_spelling(const Token& token, const TokenPayloads& payloads) {
  std::string out;
  append_token_spelling(out, token, payloads);
  return out;
}

std::string token_debug(const Token& token, const TokenPayloads& payloads) {
  std::string out(token_kind_name(token.kind));
  switch (token.kind) {
    case TokenKind::Integer:
      out += '(';
      append_int128(out, payloads.integer(token));
      out += ')';
      break;
    // An Imaginary prints its coefficient without the j, since the kind's name already tells it
    // from a Float.
    case TokenKind::Float:
    case TokenKind::Imaginary:
      out += '(';
      append_float_debug(out, payloads.number(token));
      out += ')';
      break;
    case TokenKind::String_:
    case TokenKind::BytesString:
    case TokenKind::FString:
    case TokenKind::Identifier:
      out += '(';
      append_debug_quoted(out, payloads.text(token));
      out += ')';
      break;
    default: break;
  }
  return out;
}

}  // namespace norva
