// The four loaders: how each host obtains the module's bytes, and the one
// tail they share (ABI check, instantiation with the import object).

#include <fmt/format.h>

#include <array>
#include <utility>

#include "codegen_wasm/bridge_internal.h"
#include "codegen_wasm/bridge_texts.h"

namespace norva::bridge {
namespace {

namespace text = bridge_text;

// The host side of every math function the module may import.
constexpr std::array<std::pair<std::string_view, std::string_view>, 16> kMathHosts = {{
    {"sqrt", "Math.sqrt"},   {"sin", "Math.sin"},     {"cos", "Math.cos"},     {"tan", "Math.tan"},
    {"asin", "Math.asin"},   {"acos", "Math.acos"},   {"atan", "Math.atan"},   {"atan2", "Math.atan2"},
    {"log", "Math.log"},     {"log2", "Math.log2"},   {"log10", "Math.log10"}, {"exp", "Math.exp"},
    {"pow", "Math.pow"},     {"ceil", "Math.ceil"},   {"floor", "Math.floor"}, {"fabs", "Math.abs"},
}};

std::string_view math_host(std::string_view name) {
  for (const auto& [import_name, host] : kMathHosts) {
    if (import_name == name) return host;
  }
  return {};
}

void append_url_line(std::string& out, std::string_view url) {
  out += fmt::format(text::kUrlLineFmt, quote_js_string(url));
}

}  // namespace

std::string import_object_line(const std::set<std::string>& math_imports, bool uses_dicts) {
  if (math_imports.empty() && !uses_dicts) return std::string(text::kImportsEmpty);
  std::vector<std::string> parts;
  if (!math_imports.empty()) {
    std::string math(text::kImportsMathOpen);
    bool first = true;
    for (const std::string& name : math_imports) {
      const std::string_view host = math_host(name);
      if (host.empty()) continue;  // not a function the host offers: no entry
      if (!first) math += ", ";
      first = false;
      math += fmt::format(text::kImportsMathEntryFmt, name, host);
    }
    math += text::kImportsMathClose;
    parts.push_back(std::move(math));
  }
  if (uses_dicts) parts.emplace_back(text::kImportsDict);
  std::string line(text::kImportsOpen);
  for (std::size_t i = 0; i < parts.size(); ++i) {
    if (i) line += ',';
    line += parts[i];
  }
  line += text::kImportsClose;
  return line;
}

void append_loader(std::string& out, BridgeKind kind, std::string_view url, std::string_view bytes,
                   const std::set<std::string>& math_imports, bool uses_dicts) {
  const std::string imports = import_object_line(math_imports, uses_dicts);
  switch (kind) {
    case 1:  // edge worker: the bytes travel inside the loader
      out += fmt::format(text::kEdgeBytesFmt, base64(bytes));
      out += text::kEdgeBytesDecoder;
      out += text::kLoaderOpen;
      out += imports;
      out += text::kEdgeCompile;
      break;
    case 2:  // WASI: offered as an import namespace, never started
      out += text::kWasiImports;
      out += text::kLoaderOpen;
      out += text::kWasiInstance;
      out += imports;
      out += text::kWasiOffer;
      append_url_line(out, url);
      out += text::kWasiCompile;
      break;
    case 3:  // Deno
      out += text::kLoaderOpen;
      out += imports;
      append_url_line(out, url);
      out += text::kDenoCompile;
      break;
    default:  // the js+wasm glue: read beside the glue under Node.js, fetched elsewhere
      out += text::kLoaderOpen;
      out += imports;
      append_url_line(out, url);
      out += text::kGlueLoaderBody;
      break;
  }
  out += text::kLoaderTail;
}

}  // namespace norva::bridge
