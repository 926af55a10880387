// The WebAssembly lowering of a compilation unit and the JavaScript twins
// that the js+wasm glue falls back to.

#include "base/clock.h"
#include "codegen_js/entry_points.h"
#include "codegen_wasm/driver.h"
#include "driver/unit.h"

namespace norva::driver {

std::optional<WasmOutput> Unit::lower_wasm() {
  if (!run_to(Phase::StarImports)) return std::nullopt;
  if (wasm_) return wasm_;
  const std::uint64_t started = monotonic_ns();
  wasm_ = compile_wasm(module_);
  record(Phase::Wasm, started);
  return wasm_;
}

std::optional<std::string> Unit::lower_twins(const std::vector<std::string>& names) {
  if (!run_to(Phase::StarImports)) return std::nullopt;
  // The fragment builder reads a whole module; the statements are lent to
  // it rather than copied, and the fragment holds copies of its own.
  Module whole;
  whole.body = std::move(module_);
  const Module fragment = build_wasm_fragment(whole, names);
  module_ = std::move(whole.body);
  EmitOptions options;
  options.module_overrides = &npm_overrides_;
  return generate_with_options(fragment.body, options);
}

}  // namespace norva::driver
