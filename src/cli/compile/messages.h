#pragma once
// Texts of `norva compile` and of the source reading it shares with
// `norva check`. {fmt} templates; keep them byte for byte.

namespace norva::cli::compile_msg {

inline constexpr const char* kFileNotFound = "File not found: {}";
inline constexpr const char* kNotUtf8 = "cannot read {}: stream did not contain valid UTF-8";
inline constexpr const char* kWasmNotBuilt =
    "--target {} is not built yet: the WebAssembly back end is still missing (use --target js)";
inline constexpr const char* kCompileErrors = "{} compile error(s) — output not written";
inline constexpr const char* kCertViolation = "error: certificate violation: {}\n";
inline constexpr const char* kCertRejected =
    "subscript-routing certificate REJECTED ({} violation(s)) — compilation discarded";
inline constexpr const char* kCertAccepted = "Certificate ACCEPTED → {} (subscript-routing)";
inline constexpr const char* kCompiled = "Compiled {} → {}";
inline constexpr const char* kCompiledWithMap = "Compiled {} → {} (+ {})";
inline constexpr const char* kEmitted = "Emitted {}";
inline constexpr const char* kNesting = "expression nested too deeply to compile (exceeds the maximum of {} levels)";
inline constexpr const char* kNestingNote =
    "simplify or split the deeply-nested expression — this limit guards against stack exhaustion on pathological "
    "input";

// Timing report lines (standard error, plain).
inline constexpr const char* kTimeRead = "  Read:    {:.2f}ms\n";
inline constexpr const char* kTimeExpand = "  Expand:  {:.2f}ms\n";
inline constexpr const char* kTimeParse = "  Parse:   {:.2f}ms\n";
inline constexpr const char* kTimeCodegen = "  Codegen: {:.2f}ms\n";
inline constexpr const char* kTimeWrite = "  Write:   {:.2f}ms\n";
inline constexpr const char* kTimeTotal = "  Total:   {:.2f}ms ({} lines, {:.1f} KB)\n";

}  // namespace norva::cli::compile_msg
