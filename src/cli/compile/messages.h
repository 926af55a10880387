#pragma once
// Texts of `norva compile`. {fmt} templates; keep them byte for byte. The
// texts of the compilation unit's failures are in driver/messages.h.

namespace norva::cli::compile_msg {

inline constexpr const char* kWasmNotBuilt =
    "--target {} is not built yet: the WebAssembly back end is still missing (use --target js)";
inline constexpr const char* kCertViolation = "error: certificate violation: {}\n";
inline constexpr const char* kCertRejected =
    "subscript-routing certificate REJECTED ({} violation(s)) — compilation discarded";
inline constexpr const char* kCertAccepted = "Certificate ACCEPTED → {} (subscript-routing)";
inline constexpr const char* kCompiled = "Compiled {} → {}";
inline constexpr const char* kCompiledWithMap = "Compiled {} → {} (+ {})";
inline constexpr const char* kEmitted = "Emitted {}";

// Timing report lines (standard error, plain).
inline constexpr const char* kTimeRead = "  Read:    {:.2f}ms\n";
inline constexpr const char* kTimeExpand = "  Expand:  {:.2f}ms\n";
inline constexpr const char* kTimeParse = "  Parse:   {:.2f}ms\n";
inline constexpr const char* kTimeCodegen = "  Codegen: {:.2f}ms\n";
inline constexpr const char* kTimeWrite = "  Write:   {:.2f}ms\n";
inline constexpr const char* kTimeTotal = "  Total:   {:.2f}ms ({} lines, {:.1f} KB)\n";

}  // namespace norva::cli::compile_msg
