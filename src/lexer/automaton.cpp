// The token automaton's dispatch: blanks, operators, identifiers and
// keywords, comments and error tokens. Numbers and strings have files of
// their own.
#include <cstring>

#include "base/unicode.h"
#include "lexer/scan.h"

namespace norva::lex {
namespace {

// Byte classes for the ASCII part of identifiers. Bytes >= 0x80 are
// decided by the Unicode tables.
enum : std::uint8_t { kStart = 1, kContinue = 2 };

// One flag byte for each of the 256 byte values. Letters and the underscore carry both flags,
// digits only kContinue, which is why a digit can go on an identifier but not begin one. Entries
// from 0x80 up stay 0, so a test on this table stops at the first byte of a multi-byte character.
struct AsciiClasses {
  std::uint8_t table[256] = {};
  constexpr AsciiClasses() {
    for (int ch = 'a'; ch <= 'z'; ++ch) table[ch] = kStart | kContinue;
    for (int ch = 'A'; ch <= 'Z'; ++ch) table[ch] = kStart | kContinue;
    for (int ch = '0'; ch <= '9'; ++ch) table[ch] = kContinue;
    table[static_cast<int>('_')] = kStart | kContinue;
  }
};
constexpr AsciiClasses kAscii;

// The cast matters: where char is signed, a byte of 0x80 or above would otherwise become a
// negative index into the table.
inline std::uint8_t ascii_class(char ch) { return kAscii.table[static_cast<unsigned char>(ch)]; }

// The keyword spelled by an all-ASCII identifier run, decided by its first
// letter and then the bytes that follow it; the run is already complete, so
// a keyword followed by identifier characters never gets here as a keyword.
std::optional<TokenKind> keyword_kind(std::string_view w) {
  // Compares the whole remainder, not a beginning of it, so the order of the tests within one case
  // does not matter. The run must not be empty, since w[0] and substr(1) both need a first byte;
  // the caller's length test sees to that. Case counts: `true` reaches 't', its rest "rue" differs
  // from "ry", and it ends as an identifier.
  auto is = [&](std::string_view rest) { return w.substr(1) == rest; };
  switch (w[0]) {
    case 'F': if (is("alse")) return TokenKind::False; break;
    case 'N': if (is("one")) return TokenKind::None_; break;
    case 'T': if (is("rue")) return TokenKind::True_; break;
    case 'a':
      if (is("nd")) return TokenKind::And;
      if (is("s")) return TokenKind::As;
      if (is("ssert")) return TokenKind::Assert;
      if (is("sync")) return TokenKind::Async;
      if (is("wait")) return TokenKind::Await;
      break;
    case 'b': if (is("reak")) return TokenKind::Break; break;
    case 'c':
      if (is("lass")) return TokenKind::Class;
      if (is("ontinue")) return TokenKind::Continue;
      break;
    case 'd':
      if (is("ef")) return TokenKind::Def;
      if (is("el")) return TokenKind::Del;
      break;
    case 'e':
      if (is("lif")) return TokenKind::Elif;
      if (is("lse")) return TokenKind::Else;
      if (is("xcept")) return TokenKind::Except;
      break;
    case 'f':
      if (is("inally")) return TokenKind::Finally;
      if (is("or")) return TokenKind::For;
      if (is("rom")) return TokenKind::From;
      break;
    case 'g': if (is("lobal")) return TokenKind::Global; break;
    case 'i':
      if (is("f")) return TokenKind::If;
      if (is("mport")) return TokenKind::Import;
      if (is("n")) return TokenKind::In;
      if (is("s")) return TokenKind::Is;
      break;
    case 'l': if (is("ambda")) return TokenKind::Lambda; break;
    case 'n':
      if (is("onlocal")) return TokenKind::Nonlocal;
      if (is("ot")) return TokenKind::Not;
      break;
    case 'o': if (is("r")) return TokenKind::Or; break;
    case 'p': if (is("ass")) return TokenKind::Pass; break;
    case 'r':
      if (is("aise")) return TokenKind::Raise;
      if (is("eturn")) return TokenKind::Return;
      break;
    case 't': if (is("ry")) return TokenKind::Try; break;
    case 'w':
      if (is("hile")) return TokenKind::While;
      if (is("ith")) return TokenKind::With;
      break;
    case 'y': if (is("ield")) return TokenKind::Yield; break;
    default: break;
  }
  return std::nullopt;
}

// An identifier or keyword whose first character ends at `after_first`.
void scan_identifier(LexCursor& c, std::size_t after_first, bool ascii_start) {
  const std::string_view src = c.source;
  std::size_t end = after_first;
  bool all_ascii = ascii_start;
  // ASCII fast path, then the general run when a multi-byte character shows.
  while (end < src.size() && (ascii_class(src[end]) & kContinue)) ++end;
  // The table says nothing about bytes from 0x80 up, so the Unicode tables take over here.
  // identifier_run_end also accepts ASCII, so one call reaches the end of a mixed run such as
  // `aéb1`.
  if (end < src.size() && static_cast<unsigned char>(src[end]) >= 0x80) {
    const std::size_t run_end = identifier_run_end(src, end);
    // An unchanged end means the multi-byte character does not belong to the identifier. The word
    // is then still pure ASCII and may be a keyword: `if€` gives the keyword If, and the euro sign
    // becomes an error token on the next call.
    if (run_end != end) all_ascii = false;
    end = run_end;
  }
  const std::string_view word = src.substr(c.token_start, end - c.token_start);
  // The shortest keywords have two bytes (`as`, `if`) and the longest eight (`continue`,
  // `nonlocal`), so other lengths skip the lookup. A new keyword outside this range needs the
  // bounds changed too.
  if (all_ascii && word.size() >= 2 && word.size() <= 8) {
    if (auto kw = keyword_kind(word)) {
      finish_token(c, *kw, end);
      return;
    }
  }
  finish_token(c, TokenKind::Identifier, end);
  // Must follow finish_token, which resets the payload to 0. Keywords return earlier and keep that
  // 0.
  c.token.payload = c.payloads.add_name(word);
}

// Operators and punctuation: the longest spelling the text starts with.
bool scan_operator(LexCursor& c) {
  const std::string_view src = c.source;
  const std::size_t p = c.token_start;
  // Reading past the end gives a zero byte, which equals no operator character, so an operator at
  // the very end of the text falls back to its shorter spelling without a bounds test in each
  // case.
  auto at = [&](std::size_t i) -> char { return p + i < src.size() ? src[p + i] : '\0'; };
  auto one = [&](TokenKind k) { finish_token(c, k, p + 1); };
  auto two = [&](TokenKind k) { finish_token(c, k, p + 2); };
  auto three = [&](TokenKind k) { finish_token(c, k, p + 3); };
  const char c1 = at(1);
  switch (src[p]) {
    case '+': c1 == '=' ? two(TokenKind::PlusEq) : one(TokenKind::Plus); return true;
    case '-':
      if (c1 == '=') two(TokenKind::MinusEq);
      else if (c1 == '>') two(TokenKind::Arrow);
      else one(TokenKind::Minus);
      return true;
    case '*':
      // The third byte is looked at only once the second has matched: `**=` is one token of three
      // bytes, `**` followed by anything else is two, and `*=` is reached only when the second
      // byte is not a star.
      if (c1 == '*') at(2) == '=' ? three(TokenKind::DoubleStarEq) : two(TokenKind::DoubleStar);
      else if (c1 == '=') two(TokenKind::StarEq);
      else one(TokenKind::Star);
      return true;
    case '/':
      if (c1 == '/') at(2) == '=' ? three(TokenKind::DoubleSlashEq) : two(TokenKind::DoubleSlash);
      else if (c1 == '=') two(TokenKind::SlashEq);
      else one(TokenKind::Slash);
      return true;
    case '%': c1 == '=' ? two(TokenKind::PercentEq) : one(TokenKind::Percent); return true;
    case '@': c1 == '=' ? two(TokenKind::AtEq) : one(TokenKind::At); return true;
    case '=': c1 == '=' ? two(TokenKind::EqEq) : one(TokenKind::Eq); return true;
    case '!':
      if (c1 == '=') {
        two(TokenKind::NotEq);
      } else {
        // A lone `!` is reported as an error of one byte, yet the function still returns true: the
        // result says that the cursor has been set, not that a token was found.
        finish_error(c, p + 1);
      }
      return true;
    case '<':
      if (c1 == '<') at(2) == '=' ? three(TokenKind::ShiftLeftEq) : two(TokenKind::ShiftLeft);
      else if (c1 == '=') two(TokenKind::LtEq);
      else one(TokenKind::Lt);
      return true;
    case '>':
      if (c1 == '>') at(2) == '=' ? three(TokenKind::ShiftRightEq) : two(TokenKind::ShiftRight);
      else if (c1 == '=') two(TokenKind::GtEq);
      else one(TokenKind::Gt);
      return true;
    case '&': c1 == '=' ? two(TokenKind::AmpEq) : one(TokenKind::Amp); return true;
    case '|':
      if (c1 == '=') two(TokenKind::PipeEq);
      else if (c1 == '>') two(TokenKind::PipeGt);
      else one(TokenKind::Pipe);
      return true;
    case '^': c1 == '=' ? two(TokenKind::CaretEq) : one(TokenKind::Caret); return true;
    case '~': one(TokenKind::Tilde); return true;
    case ':': c1 == '=' ? two(TokenKind::ColonEq) : one(TokenKind::Colon); return true;
    case '?':
      if (c1 == '.') two(TokenKind::QuestionDot);
      else if (c1 == '?') two(TokenKind::QuestionQuestion);
      else finish_error(c, p + 1);
      return true;
    case '(': one(TokenKind::LParen); return true;
    case ')': one(TokenKind::RParen); return true;
    case '[': one(TokenKind::LBracket); return true;
    case ']': one(TokenKind::RBracket); return true;
    case '{': one(TokenKind::LBrace); return true;
    case '}': one(TokenKind::RBrace); return true;
    case ',': one(TokenKind::Comma); return true;
    case ';': one(TokenKind::Semicolon); return true;
    case '.':
      // Two points alone do not combine: `..` comes back as two Dot tokens from two calls. A point
      // followed by a digit does not arrive here, because next_token hands it to scan_number
      // first.
      if (c1 == '.' && at(2) == '.') three(TokenKind::Ellipsis);
      else one(TokenKind::Dot);
      return true;
    // The cursor is untouched on this path, so the caller has to finish the step itself.
    default: return false;
  }
}

// Looks at the letter alone; the caller checks that a quote follows. Upper-case `F` is absent on
// purpose of the language rule below: it has to reach refused_prefix_length.
std::optional<StringPrefix> prefix_of(char ch) {
  switch (ch) {
    case 'b': case 'B': return StringPrefix::Bytes;
    case 'r': case 'R': return StringPrefix::Raw;
    case 'f': return StringPrefix::Format;
    default: return std::nullopt;
  }
}

// A string prefix Python accepts and this language does not (`u`, `F`, and
// the two-letter ones `rb`, `fr`, ... in any case): its length, else 0. The
// letters become an error token of their own, so the literal after them is
// still read and the report points at the prefix alone.
std::size_t refused_prefix_length(std::string_view s, std::size_t p) {
  const auto quote_at = [&](std::size_t i) { return i < s.size() && (s[i] == '"' || s[i] == '\''); };
  // Setting bit 0x20 is a true lower-casing only for ASCII letters. That is enough here, because
  // no byte other than the two cases of a letter can turn into `u`, `r`, `b` or `f`.
  const auto lower = [](char ch) { return static_cast<char>(ch | 0x20); };
  const char a = lower(s[p]);
  // `F` is compared in its original case because lower-case `f` is an accepted prefix, whereas `u`
  // is refused in both cases. Accepted single letters before a quote give 0.
  if (quote_at(p + 1)) return a == 'u' || s[p] == 'F' ? 1 : 0;
  if (p + 1 >= s.size() || !quote_at(p + 2)) return 0;
  const char b = lower(s[p + 1]);
  // Exactly one of the two letters must be `r` and the other `b` or `f`, in either order and any
  // case. So `Rb"x"` gives 2, while `bf"x"` gives 0 and is read as an identifier followed by a
  // string.
  return (a == 'r' && (b == 'b' || b == 'f')) || (b == 'r' && (a == 'b' || a == 'f')) ? 2 : 0;
}

}  // namespace

unsigned identifier_start_length(std::string_view text, std::size_t pos) {
  if (pos >= text.size()) return 0;
  const auto b = static_cast<unsigned char>(text[pos]);
  if (b < 0x80) return (kAscii.table[b] & kStart) ? 1 : 0;
  const unicode::Decoded d = unicode::decode_utf8(text, pos);
  // A decoded length of 0 marks malformed UTF-8; it is tested first so that the code point is not
  // consulted then.
  return d.length != 0 && unicode::has_xid_start(d.cp) ? d.length : 0;
}

unsigned identifier_continue_length(std::string_view text, std::size_t pos) {
  if (pos >= text.size()) return 0;
  const auto b = static_cast<unsigned char>(text[pos]);
  if (b < 0x80) return (kAscii.table[b] & kContinue) ? 1 : 0;
  const unicode::Decoded d = unicode::decode_utf8(text, pos);
  return d.length != 0 && unicode::has_xid_continue(d.cp) ? d.length : 0;
}

// The loop ends by itself at the end of the text, where the length is 0. When nothing at pos
// continues an identifier, pos comes back unchanged, and scan_identifier relies on that.
std::size_t identifier_run_end(std::string_view text, std::size_t pos) {
  while (unsigned n = identifier_continue_length(text, pos)) pos += n;
  return pos;
}

}  // namespace norva::lex

