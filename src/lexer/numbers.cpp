// Number literals: where they end, and the values they carry.
#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

#include "base/ascii.h"
#include "lexer/scan.h"

namespace norva::lex {
namespace {

bool is_base_digit(char ch, unsigned base) { return static_cast<unsigned>(hex_digit_value(ch)) < base; }

unsigned base_of(char letter) {
  switch (letter) {
    case 'x': case 'X': return 16;
    case 'o': case 'O': return 8;
    case 'b': case 'B': return 2;
    default: return 0;
  }
}

// The end of a digit run (digits and underscores) starting at pos.
std::size_t digit_run_end(std::string_view s, std::size_t pos) {
  while (pos < s.size() && (is_ascii_digit(s[pos]) || s[pos] == '_')) ++pos;
  return pos;
}

// The end of a complete exponent starting at pos, or pos when none begins there.
std::size_t exponent_end(std::string_view s, std::size_t pos) {
  if (pos >= s.size() || (s[pos] != 'e' && s[pos] != 'E')) return pos;
  std::size_t q = pos + 1;
  if (q < s.size() && (s[q] == '+' || s[q] == '-')) ++q;
  if (q >= s.size() || !is_ascii_digit(s[q])) return pos;
  while (q < s.size() && is_ascii_digit(s[q])) ++q;
  return q;
}

// Which way a value that does not fit a double went: true when its decimal
// magnitude is above 1, so it overflowed; false when it underflowed.
bool magnitude_above_one(std::string_view text) {
  std::size_t e = text.find_first_of("eE");
  const std::string_view mantissa = text.substr(0, e);
  long long exponent = 0;
  if (e != std::string_view::npos) {
    std::size_t i = e + 1;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    for (; i < text.size(); ++i) {
      // Saturate: anything this large decides the direction by itself.
      if (exponent < 1'000'000'000) exponent = exponent * 10 + (text[i] - '0');
    }
    if (negative) exponent = -exponent;
  }
  // Position of the first significant digit relative to the point.
  const std::size_t point = mantissa.find('.');
  const std::size_t int_len = point == std::string_view::npos ? mantissa.size() : point;
  long long order = 0;
  bool found = false;
  for (std::size_t i = 0; i < mantissa.size(); ++i) {
    if (mantissa[i] == '.' || mantissa[i] == '0') continue;
    found = true;
    order = i < int_len ? static_cast<long long>(int_len - i) : -static_cast<long long>(i - int_len - 1);
    break;
  }
  if (!found) return false;
  // The value is in [10^(order-1), 10^order) times 10^exponent.
  return order + exponent > 0;
}

}  // namespace

std::string strip_underscores(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char ch : text) {
    if (ch != '_') out += ch;
  }
  return out;
}

std::optional<__int128> integer_value(std::string_view digits, unsigned base) {
  constexpr unsigned __int128 kMax = (static_cast<unsigned __int128>(1) << 127) - 1;
  unsigned __int128 value = 0;
  for (char ch : digits) {
    if (ch == '_') continue;
    const auto d = static_cast<unsigned>(hex_digit_value(ch));
    // Checked before the step, so even a 300-digit literal never wraps.
    if (value > (kMax - d) / base) return std::nullopt;
    value = value * base + d;
  }
  return static_cast<__int128>(value);
}

double float_value(std::string_view text) {
  std::string stripped;
  if (text.find('_') != std::string_view::npos) {
    stripped = strip_underscores(text);
    text = stripped;
  }
  double value = 0.0;
  // from_chars reads "1." and "1.e5" as written, so no digit needs adding
  // after a bare point; it is correctly rounded whatever the digit count.
  const auto res = std::from_chars(text.data(), text.data() + text.size(), value);
  if (res.ec == std::errc::result_out_of_range) {
    // The value is left untouched on overflow and underflow alike.
    return magnitude_above_one(text) ? std::numeric_limits<double>::infinity() : 0.0;
  }
  return value;
}

double imaginary_value(std::string_view text) {
  return float_value(text.substr(0, text.size() - 1));
}

void scan_number(LexCursor& c) {
  const std::string_view s = c.source;
  const std::size_t start = c.token_start;
  auto at = [&](std::size_t i) -> char { return i < s.size() ? s[i] : '\0'; };

  // Prefixed integers: 0x, 0o, 0b with at most one underscore before the
  // first digit; otherwise the literal is the single 0.
  if (s[start] == '0') {
    if (const unsigned base = base_of(at(start + 1))) {
      std::size_t p = start + 2;
      if (at(p) == '_') ++p;
      if (is_base_digit(at(p), base)) {
        while (p < s.size() && (is_base_digit(s[p], base) || s[p] == '_')) ++p;
        const auto value = integer_value(s.substr(start + 2, p - start - 2), base);
        if (!value) {
          finish_error(c, p);
          return;
        }
        finish_token(c, TokenKind::Integer, p);
        c.token.payload = c.payloads.add_integer(*value);
        return;
      }
      finish_token(c, TokenKind::Integer, start + 1);
      c.token.payload = 0;
      return;
    }
  }

  std::size_t p = start;
  bool is_float = false;
  if (s[p] == '.') {
    is_float = true;
    p = digit_run_end(s, p + 1);
  } else {
    p = digit_run_end(s, p);
    if (at(p) == '.') {
      is_float = true;
      ++p;
      // A fraction must begin with a digit: 1._5 is "1." then "_5".
      if (is_ascii_digit(at(p))) p = digit_run_end(s, p);
    }
  }
  if (const std::size_t e = exponent_end(s, p); e != p) {
    is_float = true;
    p = e;
  }
  if (at(p) == 'j' || at(p) == 'J') {
    ++p;
    finish_token(c, TokenKind::Imaginary, p);
    c.token.payload = c.payloads.add_number(imaginary_value(s.substr(start, p - start)));
    return;
  }
  if (is_float) {
    finish_token(c, TokenKind::Float, p);
    c.token.payload = c.payloads.add_number(float_value(s.substr(start, p - start)));
    return;
  }
  const auto value = integer_value(s.substr(start, p - start), 10);
  if (!value) {
    finish_error(c, p);
    return;
  }
  finish_token(c, TokenKind::Integer, p);
  c.token.payload = c.payloads.add_integer(*value);
}

}  // namespace norva::lex
