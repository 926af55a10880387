#pragma once
// Why a wasm-opt run gave no module. {fmt} templates; keep them byte for
// byte.

namespace norva::wasm_opt_text {

inline constexpr const char* kCannotReadInput = "Cannot read {}: {}";
inline constexpr const char* kCannotCreateDir = "cannot create private wasm-opt directory: {}";
inline constexpr const char* kCannotRun = "Failed to run wasm-opt: {}";
inline constexpr const char* kToolFailed = "wasm-opt failed: {}";
inline constexpr const char* kCannotReadOutput = "Cannot read wasm-opt output: {}";

}  // namespace norva::wasm_opt_text
