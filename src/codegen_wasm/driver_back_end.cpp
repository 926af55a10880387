// The production back end of the driver: the module emitter, each emission
// with a fresh context, and WABT's validator.

#include <utility>

#include "codegen_wasm/driver.h"
#include "codegen_wasm/emit_wasm.h"

namespace norva {

WasmBackEnd default_wasm_back_end() {
  return {
      [](const Block& module, const AdmissionResult& analysis) {
        WasmEmitter ctx;
        EmittedModule out;
        out.bytes = emit_wasm_module(ctx, module, analysis);
        out.rejections = std::move(ctx.rejections);
        out.math_imports = std::move(ctx.math_imports);
        out.error_codes = std::move(ctx.error_codes);
        out.uses_heap = ctx.uses_memory;
        out.raises_errors = ctx.raises_errors;
        out.uses_dicts = ctx.uses_dicts;
        return out;
      },
      [](std::string_view bytes) { return validate_wasm(bytes); },
  };
}

WasmOutput compile_wasm(const Block& module) { return compile_wasm(module, default_wasm_back_end()); }

}  // namespace norva
