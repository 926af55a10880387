#include "expand/zones.h"

#include <stdexcept>

namespace norva {
namespace zones {

std::size_t char_length(std::string_view text, std::size_t pos) {
  const auto lead = static_cast<unsigned char>(text[pos]);
  std::size_t n = lead < 0xC0 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
  const std::size_t rest = text.size() - pos;
  if (n > rest) n = rest;
  for (std::size_t i = 1; i < n; ++i) {
    if (text[pos + i] == '\n') return i;
  }
  return n;
}

std::size_t string_step(std::string_view text, std::size_t pos, Mode& mode) {
  const char b = text[pos];
  const char q = mode.quote;
  if (b == '\\') {
    // The backslash takes the whole next character with it, an escaped
    // newline included; as the last byte it is consumed alone.
    if (pos + 1 < text.size()) return 1 + char_length(text, pos + 1);
    return 1;
  }
  if (mode.triple) {
    if (b == q && pos + 2 < text.size() && text[pos + 1] == q && text[pos + 2] == q) {
      mode = Mode{};
      return 3;
    }
    return char_length(text, pos);
  }
  // A newline does not close a single-quoted string: an unterminated one
  // runs on to the next unescaped quote.
  const std::size_t n = char_length(text, pos);
  if (b == q) mode = Mode{};
  return n;
}

}  // namespace zones

ScanItem classify_at(std::string_view text, std::size_t pos) {
  if (pos >= text.size()) {
    throw std::logic_error("line zones: classify_at called at or past the end of the text");
  }
  const char b = text[pos];
  ScanItem item;
  if (b == '"' || b == '\'') {
    item.kind = ScanKind::StringOpen;
    item.quote = b;
    item.triple = pos + 2 < text.size() && text[pos + 1] == b && text[pos + 2] == b;
    item.length = item.triple ? 3 : 1;
    return item;
  }
  if (b == '#') {
    item.kind = ScanKind::Comment;
    const std::size_t nl = text.find('\n', pos);
    item.end = nl == std::string_view::npos ? text.size() : nl;
    return item;
  }
  item.kind = ScanKind::Code;
  item.length = zones::char_length(text, pos);
  return item;
}

std::vector<LineZone> line_zones(std::string_view text) {
  std::vector<LineZone> out;
  if (text.empty()) return out;
  out.push_back(LineZone{kZoneCode, 0});
  zones::Mode mode;
  std::size_t pos = 0;
  const std::size_t n = text.size();
  // The entry of the line that starts after a newline just consumed.
  const auto entry = [&mode] {
    return mode.in_string ? LineZone{mode.triple ? kZoneTriple : kZoneSingle, mode.quote} : LineZone{kZoneCode, 0};
  };
  while (pos < n) {
    // Plain ASCII bytes are one step each whatever the rules below say;
    // taking them here keeps the common case out of the full rules.
    const auto b = static_cast<unsigned char>(text[pos]);
    const bool plain = mode.in_string ? b < 0x80 && b != static_cast<unsigned char>(mode.quote) && b != '\\'
                                      : b < 0x80 && b != '"' && b != '\'' && b != '#';
    if (plain) {
      ++pos;
      if (b == '\n') out.push_back(entry());
      continue;
    }
    std::size_t next = pos + 1;
    if (mode.in_string) {
      next = pos + zones::string_step(text, pos, mode);
    } else {
      const ScanItem item = classify_at(text, pos);
      switch (item.kind) {
        case ScanKind::Comment: next = item.end; break;
        case ScanKind::StringOpen:
          mode = zones::Mode{true, item.triple, item.quote};
          next = pos + item.length;
          break;
        case ScanKind::Code: next = pos + item.length; break;
      }
    }
    // A comment never takes its newline, so a comment of zero length is
    // impossible here; every step moves on.
    if (text[next - 1] == '\n') out.push_back(entry());
    pos = next;
  }
  return out;
}

}  // namespace norva
