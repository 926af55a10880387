// The output writer: every rule appends through these primitives, and the
// generated line and column are counted from the text when a mapping asks
// for them. Columns count UTF-16 code units, the unit source maps use, for
// both the generated and the original text (the same as characters for
// text in the Basic Multilingual Plane).

#include <algorithm>
#include <bit>
#include <cstring>

#include "codegen_js/emitter.h"
#include "codegen_js/lowering.h"

namespace norva {

namespace {

// UTF-16 code units of the characters of a UTF-8 text: one per character,
// two for a character outside the Basic Multilingual Plane (4-byte form).
// Nearly all the text counted is ASCII, one unit per byte: eight bytes are
// tested at a time, and characters are counted one by one only from the
// first word holding a non-ASCII byte.
std::uint32_t utf16_units(std::string_view text) {
  constexpr std::uint64_t kHighBits = 0x8080808080808080ULL;
  const char* data = text.data();
  const std::size_t size = text.size();
  std::size_t ascii = 0;
  for (; ascii + 8 <= size; ascii += 8) {
    std::uint64_t word;
    std::memcpy(&word, data + ascii, sizeof word);
    if ((word & kHighBits) != 0) break;
  }
  // The last few bytes, and most texts between two mappings (a bracket, a
  // name) are shorter than a word: tested in one or two loads as well.
  const std::size_t rest = size - ascii;
  if (rest < 8) {
    std::uint32_t high = 0;
    if (rest >= 4) {
      std::uint32_t first;
      std::uint32_t last;
      std::memcpy(&first, data + ascii, sizeof first);
      std::memcpy(&last, data + size - 4, sizeof last);
      high = (first | last) & 0x80808080U;
    } else {
      for (std::size_t i = ascii; i < size; ++i) high |= static_cast<unsigned char>(data[i]) & 0x80U;
    }
    if (high == 0) return static_cast<std::uint32_t>(size);
  }
  auto units = static_cast<std::uint32_t>(ascii);
  for (std::size_t i = ascii; i < size; ++i) {
    const auto b = static_cast<unsigned char>(data[i]);
    if ((b & 0xC0) != 0x80) units += b >= 0xF0 ? 2 : 1;
  }
  return units;
}

// Line feeds in a text, eight bytes at a time: a byte of `word ^ LF...` is
// zero exactly where the text holds a line feed, and the classic test for a
// zero byte (without carries between bytes) marks each one by its high bit.
// The marks are summed by one multiply: std::popcount is a library call on
// the baseline x86-64 this is built for, and the whole output is counted
// once per compile.
std::uint32_t line_feeds(std::string_view text) {
  constexpr std::uint64_t kLineFeeds = 0x0A0A0A0A0A0A0A0AULL;
  constexpr std::uint64_t kLowSeven = 0x7F7F7F7F7F7F7F7FULL;
  const char* data = text.data();
  const std::size_t size = text.size();
  std::uint32_t count = 0;
  std::size_t i = 0;
  for (; i + 8 <= size; i += 8) {
    std::uint64_t word;
    std::memcpy(&word, data + i, sizeof word);
    const std::uint64_t x = word ^ kLineFeeds;
    const std::uint64_t nonzero = ((x & kLowSeven) + kLowSeven) | x;
    const std::uint64_t marks = (~nonzero & ~kLowSeven) >> 7;  // 1 in each byte that held a line feed
    count += static_cast<std::uint32_t>((marks * 0x0101010101010101ULL) >> 56);
  }
  for (; i < size; ++i) count += data[i] == '\n' ? 1 : 0;
  return count;
}

constexpr char kIndentUnit[] = "    ";

}  // namespace

void Emitter::write_indent() { output.append(indent * (sizeof kIndentUnit - 1), ' '); }

void Emitter::write_line(std::string_view text) {
  write_indent();
  output.append(text);
  output.push_back('\n');
}

const Emitter::Position& Emitter::position() {
  std::string_view fresh = std::string_view(output).substr(counted.offset);
  counted.offset = output.size();
  const std::size_t last_newline = fresh.rfind('\n');
  if (last_newline != std::string_view::npos) {
    counted.line += line_feeds(fresh.substr(0, last_newline + 1));
    counted.column = 0;
    fresh.remove_prefix(last_newline + 1);
  }
  counted.column += utf16_units(fresh);
  return counted;
}

void Emitter::drop_output(std::size_t from, std::size_t count) {
  position();
  output.erase(from, count);
  counted.offset = output.size();
}

void Emitter::enable_source_map(std::string_view source, std::string source_path, std::string file) {
  source_text = source;
  source_map = SourceMapBuilder::create(std::move(source_path), std::move(file));
  // The line index is built once, so a mapping costs a binary search and a
  // walk over part of one line instead of a walk from the start of the text.
  source_line_starts.clear();
  source_line_starts.push_back(0);
  const char* data = source_text->data();
  const std::size_t size = source_text->size();
  for (const char* p = data; (p = static_cast<const char*>(std::memchr(p, '\n', size - static_cast<std::size_t>(p - data)))) != nullptr; ++p) {
    source_line_starts.push_back(static_cast<std::size_t>(p - data) + 1);
  }
  source_cursor = SourceCursor{};
}

void Emitter::record_mapping(std::size_t source_offset) {
  if (!source_map || !source_text) return;
  const std::string_view text = *source_text;
  const std::size_t p = std::min(source_offset, text.size());
  const auto it = std::upper_bound(source_line_starts.begin(), source_line_starts.end(), p);
  const std::size_t src_line = static_cast<std::size_t>(it - source_line_starts.begin()) - 1;
  std::size_t from = source_line_starts[src_line];
  std::uint32_t col = 0;
  // Mappings mostly arrive in source order: continue from the last one when
  // it lies on the same line, before p.
  if (source_cursor.line == src_line && source_cursor.byte >= from && source_cursor.byte <= p) {
    from = source_cursor.byte;
    col = source_cursor.col;
  }
  col += utf16_units(text.substr(from, p - from));
  source_cursor = SourceCursor{src_line, p, col};
  const Position& at = position();
  source_map->mappings.push_back(Mapping{at.line, at.column, static_cast<std::uint32_t>(src_line), col});
}

}  // namespace norva

