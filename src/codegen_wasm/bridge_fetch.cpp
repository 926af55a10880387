// The edge loader's default export: a fetch handler that serves each
// admitted function at the URL path of its source name, its arguments read
// from the query string, its answer (or its failure) as JSON.

#include <fmt/format.h>

#include "codegen_wasm/bridge_internal.h"
#include "codegen_wasm/bridge_texts.h"

namespace norva {
namespace {

namespace text = bridge_text;

std::string_view query_parser(const WasmType& type) {
  switch (type.kind) {
    case WasmKind::I64:
    case WasmKind::F64:
    case WasmKind::I32: return "Number";
    case WasmKind::Ptr: return "String";
    default: return "JSON.parse";
  }
}

}  // namespace

void append_fetch_handler(std::string& loader, const std::vector<WasmSignature>& signatures) {
  loader += text::kFetchOpen;
  for (std::size_t i = 0; i < signatures.size(); ++i) {
    const WasmSignature& sig = signatures[i];
    std::string args;
    for (const auto& [name, type] : sig.params) {
      if (!args.empty()) args += ", ";
      args += fmt::format(text::kFetchArgFmt, query_parser(type), name);
    }
    loader += fmt::format(text::kFetchEntryFmt, sig.name, sanitize_js_identifier(sig.name), args,
                          i + 1 < signatures.size() ? "," : "");
  }
  loader += text::kFetchClose;
}

}  // namespace norva
