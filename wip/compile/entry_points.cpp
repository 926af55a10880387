/*
 * Lowers parsed statements to JavaScript text and assembles the finished module. Each entry point
 * makes its own Emitter, applies the options, emits the body and hands the emitter to
 * finish_module, which puts the directive and the imports in front. The emitter is spent after
 * that, so anything else needed from it is taken first. The lengths measured by finish_module let
 * later steps account for the inserted text.
 */
#include "codegen_js/entry_points.h"

#include <algorithm>

#include <fmt/format.h>

#include "codegen_js/lowering.h"
#include "codegen_js/source_map.h"

namespace norva {
namespace {

// Both directives are 14 bytes long; finish_module relies on this and cuts off either one by the
// length of the client one.
constexpr std::string_view kClientDirective = "\"use client\";\n";
constexpr std::string_view kServerDirective = "\"use server\";\n";

std::size_t count_line_feeds(std::string_view text) {
  return static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
}

// Options go in before the body is emitted; the bridge lines follow the body, and only if both the
// function set and the glue specifier are given.
void lower(Emitter& e, const Block& statements, const EmitOptions& options) {
  apply_emit_options(e, options);
  emit_module(e, statements);
  if (options.wasm_functions && options.wasm_glue) emit_wasm_bridge_lines(e, *options.wasm_glue);
}

// Moves every recorded line past the prologue; a mapping on the moved
// directive line keeps its place.
void shift_for_prologue(SourceMapBuilder& map, const FinishedModule& done) {
  const std::string_view code = done.code;
  // The boundary is 1 with a directive and 0 without. A prologue of just the helper import has two
  // line feeds, which gives a line shift of 2.
  map.shift_boundary = static_cast<std::uint32_t>(count_line_feeds(code.substr(0, done.directive_len)));
  map.line_shift = static_cast<std::uint32_t>(count_line_feeds(code.substr(done.directive_len, done.prologue_len)));
}

}  // namespace

// Consumes the emitter's output. A directive is recognised only at the very start of the body, and
// it has to stay ahead of the imports to take effect.
FinishedModule finish_module(Emitter&& e) {
  std::string body = std::move(e.output);
  FinishedModule done;
  std::string& out = done.code;
  std::string_view rest = body;
  if (rest.starts_with(kClientDirective) || rest.starts_with(kServerDirective)) {
    out.append(rest.substr(0, kClientDirective.size()));
    rest.remove_prefix(kClientDirective.size());
    done.directive_len = kClientDirective.size();
  }
  if (!e.used_helpers.empty()) {
    // The set is ordered by byte value already.
    out += fmt::format("import {{ {} }} from \"{}\";\n\n", fmt::join(e.used_helpers, ", "), e.runtime_specifier);
  }
  if (e.needs_create_element || e.needs_fragment) {
    out += "import { ";
    if (e.needs_create_element) out += "createElement";
    if (e.needs_create_element && e.needs_fragment) out += ", ";
    if (e.needs_fragment) out += "Fragment";
    out += " } from \"react\";\n";
  }
  for (const std::string& line : e.hoisted_imports) {
    const std::string with_end = line + "\n";
    // Skips a line that already stands in the prologue or the body, which also drops repeats
    // within the list. Searching with the line feed keeps a longer line that starts the same from
    // matching.
    if (out.find(with_end) != std::string::npos || rest.find(with_end) != std::string_view::npos) continue;
    out += with_end;
  }
  // Measured before the body is appended: a 14-byte directive and 60 bytes of imports make 74, so
  // prologue_len is 60.
  done.prologue_len = out.size() - done.directive_len;
  out.append(rest);
  return done;
}

void emit_wasm_bridge_lines(Emitter& e, std::string_view glue_specifier) {
  if (e.wasm_functions.empty()) return;
  std::vector<std::string> names(e.wasm_functions.begin(), e.wasm_functions.end());
  // Sorted so that the text does not depend on the order of the set.
  std::sort(names.begin(), names.end());
  std::vector<std::string> plain, aliased;
  for (const std::string& n : names) {
    const std::string j = escape_js_reserved(n);
    // With `add` plain and `mul` aliased, the import reads `{ add, mul as __wasm$mul }` and the
    // export line names `add` alone.
    if (e.wasm_aliased_names.contains(n)) {
      aliased.push_back(j + " as __wasm$" + j);
    } else {
      plain.push_back(j);
    }
  }
  std::vector<std::string> all = plain;
  all.insert(all.end(), aliased.begin(), aliased.end());
  e.write(fmt::format("\nimport {{ {} }} from \"{}\";\n", fmt::join(all, ", "), escape_js_string(glue_specifier)));
  if (!plain.empty()) e.write(fmt::format("export {{ {} }};\n", fmt::join(plain, ", ")));
}

GenerateReport generate_with_report(const Block& statements, const EmitOptions& options) {
  Emitter e;
  lower(e, statements, options);
  GenerateReport report;
  report.cert_sites = std::move(e.cert_sites);
  report.compile_errors = std::move(e.compile_errors);
  FinishedModule done = finish_module(std::move(e));
  report.code = std::move(done.code);
  report.prologue_len = done.prologue_len;
  report.directive_len = done.directive_len;
  return report;
}

std::string generate_with_options(const Block& statements, const EmitOptions& options) {
  Emitter e;
  lower(e, statements, options);
  return finish_module(std::move(e)).code;
}

std::pair<std::string, std::string> generate_with_options_and_map(const Block& statements, std::string_view source,
                                                                  const std::string& source_path,
                                                                  const std::string& file, const EmitOptions& options,
                                                                  bool omit_sources_content) {
  Emitter e;
  apply_emit_options(e, options);
  // The map has to exist before emit_module, so that the lowering can record into it.
  e.enable_source_map(source, source_path, file);
  e.omit_sources_content = omit_sources_content;
  emit_module(e, statements);
  if (options.wasm_functions && options.wasm_glue) emit_wasm_bridge_lines(e, *options.wasm_glue);
  SourceMapBuilder map = std::move(*e.source_map);
  e.source_map.reset();
  if (!omit_sources_content) map.sources_content = std::string(source);
  FinishedModule done = finish_module(std::move(e));
  // Needs the measured lengths, so it comes after finish_module, and before the map is turned into
  // JSON.
  shift_for_prologue(map, done);
  map.generated_text = done.code;
  return {std::move(done.code), source_map_json(map)};
}

}  // namespace norva
