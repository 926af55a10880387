#pragma once
// The public face of the JavaScript back end. Every command that needs
// JavaScript from a parsed module calls one of these functions: each builds
// a fresh Emitter, lowers the whole module, and assembles the finished text
// (a "use client" / "use server" directive moved to the very top, then the
// run-time helpers — one import line, or their text inlined — then the
// React import line, the hoisted import lines, and the body).
//
// Import mode (helpers imported from "norva-runtime"): compile and check.
// Inline mode (helpers written into the module): run, test, bundle.
//
// No entry point fails, and none prints. Compile errors met while lowering
// go to the caller's error sink as they are met (warnings to its warning
// sink), and every entry point hands their messages back, so that no caller
// runs, prints or writes a module the compile command would refuse.

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "codegen_js/emitter.h"
#include "parser/ast.h"

namespace norva {

// ---------------------------------------------------------------------------
// Inline mode.

struct InlineModule {
  std::string code;
  std::vector<std::string> compile_errors;  // empty when the module is sound
};

struct InlineModuleWithMap {
  std::string code;
  std::string source_map;  // Source Map v3 JSON of `code`
  std::vector<std::string> compile_errors;
};

struct InlineModuleWithMappings {
  std::string code;
  std::vector<Mapping> mappings;  // recording order, lines shifted past the prologue
  std::vector<std::string> compile_errors;
};

// While one lives, the lowerings on this thread skip their searches for
// names bound by `:=` when `no_walrus` is set: the caller knows from the
// parser that the module holds none (`Module::no_walrus`), and those
// searches would otherwise walk every expression of every function.
class WalrusFreeScope {
 public:
  explicit WalrusFreeScope(bool no_walrus) noexcept;
  ~WalrusFreeScope();
  WalrusFreeScope(const WalrusFreeScope&) = delete;
  WalrusFreeScope& operator=(const WalrusFreeScope&) = delete;

 private:
  bool was_;
};

// The module with its run-time helpers inlined; with `inline_stdlib`, the
// standard-library modules it imports too, where they can be, so that it
// runs without the package.
InlineModule generate(const Block& statements, const EmitSinks& sinks = {}, bool inline_stdlib = false);
// The same, with a source map whose source is `source_path` (holding
// `source`) and whose file is `file`.
InlineModuleWithMap generate_with_source_map(const Block& statements, std::string_view source,
                                             std::string source_path, std::string file,
                                             const EmitSinks& sinks = {}, bool inline_stdlib = false);
// The same, with the raw mappings (for callers that build their own map);
// `source_name` is both the source path and the file name.
InlineModuleWithMappings generate_with_mappings(const Block& statements, std::string_view source,
                                                const std::string& source_name, const EmitSinks& sinks = {});

// ---------------------------------------------------------------------------
// Import mode.

// The module with its routing-certificate sites, prologue and directive
// lengths and compile errors (compile's error pre-pass and --emit-cert,
// check).
GenerateReport generate_with_report(const Block& statements, const EmitOptions& options);

// Whether lowering `statements` in import mode could report anything: a
// compile error, a warning, or an expression nested too deeply. False is a
// proof that it reports nothing, so a caller that wants the reports alone
// (`check`) may skip the lowering; true only says it may. A plain walk of
// the tree for the constructs the lowering reports on, far cheaper than
// the lowering itself.
bool lowering_may_report(const Block& statements);

// The module text alone.
std::string generate_with_options(const Block& statements, const EmitOptions& options);

struct ModuleWithMap {
  std::string code;
  std::string source_map;  // describes `code` as returned (no marker line)
  std::vector<std::string> compile_errors;
};
ModuleWithMap generate_with_options_and_map(const Block& statements, std::string_view source,
                                            std::string source_path, std::string file, const EmitOptions& options,
                                            bool omit_sources_content);

// The module with the raw mappings of `source` (recording order, lines
// shifted past the prologue), for a caller that names and writes the map
// once it knows where the map goes: one lowering serves both the compile
// errors and the written module.
struct ModuleWithMappings {
  std::string code;
  std::vector<Mapping> mappings;
  std::vector<std::string> compile_errors;
};
ModuleWithMappings generate_with_options_and_mappings(const Block& statements, std::string_view source,
                                                      const EmitOptions& options);

// ---------------------------------------------------------------------------
// Module assembly (the steps the entry points share).

struct FinishedModule {
  // With `spilled`, that file's text belongs at directive_len + prologue_len.
  std::string code;
  std::shared_ptr<const SpillFile> spilled;
  std::size_t prologue_len = 0;   // bytes inserted between the directive and the body
  std::size_t directive_len = 0;  // 14 when a directive was moved to the top, else 0
};

// Assembles the finished text; consumes the emitter. With `inline_stdlib`
// (inline mode only), the standard-library modules the module imports are
// written into it too, where they can be, so that it runs without the
// package (run, test).
FinishedModule finish_module(Emitter&& e, bool inline_stdlib = false);

// Whether this lowering moves its finished lines to a spill file
// (EmitOptions::spill_over): import mode without map or certificate sites.
bool spills(const Emitter& e);
// Moves the body's finished lines (up to its last line feed, after the
// directive) to the spill file, made at the first call. When no file can be
// made or written, the body stays in memory from there on.
void spill_finished_lines(Emitter& e);

// Appends to the body the import of the functions compiled to WebAssembly
// from `glue_specifier`, and the re-export of those not rebound by the
// lowering. Writes nothing when the emitter has no such function.
void emit_wasm_bridge_lines(Emitter& e, std::string_view glue_specifier);

// Like finish_module, with the recorded mappings moved past the prologue.
struct FinishedWithMappings {
  FinishedModule module;
  std::vector<Mapping> mappings;
};
FinishedWithMappings finish_with_mappings(Emitter&& e);
// Like finish_module, with the Source Map v3 JSON of the finished code.
struct FinishedWithSourceMap {
  FinishedModule module;
  std::string source_map;
};
FinishedWithSourceMap finish_with_source_map(Emitter&& e, bool inline_stdlib = false);

}  // namespace norva
