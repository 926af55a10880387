// tokenize: drives the automaton over a text, words its error tokens, and
// places the layout tokens Newline, Indent, Dedent and Eof. The work goes a
// line at a time (TokenStream), so the parser can take tokens as they come;
// `tokenize` simply takes them all.
#include <fmt/format.h>

#include <algorithm>
#include <cstring>
#include <limits>

#include "base/lines.h"
#include "base/unicode.h"
#include "base/utf8.h"
#include "lexer/cursor.h"
#include "lexer/messages.h"
#include "lexer/token_stream.h"

namespace norva {
namespace {

bool spans_lines(std::string_view text, Span span) {
  return std::memchr(text.data() + span.start, '\n', span.end - span.start) != nullptr;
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

// A single-quoted literal (its prefix letters, then its quote) stopped by
// a backslash that ends its line: Python would go on with the next line,
// so the refusal says how to write that here.
bool cut_by_continuation(std::string_view piece, std::string_view after) {
  if (!after.starts_with("\\\n") && !after.starts_with("\\\r\n")) return false;
  std::size_t quote = 0;
  while (quote < piece.size() && quote < 2 && std::string_view("rRbBfFuU").find(piece[quote]) != std::string_view::npos) {
    ++quote;
  }
  return quote < piece.size() && (piece[quote] == '"' || piece[quote] == '\'');
}

// The advice for a string prefix the automaton refused (an error piece of
// one or two prefix letters right before a quote), or null for any other
// piece.
const char* refused_prefix_advice(std::string_view piece, std::string_view after) {
  if (piece.empty() || piece.size() > 2 || !(after.starts_with('"') || after.starts_with('\''))) return nullptr;
  bool raw = false;
  bool bytes = false;
  bool format = false;
  bool unicode = false;
  for (const char ch : piece) {
    switch (ch) {
      case 'r': case 'R': raw = true; break;
      case 'b': case 'B': bytes = true; break;
      case 'f': case 'F': format = true; break;
      case 'u': case 'U': unicode = true; break;
      default: return nullptr;
    }
  }
  if (raw && bytes) return lex::msg::kPrefixRawBytes;
  if (raw && format) return lex::msg::kPrefixRawFormat;
  if (format) return lex::msg::kPrefixUpperFormat;
  if (unicode) return lex::msg::kPrefixUnicode;
  return nullptr;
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


// Drops the consumed head of a list once it is all consumed (the usual
// case), or once it is long enough for the move to pay.
template <class T>
void drop_consumed(std::vector<T>& list, std::size_t& head) {
  if (head == list.size()) {
    list.clear();
    head = 0;
  } else if (head >= 256) {
    list.erase(list.begin(), list.begin() + static_cast<std::ptrdiff_t>(head));
    head = 0;
  }
}

}  // namespace

TokenStream::TokenStream(std::string_view text, bool bodies_from_text) : text_(text), cursor_(text), stack_{0}, alt_stack_{0} {
  start(bodies_from_text);
}

void TokenStream::restart(std::string_view text) {
  // Every member back to its first value, in declaration order.
  text_ = text;
  cursor_.source = text;
  cursor_.token_start = 0;
  cursor_.position = 0;
  cursor_.outcome = LexOutcome::End;
  cursor_.token = Token{};
  cursor_.payloads.clear();
  scan_done_ = false;
  finished_ = false;
  raw_.clear();
  raw_head_ = 0;
  continuations_.clear();
  continuation_head_ = 0;
  multiline_.clear();
  multiline_head_ = 0;
  replaced_.clear();
  replaced_head_ = 0;
  scan_errors_.clear();
  encoding_errors_.clear();
  indentation_errors_.clear();
  stack_.assign(1, 0);
  alt_stack_.assign(1, 0);
  depth_ = 0;
  previous_continued_ = false;
  line_start_ = 0;
  line_end_ = 0;
  line_last_ = false;
  line_inside_ = false;
  in_line_ = false;
  line_emitted_ = false;
  // The scratch lists of one big text are not kept for the small ones
  // that follow.
  if (raw_.capacity() > kSliceBytes) std::vector<Token>().swap(raw_);
  start(false);
}

void TokenStream::start(bool bodies_from_text) {
  const std::string_view text = text_;
  // Token offsets are 32-bit: a longer text is refused whole, unread, as
  // an empty text with one error.
  if (text.size() > kMaxTokenizedBytes) {
    scan_errors_.push_back({fmt::format(fmt::runtime(lex::msg::kSourceTooLarge), kMaxTokenizedBytes), {0, 0}});
    text_ = std::string_view();
    cursor_.source = text_;
    return;
  }
  const std::size_t invalid = utf8_valid_prefix(text);
  if (invalid != text.size()) {
    // The tokens may point into the cleaned text, so the payloads keep it.
    text_ = cursor_.payloads.keep(replace_invalid_utf8(text, invalid, encoding_errors_, replaced_));
    cursor_.source = text_;
  }
  // A carriage return not followed by a line feed ends a line, as it does
  // for Python (old Mac files). It becomes a line feed in the scanned copy:
  // one byte for one, so every offset still points at the caller's text,
  // and the automaton and the layout only ever meet LF and CR LF.
  if (const std::size_t lone = find_lone_carriage_return(text_); lone != std::string_view::npos) {
    PageText unified(text_);
    char* const bytes = unified.data();
    const std::size_t size = text_.size();
    for (std::size_t i = lone; i < size; ++i) {
      if (bytes[i] == '\r' && (i + 1 == size || bytes[i + 1] != '\n')) bytes[i] = '\n';
    }
    text_ = cursor_.payloads.keep(std::move(unified));
    cursor_.source = text_;
  }
  if (bodies_from_text) cursor_.payloads.read_bodies_from(text_);
  // A NUL byte, even in a string or a comment, makes the whole source
  // unacceptable (as it is to Python); the first one is reported.
  const std::string_view cleaned = text_;
  // An empty text may have no storage at all: memchr must not see its null
  // pointer, even for zero bytes.
  if (const void* nul = cleaned.empty() ? nullptr : std::memchr(cleaned.data(), '\0', cleaned.size());
      nul != nullptr) {
    const std::size_t at = static_cast<std::size_t>(static_cast<const char*>(nul) - cleaned.data());
    LexError error{lex::msg::kNullByte, {at, at + 1}};
    const auto place = std::upper_bound(encoding_errors_.begin(), encoding_errors_.end(), at,
                                        [](std::size_t offset, const LexError& e) { return offset < e.span.start; });
    encoding_errors_.insert(place, std::move(error));
  }
}

// The outcome of one step of the automaton; error tokens become line
// breaks, continuations, a byte order mark, or errors.
void TokenStream::take_step() {
  const std::string_view text = text_;
  if (cursor_.outcome == LexOutcome::End) {
    scan_done_ = true;
    return;
  }
  if (cursor_.outcome == LexOutcome::Token) {
    const TokenKind kind = cursor_.token.kind;
    if (kind == TokenKind::Comment) return;
    if ((kind == TokenKind::String_ || kind == TokenKind::FString || kind == TokenKind::BytesString) &&
        spans_lines(text, cursor_.token.span)) {
      multiline_.push_back(cursor_.token.span);
    }
    raw_.push_back(cursor_.token);
    return;
  }
  const std::size_t start = cursor_.token_start;
  const std::size_t end = cursor_.position;
  const std::string_view piece = text.substr(start, end - start);
  if (piece == "\n" || piece == "\r") return;
  while (replaced_head_ < replaced_.size() && replaced_[replaced_head_] < start) ++replaced_head_;
  if (replaced_head_ < replaced_.size() && replaced_[replaced_head_] == start && end == start + 1) return;
  if (piece == "\\") {
    const std::string_view after = text.substr(end);
    if (after.starts_with('\n') || after.starts_with("\r\n")) {
      continuations_.push_back(start);
      return;
    }
  }
  if (start == 0 && piece == "\xEF\xBB\xBF") return;
  // NUL bytes are all answered by the one error that refuses the source
  // for them (as Python refuses it): an error per byte would hold millions
  // of reports for a file of zeros.
  if (piece.find_first_not_of('\0') == std::string_view::npos) return;
  if (piece.size() >= 2 && piece[0] >= '0' && piece[0] <= '9') {
    scan_errors_.push_back({fmt::format(fmt::runtime(lex::msg::kIntegerTooLarge), piece), {start, end}});
  } else if (const char* advice = refused_prefix_advice(piece, text.substr(end))) {
    scan_errors_.push_back({fmt::format(fmt::runtime(lex::msg::kRefusedPrefix), piece, advice), {start, end}});
  } else if (cut_by_continuation(piece, text.substr(end))) {
    scan_errors_.push_back({fmt::format(fmt::runtime(lex::msg::kContinuedString), piece), {start, end}});
  } else {
    scan_errors_.push_back({fmt::format(fmt::runtime(lex::msg::kUnexpectedCharacter), piece), {start, end}});
  }
}

// Scans until every token starting before `offset` is known (and with it
// every continuation and multi-line literal starting there).
void TokenStream::scan_to(std::size_t offset) {
  while (!scan_done_ && cursor_.position < offset) {
    next_token(cursor_);
    // The common case inline: a token that cannot span lines.
    const TokenKind kind = cursor_.token.kind;
    const bool literal = kind >= TokenKind::String_ && kind <= TokenKind::FString;
    if (cursor_.outcome == LexOutcome::Token && kind != TokenKind::Comment && !literal) {
      raw_.push_back(cursor_.token);
    } else {
      take_step();
    }
  }
}

// Is `offset` strictly inside a multi-line literal? Asked for increasing
// offsets only.
bool TokenStream::inside_literal(std::size_t offset) {
  while (multiline_head_ < multiline_.size() && multiline_[multiline_head_].end <= offset) ++multiline_head_;
  return multiline_head_ < multiline_.size() && multiline_[multiline_head_].start < offset &&
         offset < multiline_[multiline_head_].end;
}

// One line: its indentation, its tokens and its Newline; after the last
// line, the closing Dedents and Eof. A long line goes out a slice at a
// time (one call per slice), so a generated module of one 10 MB line never
// holds all its tokens at once.
void TokenStream::lay_out_line(std::vector<Token>& out) {
  if (in_line_ || begin_line(out)) {
    lay_out_slice(out);
  } else {
    end_line(out);
  }
}

// Finds the line's end, lays out its indentation, and says whether tokens
// of the line follow. A blank or comment line, and a line wholly inside a
// multi-line literal, is done here.
bool TokenStream::begin_line(std::vector<Token>& out) {
  const std::string_view text = text_;
  const std::size_t line_start = line_start_;
  // A refused text is empty with no storage at all: memchr must not see
  // its null pointer, even for zero bytes.
  const void* lf =
      line_start < text.size() ? std::memchr(text.data() + line_start, '\n', text.size() - line_start) : nullptr;
  line_last_ = lf == nullptr;
  line_end_ = line_last_ ? text.size() : static_cast<std::size_t>(static_cast<const char*>(lf) - text.data());
  const std::size_t line_end = line_end_;
  drop_consumed(raw_, raw_head_);
  drop_consumed(continuations_, continuation_head_);
  drop_consumed(multiline_, multiline_head_);

  // Measure, ignoring the CRs at the end of the line.
  std::size_t measure_end = line_end;
  while (measure_end > line_start && text[measure_end - 1] == '\r') --measure_end;
  std::size_t width = 0;
  std::size_t alt_width = 0;
  std::size_t content = line_start;
  for (; content < measure_end; ++content) {
    if (text[content] == ' ') {
      ++width;
    } else if (text[content] == '\t') {
      width = width / 8 * 8 + 8;
    } else {
      break;
    }
    ++alt_width;
  }
  const std::size_t first_non_white = skip_white_space(text, content, measure_end);
  const bool blank = first_non_white == measure_end;
  const bool comment = !blank && text[first_non_white] == '#';

  // The literal ranges are consulted first: a line that starts inside a
  // multi-line literal is never a blank or comment line, so the tokens
  // after the literal's closing quotes are not lost. A literal holding the
  // line's first byte began on an earlier line, so it is known once the
  // tokens before the line are.
  scan_to(content);
  line_inside_ = inside_literal(content);
  if (line_inside_) {
    // Whether the line ends inside a literal too decides whether it has any
    // tokens of its own: such a line is scanned whole first.
    scan_to(line_scan_end());
    if (inside_literal(line_end)) return false;  // wholly inside one literal
  } else if (blank || comment) {
    // Outside multi-line literals no token starts on such a line.
    scan_to(line_scan_end());
    while (raw_head_ < raw_.size() && raw_[raw_head_].span.start < line_end) ++raw_head_;
    return false;
  } else if (depth_ == 0 && !previous_continued_) {
    // Where the order of two indentations differs between a tab of 8
    // columns and a tab of 1, the blocks the reader sees depend on the
    // editor's tab width: refused, as Python does.
    bool tab_error = false;
    if (width > stack_.back()) {
      tab_error = alt_width <= alt_stack_.back();
      stack_.push_back(width);
      alt_stack_.push_back(alt_width);
      out.push_back(Token::simple(TokenKind::Indent, {line_start, line_start}));
    } else if (width < stack_.back()) {
      while (stack_.back() > width) {
        stack_.pop_back();
        alt_stack_.pop_back();
        out.push_back(Token::simple(TokenKind::Dedent, {line_start, line_start}));
      }
      if (stack_.back() != width) {
        indentation_errors_.push_back(
            {fmt::format(fmt::runtime(lex::msg::kInconsistentIndentation), stack_.back(), width),
             {line_start, content}});
      } else {
        tab_error = alt_width != alt_stack_.back();
      }
    } else {
      tab_error = alt_width != alt_stack_.back();
    }
    if (tab_error) indentation_errors_.push_back({lex::msg::kTabError, {line_start, content}});
  }
  in_line_ = true;
  line_emitted_ = false;
  return true;
}

// The tokens of the next slice of the line; after the last slice, the
// line's Newline.
void TokenStream::lay_out_slice(std::vector<Token>& out) {
  const std::size_t line_end = line_end_;
  const std::size_t scan_end = line_scan_end();
  scan_to(std::min(scan_end, cursor_.position + kSliceBytes));
  const std::size_t first = raw_head_;
  while (raw_head_ < raw_.size() && raw_[raw_head_].span.start < line_end) {
    const TokenKind kind = raw_[raw_head_++].kind;
    if (is_opening_bracket(kind)) {
      ++depth_;
    } else if (is_closing_bracket(kind) && depth_ > 0) {
      --depth_;
    }
  }
  if (raw_head_ > first) line_emitted_ = true;
  out.insert(out.end(), raw_.begin() + static_cast<std::ptrdiff_t>(first),
             raw_.begin() + static_cast<std::ptrdiff_t>(raw_head_));
  drop_consumed(raw_, raw_head_);
  if (!scan_done_ && cursor_.position < scan_end) return;  // more slices to come

  in_line_ = false;
  // A line that starts inside a literal and ends inside one was done by
  // begin_line, so only a line starting outside can end inside.
  const bool ends_inside = !line_inside_ && inside_literal(line_end);
  while (continuation_head_ < continuations_.size() && continuations_[continuation_head_] < line_start_) {
    ++continuation_head_;
  }
  const bool continued = continuation_head_ < continuations_.size() && continuations_[continuation_head_] < line_end;
  if (!ends_inside && !continued && depth_ == 0 && (line_inside_ || line_emitted_)) {
    out.push_back(Token::simple(TokenKind::Newline, {line_end, line_end}));
  }
  previous_continued_ = continued;
  end_line(out);
}

// Moves on to the next line; after the last one, closes the open blocks.
void TokenStream::end_line(std::vector<Token>& out) {
  if (!line_last_) {
    line_start_ = line_end_ + 1;
    return;
  }
  const std::size_t size = text_.size();
  for (std::size_t i = 1; i < stack_.size(); ++i) out.push_back(Token::simple(TokenKind::Dedent, {size, size}));
  out.push_back(Token::simple(TokenKind::Eof, {size, size}));
  finished_ = true;
}

void TokenStream::pull(std::vector<Token>& out, std::size_t min_tokens) {
  const std::size_t target =
      min_tokens > std::numeric_limits<std::size_t>::max() - out.size() ? std::numeric_limits<std::size_t>::max()
                                                                         : out.size() + min_tokens;
  while (!finished_ && out.size() < target) lay_out_line(out);
}

std::vector<LexError> TokenStream::take_errors() {
  std::vector<LexError> errors;
  if (encoding_errors_.empty()) {
    errors = std::move(scan_errors_);
  } else {
    // Scan errors stay in source order with the encoding errors among them.
    errors.reserve(scan_errors_.size() + encoding_errors_.size());
    std::merge(std::make_move_iterator(scan_errors_.begin()), std::make_move_iterator(scan_errors_.end()),
               std::make_move_iterator(encoding_errors_.begin()), std::make_move_iterator(encoding_errors_.end()),
               std::back_inserter(errors),
               [](const LexError& a, const LexError& b) { return a.span.start < b.span.start; });
  }
  for (LexError& error : indentation_errors_) errors.push_back(std::move(error));
  scan_errors_.clear();
  encoding_errors_.clear();
  indentation_errors_.clear();
  return errors;
}

TokenPayloads TokenStream::take_payloads() { return std::move(cursor_.payloads); }

LexOutput tokenize(std::string_view text) {
  TokenStream stream(text);
  LexOutput out;
  // Generous: pages that are never written cost nothing.
  if (text.size() <= kMaxTokenizedBytes) out.tokens.reserve(text.size() / 3 + 16);
  stream.pull(out.tokens, std::numeric_limits<std::size_t>::max());
  out.errors = stream.take_errors();
  out.payloads = stream.take_payloads();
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
  result.payloads = std::move(out.payloads);
  return result;
}

}  // namespace norva
