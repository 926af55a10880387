// tokenize: drives the automaton over a whole text, words its error
// tokens, and places the layout tokens Newline, Indent, Dedent and Eof.
#include <fmt/format.h>

#include <algorithm>
#include <cstring>

#include "base/unicode.h"
#include "base/utf8.h"
#include "lexer/cursor.h"
#include "lexer/messages.h"

namespace norva {
namespace {

struct Scanned {
  std::vector<Token> tokens;           // comments dropped
  std::vector<std::size_t> continuations;  // offsets of line-continuation backslashes
  std::vector<Span> multiline;         // literals whose source holds an LF
  std::vector<LexError> errors;
  // Offsets of bytes that were not well-formed UTF-8 (already reported).
  std::vector<std::size_t> replaced;
  TokenStore store;  // what the token texts point to besides the text
};

bool spans_lines(std::string_view text, Span span) {
  return std::memchr(text.data() + span.start, '\n', span.end - span.start) != nullptr;
}

// Phase 1: the automaton over the whole text; error tokens become line
// breaks, continuations, a byte order mark, or errors.
void scan(std::string_view text, Scanned& out) {
  LexCursor cursor(text);
  cursor.store = std::move(out.store);
  std::size_t next_replaced = 0;
  // Generous: pages that are never written cost nothing, and the list
  // grows in place by the layout tokens later.
  out.tokens.reserve(text.size() / 3 + 16);
  for (;;) {
    next_token(cursor);
    if (cursor.outcome == LexOutcome::End) {
      out.store = std::move(cursor.store);
      break;
    }
    if (cursor.outcome == LexOutcome::Token) {
      const TokenKind kind = cursor.token.kind;
      if (kind == TokenKind::Comment) continue;
      if ((kind == TokenKind::String_ || kind == TokenKind::FString || kind == TokenKind::BytesString) &&
          spans_lines(text, cursor.token.span)) {
        out.multiline.push_back(cursor.token.span);
      }
      out.tokens.push_back(cursor.token);
      continue;
    }
    const std::size_t start = cursor.token_start;
    const std::size_t end = cursor.position;
    const std::string_view piece = text.substr(start, end - start);
    if (piece == "\n" || piece == "\r") continue;
    while (next_replaced < out.replaced.size() && out.replaced[next_replaced] < start) ++next_replaced;
    if (next_replaced < out.replaced.size() && out.replaced[next_replaced] == start && end == start + 1) continue;
    if (piece == "\\") {
      const std::string_view after = text.substr(end);
      if (after.starts_with('\n') || after.starts_with("\r\n")) {
        out.continuations.push_back(start);
        continue;
      }
    }
    if (start == 0 && piece == "\xEF\xBB\xBF") continue;
    if (piece.size() >= 2 && piece[0] >= '0' && piece[0] <= '9') {
      out.errors.push_back({fmt::format(fmt::runtime(lex::msg::kIntegerTooLarge), piece), {start, end}});
    } else {
      out.errors.push_back({fmt::format(fmt::runtime(lex::msg::kUnexpectedCharacter), piece), {start, end}});
    }
  }
}

// Leading white space for the blank and comment tests: the full Unicode
// White_Space set, not only spaces and tabs.
std::size_t skip_white_space(std::string_view text, std::size_t pos, std::size_t end) {
  while (pos < end) {
    const auto b = static_cast<unsigned char>(text[pos]);
    if (b < 0x80) {
      if (b == ' ' || (b >= 0x09 && b <= 0x0D)) {
        ++pos;
        continue;
      }
      return pos;
    }
    const unicode::Decoded d = unicode::decode_utf8(text, pos);
    if (d.length == 0 || !unicode::has_white_space(d.cp)) return pos;
    pos += d.length;
  }
  return pos;
}

// Answers "is x strictly inside a multi-line literal" for increasing x.
class RangeWalker {
 public:
  explicit RangeWalker(const std::vector<Span>& ranges) : ranges_(ranges) {}
  bool inside(std::size_t x) {
    while (next_ < ranges_.size() && ranges_[next_].end <= x) ++next_;
    return next_ < ranges_.size() && ranges_[next_].start < x && x < ranges_[next_].end;
  }

