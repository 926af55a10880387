// String, bytes, raw and f-string literals, and escape decoding.
#include <cstring>

#include "base/ascii.h"
#include "base/unicode.h"
#include "lexer/scan.h"

namespace norva::lex {
namespace {

// A backslash directly before a line break: LF, or CR LF so that a file
// means the same whatever its line ends.
bool backslash_before_line_break(std::string_view s, std::size_t backslash) {
  const std::size_t n = backslash + 1;
  if (n >= s.size()) return false;
  return s[n] == '\n' || (s[n] == '\r' && n + 1 < s.size() && s[n + 1] == '\n');
}

// The body end of a single-quoted plain, bytes or raw literal, or the end
// of the error token when it does not close (`closed` false).
std::size_t scan_single_body(std::string_view s, std::size_t i, char quote, bool& closed) {
  closed = false;
  while (i < s.size()) {
    const char ch = s[i];
    if (ch == quote) {
      closed = true;
      return i;
    }
    if (ch == '\\') {
      // The literal stops before a backslash that continues the line or
      // ends the text; that backslash is then read on its own.
      if (i + 1 >= s.size() || backslash_before_line_break(s, i)) return i;
      i += 2;
      continue;
    }
    ++i;
  }
  return s.size();
}

// Scans a single-quoted f-string body from `i`; returns the offset of the
// closing quote, or nothing when the literal fails.
std::optional<std::size_t> scan_fstring_body(std::string_view s, std::size_t i, char quote) {
  std::size_t depth = 0;
  const std::size_t n = s.size();
  while (i < n) {
    const char ch = s[i];
    if (ch == '\n') return std::nullopt;
    if (ch == '\\') {
      if (i + 1 >= n) return std::nullopt;
      i += 2;
      continue;
    }
    if (depth == 0) {
      if (ch == quote) return i;
      if (ch == '{') {
        if (i + 1 >= n) return std::nullopt;
        if (s[i + 1] == '{') {
          i += 2;
        } else {
          depth = 1;
          ++i;
        }
        continue;
      }
      if (ch == '}') {
        if (i + 1 >= n) return std::nullopt;
        i += s[i + 1] == '}' ? 2 : 1;
        continue;
      }
      ++i;
      continue;
    }
    if (ch == '{') {
      ++depth;
    } else if (ch == '}') {
      --depth;
    } else if (ch == '\'' || ch == '"') {
      // A nested quoted run inside a replacement field.
      std::size_t j = i + 1;
      for (;;) {
        if (j >= n || s[j] == '\n') return std::nullopt;
        if (s[j] == '\\') {
          if (j + 1 >= n) return std::nullopt;
          j += 2;
          continue;
        }
        if (s[j] == ch) break;
        ++j;
      }
      i = j;
    }
    ++i;
  }
  return std::nullopt;
}

// The value of a closed literal's body by its form.
void set_payload(LexCursor& c, StringPrefix prefix, std::string_view body, bool triple) {
  // A body spelled as its value is a view of the source; only bodies that
  // change (line breaks normalised, escapes decoded) are kept in the payloads.
  const bool normalize = triple && body.find('\r') != std::string_view::npos;
  const bool unescape = (prefix == StringPrefix::None || prefix == StringPrefix::Bytes) &&
                        body.find('\\') != std::string_view::npos;
  if (!normalize && !unescape) {
    c.token.payload = c.payloads.add_body(body, c.token.span);
    return;
  }
  std::string value = normalize ? normalize_line_breaks(body) : std::string(body);
  if (unescape) value = unescape_string(value);
  c.token.payload = c.payloads.add_text(c.payloads.keep(std::move(value)));
}

TokenKind kind_of(StringPrefix prefix) {
  switch (prefix) {
    case StringPrefix::Bytes: return TokenKind::BytesString;
    case StringPrefix::Format: return TokenKind::FString;
    default: return TokenKind::String_;
  }
}

}  // namespace

std::string normalize_line_breaks(std::string_view body) {
  std::string out;
  out.reserve(body.size());
  for (std::size_t i = 0; i < body.size(); ++i) {
    if (body[i] == '\r') {
      out += '\n';
      if (i + 1 < body.size() && body[i + 1] == '\n') ++i;
    } else {
      out += body[i];
    }
  }
  return out;
}

void scan_string(LexCursor& c, StringPrefix prefix, std::size_t quote_pos) {
  const std::string_view s = c.source;
  const char quote = s[quote_pos];
  const std::size_t body_start = quote_pos + 1;
  const TokenKind kind = kind_of(prefix);

  // A raw prefix whose quote ends the text, or is followed by a backslash
  // that continues the line or ends the text, is a one-letter identifier;
  // the quote then opens a plain literal.
  if (prefix == StringPrefix::Raw &&
      (body_start >= s.size() ||
       (s[body_start] == '\\' && (body_start + 1 >= s.size() || backslash_before_line_break(s, body_start))))) {
    finish_token(c, TokenKind::Identifier, quote_pos);
    c.token.payload = c.payloads.add_name(s.substr(c.token_start, 1));
    return;
  }

  const bool doubled = body_start < s.size() && s[body_start] == quote;
  if (doubled && prefix != StringPrefix::Bytes) {
    if (body_start + 1 < s.size() && s[body_start + 1] == quote) {
      // Triple-quoted: runs to the first later three quotes; backslashes
      // play no part in the search.
      const std::size_t from = body_start + 2;
      const char triple[3] = {quote, quote, quote};
      const auto rest = s.substr(from);
      const std::size_t found = rest.find(std::string_view(triple, 3));
      if (found == std::string_view::npos) {
        finish_error(c, from);
        return;
      }
      finish_token(c, kind, from + found + 3);
      set_payload(c, prefix, rest.substr(0, found), true);
      return;
    }
    finish_token(c, kind, body_start + 1);
    return;
  }

  if (prefix == StringPrefix::Format) {
    const auto close = scan_fstring_body(s, body_start, quote);
    if (!close) {
      finish_error(c, body_start);
      return;
    }
    finish_token(c, kind, *close + 1);
    c.token.payload = c.payloads.add_body(s.substr(body_start, *close - body_start), c.token.span);
    return;
  }

  bool closed = false;
  const std::size_t end = scan_single_body(s, body_start, quote, closed);
  if (!closed) {
    finish_error(c, end);
    return;
  }
  finish_token(c, kind, end + 1);
  set_payload(c, prefix, s.substr(body_start, end - body_start), false);
}

}  // namespace norva::lex

