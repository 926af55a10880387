// validate_wasm through WABT's library: the binary reader builds the module,
// the validator checks it, both with WABT's default features (mutable
// globals, saturating conversions, sign extension, multi-value, bulk memory,
// reference types), as `wasm-validate` does by default.

#include <wabt/binary-reader-ir.h>
#include <wabt/binary-reader.h>
#include <wabt/error.h>
#include <wabt/feature.h>
#include <wabt/ir.h>
#include <wabt/validator.h>

#include "codegen_wasm/driver.h"

namespace norva {

bool validate_wasm(std::string_view bytes) {
  if (bytes.empty()) return true;
  const wabt::Features features;
  wabt::Errors errors;  // only the yes or no counts
  wabt::Module module;
  const wabt::ReadBinaryOptions read_options(features, nullptr, /*read_debug_names=*/true,
                                             /*stop_on_first_error=*/true, /*fail_on_custom_section_error=*/true);
  if (wabt::Failed(wabt::ReadBinaryIr("module.wasm", bytes.data(), bytes.size(), read_options, &errors, &module))) {
    return false;
  }
  const wabt::ValidateOptions validate_options(features);
  return wabt::Succeeded(wabt::ValidateModule(&module, &errors, validate_options));
}

}  // namespace norva