namespace norva {

// Dispatches on the first byte after the blanks. The order of the tests is part of the grammar:
// string prefixes come before identifiers, and numbers before operators.
void next_token(LexCursor& c) {
  using namespace lex;
  const std::string_view src = c.source;
  std::size_t p = c.position;
  while (p < src.size() && (src[p] == ' ' || src[p] == '\t')) ++p;
  // Set before any scanner runs, since finish_token and the scanners take the start of the token
  // from here. A newline is not skipped as a blank; it falls through to the last line as a
  // one-byte error.
  c.token_start = p;
  c.position = p;
  if (p >= src.size()) {
    c.outcome = LexOutcome::End;
    return;
  }
  const char ch = src[p];
  const auto byte = static_cast<unsigned char>(ch);
  if (byte >= 0x80) {
    const unicode::Decoded d = unicode::decode_utf8(src, p);
    if (d.length == 0) {
      // Stepping over a single byte guarantees progress and lets the next call try again at the
      // following byte.
      finish_error(c, p + 1);
    } else if (unicode::has_xid_start(d.cp)) {
      scan_identifier(c, p + d.length, false);
    } else {
      // The error covers the whole character, so a well-formed one is not split across several
      // errors.
      finish_error(c, p + d.length);
    }
    return;
  }
  if (ascii_class(ch) & kStart) {
    // Without a quote right behind it the letter is an ordinary identifier start, as in `b2` or
    // `raw`.
    if (auto prefix = prefix_of(ch); prefix && p + 1 < src.size() && (src[p + 1] == '\'' || src[p + 1] == '"')) {
      scan_string(c, *prefix, p + 1);
      return;
    }
    // Has to come before scan_identifier, which would take the `rb` of `rb"x"` as a name. Only the
    // prefix is consumed, so the next call starts at the quote and reads a string without prefix.
    if (const std::size_t refused = refused_prefix_length(src, p)) {
      finish_error(c, p + refused);
      return;
    }
    scan_identifier(c, p + 1, true);
    return;
  }
  // Tested before the operators so that `.5` is one number and not a Dot followed by 5.
  if (is_ascii_digit(ch) || (ch == '.' && p + 1 < src.size() && is_ascii_digit(src[p + 1]))) {
    scan_number(c);
    return;
  }
  if (ch == '\'' || ch == '"') {
    scan_string(c, StringPrefix::None, p);
    return;
  }
  if (ch == '#') {
    const void* lf = std::memchr(src.data() + p, '\n', src.size() - p);
    // The comment stops before the newline, which is left for the next call; a comment on the last
    // line runs to the end of the text.
    const std::size_t end = lf ? static_cast<std::size_t>(static_cast<const char*>(lf) - src.data()) : src.size();
    finish_token(c, TokenKind::Comment, end);
    return;
  }
  if (scan_operator(c)) return;
  // Control characters, DEL, "$", "`", "\\": one byte each.
  finish_error(c, p + 1);
}

}  // namespace norva
