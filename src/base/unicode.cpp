/*
 * Decodes and encodes single UTF-8 characters and trims white space from text. The trimming
 * functions step through the text with decode_or_stray(), which wraps decode_utf8() so that each
 * step moves on by at least one byte. They return views into the caller's buffer, which must
 * outlive them.
 */
#include "base/unicode.h"

#include <cstdint>
#include <string>

namespace norva::unicode {

Decoded decode_utf8(std::string_view text, std::size_t pos) {
  const std::size_t size = text.size();
  if (pos >= size) return {};
  const auto b0 = static_cast<unsigned char>(text[pos]);
  if (b0 < 0x80) return {b0, 1};
  // Gives the low six bits of a continuation byte, or -1 if the byte is of another kind or past
  // the end.
  auto cont = [&](std::size_t i) -> int {
    if (pos + i >= size) return -1;
    const auto b = static_cast<unsigned char>(text[pos + i]);
    return (b & 0xC0) == 0x80 ? (b & 0x3F) : -1;
  };
  // Leads 0xC0 and 0xC1 are left out: they could only spell values below 0x80, which take one
  // byte.
  if (b0 >= 0xC2 && b0 <= 0xDF) {
    const int c1 = cont(1);
    if (c1 < 0) return {};
    return {static_cast<char32_t>(((b0 & 0x1F) << 6) | c1), 2};
  }
  if (b0 >= 0xE0 && b0 <= 0xEF) {
    const int c1 = cont(1);
    if (c1 < 0) return {};
    const int c2 = cont(2);
    if (c2 < 0) return {};
    // For E2 82 AC: 0x2000 | 0x80 | 0x2C gives U+20AC.
    const char32_t cp = static_cast<char32_t>(((b0 & 0x0F) << 12) | (c1 << 6) | c2);
    // Refuses overlong forms such as E0 80 80 and surrogates such as ED A0 80, which is 0xD800.
    if (cp < 0x800 || (cp >= 0xD800 && cp <= 0xDFFF)) return {};
    return {cp, 3};
  }
  if (b0 >= 0xF0 && b0 <= 0xF4) {
    const int c1 = cont(1);
    if (c1 < 0) return {};
    const int c2 = cont(2);
    if (c2 < 0) return {};
    const int c3 = cont(3);
    if (c3 < 0) return {};
    const char32_t cp = static_cast<char32_t>(((b0 & 0x07) << 18) | (c1 << 12) | (c2 << 6) | c3);
    // F4 90 80 80 would give 0x110000, so the lead byte's range alone does not keep the value in
    // bounds.
    if (cp < 0x10000 || cp > 0x10FFFF) return {};
    return {cp, 4};
  }
  return {};
}

namespace {

// The code point at `pos` and its length; a stray byte is one byte of no
// white space.
Decoded decode_or_stray(std::string_view text, std::size_t pos) {
  const Decoded d = decode_utf8(text, pos);
  // Length 1 instead of 0 keeps the trimming loops from standing still.
  return d.length == 0 ? Decoded{0xFFFD, 1} : d;
}

}  // namespace

std::string_view trim_white_space_start(std::string_view text) {
  std::size_t pos = 0;
  while (pos < text.size()) {
    const Decoded d = decode_or_stray(text, pos);
    if (!has_white_space(d.cp)) break;
    pos += d.length;
  }
  return text.substr(pos);
}

std::string_view trim_white_space_end(std::string_view text) {
  // Forward, so that a trailing byte is only read as part of the sequence
  // it really belongs to.
  std::size_t end = 0;
  for (std::size_t pos = 0; pos < text.size();) {
    const Decoded d = decode_or_stray(text, pos);
    pos += d.length;
    // end follows the last character that is not white space: "a b  " gives 1, then 3, and stays
    // 3. Text of white space alone leaves it at 0.
    if (!has_white_space(d.cp)) end = pos;
  }
  return text.substr(0, end);
}

std::string_view trim_white_space(std::string_view text) {
  return trim_white_space_end(trim_white_space_start(text));
}

// The size of cp alone picks the form, so the caller must pass a scalar value. U+00E9 takes two
// bytes: 0xC0 | 3 and 0x80 | 0x29, that is C3 A9.
void append_utf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

}  // namespace norva::unicode
