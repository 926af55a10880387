// Source Map v3 text of one module: mappings sorted by generated position,
// Base64 VLQ deltas, names attached where the source and the generated
// text hold the same identifier at the mapped positions.

#include "codegen_js/source_map.h"

#include <algorithm>
#include <array>
#include <numeric>
#include <unordered_map>

#include <fmt/format.h>

#include "base/unicode.h"

namespace norva {
namespace {

constexpr std::string_view kBase64 = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

constexpr std::array<std::string_view, 43> kNotNames = {
    "def",    "return", "if",       "else",   "elif",   "for",    "while", "in",       "and",
    "or",     "not",    "None",     "True",   "False",  "class",  "import", "from",    "as",
    "with",   "try",    "except",   "finally", "raise", "lambda", "pass",  "break",    "continue",
    "global", "nonlocal", "yield",  "async",  "await",  "del",    "assert", "is",      "let",
    "const",  "var",    "function", "of",     "export", "new",    "typeof"};

void append_json_string(std::string& out, std::string_view text) {
  out += '"';
  for (const char c : text) {
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\b': out += "\\b"; break;
      case '\t': out += "\\t"; break;
      case '\n': out += "\\n"; break;
      case '\f': out += "\\f"; break;
      case '\r': out += "\\r"; break;
      default:
        if (static_cast<unsigned char>(c) < 0x20) {
          out += fmt::format("\\u{:04x}", static_cast<unsigned char>(c));
        } else {
          out += c;
        }
    }
  }
  out += '"';
}

// Byte offsets of the start of every line, so a name lookup does not walk
// the text from its start for each mapping.
std::vector<std::size_t> line_starts(std::string_view text) {
  std::vector<std::size_t> starts{0};
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\n') starts.push_back(i + 1);
  }
  return starts;
}

bool is_name_start(char32_t cp) { return cp == '_' || unicode::has_xid_start(cp); }
bool is_name_continue(char32_t cp) { return cp == '_' || unicode::has_xid_continue(cp); }

std::optional<std::string> identifier_in(std::string_view text, const std::vector<std::size_t>& starts,
                                         std::uint32_t line, std::uint32_t column) {
  if (line >= starts.size()) return std::nullopt;
  std::size_t pos = starts[line];
  std::uint32_t col = 0;
  // Columns count UTF-16 code units, as the recorded positions do.
  while (col < column) {
    if (pos >= text.size() || text[pos] == '\n') return std::nullopt;
    const unicode::Decoded d = unicode::decode_utf8(text, pos);
    const unsigned len = d.length == 0 ? 1 : d.length;
    col += (d.length != 0 && d.cp >= 0x10000) ? 2 : 1;
    pos += len;
  }
  if (col != column || pos >= text.size()) return std::nullopt;
  const std::size_t begin = pos;
  bool first = true;
  while (pos < text.size()) {
    const unicode::Decoded d = unicode::decode_utf8(text, pos);
    if (d.length == 0 || !(first ? is_name_start(d.cp) : is_name_continue(d.cp))) break;
    pos += d.length;
    first = false;
  }
  if (pos == begin) return std::nullopt;
  std::string run(text.substr(begin, pos - begin));
  for (std::string_view k : kNotNames) {
    if (k == run) return std::nullopt;
  }
  return run;
}

}  // namespace

void append_vlq(std::string& out, std::int64_t value) {
  std::uint64_t v = value < 0 ? (static_cast<std::uint64_t>(-(value + 1)) + 1) * 2 + 1 : static_cast<std::uint64_t>(value) * 2;
  do {
    std::uint64_t digit = v & 31;
    v >>= 5;
    if (v != 0) digit |= 32;
    out += kBase64[digit];
  } while (v != 0);
}

std::optional<std::string> identifier_at(std::string_view text, std::uint32_t line, std::uint32_t column) {
  return identifier_in(text, line_starts(text), line, column);
}

