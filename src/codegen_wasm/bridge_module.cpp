// The bridge module as a whole: its sections in order, each under its
// condition, and the sections that are not about marshalling or wrappers
// (header, hoisted twin imports, dict namespace, ABI check, error table,
// twins block).

#include <fmt/format.h>

#include "codegen_wasm/bridge_internal.h"
#include "codegen_wasm/bridge_texts.h"
#include "wasm/sections.h"

namespace norva {
namespace {

namespace text = bridge_text;

constexpr std::string_view kImportPrefix = "import ";
constexpr std::string_view kExportPrefix = "export ";

// The twins' own import statements: an ES module declares them only at its
// top level, so they are lifted out of the twins block.
void append_hoisted_imports(std::string& out, std::string_view twins) {
  for (std::string_view line : bridge::split_lines(twins)) {
    if (line.starts_with(kImportPrefix)) {
      out += line;
      out += '\n';
    }
  }
}

void append_abi_check(std::string& out) {
  out += fmt::format(text::kAbiCheckFmt, wasm::kAbiVersion, bridge::double_quote_js(wasm::kListLayout),
                     bridge::double_quote_js(wasm::kArrayLayout), bridge::double_quote_js(wasm::kAbiSectionName));
}

// The words of the twins' import lines: a module class named like one of
// them (or like the glue's own `__` names) is left to the error table, since
// importing it as well would declare the name twice.
bool clashes_with_glue(const std::string& name, std::string_view twins) {
  if (name.starts_with("__")) return true;
  for (std::string_view line : bridge::split_lines(twins)) {
    if (!line.starts_with(kImportPrefix)) continue;
    std::size_t i = 0;
    while (i < line.size()) {
      const auto word_char = [](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '$' ||
               static_cast<unsigned char>(c) >= 0x80;
      };
      std::size_t j = i;
      while (j < line.size() && word_char(line[j])) ++j;
      if (j > i && line.substr(i, j - i) == name) return true;
      i = j == i ? i + 1 : j;
    }
  }
  return false;
}

// The module classes the glue imports back from its module (see
// kModuleClassesImportFmt): empty without a module or a twin lowering.
std::map<std::string, std::uint32_t> module_error_classes(const std::map<std::string, std::uint32_t>& error_codes,
                                                          std::string_view module_specifier,
                                                          const std::optional<std::string>& twins) {
  std::map<std::string, std::uint32_t> out;
  if (module_specifier.empty() || !twins) return out;
  for (const auto& [name, code] : error_codes) {
    if (!clashes_with_glue(name, *twins)) out.emplace(name, code);
  }
  return out;
}

void append_module_classes_import(std::string& out, const std::map<std::string, std::uint32_t>& classes,
                                  std::string_view module_specifier) {
  if (classes.empty()) return;
  std::string names;
  for (const auto& [name, code] : classes) {
    if (!names.empty()) names += ", ";
    names += name;
  }
  out += fmt::format(text::kModuleClassesImportFmt, names, bridge::double_quote_js(module_specifier));
}

void append_error_check(std::string& out, const std::map<std::string, std::uint32_t>& error_codes,
                        const std::map<std::string, std::uint32_t>& classes, bool uses_heap) {
  out += text::kErrorNamesOpen;
  for (const auto& [name, code] : error_codes) {
    out += fmt::format(text::kErrorNameEntryFmt, code, bridge::double_quote_js(name));
  }
  if (!classes.empty()) {
    out += text::kErrorClassesOpen;
    for (const auto& [name, code] : classes) out += fmt::format(text::kErrorClassEntryFmt, code, name);
  }
  out += text::kCheckErrOpen;
  if (uses_heap) out += text::kCheckErrWithMessage;
  if (!classes.empty()) out += text::kCheckErrModuleClass;
  out += text::kCheckErrClose;
}

// The twins inside a function scope, so that their top-level names never
// meet the module's own; `__jsfb` holds them under the wrappers' names.
void append_twins_block(std::string& out, std::string_view twins, const std::vector<WasmSignature>& signatures) {
  out += text::kTwinsOpen;
  for (std::string_view line : bridge::split_lines(twins)) {
    if (line.starts_with(kImportPrefix)) continue;
    // A list of exports (an escaped name exported under its own) declares
    // nothing: inside the block it has no meaning.
    if (line.starts_with("export {")) continue;
    if (line.starts_with(kExportPrefix)) line.remove_prefix(kExportPrefix.size());
    out += line;
    out += '\n';
  }
  std::string names;
  for (const WasmSignature& sig : signatures) {
    if (!names.empty()) names += ", ";
    names += sanitize_js_identifier(sig.name);
  }
  out += fmt::format(text::kTwinsReturnFmt, names);
  out += text::kTwinsClose;
}

}  // namespace

std::string generate_bridge(BridgeKind kind, std::string_view url, std::string_view bytes,
                            const std::vector<WasmSignature>& signatures, const std::set<std::string>& math_imports,
                            bool uses_heap, bool raises_errors, const std::map<std::string, std::uint32_t>& error_codes,
                            bool uses_dicts, bool overflow_checked, const std::optional<std::string>& twins,
                            std::string_view module_specifier) {
  // Only the glue carries twins, and it falls back only where the 64-bit
  // guard is in force.
  const bool fallback = twins.has_value() && overflow_checked;
  std::string out;
  const std::map<std::string, std::uint32_t> classes =
      raises_errors ? module_error_classes(error_codes, module_specifier, twins) : std::map<std::string, std::uint32_t>{};
  out += text::kHeader;
  const bool array_views = fallback && bridge::takes_arrays(signatures);
  if (fallback) append_hoisted_imports(out, *twins);
  if (array_views) out += text::kArrayViewsImport;
  append_module_classes_import(out, classes, module_specifier);
  if (uses_dicts) out += text::kDictNamespace;
  append_abi_check(out);
  bridge::append_loader(out, kind, url, bytes, math_imports, uses_dicts);
  if (raises_errors) append_error_check(out, error_codes, classes, uses_heap);
  bridge::append_helpers(out, signatures, uses_heap, overflow_checked);
  if (fallback) append_twins_block(out, *twins, signatures);
  if (array_views) out += text::kArrayViews;
  for (const WasmSignature& sig : signatures) {
    out += '\n';
    bridge::append_wrapper(out, sig, uses_heap, raises_errors, overflow_checked, fallback);
  }
  return out;
}

std::string generate_wasm_glue(const WasmOutput& output, std::string_view url, const std::optional<std::string>& twins,
                              std::string_view module_specifier) {
  return generate_bridge(0, url, {}, output.signatures, output.math_imports, output.uses_heap, output.raises_errors,
                         output.error_codes, output.uses_dicts, output.overflow_checked, twins, module_specifier);
}

std::string generate_wasm_loader(BridgeKind kind, std::string_view url, const WasmOutput& output) {
  return generate_bridge(kind, url, output.bytes, output.signatures, output.math_imports, output.uses_heap,
                         output.raises_errors, output.error_codes, output.uses_dicts, output.overflow_checked,
                         std::nullopt);
}

}  // namespace norva
