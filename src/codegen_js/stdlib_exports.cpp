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

bool stdlib_module_exports(std::string_view module, std::string_view name) {
  if (!is_stdlib_module(module)) return false;
  std::string_view text = runtime_package_text(fmt::format("src/stdlib/{}.js", module));
  constexpr std::string_view kDeclarations[] = {"class ", "function* ", "function ", "const ", "let "};
  while (!text.empty()) {
    const std::size_t nl = text.find('\n');
    std::string_view line = text.substr(0, nl);
    text = nl == std::string_view::npos ? std::string_view{} : text.substr(nl + 1);
    if (!line.starts_with("export ")) continue;
    line.remove_prefix(7);
    if (line.starts_with("async ")) line.remove_prefix(6);
    if (line.starts_with("{")) {
      // `export { a, b as c };`: the name after `as`, or the name itself.
      line.remove_prefix(1);
      line = line.substr(0, line.find('}'));
      while (!line.empty()) {
        const std::size_t comma = line.find(',');
        std::string_view item = line.substr(0, comma);
        line = comma == std::string_view::npos ? std::string_view{} : line.substr(comma + 1);
        if (const std::size_t as = item.find(" as "); as != std::string_view::npos) item.remove_prefix(as + 4);
        while (!item.empty() && item.front() == ' ') item.remove_prefix(1);
        if (scan_js_identifier(item) == name) return true;
      }
      continue;
    }
    for (std::string_view declaration : kDeclarations) {
      if (!line.starts_with(declaration)) continue;
      if (scan_js_identifier(line.substr(declaration.size())) == name) return true;
      break;
    }
  }
  return false;
}

std::optional<std::vector<StdlibExport>> web_export_names(std::string_view module) {
  if (!module.starts_with("norva.")) return std::nullopt;
  std::string_view rest = module.substr(6);
  if (rest == "web") rest = {};
  else if (rest.starts_with("web.")) rest.remove_prefix(4);
  if (!rest.empty() && !is_web_module(rest)) return std::nullopt;
  const std::string file = rest.empty() ? std::string("src/web.js") : fmt::format("src/web/{}.js", rest);
  // The request helpers are async functions, which the standard-library
  // scan leaves out: here they count as functions.
  std::string text(runtime_package_text(file));
  constexpr std::string_view kAsync = "export async function ";
  for (std::size_t at = 0; (at = text.find(kAsync, at)) != std::string::npos; ++at) {
    if (at == 0 || text[at - 1] == '\n') text.erase(at + 7, 6);
  }
  std::vector<StdlibExport> exports = stdlib_exports_of_text(text);
  // The platform's Response is re-exported as a constant; every capitalised
  // export of these modules is a constructor.
  for (StdlibExport& x : exports) {
    if (x.name.front() >= 'A' && x.name.front() <= 'Z') x.is_class = true;
  }
  return exports;
}

}  // namespace norva::js
