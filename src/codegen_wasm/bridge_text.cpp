// The text functions every part of the bridge writes names and strings with.

#include <fmt/format.h>

#include <array>

#include "codegen_js/reserved_words.h"
#include "codegen_wasm/bridge_internal.h"

namespace norva {
namespace {

// The text between quotes. Work is byte by byte: every code point that
// needs an escape is ASCII, or U+2028/U+2029 (E2 80 A8/A9), and the bytes of
// every other character, valid UTF-8 or not, are copied as they stand.
std::string quoted(std::string_view text, char quote) {
  std::string out(1, quote);
  out.reserve(text.size() + 2);
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    switch (c) {
      // The continue belongs to the for loop, not the switch, so a byte with a short escape skips
      // the tests below and is not written twice.
      case '\t': out += "\\t"; continue;
      case '\n': out += "\\n"; continue;
      case '\r': out += "\\r"; continue;
      case '\\': out += "\\\\"; continue;
      default: break;
    }
    // Only the delimiter in use is escaped. The text a'b becomes 'a\'b' between single quotes but
    // "a'b" between double quotes.
    if (c == static_cast<unsigned char>(quote)) {
      out += '\\';
      out += quote;
    } else if (c < 0x20 || c == 0x7f) {
      // JavaScript reads exactly two hex digits after \x, hence the zero padding: byte 7 becomes
      // \x07, and a digit that follows in the text stays separate.
      out += fmt::format("\\x{:02x}", static_cast<unsigned>(c));
    } else if (c == 0xe2 && i + 2 < text.size() && text[i + 1] == '\x80' &&
               (text[i + 2] == '\xa8' || text[i + 2] == '\xa9')) {
      out += text[i + 2] == '\xa8' ? "\\u2028" : "\\u2029";
      // With the loop's own increment this passes all three bytes of the character. A sequence cut
      // short by the end of the text fails the size test and is copied byte by byte.
      i += 2;
    } else {
      out += text[i];
    }
  }
  out += quote;
  return out;
}

}  // namespace

std::string quote_js_string(std::string_view text) { return quoted(text, '\''); }

std::string sanitize_js_identifier(std::string_view name) { return js::escape_js_reserved(name); }

namespace bridge {

std::string double_quote_js(std::string_view text) { return quoted(text, '"'); }

// Each three bytes become four characters of six bits. A remainder is padded with zero bits and
// '=': "M" (77) gives indexes 19 and 16, so "TQ==", while "Ma" gives "TWE=". Empty input gives an
// empty string.
std::string base64(std::string_view bytes) {
  static constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  out.reserve((bytes.size() + 2) / 3 * 4);
  std::size_t i = 0;
  for (; i + 3 <= bytes.size(); i += 3) {
    const std::uint32_t n = (static_cast<std::uint8_t>(bytes[i]) << 16) |
                            (static_cast<std::uint8_t>(bytes[i + 1]) << 8) | static_cast<std::uint8_t>(bytes[i + 2]);
    out += kAlphabet[(n >> 18) & 63];
    out += kAlphabet[(n >> 12) & 63];
    out += kAlphabet[(n >> 6) & 63];
    out += kAlphabet[n & 63];
  }
  const std::size_t rest = bytes.size() - i;
  if (rest > 0) {
    std::uint32_t n = static_cast<std::uint32_t>(static_cast<std::uint8_t>(bytes[i])) << 16;
    if (rest == 2) n |= static_cast<std::uint32_t>(static_cast<std::uint8_t>(bytes[i + 1])) << 8;
    out += kAlphabet[(n >> 18) & 63];
    out += kAlphabet[(n >> 12) & 63];
    out += rest == 2 ? kAlphabet[(n >> 6) & 63] : '=';
    out += '=';
  }
  return out;
}

// The views point into the caller's buffer, which must outlive them. "a\r\n\nb" gives "a", "" and
// "b"; a final line feed adds no empty line, and a carriage return is dropped only directly before
// a line feed.
std::vector<std::string_view> split_lines(std::string_view text) {
  std::vector<std::string_view> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t lf = text.find('\n', start);
    if (lf == std::string_view::npos) {
      lines.push_back(text.substr(start));
      break;
    }
    std::size_t end = lf;
    if (end > start && text[end - 1] == '\r') --end;
    lines.push_back(text.substr(start, end - start));
    start = lf + 1;
  }
  return lines;
}

// The wrappers use this word when copying a list in, writing it back and converting a list result,
// so all three agree on the element kind.
std::string_view list_kind(const WasmType& element) {
  switch (element.kind) {
    case WasmKind::I64: return "i64";
    case WasmKind::F64: return "f64";
    default: return "i32";
  }
}

std::string_view dtype_key(Dtype dtype) {
  static constexpr std::array<std::string_view, 5> kKeys = {"int32", "int64", "float32", "float64", "uint8"};
  // The enumerator's value is the index, so the table must keep the order of Dtype, and a value of
  // five or more would read past its end.
  return kKeys[static_cast<std::size_t>(dtype)];
}

}  // namespace bridge
}  // namespace norva
