#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace norva {

// True when `bytes` is well-formed UTF-8 (no overlong forms, no surrogates,
// nothing above U+10FFFF).
bool is_valid_utf8(std::string_view bytes);

// Byte offset of the first ill-formed sequence, or bytes.size() if none.
std::size_t utf8_valid_prefix(std::string_view bytes);

// `bytes` with every ill-formed sequence replaced by U+FFFD, one replacement
// per maximal ill-formed subpart (the usual "lossy" decoding).
std::string utf8_lossy(std::string_view bytes);

// Text that came from a source file or a path, made safe to print on a
// terminal: C0 controls (except line feed and tab), DEL and C1 controls are
// written as \u{..} in lower-case hex, a backslash stays as it is, and
// ill-formed UTF-8 becomes U+FFFD.
std::string escape_controls(std::string_view text);

}  // namespace norva
