#pragma once

// The public face of the JavaScript back end: each entry point lowers one
// parsed module with a fresh Emitter and assembles the finished text (the
// directive moved to the top, the helper import line, the React line and
// the hoisted imports, then the body).

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "codegen_js/emitter.h"
#include "parser/ast.h"

namespace norva {

struct FinishedModule {
  std::string code;
  std::size_t prologue_len = 0;   // bytes inserted between the directive and the body
  std::size_t directive_len = 0;  // 14 when a directive was moved to the top, else 0
};

FinishedModule finish_module(Emitter&& e);
void emit_wasm_bridge_lines(Emitter& e, std::string_view glue_specifier);

std::string generate(const Block& statements);
GenerateReport generate_with_report(const Block& statements, const EmitOptions& options);
std::string generate_with_options(const Block& statements, const EmitOptions& options);
std::pair<std::string, std::vector<Mapping>> generate_with_mappings(const Block& statements, std::string_view source,
                                                                   const std::string& source_name);
// Code and Source Map v3 JSON (the map describes the code without any
// marker line).
std::pair<std::string, std::string> generate_with_options_and_map(const Block& statements, std::string_view source,
                                                                  const std::string& source_path,
                                                                  const std::string& file, const EmitOptions& options,
                                                                  bool omit_sources_content);
std::pair<std::string, std::string> generate_with_source_map(const Block& statements, std::string_view source,
                                                             const std::string& source_path, const std::string& file);

}  // namespace norva
