#pragma once
// Generated text written from its pieces.
//
// Most lines the lowering writes are a few fixed pieces around names and
// numbers, several per function and loop. Formatting such a line first
// parses a format string and builds a temporary string each time; the
// pieces are appended directly instead.

#include <charconv>
#include <concepts>
#include <string>
#include <string_view>

#include "codegen_js/emitter.h"

namespace norva::js {

namespace pieces_detail {

template <class N>
concept Number = std::integral<N> && !std::same_as<N, char> && !std::same_as<N, bool>;

inline void append(std::string& out, std::string_view text) { out.append(text); }
inline void append(std::string& out, char c) { out.push_back(c); }
template <Number N>
void append(std::string& out, N n) {
  char digits[24];
  const auto end = std::to_chars(digits, digits + sizeof digits, n).ptr;
  out.append(digits, end);
}

inline void write(Emitter& e, std::string_view text) { e.write(text); }
inline void write(Emitter& e, char c) { e.write(std::string_view(&c, 1)); }
template <Number N>
void write(Emitter& e, N n) {
  char digits[24];
  const auto end = std::to_chars(digits, digits + sizeof digits, n).ptr;
  e.write_flat(std::string_view(digits, static_cast<std::size_t>(end - digits)));
}

}  // namespace pieces_detail

// Appends the pieces (texts, characters, integers in decimal) to `out`.
template <class... P>
void append_pieces(std::string& out, const P&... pieces) {
  (pieces_detail::append(out, pieces), ...);
}

// The pieces as one string.
template <class... P>
std::string concat(const P&... pieces) {
  std::string out;
  append_pieces(out, pieces...);
  return out;
}

// Writes the pieces at the current place of the output.
template <class... P>
void write_pieces(Emitter& e, const P&... pieces) {
  (pieces_detail::write(e, pieces), ...);
}

// Writes the pieces as one indented line, as `e.write_line` writes a text.
template <class... P>
void write_line_pieces(Emitter& e, const P&... pieces) {
  e.write_indent();
  (pieces_detail::write(e, pieces), ...);
  e.write("\n");
}

}  // namespace norva::js
