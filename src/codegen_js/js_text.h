#pragma once
// JavaScript text that other components write too: string literals and
// their escapes, reserved names (reserved_words.h), number texts. The
// `.d.ts` writer names bindings the way the emitter does through this
// header.

#include <cstddef>
#include <string>
#include <string_view>

#include "codegen_js/reserved_words.h"

namespace norva::js {

std::string escape_js_string(std::string_view text);
// Appends the escape that string and template literals share for text[i]
// (tab, line feed, carriage return, backslash, other control characters,
// U+2028, U+2029) and moves i to the last byte consumed; false, with
// nothing appended, when text[i] needs none of them.
bool append_common_js_escape(std::string& out, std::string_view text, std::size_t& i);
// A double-quoted, escaped JavaScript string literal.
std::string js_string_literal(std::string_view text);
std::string i128_to_decimal(__int128 value);
// Shortest round-trip decimal without exponent; "Infinity", "-Infinity",
// "NaN" for the non-finite values.
std::string js_float_text(double value);

}  // namespace norva::js
