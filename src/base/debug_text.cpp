/*
 * Quotes text by decoding one UTF-8 sequence at a time and appending either an escape or the
 * original bytes, so ordinary non-ASCII characters pass through unchanged.
 */
#include "base/debug_text.h"

#include <cstdint>

#include <fmt/format.h>

#include "base/unicode.h"

namespace norva {
namespace {

// Characters that would break the line or hide themselves when printed.
bool needs_code_escape(char32_t cp) {
  return cp < 0x20 || (cp >= 0x7f && cp <= 0x9f) || cp == 0x2028 || cp == 0x2029 || cp == 0xfeff;
}

}  // namespace

void append_debug_quoted(std::string& out, std::string_view text) {
  out += '"';
  std::size_t pos = 0;
  while (pos < text.size()) {
    const unicode::Decoded d = unicode::decode_utf8(text, pos);
    // A length of zero marks an ill-formed sequence. Stepping one byte keeps the loop moving and
    // lets decoding resume at the next byte.
    if (d.length == 0) {
      out += "\xEF\xBF\xBD";  // U+FFFD
      ++pos;
      continue;
    }
    switch (d.cp) {
      case U'"': out += "\\\""; break;
      case U'\\': out += "\\\\"; break;
      case U'\n': out += "\\n"; break;
      case U'\r': out += "\\r"; break;
      case U'\t': out += "\\t"; break;
      case 0: out += "\\0"; break;
      default:
        if (needs_code_escape(d.cp)) {
          out += fmt::format("\\u{{{:x}}}", static_cast<std::uint32_t>(d.cp));
        } else {
          out.append(text.substr(pos, d.length));
        }
    }
    pos += d.length;
  }
  out += '"';
}

std::string debug_quoted(std::string_view text) {
  std::string out;
  out.reserve(text.size() + 2);
  append_debug_quoted(out, text);
  return out;
}

}  // namespace norva
