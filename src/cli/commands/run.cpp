// `norva run FILE [--explain]`: compiles one module with its run-time
// helpers inlined and runs it under Node.js in a private working directory
// (cli/run/run_program.h). Nothing is written before the module compiled.
// Neither norva.toml nor the `.nvc` expansion play a part.

#include <fmt/format.h>

#include <optional>
#include <string>

#include "base/heap.h"
#include "base/path.h"
#include "cli/commands/commands.h"
#include "cli/commands/unit_output.h"
#include "cli/run/run_program.h"
#include "driver/unit.h"

namespace norva::cli {

Result<int> run_command(const RunArgs& args, const Context& ctx) {
  const std::string& file = args.file;
  const std::optional<std::string> stem_raw = path::file_stem(file);
  std::string file_name;
  CompiledProgram program;
  {
    // The unit (source, tree, tables) is gone before Node starts: a large
    // module's front end is several times the size of its JavaScript, and
    // nothing of it serves while the program runs.
    driver::Unit unit({.file = file, .read_config = false, .expand = ExpandMode::Never}, print_notice);
    file_name = unit.display_name();
    const std::string stem = stem_raw ? path::display(*stem_raw) : file_name;

    // A module that `compile` would refuse is not run.
    driver::JsRequest request;
    request.inline_runtime = true;
    request.inline_stdlib = true;
    if (args.explain) {
      request.source_map = true;
      request.map_file = fmt::format("norva_{}.mjs", stem);
    }
    std::optional<driver::JsModule> lowered = unit.lower_js(request);
    if (!lowered) return failure_error(unit);
    program.js = std::move(lowered->code);
    if (lowered->source_map) program.source_map = std::move(*lowered->source_map);
  }
  release_free_heap();
  const std::string stem = stem_raw ? path::display(*stem_raw) : file_name;
  return run_compiled_program(std::move(program), file_name, stem, path::display(file), args.explain,
                              ctx.verbosity);
}

}  // namespace norva::cli
