// `norva run FILE [--explain]`: compiles one module with its run-time
// helpers inlined and runs it under Node.js in a private working directory
// (cli/run/run_program.h). Nothing is written before the module compiled.

#include <fmt/format.h>

#include "base/fs.h"
#include "base/path.h"
#include "base/utf8.h"
#include "diagnostics/convert.h"
#include "diagnostics/diagnostic.h"
#include "cli/commands/commands.h"
#include "cli/compile/nesting.h"
#include "cli/run/messages.h"
#include "cli/run/run_program.h"
#include "modules/star_imports.h"
#include "codegen_js/entry_points.h"
#include "parser/parser.h"

namespace norva::cli {

Status run_command(const RunArgs& args, const Context& ctx) {
  const std::string& file = args.file;
  const std::string shown = path::display(file);

  const Result<FileInfo> info = stat_path(file);
  if (!info.ok() || info.value().kind == PathKind::Absent) return make_error(msg::kFileNotFound, shown);

  Result<std::string> bytes = read_file(file);
  if (!bytes) return bytes.error();
  if (!is_valid_utf8(bytes.value())) return make_error(msg::kNotUtf8, shown);
  const std::string source = std::move(bytes).value();

  const std::optional<std::string> last = path::file_name(file);
  const std::string file_name = last ? path::display(*last) : shown;
  const std::optional<std::string> stem_raw = path::file_stem(file);
  const std::string stem = stem_raw ? path::display(*stem_raw) : file_name;

  ParseResult parsed = parse(source);
  if (!parsed.ok()) {
    return Error(render_diagnostics(source, file_name, parse_errors_to_diagnostics(parsed.errors()),
                                    diagnostic_colour()));
  }
  Block statements = std::move(parsed.value().body);
  if (Status expanded = expand_star_imports(statements, file); !expanded.ok()) return expanded;

  // The back end has printed every compile error already; a module that
  // `compile` would refuse is not run.
  CompiledProgram program;
  std::vector<std::string> errors;
  if (args.explain) {
    InlineModuleWithMap lowered =
        generate_with_source_map(statements, source, file_name, fmt::format("norva_{}.mjs", stem));
    program.js = std::move(lowered.code);
    program.source_map = std::move(lowered.source_map);
    errors = std::move(lowered.compile_errors);
  } else {
    InlineModule lowered = generate(statements);
    program.js = std::move(lowered.code);
    errors = std::move(lowered.compile_errors);
  }
  if (Status s = check_nesting_overflow(source, file_name); !s.ok()) return s;
  if (!errors.empty()) return make_error(msg::kCompileErrors, errors.size());

  return run_compiled_program(std::move(program), file_name, stem, shown, args.explain, ctx.verbosity);
}

}  // namespace norva::cli
