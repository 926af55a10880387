/*
 * Holds the wording of compile, cache and watch output as format strings; callers supply the
 * values in placeholder order. Whether a text ends in a newline follows the way it is printed:
 * those handed to write_console, such as the change notice and the failed cache store, bring their
 * own, while those for print_success and make_error have none. Changing the number, order or
 * format of the placeholders means changing the calls that fill them.
 */
#pragma once
// Texts of `norva compile`. {fmt} templates; keep them byte for byte. The
// texts of the compilation unit's failures are in driver/messages.h.

namespace norva::cli::compile_msg {

// The WebAssembly road.
inline constexpr const char* kNoWasmEligible = "No WASM-eligible functions found";
inline constexpr const char* kLoaderNeedsWasm =
    "--target {} requires at least one WASM-eligible function in the source.";
inline constexpr const char* kSkipped = "  Skipped {}: {}";
inline constexpr const char* kWasmFunction = "  WASM: {}";
inline constexpr const char* kCompiledWasm = "Compiled {} → {} ({} functions)";
inline constexpr const char* kGenerated = "Generated {}";
inline constexpr const char* kWasmCertViolation = "error: WASM-admission certificate violation: {}\n";
inline constexpr const char* kWasmCertRejected =
    "WASM-admission certificate REJECTED ({} violation(s)) — compilation discarded";
inline constexpr const char* kWasmCertAccepted = "Certificate ACCEPTED → {} (WASM-admission)";
inline constexpr const char* kWasmOptNotFound =
    "  wasm-opt not found on PATH — install with `npm i -g wasm-opt` for size reduction";
inline constexpr const char* kWasmOptProbeFailed = "  wasm-opt failed its version probe — skipped";
inline constexpr const char* kWasmOptError = "  wasm-opt error: {}";
inline constexpr const char* kWasmOptDone = "  wasm-opt -{}: {} → {} bytes ({:.0f}% reduction)";

// `@wasm` on a function that stays JavaScript.
inline constexpr const char* kWasmDecoratorRefused =
    "`@wasm` on function `{}` cannot be honored: {}\n  hint: make the function WASM-eligible, or drop the `@wasm` "
    "decorator to let automatic routing keep it on the JS path.";
// Filled with the function's name first and the target's name second; chosen when the target is
// marked explicit.
inline constexpr const char* kWasmDecoratorTarget =
    "`@wasm` on function `{}` conflicts with the explicit `--target {}`: this target never emits WASM.\n  hint: "
    "drop the `@wasm` decorator, or compile with automatic routing (omit --target) or an explicit `--target "
    "js+wasm`.";
inline constexpr const char* kWasmDecoratorStdout =
    "`@wasm` on function `{}` cannot be honored with --stdout: stdout mode prints a single JS module and writes no "
    "WASM artifacts.\n  hint: drop --stdout (automatic routing will emit the WASM), pass an explicit `--target "
    "js+wasm`, or drop the `@wasm` decorator.";
// Becomes the second value of kWasmDecoratorRefused when the output lists no rejection for the
// function.
inline constexpr const char* kWasmNotAdmitted = "the function was not admitted by the WASM placement analysis";

inline constexpr const char* kCertViolation = "error: certificate violation: {}\n";
inline constexpr const char* kCertRejected =
    "subscript-routing certificate REJECTED ({} violation(s)) — compilation discarded";
inline constexpr const char* kCertAccepted = "Certificate ACCEPTED → {} (subscript-routing)";
inline constexpr const char* kCompiled = "Compiled {} → {}";
inline constexpr const char* kCompiledWithMap = "Compiled {} → {} (+ {})";
inline constexpr const char* kEmitted = "Emitted {}";

// Timing report lines (standard error, plain).
inline constexpr const char* kTimeRead = "  Read:    {:.2f}ms\n";
// The blanks after the labels bring these numbers to one column, 11 characters in; a longer label
// needs the others padded again.
inline constexpr const char* kTimeExpand = "  Expand:  {:.2f}ms\n";
inline constexpr const char* kTimeParse = "  Parse:   {:.2f}ms\n";
inline constexpr const char* kTimeCodegen = "  Codegen: {:.2f}ms\n";
inline constexpr const char* kTimeWrite = "  Write:   {:.2f}ms\n";
// These two have their own column, 16 characters in, because `WASM Codegen:` is longer than the
// labels above.
inline constexpr const char* kTimeWasmCodegen = "  WASM Codegen: {:.2f}ms\n";
inline constexpr const char* kTimeWasmWrite = "  WASM Write:   {:.2f}ms\n";
inline constexpr const char* kTimeTotal = "  Total:   {:.2f}ms ({} lines, {:.1f} KB)\n";

// The compile cache and watch mode.
inline constexpr const char* kCacheHit = "Cache hit: {} (skipped recompile, copied to {})";
inline constexpr const char* kCacheStoreFailed =
    "warning: could not write compile cache ({}): {} — builds will not be cached (recompiling in full each time).\n";
inline constexpr const char* kFileNotFound = "File not found: {}";
inline constexpr const char* kWatching = "Watching {} (Ctrl+C to exit)";
inline constexpr const char* kChangeDetected = "--- change detected, recompiling ---\n";

}  // namespace norva::cli::compile_msg
