#pragma once
// Texts of the compilation unit's failures. {fmt} templates; keep them byte
// for byte.

namespace norva::driver::msg {

inline constexpr const char* kFileNotFound = "File not found: {}";
inline constexpr const char* kNotUtf8 = "cannot read {}: stream did not contain valid UTF-8";
inline constexpr const char* kNesting = "expression nested too deeply to compile (exceeds the maximum of {} levels)";
inline constexpr const char* kNestingNote =
    "simplify or split the deeply-nested expression — this limit guards against stack exhaustion on pathological "
    "input";

}  // namespace norva::driver::msg
