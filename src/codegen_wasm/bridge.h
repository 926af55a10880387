#pragma once
// The JavaScript module around a WebAssembly module. It loads the module's
// bytes, refuses a module whose ABI record differs from the one this
// compiler writes, instantiates it with its host imports, and exports one
// wrapper per admitted function. A wrapper converts arguments and results,
// and answers every call that the fast path cannot answer exactly (an
// argument or result beyond 64 bits, a trap, a refused container) with the
// function's exact JavaScript twin, or, in a host loader that carries no
// twins, throws.
//
// The generators are pure functions of their inputs and never fail.

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "codegen_wasm/wasm_output.h"

namespace norva {

// What obtains the module's bytes: 0 the js+wasm glue (a file beside the
// glue, read under Node.js or fetched), 1 the edge-worker loader (bytes
// embedded as Base64), 2 the WASI loader, 3 the Deno loader. Any other
// number is treated as 0.
using BridgeKind = std::uint8_t;

// The whole bridge module. `bytes` is read by kind 1 only; `twins` (the
// JavaScript back end's lowering of the fragment module) only by kind 0;
// `module_specifier` (the module that imports the glue, from beside it;
// empty when there is none) only with twins, to import the module's own
// exception classes back.
std::string generate_bridge(BridgeKind kind, std::string_view url, std::string_view bytes,
                            const std::vector<WasmSignature>& signatures, const std::set<std::string>& math_imports,
                            bool uses_heap, bool raises_errors, const std::map<std::string, std::uint32_t>& error_codes,
                            bool uses_dicts, bool overflow_checked, const std::optional<std::string>& twins,
                            std::string_view module_specifier = {});

// The js+wasm glue: kind 0, no module bytes.
std::string generate_wasm_glue(const WasmOutput& output, std::string_view url, const std::optional<std::string>& twins,
                               std::string_view module_specifier = {});
// A host loader (kind 1, 2 or 3), without twins.
std::string generate_wasm_loader(BridgeKind kind, std::string_view url, const WasmOutput& output);

// Appends to an edge loader the default export whose `fetch` handler serves
// each function at the URL path of its source name.
void append_fetch_handler(std::string& loader, const std::vector<WasmSignature>& signatures);

// A single-quoted JavaScript string literal whose value is `text`.
std::string quote_js_string(std::string_view text);
// The name generated JavaScript uses for a source name: the JavaScript back
// end's own reserved-word rule, so both sides agree on every export name.
std::string sanitize_js_identifier(std::string_view name);

}  // namespace norva
