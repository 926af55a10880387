// `norva lint [PATH]`: reports the lint warnings (see lint/lint.h) of the
// source files at PATH as rendered diagnostics on standard error, and fails
// when there were any. A file that does not parse has its syntax errors
// shown but adds no warnings: `norva check` is the gate for syntax.

#include <cstddef>
#include <string>

#include <fmt/format.h>

#include "base/console.h"
#include "cli/commands/commands.h"
#include "cli/commands/unit_output.h"
#include "modules/discovery.h"
#include "cli/project/messages.h"
#include "diagnostics/convert.h"
#include "diagnostics/diagnostic.h"
#include "driver/unit.h"
#include "lint/lint.h"
#include "parser/parser.h"

namespace norva::cli {

Status lint_command(const LintArgs& args, const Context& ctx) {
  const bool talk = ctx.verbosity != 0;
  auto files = files_for_path(args.path.value_or("."), collect_lint_files);
  if (!files.ok()) return files.error();
  if (files.value().empty()) {
    if (talk) write_console(stdout, project_msg::kNoSourceFiles);
    return {};
  }

  std::size_t total = 0;
  for (const std::string& file : files.value()) {
    // Lint reads the file as written: no norva.toml, no expansion.
    driver::Unit unit({.file = file, .read_config = false, .expand = ExpandMode::Never, .star_imports = false});
    if (!unit.run_to(driver::Phase::Read)) return failure_error(unit);
    const std::string& source = unit.raw_text();
    const std::string& name = unit.display_name();

    ParseResult parsed = parse(source);
    if (!parsed.ok()) {
      if (talk) {
        write_console(stderr, render_diagnostics(source, name, parse_errors_to_diagnostics(parsed.errors(), source),
                                                 diagnostic_colour()));
      }
      continue;
    }
    const auto warnings = lint::lint_module(parsed.value().body);
    if (warnings.empty()) continue;
    if (talk) write_console(stderr, render_diagnostics(source, name, lint::to_diagnostics(warnings), diagnostic_colour()));
    total += warnings.size();
  }

  if (total == 0) {
    if (talk) print_success(project_msg::kNoWarnings);
    return {};
  }
  if (talk) print_warning(fmt::format(project_msg::kWarningsFound, total));
  return make_error(project_msg::kWarningsFound, total);
}

}  // namespace norva::cli
