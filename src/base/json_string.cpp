#include "base/json_string.h"

#include "base/ascii.h"
#include "base/unicode.h"

namespace norva::json {
namespace {

// The four hexadecimal digits of a \u escape at `pos`.
std::optional<char32_t> hex4(std::string_view text, std::size_t& pos) {
  // The subtraction cannot wrap: read_string moves `pos` only past characters it has found to
  // exist, so `pos` is at most text.size().
  if (text.size() - pos < 4) return std::nullopt;
  char32_t unit = 0;
  for (int i = 0; i < 4; ++i) {
    const int d = hex_digit_value(text[pos++]);
    if (d < 0) return std::nullopt;
    unit = unit * 16 + static_cast<char32_t>(d);
  }
  return unit;
}

bool is_high_surrogate(char32_t unit) { return unit >= 0xD800 && unit < 0xDC00; }
bool is_low_surrogate(char32_t unit) { return unit >= 0xDC00 && unit < 0xE000; }

}  // namespace

std::optional<std::string> read_string(std::string_view text, std::size_t& pos) {
  if (pos >= text.size() || text[pos] != '"') return std::nullopt;
  ++pos;
  std::string out;
  while (pos < text.size()) {
    const char c = text[pos++];
    if (c == '"') return out;
    // Without the cast, a signed char would make bytes from 0x80 up negative, and UTF-8 text would
    // be refused as control characters.
    if (static_cast<unsigned char>(c) < 0x20) return std::nullopt;
    if (c != '\\') {
      out += c;
      continue;
    }
    if (pos >= text.size()) return std::nullopt;
    switch (text[pos++]) {
      case '"': out += '"'; break;
      case '\\': out += '\\'; break;
      case '/': out += '/'; break;
      case 'b': out += '\b'; break;
      case 'f': out += '\f'; break;
      case 'n': out += '\n'; break;
      case 'r': out += '\r'; break;
      case 't': out += '\t'; break;
      case 'u': {
        const std::optional<char32_t> unit = hex4(text, pos);
        if (!unit || is_low_surrogate(*unit)) return std::nullopt;
        char32_t cp = *unit;
        if (is_high_surrogate(*unit)) {
          if (text.substr(pos, 2) != "\\u") return std::nullopt;
          pos += 2;
          const std::optional<char32_t> low = hex4(text, pos);
          if (!low || !is_low_surrogate(*low)) return std::nullopt;
          cp = 0x10000 + ((*unit - 0xD800) << 10) + (*low - 0xDC00);
        }
        unicode::append_utf8(out, cp);
        break;
      }
      default: return std::nullopt;
    }
  }
  return std::nullopt;
}

}  // namespace norva::json
