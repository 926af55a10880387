#pragma once
// Character-level helpers of the report renderer: escaping of one control
// character and terminal display width.

#include <cstdint>
#include <string>
#include <string_view>

namespace norva::diag {

// C0 controls, DEL and C1 controls.
bool is_control_char(char32_t code_point);

// "\u{1b}" for U+001B.
std::string escape_code_point(char32_t code_point);

// Columns a character takes in a terminal: 2 for wide East Asian
// characters and emoji, 0 for combining marks and zero-width characters,
// 1 otherwise.
unsigned display_width(char32_t code_point);

}  // namespace norva::diag
