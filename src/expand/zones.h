#pragma once
// The small lexical scanner behind shorthand expansion: it knows string
// literals (single- or triple-quoted, with backslash escapes), comments and
// everything else (code). It is not a tokenizer: its rules are deliberately
// simpler than the lexer's, and every expanded text is parsed afterwards.
//
// Positions and lengths are byte offsets. A character's length comes from
// its lead byte alone (below 0xC0 one byte, 0xC0-0xDF two, 0xE0-0xEF three,
// 0xF0 and above four), capped at the end of the text.

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace norva {

enum class ScanKind : std::uint8_t {
  Comment = 0,
  StringOpen = 1,
  Code = 2,
};

// What starts at a position of code. For Comment, `end` is the absolute
// position where the comment stops (its newline is not part of it); for
// StringOpen and Code, `length` is the number of bytes of the item.
struct ScanItem {
  ScanKind kind = ScanKind::Code;
  bool triple = false;  // StringOpen only
  char quote = 0;       // StringOpen only: ' or "
  std::size_t end = 0;     // Comment only
  std::size_t length = 0;  // StringOpen and Code
};

// Requires pos < text.size(); anything else is a broken invariant of the
// caller and throws std::logic_error (the worker reports it as an internal
// error).
ScanItem classify_at(std::string_view text, std::size_t pos);

// The start of one line: 2 = in code, 1 = inside a triple-quoted string,
// 0 = inside a single-quoted string; `quote` is the open string's quote
// byte (meaningful only when state is 0 or 1).
struct LineZone {
  std::uint8_t state = 2;
  char quote = 0;

  friend bool operator==(const LineZone&, const LineZone&) = default;
};

inline constexpr std::uint8_t kZoneSingle = 0;
inline constexpr std::uint8_t kZoneTriple = 1;
inline constexpr std::uint8_t kZoneCode = 2;

// One entry per line start (lines end at `\n`; `\r` is an ordinary byte):
// nothing for an empty text, else 1 + the number of `\n` bytes.
std::vector<LineZone> line_zones(std::string_view text);

namespace zones {

// Length of the character starting at `pos` (pos < text.size()), capped at
// the end of the text. A multi-byte step also stops before a `\n` byte,
// which only ill-formed UTF-8 can put there, so that every newline ends a
// step of its own.
std::size_t char_length(std::string_view text, std::size_t pos);

// Scanner mode between steps.
struct Mode {
  bool in_string = false;
  bool triple = false;
  char quote = 0;
};

// One step inside an open string (mode.in_string): returns the number of
// bytes consumed and leaves `mode` in code when the step closed the string.
std::size_t string_step(std::string_view text, std::size_t pos, Mode& mode);

}  // namespace zones
}  // namespace norva
