/*
 * Computes the cache's FNV-1a hash and turns 64-bit values into hexadecimal text and back.
 */
#include "cache/hash.h"

#include <fmt/format.h>

namespace norva::cache {

std::uint64_t fnv1a64_update(std::uint64_t hash, std::string_view bytes) {
  for (const char c : bytes) {
    // Where char is signed, a byte such as 0xff would otherwise widen to all ones and disturb the
    // upper bits.
    hash ^= static_cast<unsigned char>(c);
    hash *= kFnvPrime;
  }
  return hash;
}

std::string hex16(std::uint64_t value) { return fmt::format("{:016x}", value); }

std::optional<std::uint64_t> parse_hex64(std::string_view text) {
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  if (text.empty()) return std::nullopt;
  std::uint64_t value = 0;
  for (const char c : text) {
    unsigned digit = 0;
    if (c >= '0' && c <= '9') {
      digit = static_cast<unsigned>(c - '0');
    } else if (c >= 'a' && c <= 'f') {
      digit = static_cast<unsigned>(c - 'a' + 10);
    } else if (c >= 'A' && c <= 'F') {
      digit = static_cast<unsigned>(c - 'A' + 10);
    } else {
      return std::nullopt;
    }
    // The top four bits must be clear before the shift; leading zeros keep them so, and more than
    // 16 digits can pass.
    if (value > (UINT64_MAX >> 4)) return std::nullopt;
    value = (value << 4) | digit;
  }
  return value;
}

}  // namespace norva::cache