namespace norva {
namespace {

// Reads exactly `count` hex digits at pos; nothing when fewer follow or
// one is not a hex digit.
std::optional<char32_t> read_hex(std::string_view t, std::size_t pos, std::size_t count) {
  if (pos + count > t.size()) return std::nullopt;
  char32_t value = 0;
  for (std::size_t i = 0; i < count; ++i) {
    const int d = hex_digit_value(t[pos + i]);
    if (d < 0) return std::nullopt;
    value = value * 16 + static_cast<char32_t>(d);
  }
  return value;
}

}  // namespace

std::string unescape_string(std::string_view text) {
  const void* first = std::memchr(text.data(), '\\', text.size());
  if (first == nullptr) return std::string(text);
  std::string out;
  out.reserve(text.size());
  std::size_t i = 0;
  const std::size_t n = text.size();
  while (i < n) {
    const char ch = text[i];
    if (ch != '\\' || i + 1 >= n) {
      out += ch;
      ++i;
      continue;
    }
    const char e = text[i + 1];
    i += 2;
    switch (e) {
      case '\\': out += '\\'; continue;
      case '\'': out += '\''; continue;
      case '"': out += '"'; continue;
      case 'a': out += '\a'; continue;
      case 'b': out += '\b'; continue;
      case 'f': out += '\f'; continue;
      case 'n': out += '\n'; continue;
      case 'r': out += '\r'; continue;
      case 't': out += '\t'; continue;
      case 'v': out += '\v'; continue;
      case '\n': continue;
      default: break;
    }
    if (e >= '0' && e <= '7') {
      char32_t code = static_cast<char32_t>(e - '0');
      for (int k = 0; k < 2 && i < n && text[i] >= '0' && text[i] <= '7'; ++k, ++i) {
        code = code * 8 + static_cast<char32_t>(text[i] - '0');
      }
      unicode::append_utf8(out, code);
      continue;
    }
    const std::size_t digits = e == 'x' ? 2 : e == 'u' ? 4 : e == 'U' ? 8 : 0;
    if (digits != 0) {
      const auto code = read_hex(text, i, digits);
      if (code && *code <= 0x10FFFF && !(*code >= 0xD800 && *code <= 0xDFFF)) {
        unicode::append_utf8(out, *code);
        i += digits;
        continue;
      }
    }
    // Not an escape: the backslash and the character stay as written.
    out += '\\';
    out += e;
  }
  return out;
}

}  // namespace norva
