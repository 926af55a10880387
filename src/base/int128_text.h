#pragma once
// Decimal text of 128-bit integers, which neither {fmt} nor std::to_chars
// cover on every library we build with.

#include <string>

namespace norva {

void append_int128(std::string& out, __int128 value);
[[nodiscard]] std::string int128_text(__int128 value);

}  // namespace norva
