#pragma once
// Unicode 16.0.0 character properties (generated tables, independent of
// the platform's own Unicode data) and strict UTF-8 decoding.

#include <cstddef>
#include <string>
#include <string_view>

namespace norva::unicode {

// Membership in the derived properties of Unicode 16.0.0. Code points
// above U+10FFFF are in no class.
[[nodiscard]] bool has_xid_start(char32_t cp);
[[nodiscard]] bool has_xid_continue(char32_t cp);
[[nodiscard]] bool has_white_space(char32_t cp);
[[nodiscard]] bool has_uppercase(char32_t cp);

// One decoded character: its code point and its length in bytes (1 to 4).
// length is 0 when the bytes at the position are not well-formed UTF-8
// (stray continuation byte, truncated or overlong sequence, surrogate,
// beyond U+10FFFF); nothing past the end of the text is read.
struct Decoded {
  char32_t cp = 0;
  unsigned length = 0;
};
[[nodiscard]] Decoded decode_utf8(std::string_view text, std::size_t pos);

// `text` without its leading / trailing / leading and trailing White_Space
// characters. A byte that is not well-formed UTF-8 counts as no white space.
[[nodiscard]] std::string_view trim_white_space_start(std::string_view text);
[[nodiscard]] std::string_view trim_white_space_end(std::string_view text);
[[nodiscard]] std::string_view trim_white_space(std::string_view text);

// Appends the UTF-8 form of a Unicode scalar value.
void append_utf8(std::string& out, char32_t cp);

}  // namespace norva::unicode
