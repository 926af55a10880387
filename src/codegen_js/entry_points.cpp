// The back-end entry points: one fresh Emitter per call, options applied
// before lowering, the bridge lines after it, then module assembly.

#include "codegen_js/entry_points.h"

#include "codegen_js/lowering.h"

namespace norva {

namespace {

// Shared by the import-mode entry points. The bridge lines are appended to the body, so this must
// finish before the emitter is handed to a finish function. Lowering has to run first, because the
// bridge re-exports only those compiled functions that the lowering did not rebind.
void lower_import_mode(Emitter& e, const Block& statements, const EmitOptions& options) {
  js::emit_module(e, statements);
  // Bridge lines need both the compiled names and the glue module.
  if (options.wasm_functions && options.wasm_glue) emit_wasm_bridge_lines(e, *options.wasm_glue);
}

// Used by the inline entry points, which take bare sinks instead of EmitOptions. It must run
// before emit_module, since errors and warnings are reported as lowering meets them; a sink set
// afterwards would miss them.
void apply_sinks(Emitter& e, const EmitSinks& sinks) {
  e.error_sink = sinks.error;
  e.warning_sink = sinks.warning;
  e.located_error_sink = sinks.located_error;
  e.located_warning_sink = sinks.located_warning;
}

}  // namespace

InlineModule generate(const Block& statements, const EmitSinks& sinks, bool inline_stdlib) {
  Emitter e = Emitter::create_inline();
  apply_sinks(e, sinks);
  js::emit_module(e, statements);
  // The messages are taken out first because finish_module consumes the emitter, after which its
  // fields must not be relied on.
  std::vector<std::string> errors = std::move(e.compile_errors);
  return {finish_module(std::move(e), inline_stdlib).code, std::move(errors)};
}

InlineModuleWithMap generate_with_source_map(const Block& statements, std::string_view source,
                                             std::string source_path, std::string file, const EmitSinks& sinks,
                                             bool inline_stdlib) {
  Emitter e = Emitter::create_inline();
  apply_sinks(e, sinks);
  // Turned on before lowering because the mappings are recorded while the body is written.
  e.enable_source_map(source, std::move(source_path), std::move(file));
  js::emit_module(e, statements);
  std::vector<std::string> errors = std::move(e.compile_errors);
  FinishedWithSourceMap done = finish_with_source_map(std::move(e), inline_stdlib);
  // The result is filled by position. The code and the map are both strings, so swapping them
  // would still compile.
  return {std::move(done.module.code), std::move(done.source_map), std::move(errors)};
}

// finish_with_mappings has no inline_stdlib parameter, so unlike the two functions above this one
// offers no way to inline the standard-library modules.
InlineModuleWithMappings generate_with_mappings(const Block& statements, std::string_view source,
                                                const std::string& source_name, const EmitSinks& sinks) {
  Emitter e = Emitter::create_inline();
  apply_sinks(e, sinks);
  e.enable_source_map(source, source_name, source_name);
  js::emit_module(e, statements);
  std::vector<std::string> errors = std::move(e.compile_errors);
  FinishedWithMappings done = finish_with_mappings(std::move(e));
  return {std::move(done.module.code), std::move(done.mappings), std::move(errors)};
}

GenerateReport generate_with_report(const Block& statements, const EmitOptions& options) {
  Emitter e;
  apply_emit_options(e, options);
  lower_import_mode(e, statements, options);
  GenerateReport report;
  // Certificate sites and errors live on the emitter, not in FinishedModule, so both are saved
  // before it is consumed.
  report.cert_sites = std::move(e.cert_sites);
  report.compile_errors = std::move(e.compile_errors);
  FinishedModule done = finish_module(std::move(e));
  report.code = std::move(done.code);
  // When this is set, code lacks the spilled text, which belongs at directive_len + prologue_len:
  // with lengths 14 and 100, at byte 114. The two lengths below must therefore travel with it.
  report.spilled = std::move(done.spilled);
  report.prologue_len = done.prologue_len;
  report.directive_len = done.directive_len;
  return report;
}

std::string generate_with_options(const Block& statements, const EmitOptions& options) {
  Emitter e;
  apply_emit_options(e, options);
  lower_import_mode(e, statements, options);
  return finish_module(std::move(e)).code;
}

ModuleWithMap generate_with_options_and_map(const Block& statements, std::string_view source,
                                            std::string source_path, std::string file, const EmitOptions& options,
                                            bool omit_sources_content) {
  Emitter e;
  apply_emit_options(e, options);
  e.enable_source_map(source, std::move(source_path), std::move(file));
  // Passed through the emitter because finish_with_source_map takes no such argument.
  e.omit_sources_content = omit_sources_content;
  lower_import_mode(e, statements, options);
  std::vector<std::string> errors = std::move(e.compile_errors);
  FinishedWithSourceMap done = finish_with_source_map(std::move(e));
  return {std::move(done.module.code), std::move(done.source_map), std::move(errors)};
}

ModuleWithMappings generate_with_options_and_mappings(const Block& statements, std::string_view source,
                                                      const EmitOptions& options) {
  Emitter e;
  apply_emit_options(e, options);
  // Path and file name stay empty because no map JSON is built here; the raw mappings are returned
  // instead.
  e.enable_source_map(source, {}, {});
  lower_import_mode(e, statements, options);
  std::vector<std::string> errors = std::move(e.compile_errors);
  FinishedWithMappings done = finish_with_mappings(std::move(e));
  return {std::move(done.module.code), std::move(done.mappings), std::move(errors)};
}

}  // namespace norva
