#pragma once
// A range of bytes in a source text, the unit every phase locates things by.

#include <cstddef>
#include <cstdint>

namespace norva {

// A byte range [start, end) into the text that was tokenized. Layout
// tokens have empty spans. No line or column is stored; they are derived
// from the text when a message is rendered.
//
// The offsets are 32-bit: every token and every node of the syntax tree
// carries a span, and the lexer refuses texts longer than 4 GiB - 1
// (`kMaxTokenizedBytes`), so the upper halves of 64-bit offsets would be
// zeros in millions of records of a big module.
struct Span {
  std::uint32_t start = 0;
  std::uint32_t end = 0;

  constexpr Span() noexcept = default;
  // Offsets that do not fit never reach here (see above).
  constexpr Span(std::size_t s, std::size_t e) noexcept
      : start(static_cast<std::uint32_t>(s)), end(static_cast<std::uint32_t>(e)) {}

  // The smallest span covering both.
  [[nodiscard]] Span join(Span other) const {
    return Span{start < other.start ? start : other.start, end > other.end ? end : other.end};
  }
  [[nodiscard]] std::size_t size() const { return end - start; }
  [[nodiscard]] bool empty() const { return start == end; }
  friend bool operator==(Span, Span) = default;
};
static_assert(sizeof(Span) == 8);

}  // namespace norva
