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

// Byte offsets of the start of every line of the source, so that a name
// lookup does not walk the text from its start for each mapping. The lexer
// refuses texts of 4 GiB and more: 32 bits hold every offset.
std::vector<std::uint32_t> line_starts(std::string_view text) {
  std::vector<std::uint32_t> starts{0};
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\n') starts.push_back(static_cast<std::uint32_t>(i + 1));
  }
  return starts;
}

bool is_name_start(char32_t cp) { return cp == '_' || unicode::has_xid_start(cp); }
bool is_name_continue(char32_t cp) { return cp == '_' || unicode::has_xid_continue(cp); }

bool is_keyword(std::string_view run) {
  return std::find(kNotNames.begin(), kNotNames.end(), run) != kNotNames.end();
}

// The identifier that starts `column` UTF-16 units into the line that starts
// at byte `line_start`, keywords included; empty when there is none.
std::string_view identifier_run(std::string_view text, std::size_t line_start, std::uint32_t column) {
  std::size_t pos = line_start;
  std::uint32_t col = 0;
  // Columns count UTF-16 code units, as the recorded positions do.
  while (col < column) {
    if (pos >= text.size() || text[pos] == '\n') return {};
    const unicode::Decoded d = unicode::decode_utf8(text, pos);
    const unsigned len = d.length == 0 ? 1 : d.length;
    col += (d.length != 0 && d.cp >= 0x10000) ? 2 : 1;
    pos += len;
  }
  if (col != column || pos >= text.size()) return {};
  const std::size_t begin = pos;
  bool first = true;
  while (pos < text.size()) {
    const unicode::Decoded d = unicode::decode_utf8(text, pos);
    if (d.length == 0 || !(first ? is_name_start(d.cp) : is_name_continue(d.cp))) break;
    pos += d.length;
    first = false;
  }
  return text.substr(begin, pos - begin);
}

// The start of each generated line in turn: the mappings are written in
// generated order, so the lines are met in order and a forward scan finds
// each one without a table of the whole output.
class LineCursor {
 public:
  explicit LineCursor(std::string_view text) : text_(text) {}

  // The byte offset of line `line` (not before the last one asked for);
  // nothing past the end of the text.
  std::optional<std::size_t> start_of(std::uint32_t line) {
    while (line_ < line) {
      const std::size_t nl = text_.find('\n', start_);
      if (nl == std::string_view::npos) return std::nullopt;
      start_ = nl + 1;
      ++line_;
    }
    return start_;
  }

 private:
  std::string_view text_;
  std::uint32_t line_ = 0;
  std::size_t start_ = 0;
};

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
  const std::vector<std::uint32_t> starts = line_starts(text);
  if (line >= starts.size()) return std::nullopt;
  const std::string_view run = identifier_run(text, starts[line], column);
  if (run.empty() || is_keyword(run)) return std::nullopt;
  return std::string(run);
}

std::string source_map_json(const SourceMapBuilder& map) {
  const auto shifted = [&](const Mapping& m) {
    return m.gen_line >= map.shift_boundary ? m.gen_line + map.line_shift : m.gen_line;
  };
  const auto before = [&](const Mapping& x, const Mapping& y) {
    const std::uint32_t lx = shifted(x), ly = shifted(y);
    return lx != ly ? lx < ly : x.gen_col < y.gen_col;
  };
  // The emitter records positions as it writes, so the mappings nearly
  // always come in generated order already; only otherwise is an order
  // made and sorted (stable: equal positions keep recording order).
  std::vector<std::uint32_t> order;
  if (!std::is_sorted(map.mappings.begin(), map.mappings.end(), before)) {
    order.resize(map.mappings.size());
    std::iota(order.begin(), order.end(), 0u);
    std::stable_sort(order.begin(), order.end(),
                     [&](std::uint32_t a, std::uint32_t b) { return before(map.mappings[a], map.mappings[b]); });
  }

  const bool with_names = map.sources_content.has_value() && map.generated_text.has_value();
  const std::string_view source = with_names ? *map.sources_content : std::string_view();
  std::vector<std::uint32_t> src_starts;
  if (with_names) src_starts = line_starts(source);
  LineCursor generated(with_names ? *map.generated_text : std::string_view());
  // Names are views into the source text, which outlives this call.
  std::vector<std::string_view> names;
  std::unordered_map<std::string_view, std::int64_t> name_index;

  std::string out = "{\"file\":";
  append_json_string(out, map.file);
  out += ",\"mappings\":\"";
  // Mappings are written straight into the JSON text: their characters
  // (Base64 digits, ',' and ';') need no escaping. About six bytes each.
  const std::size_t content = map.sources_content ? map.sources_content->size() : 0;
  out.reserve(out.size() + map.mappings.size() * 6 + map.leading_lines + content + content / 8 +
              map.source_path.size() + 64);
  out.append(map.leading_lines, ';');
  std::uint32_t line = 0;
  std::int64_t prev_col = 0, prev_src_line = 0, prev_src_col = 0, prev_name = 0;
  bool first = true;
  for (std::size_t k = 0; k < map.mappings.size(); ++k) {
    const Mapping& m = map.mappings[order.empty() ? k : order[k]];
    const std::uint32_t gen_line = shifted(m);
    bool new_line = false;
    if (line < gen_line) {
      out.append(gen_line - line, ';');
      line = gen_line;
      prev_col = 0;
      new_line = true;
    }
    if (!first && !new_line) out += ',';
    first = false;
    append_vlq(out, static_cast<std::int64_t>(m.gen_col) - prev_col);
    out += 'A';
    append_vlq(out, static_cast<std::int64_t>(m.src_line) - prev_src_line);
    append_vlq(out, static_cast<std::int64_t>(m.src_col) - prev_src_col);
    prev_col = m.gen_col;
    prev_src_line = m.src_line;
    prev_src_col = m.src_col;
    if (with_names && m.src_line < src_starts.size()) {
      const std::string_view s = identifier_run(source, src_starts[m.src_line], m.src_col);
      if (s.empty() || is_keyword(s)) continue;
      const std::optional<std::size_t> g_start = generated.start_of(gen_line);
      if (!g_start || identifier_run(*map.generated_text, *g_start, m.gen_col) != s) continue;
      auto [it, fresh] = name_index.emplace(s, static_cast<std::int64_t>(names.size()));
      if (fresh) names.push_back(s);
      append_vlq(out, it->second - prev_name);
      prev_name = it->second;
    }
  }
  out += '"';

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
