#pragma once
// The walk shared by the idioms, keyword, hook and `$name` passes: string
// literals and comments are kept as they are, and each code character is
// handed to the pass's own rule.
//
// A pass provides
//   std::size_t code(std::string_view text, std::size_t pos, std::size_t length, Output& out);
//     called for the code character of `length` bytes at `pos`; returns the
//     position to continue at (past pos), after calling out.replace for a
//     stretch it rewrites;
//   void not_code();
//     called for a string opener, each step inside a string and a comment.
//
// Unchanged text is never copied byte by byte: the output takes whole runs
// of the input between replacements.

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

class Output {
 public:
  Output(std::string_view text, std::size_t reserve) : text_(text) { out_.reserve(reserve); }

  // Writes `with` in place of text[from, to); everything before `from`
  // since the last replacement is kept as it is.
  void replace(std::size_t from, std::size_t to, std::string_view with) {
    if (from < kept_ || to < from || to > text_.size()) {
      throw std::logic_error("expander: a replacement outside the text or behind the walk");
    }
    out_.append(text_.substr(kept_, from - kept_));
    out_.append(with);
    kept_ = to;
  }
  std::string finish() && {
    out_.append(text_.substr(kept_));
    return std::move(out_);
  }

 private:
  std::string_view text_;
  std::string out_;
  std::size_t kept_ = 0;
};

template <class Pass>
std::string walk(std::string_view text, std::size_t reserve, Pass& pass) {
  Output out(text, reserve);
  zones::Mode mode;
  std::size_t pos = 0;
  const std::size_t n = text.size();
  while (pos < n) {
    if (mode.in_string) {
      // ASCII bytes other than the quote and the backslash are one step
      // each and never close the string; the rest take the full rule.
      while (pos < n) {
        const auto b = static_cast<unsigned char>(text[pos]);
        if (b >= 0x80 || b == static_cast<unsigned char>(mode.quote) || b == '\\') break;
        ++pos;
      }
      pass.not_code();
      if (pos < n) pos += zones::string_step(text, pos, mode);
      continue;
    }
    const auto b = static_cast<unsigned char>(text[pos]);
    std::size_t length = 1;
    if (b >= 0x80 || b == '"' || b == '\'' || b == '#') {
      const ScanItem item = classify_at(text, pos);
      if (item.kind == ScanKind::Comment) {
        pass.not_code();
        pos = item.end;
        continue;
      }
      if (item.kind == ScanKind::StringOpen) {
        mode = zones::Mode{true, item.triple, item.quote};
        pass.not_code();
        pos += item.length;
        continue;
      }
      length = item.length;
    }
    const std::size_t next = pass.code(text, pos, length, out);
    if (next <= pos || next > n) {
      throw std::logic_error("expander: a pass left the walk at an impossible position");
    }
    pos = next;
  }
  return std::move(out).finish();
}

}  // namespace norva::expand_walk