 private:
  const std::vector<Span>& ranges_;
  std::size_t next_ = 0;
};

// A layout token to be placed before raw token `before`.
struct Insertion {
  std::size_t before;
  TokenKind kind;
  std::size_t offset;
};

// Builds the final list inside the raw list: drops the passed-over tokens,
// then widens the list and moves every token back to its final place from
// the end, dropping the layout tokens into the gaps. One list of tokens is
// ever allocated, which matters at a million tokens.
void expand_in_place(std::vector<Token>& tokens, std::vector<Insertion>& inserts, const std::vector<bool>& dropped) {
  if (!dropped.empty()) {
    std::vector<std::size_t> new_index(tokens.size() + 1);
    std::size_t w = 0;
    for (std::size_t r = 0; r < tokens.size(); ++r) {
      new_index[r] = w;
      if (dropped[r]) continue;
      if (w != r) tokens[w] = std::move(tokens[r]);
      ++w;
    }
    new_index[tokens.size()] = w;
    tokens.resize(w);
    for (Insertion& ins : inserts) ins.before = new_index[ins.before];
  }
  std::size_t read = tokens.size();
  std::size_t write = read + inserts.size();
  tokens.resize(write);
  std::size_t k = inserts.size();
  while (k > 0) {
    while (k > 0 && inserts[k - 1].before == read) {
      const Insertion& ins = inserts[--k];
      tokens[--write] = Token::simple(ins.kind, {ins.offset, ins.offset});
    }
    if (k == 0) break;
    --read;
    --write;
    tokens[write] = std::move(tokens[read]);
  }
}

// Phase 2 and 3: lines, indentation and the layout tokens.
void lay_out(std::string_view text, Scanned& scanned, LexOutput& out) {
  std::vector<Token>& raw = scanned.tokens;
  std::vector<Insertion> inserts;
  std::vector<bool> dropped;
  std::vector<std::size_t> stack{0};
  std::size_t depth = 0;
  bool previous_continued = false;
  std::size_t next_raw = 0;
  std::size_t next_cont = 0;
  RangeWalker ranges(scanned.multiline);
  std::vector<LexError> indentation_errors;

  std::size_t line_start = 0;
  for (;;) {
    const void* lf = std::memchr(text.data() + line_start, '\n', text.size() - line_start);
    const bool last = lf == nullptr;
    const std::size_t line_end = last ? text.size() : static_cast<std::size_t>(static_cast<const char*>(lf) - text.data());

    // Measure, ignoring the CRs at the end of the line.
    std::size_t measure_end = line_end;
    while (measure_end > line_start && text[measure_end - 1] == '\r') --measure_end;
    std::size_t width = 0;
    std::size_t content = line_start;
    for (; content < measure_end; ++content) {
      if (text[content] == ' ') {
        ++width;
      } else if (text[content] == '\t') {
        width = width / 8 * 8 + 8;
      } else {
        break;
      }
    }
    const std::size_t first_non_white = skip_white_space(text, content, measure_end);
    const bool blank = first_non_white == measure_end;
    const bool comment = !blank && text[first_non_white] == '#';

    // The literal ranges are consulted first: a line that starts inside a
    // multi-line literal is never a blank or comment line, so the tokens
    // after the literal's closing quotes are not lost.
    const bool u = ranges.inside(content);
    const bool e = ranges.inside(line_end);

    if (u && e) {
      // Wholly inside one literal.
    } else if (!u && (blank || comment)) {
      // Outside multi-line literals no token starts on such a line.
      while (next_raw < raw.size() && raw[next_raw].span.start < line_end) {
        if (dropped.empty()) dropped.resize(raw.size());
        dropped[next_raw++] = true;
      }
    } else {
      const bool ends_inside = e && !u;
      while (next_cont < scanned.continuations.size() && scanned.continuations[next_cont] < line_start) ++next_cont;
      const bool continued = next_cont < scanned.continuations.size() && scanned.continuations[next_cont] < line_end;

      if (depth == 0 && !previous_continued && !u) {
        if (width > stack.back()) {
          stack.push_back(width);
          inserts.push_back({next_raw, TokenKind::Indent, line_start});
        } else if (width < stack.back()) {
          while (stack.back() > width) {
            stack.pop_back();
            inserts.push_back({next_raw, TokenKind::Dedent, line_start});
          }
          if (stack.back() != width) {
            indentation_errors.push_back(
                {fmt::format(fmt::runtime(lex::msg::kInconsistentIndentation), stack.back(), width),
                 {line_start, content}});
          }
        }
      }

      bool emitted = false;
      while (next_raw < raw.size() && raw[next_raw].span.start < line_end) {
        const TokenKind kind = raw[next_raw].kind;
        if (is_opening_bracket(kind)) {
          ++depth;
        } else if (is_closing_bracket(kind) && depth > 0) {
          --depth;
        }
        ++next_raw;
        emitted = true;
      }
      if (!ends_inside && !continued && depth == 0 && (u || emitted)) {
        inserts.push_back({next_raw, TokenKind::Newline, line_end});
      }
      previous_continued = continued;
    }
    if (last) break;
    line_start = line_end + 1;
  }

  const std::size_t size = text.size();
  for (std::size_t i = 1; i < stack.size(); ++i) {
    inserts.push_back({raw.size(), TokenKind::Dedent, size});
  }
  inserts.push_back({raw.size(), TokenKind::Eof, size});
  expand_in_place(raw, inserts, dropped);
  out.tokens = std::move(raw);
  out.errors = std::move(scanned.errors);
  out.store = std::move(scanned.store);
  for (LexError& error : indentation_errors) out.errors.push_back(std::move(error));
}

// Bytes that are not well-formed UTF-8 each get an error and are read as
// the control character SUB, which starts no token, is no blank and is
// plain content inside literals and comments. The automaton thus only ever
// sees valid UTF-8, and every offset still points into the caller's text.
constexpr char kSubstitute = '\x1a';

std::string replace_invalid_utf8(std::string_view text, std::size_t first_invalid, std::vector<LexError>& errors,
                                 std::vector<std::size_t>& replaced) {
  std::string clean(text);
  std::size_t i = first_invalid;
  while (i < clean.size()) {
    clean[i] = kSubstitute;
    replaced.push_back(i);
    errors.push_back({fmt::format(fmt::runtime(lex::msg::kUnexpectedCharacter),
                                  fmt::format("\\x{:02x}", static_cast<unsigned char>(text[i]))),
                      {i, i + 1}});
    i += 1 + utf8_valid_prefix(text.substr(i + 1));
  }
  return clean;
}

}  // namespace

LexOutput tokenize(std::string_view text) {
  LexOutput out;
  Scanned scanned;
  const std::size_t invalid = utf8_valid_prefix(text);
  if (invalid == text.size()) {
    scan(text, scanned);
    lay_out(text, scanned, out);
    return out;
  }
  std::vector<LexError> encoding_errors;
  // The tokens may point into the cleaned text, so the store keeps it.
  const std::string_view clean =
      scanned.store.keep(replace_invalid_utf8(text, invalid, encoding_errors, scanned.replaced));
  scan(clean, scanned);
  // Scan errors stay in source order with the encoding errors among them.
  std::vector<LexError> merged;
  merged.reserve(scanned.errors.size() + encoding_errors.size());
  std::merge(std::make_move_iterator(scanned.errors.begin()), std::make_move_iterator(scanned.errors.end()),
             std::make_move_iterator(encoding_errors.begin()), std::make_move_iterator(encoding_errors.end()),
             std::back_inserter(merged),
             [](const LexError& a, const LexError& b) { return a.span.start < b.span.start; });
  scanned.errors = std::move(merged);
  lay_out(clean, scanned, out);
  return out;
}

TokenizeResult try_tokenize(std::string_view text) {
  LexOutput out = tokenize(text);
  TokenizeResult result;
  if (!out.errors.empty()) {
    result.error = std::move(out.errors.front());
    return result;
  }
  result.tokens = std::move(out.tokens);
  result.store = std::move(out.store);
  return result;
}

}  // namespace norva
