// The entry of the expander and its line-level pass (import presets and
// decorator shorthands).

#include "base/unicode.h"
#include "expand/expand.h"
#include "expand/tables.h"

namespace norva {
namespace {

// Length of the Unicode White_Space character at `pos`, 0 if there is none
// (ill-formed UTF-8 is never white space).
std::size_t white_space_at(std::string_view text, std::size_t pos) {
  const unicode::Decoded d = unicode::decode_utf8(text, pos);
  return d.length != 0 && unicode::has_white_space(d.cp) ? d.length : 0;
}

// `content` without its trailing white space.
std::string_view trim_end(std::string_view content) {
  std::size_t end = 0;
  std::size_t pos = 0;
  while (pos < content.size()) {
    const std::size_t ws = white_space_at(content, pos);
    if (ws != 0) {
      pos += ws;
      continue;
    }
    const unicode::Decoded d = unicode::decode_utf8(content, pos);
    pos += d.length != 0 ? d.length : 1;
    end = pos;
  }
  return content.substr(0, end);
}

bool is_ascii_alnum(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

void expand_line(std::string_view line, std::string& out) {
  std::string_view ending;
  if (line.size() > 1 && line.ends_with("\r\n")) {
    ending = line.substr(line.size() - 2);
  } else if (line.ends_with('\n')) {
    ending = line.substr(line.size() - 1);
  }
  const std::string_view rest = line.substr(0, line.size() - ending.size());
  std::size_t indent = 0;
  while (indent < rest.size()) {
    const std::size_t ws = white_space_at(rest, indent);
    if (ws == 0) break;
    indent += ws;
  }
  const std::string_view indentation = rest.substr(0, indent);
  const std::string_view content = rest.substr(indent);
  const std::string_view trimmed = trim_end(content);
  if (trimmed.empty()) {
    out.append(line);
    return;
  }
  if (const auto preset = import_preset(trimmed)) {
    out.append(indentation).append(*preset).append(ending);
    return;
  }
  if (content.size() > 1 && content[0] == '@' && is_ascii_alnum(content[1])) {
    std::size_t end = 1;
    while (end < content.size() && is_ascii_alnum(content[end])) ++end;
    if (const auto full = decorator_shorthand(content.substr(0, end))) {
      out.append(indentation).append(*full).append(content.substr(end)).append(ending);
      return;
    }
  }
  out.append(line);
}

}  // namespace

std::optional<std::string_view> import_preset(std::string_view code) {
  return expand_tables::find(expand_tables::kImportPresets, code);
}

std::optional<std::string_view> decorator_shorthand(std::string_view name) {
  return expand_tables::find(expand_tables::kDecorators, name);
}

std::string expand_lines(std::string_view text, const std::vector<LineZone>& zones) {
  std::string out;
  out.reserve(text.size() + text.size() / 4);
  std::size_t start = 0;
  std::size_t index = 0;
  while (start < text.size()) {
    const std::size_t nl = text.find('\n', start);
    const std::size_t end = nl == std::string_view::npos ? text.size() : nl + 1;
    const std::string_view line = text.substr(start, end - start);
    // A line that starts inside a string is never touched; a line past the
    // end of the zone list counts as code.
    if (index < zones.size() && zones[index].state != kZoneCode) {
      out.append(line);
    } else {
      expand_line(line, out);
    }
    start = end;
    ++index;
  }
  return out;
}

std::string expand(std::string_view text, const Config& config) {
  // Each step's input is released as soon as its output exists, so no more
  // than two texts are alive at once.
  std::string current = expand_idioms(text, config.idioms);
  current = expand_lines(current, line_zones(current));
  current = expand_kwargs(current);
  current = expand_hooks(current);
  return expand_strings(current, config.dictionary);
}

}  // namespace norva
