// `norva run FILE [--explain]`: compiles one module with its run-time
// helpers inlined and runs it under Node.js in a private working directory
// (cli/run/run_program.h). Nothing is written before the module compiled.

#include <fmt/format.h>

#include "base/fs.h"
#include "base/path.h"
#include "base/utf8.h"
#include "check/convert.h"
#include "check/diagnostic.h"
#include "cli/commands/commands.h"
#include "cli/run/lower_inline.h"
#include "cli/run/messages.h"
#include "cli/run/run_program.h"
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

  const ParseResult parsed = parse(source);
  if (!parsed.ok()) {
    return Error(render_diagnostics(source, file_name, parse_errors_to_diagnostics(parsed.errors()),
                                    diagnostic_colour()));
  }

  const std::string module_name = fmt::format("norva_{}.mjs", stem);
  InlineModule lowered = lower_inline(parsed.value().body, source, file_name, module_name, args.explain);
  if (!lowered.compile_errors.empty()) return make_error(msg::kCompileErrors, lowered.compile_errors.size());

  return run_compiled_program(CompiledProgram{std::move(lowered.js), std::move(lowered.source_map)}, file_name,
                              stem, shown, args.explain, ctx.verbosity);
}

}  // namespace norva::cli