namespace norva::js {

std::pair<std::uint32_t, std::uint32_t> source_position(std::string_view text, std::size_t offset) {
  const std::size_t p = std::min(offset, text.size());
  const std::string_view before = text.substr(0, p);
  const std::size_t last_newline = before.rfind('\n');
  const auto line = static_cast<std::uint32_t>(std::count(before.begin(), before.end(), '\n'));
  const std::string_view tail = last_newline == std::string_view::npos ? before : before.substr(last_newline + 1);
  return {line, utf16_units(tail)};
}

std::string object_literal_key(std::string_view name) {
  if (name == "__proto__") return "[\"__proto__\"]";
  return std::string(name);
}

std::string clean_docstring(std::string_view text) {
  // 1. Expand tabs to the next multiple of 8 characters since the last line end.
  std::string expanded;
  expanded.reserve(text.size());
  std::size_t col = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (c == '\t') {
      const std::size_t spaces = 8 - col % 8;
      expanded.append(spaces, ' ');
      col += spaces;
    } else {
      expanded.push_back(static_cast<char>(c));
      if (c == '\n' || c == '\r') {
        col = 0;
      } else if ((c & 0xC0) != 0x80) {
        ++col;
      }
    }
  }
  // 2. Split at every "\n".
  std::vector<std::string_view> lines;
  std::string_view rest = expanded;
  for (;;) {
    const std::size_t nl = rest.find('\n');
    if (nl == std::string_view::npos) {
      lines.push_back(rest);
      break;
    }
    lines.push_back(rest.substr(0, nl));
    rest.remove_prefix(nl + 1);
  }
  auto leading_spaces = [](std::string_view l) {
    std::size_t n = 0;
    while (n < l.size() && l[n] == ' ') ++n;
    return n;
  };
  // 3. The margin: least indentation of the later lines with content.
  std::optional<std::size_t> margin;
  for (std::size_t i = 1; i < lines.size(); ++i) {
    const std::size_t n = leading_spaces(lines[i]);
    if (n == lines[i].size()) continue;
    margin = margin ? std::min(*margin, n) : n;
  }
  const std::size_t m = margin.value_or(0);
  // 4. First line without its leading spaces, the others without the margin.
  std::string result(lines[0].substr(leading_spaces(lines[0])));
  for (std::size_t i = 1; i < lines.size(); ++i) {
    result.push_back('\n');
    result.append(lines[i].substr(std::min(m, leading_spaces(lines[i]))));
  }
  return result;
}

}  // namespace norva::js
