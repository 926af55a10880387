#pragma once
// The hash of a name's text, shared by the intern table and the lowering's
// name tables: an interned name keeps its hash, so a table keyed by names
// never hashes a name it is given as an `Ident`.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace norva {

// Names are short identifiers: reading them a word at a time with one
// multiply per word costs a fraction of a byte-wise hash. The final folds
// bring the high bits of the last multiply down into the low 32, which the
// name tables keep beside each entry.
[[nodiscard]] inline std::size_t name_hash(std::string_view s) noexcept {
  constexpr std::uint64_t kMul = 0x9E3779B97F4A7C15ULL;
  auto load = [](const char* p, std::size_t bytes) {
    std::uint64_t word = 0;
    std::memcpy(&word, p, bytes);
    return word;
  };
  const char* p = s.data();
  std::size_t n = s.size();
  std::uint64_t h = (n + 1) * kMul;
  auto mix = [&h](std::uint64_t word) {
    h = (h ^ word) * kMul;
    h ^= h >> 29;
  };
  for (; n >= 8; p += 8, n -= 8) mix(load(p, 8));
  if (n >= 4) {
    // Two overlapping loads cover the last four to seven bytes.
    mix((load(p, 4) << 32) | load(p + n - 4, 4));
  } else if (n > 0) {
    mix((std::uint64_t{static_cast<unsigned char>(p[0])} << 16) |
        (std::uint64_t{static_cast<unsigned char>(p[n / 2])} << 8) | static_cast<unsigned char>(p[n - 1]));
  }
  return static_cast<std::size_t>(h ^ (h >> 32));
}

}  // namespace norva
