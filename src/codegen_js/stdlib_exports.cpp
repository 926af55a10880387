// The names a star import of a standard-library module binds: read from the
// run-time module's own text, one per top-level export declaration line, so
// the compiler and the package cannot disagree.

#include <fmt/core.h>

#include "codegen_js/lowering.h"
#include "runtime/inline_runtime.h"
#include "runtime/package_files.h"

namespace norva::js {

namespace {

// How a top-level export line of a run-time module text names its export.
enum class ExportForm : std::uint8_t { Class, Declaration, AsyncFunction, List };

// Calls `each(name, form)` for every name exported by a line that starts, in
// the first column, with "export ": a class, function*, function, const or
// let declaration, an async function, or an `export { a, b as c }` list
// (the name after `as`). Names are as written; callers decide which forms
// and which names count.
template <class Each>
void for_each_export(std::string_view text, Each each) {
  constexpr std::pair<std::string_view, ExportForm> kPrefixes[] = {
      {"class ", ExportForm::Class},          {"function* ", ExportForm::Declaration},
      {"function ", ExportForm::Declaration}, {"const ", ExportForm::Declaration},
      {"let ", ExportForm::Declaration},      {"async function ", ExportForm::AsyncFunction},
  };
  while (!text.empty()) {
    const std::size_t nl = text.find('\n');
    std::string_view line = text.substr(0, nl);
    text = nl == std::string_view::npos ? std::string_view{} : text.substr(nl + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (!line.starts_with("export ")) continue;
    line.remove_prefix(7);
    if (line.starts_with("{")) {
      std::string_view list = line.substr(1, line.find('}') - 1);
      while (!list.empty()) {
        const std::size_t comma = list.find(',');
        std::string_view item = list.substr(0, comma);
        list = comma == std::string_view::npos ? std::string_view{} : list.substr(comma + 1);
        if (const std::size_t as = item.find(" as "); as != std::string_view::npos) item.remove_prefix(as + 4);
        while (!item.empty() && item.front() == ' ') item.remove_prefix(1);
        if (const std::string_view name = scan_js_identifier(item); !name.empty()) each(name, ExportForm::List);
      }
      continue;
    }
    for (const auto& [prefix, form] : kPrefixes) {
      if (!line.starts_with(prefix)) continue;
      if (const std::string_view name = scan_js_identifier(line.substr(prefix.size())); !name.empty()) {
        each(name, form);
      }
      break;
    }
  }
}

std::string_view stdlib_module_text(std::string_view module) {
  return runtime_package_text(fmt::format("src/stdlib/{}.js", module));
}

// The exported names a star import binds: declared ones (a class, function or
// constant, not a re-export list) whose names do not start with "_". The web
// modules' request helpers are async functions, which count there too.
std::vector<StdlibExport> exports_of_text(std::string_view text, bool async_counts) {
  std::vector<StdlibExport> out;
  for_each_export(text, [&out, async_counts](std::string_view name, ExportForm form) {
    const bool declared = form == ExportForm::Class || form == ExportForm::Declaration ||
                          (async_counts && form == ExportForm::AsyncFunction);
    if (declared && name.front() != '_') out.push_back(StdlibExport{std::string(name), form == ExportForm::Class});
  });
  return out;
}

}  // namespace

std::vector<StdlibExport> stdlib_exports_of_text(std::string_view text) { return exports_of_text(text, false); }

std::optional<std::vector<StdlibExport>> stdlib_export_names(std::string_view module) {
  if (!is_stdlib_module(module)) return std::nullopt;
  return stdlib_exports_of_text(stdlib_module_text(module));
}

std::optional<NameSet> stdlib_importable_names(std::string_view module) {
  if (!is_stdlib_module(module)) return std::nullopt;
  NameSet names;
  for_each_export(stdlib_module_text(module), [&names](std::string_view name, ExportForm) { names.emplace(name); });
  return names;
}

std::optional<std::vector<StdlibExport>> web_export_names(std::string_view module) {
  if (!module.starts_with("norva.")) return std::nullopt;
  std::string_view rest = module.substr(6);
  if (rest == "web") rest = {};
  else if (rest.starts_with("web.")) rest.remove_prefix(4);
  if (!rest.empty() && !is_web_module(rest)) return std::nullopt;
  const std::string file = rest.empty() ? std::string("src/web.js") : fmt::format("src/web/{}.js", rest);
  std::vector<StdlibExport> exports = exports_of_text(runtime_package_text(file), true);
  // The platform's Response is re-exported as a constant; every capitalised
  // export of these modules is a constructor.
  for (StdlibExport& x : exports) {
    if (x.name.front() >= 'A' && x.name.front() <= 'Z') x.is_class = true;
  }
  return exports;
}

}  // namespace norva::js
