#pragma once

// The one hash of the compile cache: 64-bit FNV-1a, for keys, directory
// names and content fingerprints alike.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace norva::cache {

inline constexpr std::uint64_t kFnvOffsetBasis = 0xcbf29ce484222325ULL;
inline constexpr std::uint64_t kFnvPrime = 0x100000001b3ULL;

// Continues a hash over more bytes, so a key can be built from pieces.
std::uint64_t fnv1a64_update(std::uint64_t hash, std::string_view bytes);
inline std::uint64_t fnv1a64(std::string_view bytes) { return fnv1a64_update(kFnvOffsetBasis, bytes); }

// Exactly 16 lower-case hexadecimal digits, zero-padded.
std::string hex16(std::uint64_t value);

// An unsigned 64-bit hexadecimal number as entries hold it: digits of
// either case after an optional '+'; nothing for an empty text, another
// character or an overflow.
std::optional<std::uint64_t> parse_hex64(std::string_view text);

}  // namespace norva::cache
