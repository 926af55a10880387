#pragma once
// Reading a JSON string literal: the one decoder for the JSON texts the
// tool reads back (the sidecars it may overwrite, its cache entries), so
// that every reader accepts and refuses the same input.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace norva::json {

// The string literal that opens at `text[pos]` (a double quote), decoded;
// `pos` moves past its closing quote. Nothing when the text there is not
// one well-formed literal: no opening or closing quote, a raw control
// character, an unknown escape, a \u without four hexadecimal digits, or a
// \u surrogate that is not half of a pair (no UTF-8 text can hold it).
// `pos` is then left anywhere. Other bytes are copied as they are; a
// caller that needs valid UTF-8 checks the text it read.
[[nodiscard]] std::optional<std::string> read_string(std::string_view text, std::size_t& pos);

}  // namespace norva::json
