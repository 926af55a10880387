#pragma once
// The walk shared by the idioms, keyword, hook and `$name` passes: string
// literals and comments are copied as they are, and each code character is
// handed to the pass's own rule.
//
// A pass provides
//   std::size_t code(std::string_view text, std::size_t pos, std::size_t length, std::string& out);
//     called for the code character of `length` bytes at `pos`; writes what
//     it wants and returns the position to continue at (past pos);
//   void not_code();
//     called for a string opener, each step inside a string and a comment.

#include <stdexcept>
#include <string>
#include <string_view>

#include "expand/zones.h"

namespace norva::expand_walk {

// ASCII letters, digits and `_`: a byte of a name for most passes.
inline bool is_name_char(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}
// ASCII letter or `_`: the first byte of a hook or keyword name.
inline bool is_name_start(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
}
// End of the run of name characters starting at `pos`.
inline std::size_t name_end(std::string_view text, std::size_t pos) {
  while (pos < text.size() && is_name_char(text[pos])) ++pos;
  return pos;
}

template <class Pass>
std::string walk(std::string_view text, std::size_t reserve, Pass& pass) {
  std::string out;
  out.reserve(reserve);
  zones::Mode mode;
  std::size_t pos = 0;
  while (pos < text.size()) {
    if (mode.in_string) {
      const std::size_t n = zones::string_step(text, pos, mode);
      out.append(text.substr(pos, n));
      pass.not_code();
      pos += n;
      continue;
    }
    const ScanItem item = classify_at(text, pos);
    switch (item.kind) {
      case ScanKind::Comment:
        out.append(text.substr(pos, item.end - pos));
        pass.not_code();
        pos = item.end;
        break;
      case ScanKind::StringOpen:
        out.append(text.substr(pos, item.length));
        mode = zones::Mode{true, item.triple, item.quote};
        pass.not_code();
        pos += item.length;
        break;
      case ScanKind::Code: {
        const std::size_t next = pass.code(text, pos, item.length, out);
        if (next <= pos || next > text.size()) {
          throw std::logic_error("expander: a pass left the walk at an impossible position");
        }
        pos = next;
        break;
      }
    }
  }
  return out;
}

}  // namespace norva::expand_walk
