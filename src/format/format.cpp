#include "format/format.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "base/lines.h"
#include "base/unicode.h"
#include "expand/zones.h"

namespace norva {
namespace {

// Lines with the zone map that tells which of them begin in code.
struct SourceLines {
  std::vector<std::string_view> lines;
  std::vector<LineZone> zones;

  explicit SourceLines(std::string_view text) : lines(split_lines(text)), zones(line_zones(text)) {}

  // Line i begins in code (and not inside an open string literal).
  bool is_code(std::size_t i) const { return i >= zones.size() || zones[i].state == kZoneCode; }
  // Line i ends inside a string literal it opens or continues: the next
  // line begins inside it.
  bool ends_in_string(std::size_t i) const { return !is_code(i + 1); }
};

bool is_blank(std::string_view line) { return unicode::trim_white_space_start(line).empty(); }

bool begins_with_white_space(std::string_view line) {
  if (line.empty()) return false;
  const unicode::Decoded first = unicode::decode_utf8(line, 0);
  return first.length != 0 && unicode::has_white_space(first.cp);
}

// Tabs and spaces of the leading run of the two.
struct Leading {
  std::size_t tabs = 0;
  std::size_t spaces = 0;
};

Leading measure_leading(std::string_view line) {
  Leading m;
  for (char c : line) {
    if (c == '\t') {
      ++m.tabs;
    } else if (c == ' ') {
      ++m.spaces;
    } else {
      break;
    }
  }
  return m;
}

std::size_t unit_of(const SourceLines& src, std::size_t indent) {
  std::optional<std::size_t> smallest;
  for (std::size_t i = 0; i < src.lines.size(); ++i) {
    const std::string_view line = src.lines[i];
    if (!src.is_code(i) || is_blank(line)) continue;
    if (unicode::trim_white_space_start(line).front() == '#') continue;  // comments do not count
    if (!begins_with_white_space(line) || line.front() == '\t') continue;
    const std::size_t spaces = static_cast<std::size_t>(
        std::find_if(line.begin(), line.end(), [](char c) { return c != ' '; }) - line.begin());
    if (spaces > 0 && (!smallest || spaces < *smallest)) smallest = spaces;
  }
  const std::size_t unit = smallest.value_or(indent);
  return unit == 0 ? 1 : unit;
}

}  // namespace

std::size_t indentation_unit(std::string_view text, std::size_t indent) {
  return unit_of(SourceLines(text), indent);
}

std::string format_source(std::string_view text, std::size_t indent) {
  const SourceLines src(text);
  const std::size_t unit = unit_of(src, indent);
  // The level of each line in input steps, and the smallest positive level
  // of a line that sets the unit. When no such line sits at level 1 (every
  // indented line begins with two tabs, say), that smallest level is one
  // step of the output: otherwise the next run would find a wider unit in
  // this run's result and lay the file out once more.
  std::vector<std::size_t> levels(src.lines.size(), 0);
  std::size_t step = 0;
  for (std::size_t i = 0; i < src.lines.size(); ++i) {
    const std::string_view line = src.lines[i];
    if (!src.is_code(i) || is_blank(line)) continue;
    const Leading leading = measure_leading(line);
    levels[i] = leading.tabs + leading.spaces / unit;
    if (levels[i] > 0 && unicode::trim_white_space_start(line).front() != '#' && (step == 0 || levels[i] < step))
      step = levels[i];
  }
  if (step == 0) step = 1;
  std::string out;
  out.reserve(text.size() + text.size() / 8);
  std::size_t blank_run = 0;
  for (std::size_t i = 0; i < src.lines.size(); ++i) {
    const std::string_view line = src.lines[i];
    if (!src.is_code(i)) {
      // Inside a string literal every byte is part of its value.
      out.append(line);
      out += '\n';
      blank_run = 0;
      continue;
    }
    if (is_blank(line)) {
      ++blank_run;
      if (blank_run < 3) out += '\n';
      continue;
    }
    blank_run = 0;
    out.append(levels[i] / step * indent, ' ');
    const std::string_view body = unicode::trim_white_space_start(line);
    // White space at the end of a line that ends inside a string it opens
    // belongs to that string's value, and stays.
    out.append(src.ends_in_string(i) ? body : unicode::trim_white_space_end(body));
    out += '\n';
  }
  while (out.size() >= 2 && out.ends_with("\n\n")) out.pop_back();
  if (!out.empty() && out.back() != '\n') out += '\n';
  return out;
}

}  // namespace norva
