#pragma once
// The WebAssembly driver: which admitted functions end up in a valid module.
//
// `compile_wasm` runs the placement analysis, has the emitter emit the
// admitted functions and takes back every function it refuses until it
// refuses nothing, validates the module, and when the module does not
// validate finds the functions whose code breaks it (single trials, then
// pairs, then one function at a time) and sends them back to JavaScript. A
// function that cannot go to WebAssembly is never an error: it stays on the
// exact JavaScript path with its reason in `rejections`.
//
// The emitter and the validator are injected, so the search can be driven
// by deterministic stand-ins.

#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "codegen_wasm/wasm_output.h"
#include "parser/ast.h"
#include "wasm/admission.h"

namespace norva {

// What one emission with a fresh emitter context leaves behind.
struct EmittedModule {
  std::string bytes;                  // not guaranteed to validate
  std::vector<Rejection> rejections;  // functions the emitter refused, in its order
  std::set<std::string> math_imports;
  std::map<std::string, std::uint32_t> error_codes;
  bool uses_heap = false;
  bool raises_errors = false;
  bool uses_dicts = false;
};

struct WasmBackEnd {
  // Emits exactly the functions of `analysis.admitted` with a fresh context.
  std::function<EmittedModule(const Block& module, const AdmissionResult& analysis)> emit;
  // True when the bytes form a valid module.
  std::function<bool(std::string_view bytes)> validate;
};

// The real emitter and WABT's validator.
WasmBackEnd default_wasm_back_end();

[[nodiscard]] WasmOutput compile_wasm(const Block& module);
[[nodiscard]] WasmOutput compile_wasm(const Block& module, const WasmBackEnd& back_end);

// True for empty bytes; otherwise whether WABT's reader and validator, with
// their default features, accept the whole module. Their messages are
// discarded.
[[nodiscard]] bool validate_wasm(std::string_view bytes);

// One signature per admitted function, in the map's (name) order.
[[nodiscard]] std::vector<WasmSignature> lower_signatures(const std::map<std::string, FnSignature>& admitted);

// The module's imports and the named function definitions, deep copies in
// source order: what the JavaScript back end lowers into the exact twins.
[[nodiscard]] Module build_wasm_fragment(const Module& module, const std::vector<std::string>& names);

}  // namespace norva
