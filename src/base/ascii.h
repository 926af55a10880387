// Character classes of ASCII text that more than one reader needs.
#pragma once

namespace norva {

// The value of one hexadecimal digit (either case), or -1 when `c` is none.
constexpr int hex_digit_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace norva
