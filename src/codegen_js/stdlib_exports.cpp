// The names a star import of a standard-library module binds: read from the
// run-time module's own text, one per top-level export declaration line, so
// the compiler and the package cannot disagree.

#include <fmt/core.h>

#include "codegen_js/lowering.h"
#include "runtime/inline_runtime.h"
#include "runtime/package_files.h"

namespace norva::js {

std::vector<StdlibExport> stdlib_exports_of_text(std::string_view text) {
  constexpr std::pair<std::string_view, bool> kPrefixes[] = {
      {"export class ", true},   {"export function* ", false}, {"export function ", false},
      {"export const ", false}, {"export let ", false},
  };
  std::vector<StdlibExport> out;
  while (!text.empty()) {
    const std::size_t nl = text.find('\n');
    std::string_view line = text.substr(0, nl);
    text = nl == std::string_view::npos ? std::string_view{} : text.substr(nl + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    for (const auto& [prefix, is_class] : kPrefixes) {
      if (!line.starts_with(prefix)) continue;
      const std::string_view name = scan_js_identifier(line.substr(prefix.size()));
      if (!name.empty() && name.front() != '_') out.push_back(StdlibExport{std::string(name), is_class});
      break;
    }
  }
  return out;
}

std::optional<std::vector<StdlibExport>> stdlib_export_names(std::string_view module) {
  if (!is_stdlib_module(module)) return std::nullopt;
  return stdlib_exports_of_text(runtime_package_text(fmt::format("src/stdlib/{}.js", module)));
}

}  // namespace norva::js
