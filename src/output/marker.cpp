#include "output/marker.h"

#include <fmt/format.h>

#include <algorithm>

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

std::string shell_word(std::string_view word) {
  const auto plain = [](char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
           std::string_view("._+@%=,/-").find(c) != std::string_view::npos;
  };
  if (!word.empty() && std::ranges::all_of(word, plain)) return std::string(word);
  std::string quoted = "'";
  for (char c : word) {
    if (c == '\'') {
      quoted += "'\\''";
    } else {
      quoted += c;
    }
  }
  quoted += '\'';
  return quoted;
}

std::string deno_json(std::string_view entry) {
  // `deno task` hands the command to a shell: an entry name with blanks or
  // shell syntax in it must stay one word and run nothing of its own.
  // JSON escaping of the command is the same as the TOML-and-JSON quoting.
  return fmt::format("{{\n  \"tasks\": {{\n    \"start\": {}\n  }}\n}}\n",
                     quote_string_literal(fmt::format("deno run --allow-read {}", shell_word(entry))));
}

std::string wrangler_toml(std::string_view stem, std::string_view entry) {
  return fmt::format("name = {}\nmain = {}\ncompatibility_date = \"2024-09-25\"\n", quote_string_literal(stem),
                     quote_string_literal(fmt::format("./{}", entry)));
}

std::string_view edge_package_json() {
  return "{\n  \"private\": true,\n  \"type\": \"module\",\n  \"devDependencies\": {\n    \"wrangler\": \"^3\"\n  "
         "}\n}\n";
}

}  // namespace norva::out
