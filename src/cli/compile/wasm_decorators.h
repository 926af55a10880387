#pragma once
// `@wasm` is the author's promise that a function runs as WebAssembly. The
// placement analysis ignores the marker; this check holds a build to it.

#include <optional>

#include "base/result.h"
#include "codegen_wasm/wasm_output.h"
#include "output/names.h"
#include "parser/ast.h"

namespace norva::cli {

// Refuses the build when a top-level function marked with the bare
// decorator `wasm` stays on JavaScript: not admitted (quoting its reason),
// or compiled for a target that never emits WebAssembly. Methods and nested
// functions are not checked. `wasm` is present exactly when the target
// needs it.
Status check_wasm_decorators(const Block& module, const ResolvedTarget& target, bool needs_wasm,
                             const std::optional<WasmOutput>& wasm);

}  // namespace norva::cli
