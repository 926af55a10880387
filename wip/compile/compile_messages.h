/*
 * Holds user-facing texts as format strings. Their `{}` fields are filled by position at the call,
 * so adding, dropping or reordering a field needs the same change there.
 */
#pragma once

// Texts of `norva compile`.

namespace norva::cli::compile_msg {

inline constexpr const char* kFileNotFound = "File not found: {}";
inline constexpr const char* kNotUtf8 = "{} is not valid UTF-8 (first invalid byte at offset {})";
// Passed to Error without arguments, so it has no fields.
inline constexpr const char* kExpansionNotBuilt = "`.nvc` expansion is not built yet";
inline constexpr const char* kWasmNotBuilt = "`--target {}` is not built yet: the WebAssembly road is still missing";
inline constexpr const char* kCompileErrors = "{} compile error(s) — output not written";
// Ends in a line feed because the caller joins one of these per violation and writes the block
// unchanged.
inline constexpr const char* kCertViolation = "error: certificate violation: {}\n";
inline constexpr const char* kCertRejected =
    "subscript-routing certificate REJECTED ({} violation(s)) — compilation discarded";
inline constexpr const char* kCertAccepted = "Certificate ACCEPTED → {} (subscript-routing)";
inline constexpr const char* kCompiled = "Compiled {} → {}";
// Filled in the order source, module, map.
inline constexpr const char* kCompiledWithMap = "Compiled {} → {} (+ {})";
inline constexpr const char* kEmitted = "Emitted {}";
inline constexpr const char* kNesting = "expression nested too deeply to compile (exceeds the maximum of {} levels)";
inline constexpr const char* kNestingNote =
    "simplify or split the deeply-nested expression — this limit guards against stack exhaustion on pathological "
    "input";

}  // namespace norva::cli::compile_msg
