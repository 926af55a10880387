// Sections 7 to 13 of the bridge module: the marshalling helpers and the
// one-line converters, each written only when some signature needs it.

#include <algorithm>

#include "codegen_wasm/bridge_internal.h"
#include "codegen_wasm/bridge_texts.h"

namespace norva::bridge {
namespace {

namespace text = bridge_text;

bool is_kind(const WasmType& type, WasmKind kind) { return type.kind == kind; }

bool has_param(const std::vector<WasmSignature>& signatures, WasmKind kind) {
  return std::ranges::any_of(signatures, [&](const WasmSignature& sig) {
    return std::ranges::any_of(sig.params, [&](const auto& param) { return is_kind(param.second, kind); });
  });
}

bool has_return(const std::vector<WasmSignature>& signatures, WasmKind kind) {
  return std::ranges::any_of(signatures, [&](const WasmSignature& sig) { return sig.ret && is_kind(*sig.ret, kind); });
}

bool is_float_list(const WasmType& type) {
  return type.kind == WasmKind::PtrList && type.element().kind == WasmKind::F64;
}

// A list of floats read back into JavaScript boxes its integral values with
// __f64Box, as a float result does.
bool has_float_list(const std::vector<WasmSignature>& signatures) {
  return std::ranges::any_of(signatures, [](const WasmSignature& sig) {
    return (sig.ret && is_float_list(*sig.ret)) ||
           std::ranges::any_of(sig.params, [](const auto& param) { return is_float_list(param.second); });
  });
}

}  // namespace

bool takes_arrays(const std::vector<WasmSignature>& signatures) { return has_param(signatures, WasmKind::PtrArray); }

void append_helpers(std::string& out, const std::vector<WasmSignature>& signatures, bool uses_heap,
                    bool overflow_checked) {
  if (uses_heap) out += text::kStringHelpers;
  if (has_param(signatures, WasmKind::PtrList) || has_return(signatures, WasmKind::PtrList)) {
    out += text::kListHelpers;
  }
  if (takes_arrays(signatures)) out += text::kArrayHelpers;
  out += text::kI64ToJs;
  if (has_return(signatures, WasmKind::F64) || has_float_list(signatures)) out += text::kF64Box;
  if (has_param(signatures, WasmKind::F64)) out += text::kF64Arg;
  if (overflow_checked) out += text::kI64Oob;
}

}  // namespace norva::bridge
