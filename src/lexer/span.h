#pragma once
// A range of bytes in a source text, the unit every phase locates things by.

#include <cstddef>

namespace norva {

// A byte range [start, end) into the text that was tokenized. Layout
// tokens have empty spans. No line or column is stored; they are derived
// from the text when a message is rendered.
struct Span {
  std::size_t start = 0;
  std::size_t end = 0;

  // The smallest span covering both.
  [[nodiscard]] Span join(Span other) const {
    return Span{start < other.start ? start : other.start, end > other.end ? end : other.end};
  }
  [[nodiscard]] std::size_t size() const { return end - start; }
  [[nodiscard]] bool empty() const { return start == end; }
  friend bool operator==(Span, Span) = default;
};

}  // namespace norva
