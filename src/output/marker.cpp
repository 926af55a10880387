#include "output/marker.h"

#include <fmt/format.h>

#include "base/unicode.h"
#include "base/utf8.h"
#include "wasm/sections.h"

namespace norva::out {
namespace {

constexpr std::size_t kMarkerWindow = 512;

// Skips characters with the White_Space property; ill-formed bytes end the
// run (the caller has already replaced them).
std::size_t skip_white_space(std::string_view text, std::size_t pos) {
  while (pos < text.size()) {
    const unicode::Decoded d = unicode::decode_utf8(text, pos);
    if (d.length == 0 || !unicode::has_white_space(d.cp)) break;
    pos += d.length;
  }
  return pos;
}

}  // namespace

const std::string& marker_line() {
  static const std::string line =
      fmt::format("// {} — do not edit; regenerate with `norva compile`.\n", wasm::kGeneratedTag);
  return line;
}

bool has_generated_marker(std::string_view bytes) {
  const std::string text = utf8_lossy(bytes.substr(0, kMarkerWindow));
  const std::string_view rest = std::string_view(text).substr(skip_white_space(text, 0));
  return rest.starts_with("// ") && rest.substr(3).starts_with(wasm::kGeneratedTag);
}

std::string shift_source_map_for_marker(std::string_view map_json) {
  constexpr std::string_view key = "\"mappings\":";
  const std::size_t at = map_json.find(key);
  if (at == std::string_view::npos) return std::string(map_json);
  const std::size_t quote = skip_white_space(map_json, at + key.size());
  if (quote >= map_json.size() || map_json[quote] != '"') return std::string(map_json);
  std::string out(map_json.substr(0, quote + 1));
  out += ';';
  out += map_json.substr(quote + 1);
  return out;
}

std::string quote_string_literal(std::string_view text) {
  std::string out = "\"";
  for (const char c : text) {
    switch (c) {
      case '\t': out += "\\t"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      default:
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) {
          out += fmt::format("\\u{:04X}", static_cast<unsigned char>(c));
        } else {
          out += c;
        }
    }
  }
  out += '"';
  return out;
}

std::string deno_json(std::string_view entry) {
  // JSON escaping of the entry is the same as the TOML-and-JSON quoting.
  return fmt::format("{{\n  \"tasks\": {{\n    \"start\": {}\n  }}\n}}\n",
                     quote_string_literal(fmt::format("deno run --allow-read {}", entry)));
}

}  // namespace norva::out
