// `norva check FILE [--syntax-only]`: tells whether one source file is
// correct without writing anything. It runs the front of the compile
// pipeline (read, configuration, expansion, parse, relative star imports,
// type check, and the JavaScript lowering for its compile errors) and stops
// at the first stage that finds problems. Parse errors are reported as
// errors; type-checker findings are reported as warnings but fail the
// command.

#include <string>

#include <fmt/format.h>

#include "base/console.h"
#include "base/path.h"
#include "cli/commands/commands.h"
#include "cli/commands/unit_output.h"
#include "driver/unit.h"

namespace norva::cli {
namespace {

constexpr const char* kCompileErrors = "{} compile error(s) found";
constexpr const char* kSyntaxOk = "\u2713 {} \u2014 parsed (syntax only)";
constexpr const char* kAllOk = "\u2713 {} \u2014 no errors";

// The reports of the phase that stopped the unit on standard error, and the
// command's one-line verdict.
Status refuse(const driver::Unit& unit) {
  const driver::Failure& failure = *unit.failure();
  if (!failure.diagnostics.empty()) print_reports(unit);
  switch (failure.phase) {
    case driver::Phase::Parse:
    case driver::Phase::TypeCheck: return reports_verdict(failure);
    case driver::Phase::Lower:
      // Compile errors were printed as they were met; an expression nested
      // too deeply is one more, reported above.
      return make_error(kCompileErrors, failure.compile_errors.size() + failure.diagnostics.size());
    case driver::Phase::StarImports:
      if (!failure.diagnostics.empty()) return reports_verdict(failure);
      break;
    case driver::Phase::Read:
    case driver::Phase::Config:
    case driver::Phase::Expand:
    case driver::Phase::Admission:
    case driver::Phase::Declarations:
    case driver::Phase::Wasm: break;
  }
  return Error(failure.message);
}

}  // namespace

Status check_command(const CheckArgs& args, const Context& ctx) {
  const std::string shown = path::display(args.file);
  driver::Unit unit({.file = args.file, .tree_outlives_unit = ctx.process_ends_after}, print_notice);

  if (args.syntax_only) {
    if (!unit.run_to(driver::Phase::Parse)) return refuse(unit);
    if (ctx.verbosity != 0) print_success(fmt::format(kSyntaxOk, shown));
    return {};
  }
  // The lowering that compile runs, only for its compile errors.
  driver::JsRequest errors_only;
  errors_only.emit.errors_only = true;
  if (!unit.type_check() || !unit.lower_js(errors_only)) return refuse(unit);

  if (ctx.verbosity != 0) print_success(fmt::format(kAllOk, shown));
  return {};
}

}  // namespace norva::cli