std::string source_map_json(const SourceMapBuilder& map) {
  const auto shifted = [&](const Mapping& m) {
    return m.gen_line >= map.shift_boundary ? m.gen_line + map.line_shift : m.gen_line;
  };
  std::vector<std::size_t> order(map.mappings.size());
  std::iota(order.begin(), order.end(), 0);
  std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
    const Mapping& x = map.mappings[a];
    const Mapping& y = map.mappings[b];
    const std::uint32_t lx = shifted(x), ly = shifted(y);
    return lx != ly ? lx < ly : x.gen_col < y.gen_col;
  });

  const bool with_names = map.sources_content.has_value() && map.generated_text.has_value();
  std::vector<std::size_t> src_starts, gen_starts;
  if (with_names) {
    src_starts = line_starts(*map.sources_content);
    gen_starts = line_starts(*map.generated_text);
  }
  std::vector<std::string> names;
  std::unordered_map<std::string, std::int64_t> name_index;

  std::string mappings;
  std::uint32_t line = 0;
  std::int64_t prev_col = 0, prev_src_line = 0, prev_src_col = 0, prev_name = 0;
  bool first = true;
  for (const std::size_t i : order) {
    const Mapping& m = map.mappings[i];
    const std::uint32_t gen_line = shifted(m);
    bool new_line = false;
    while (line < gen_line) {
      mappings += ';';
      ++line;
      prev_col = 0;
      new_line = true;
    }
    if (!first && !new_line) mappings += ',';
    first = false;
    append_vlq(mappings, static_cast<std::int64_t>(m.gen_col) - prev_col);
    mappings += 'A';
    append_vlq(mappings, static_cast<std::int64_t>(m.src_line) - prev_src_line);
    append_vlq(mappings, static_cast<std::int64_t>(m.src_col) - prev_src_col);
    prev_col = m.gen_col;
    prev_src_line = m.src_line;
    prev_src_col = m.src_col;
    if (with_names) {
      const auto s = identifier_in(*map.sources_content, src_starts, m.src_line, m.src_col);
      if (s) {
        const auto g = identifier_in(*map.generated_text, gen_starts, gen_line, m.gen_col);
        if (g && *g == *s) {
          auto [it, fresh] = name_index.emplace(*s, static_cast<std::int64_t>(names.size()));
          if (fresh) names.push_back(*s);
          append_vlq(mappings, it->second - prev_name);
          prev_name = it->second;
        }
      }
    }
  }

  std::string out = "{\"file\":";
  append_json_string(out, map.file);
  out += ",\"mappings\":";
  append_json_string(out, mappings);
  out += ",\"names\":[";
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (i > 0) out += ',';
    append_json_string(out, names[i]);
  }
  out += "],\"sourceRoot\":\"\",\"sources\":[";
  append_json_string(out, map.source_path);
  out += ']';
  if (map.sources_content) {
    out += ",\"sourcesContent\":[";
    append_json_string(out, *map.sources_content);
    out += ']';
  }
  out += ",\"version\":3}";
  return out;
}

std::string bundle_source_map_json(std::string_view file, const std::vector<std::string>& sources,
                                   const std::vector<std::optional<std::string>>& contents,
                                   const std::vector<std::uint32_t>& ignore_list,
                                   std::vector<BundleSegment> segments) {
  std::stable_sort(segments.begin(), segments.end(), [](const BundleSegment& x, const BundleSegment& y) {
    if (x.gen_line != y.gen_line) return x.gen_line < y.gen_line;
    if (x.gen_col != y.gen_col) return x.gen_col < y.gen_col;
    return x.source < y.source;
  });
  std::string mappings;
  std::uint32_t line = 0;
  std::int64_t prev_col = 0, prev_source = 0, prev_src_line = 0, prev_src_col = 0;
  bool first = true;
  for (const BundleSegment& s : segments) {
    bool new_line = false;
    while (line < s.gen_line) {
      mappings += ';';
      ++line;
      prev_col = 0;
      new_line = true;
    }
    if (!first && !new_line) mappings += ',';
    first = false;
    // Only the generated column starts again on each line; the source
    // fields are relative to the previous segment wherever it stood.
    append_vlq(mappings, static_cast<std::int64_t>(s.gen_col) - prev_col);
    append_vlq(mappings, static_cast<std::int64_t>(s.source) - prev_source);
    append_vlq(mappings, static_cast<std::int64_t>(s.src_line) - prev_src_line);
    append_vlq(mappings, static_cast<std::int64_t>(s.src_col) - prev_src_col);
    prev_col = s.gen_col;
    prev_source = s.source;
    prev_src_line = s.src_line;
    prev_src_col = s.src_col;
  }

  std::string ignored;
  for (std::size_t i = 0; i < ignore_list.size(); ++i) {
    if (i > 0) ignored += ',';
    ignored += std::to_string(ignore_list[i]);
  }
  std::string out = "{\"file\":";
  append_json_string(out, file);
  if (!ignore_list.empty()) out += fmt::format(",\"ignoreList\":[{}]", ignored);
  out += ",\"mappings\":";
  append_json_string(out, mappings);
  out += ",\"names\":[],\"sourceRoot\":\"\",\"sources\":[";
  for (std::size_t i = 0; i < sources.size(); ++i) {
    if (i > 0) out += ',';
    append_json_string(out, sources[i]);
  }
  out += "],\"sourcesContent\":[";
  for (std::size_t i = 0; i < contents.size(); ++i) {
    if (i > 0) out += ',';
    if (contents[i]) {
      append_json_string(out, *contents[i]);
    } else {
      out += "null";
    }
  }
  out += "],\"version\":3";
  if (!ignore_list.empty()) out += fmt::format(",\"x_google_ignoreList\":[{}]", ignored);
  out += '}';
  return out;
}

}  // namespace norva
