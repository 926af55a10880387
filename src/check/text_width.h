#pragma once
// Character-level helpers of the report renderer: lenient UTF-8 decoding,
// escaping of one control character and terminal display width.

#include <cstdint>
#include <string>
#include <string_view>

namespace norva::diag {

struct DecodedChar {
  char32_t code_point;  // U+FFFD for a byte that does not start valid UTF-8
  std::size_t length;   // bytes consumed, at least 1 for non-empty input
};

// Decodes the first character of a non-empty text. Invalid, overlong,
// surrogate and truncated sequences give U+FFFD for one byte.
DecodedChar decode_utf8(std::string_view text);

void append_utf8(std::string& out, char32_t code_point);

// C0 controls, DEL and C1 controls.
bool is_control_char(char32_t code_point);

// "\u{1b}" for U+001B.
std::string escape_code_point(char32_t code_point);

// Columns a character takes in a terminal: 2 for wide East Asian
// characters and emoji, 0 for combining marks and zero-width characters,
// 1 otherwise.
unsigned display_width(char32_t code_point);

}  // namespace norva::diag
