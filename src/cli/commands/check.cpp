// `norva check FILE [--syntax-only]`: tells whether one source file is
// correct without writing anything. It runs the front of the compile
// pipeline (read, configuration, expansion, parse, relative star imports,
// type check, and the JavaScript lowering for its compile errors) and stops
// at the first stage that finds problems. Parse errors are reported as
// errors; type-checker findings are reported as warnings but fail the
// command.

#include <map>
#include <string>

#include <fmt/format.h>

#include "base/console.h"
#include "base/path.h"
#include "check/checker.h"
#include "config/config.h"
#include "diagnostics/convert.h"
#include "diagnostics/diagnostic.h"
#include "cli/commands/commands.h"
#include "cli/compile/nesting.h"
#include "cli/compile/source.h"
#include "modules/star_imports.h"
#include "codegen_js/entry_points.h"
#include "parser/parser.h"

namespace norva::cli {
namespace {

constexpr const char* kParseErrors = "{} error(s) found";
constexpr const char* kTypeErrors = "{} type error(s) found";
constexpr const char* kCompileErrors = "{} compile error(s) found";
constexpr const char* kSyntaxOk = "\u2713 {} \u2014 parsed (syntax only)";
constexpr const char* kAllOk = "\u2713 {} \u2014 no errors";

void write_reports(const std::string& source, const std::string& name, const std::vector<Diagnostic>& diagnostics) {
  write_console(stderr, render_diagnostics(source, name, diagnostics, diagnostic_colour()));
}

}  // namespace

Status check_command(const CheckArgs& args, const Context& ctx) {
  const std::string& file = args.file;
  const std::string shown = path::display(file);

  Result<std::string> read = read_source_file(file);
  if (!read.ok()) return read.error();
  const std::string display_name = source_display_name(file);

  const Config config = load_config();
  Result<std::string> expanded = expand_source(std::move(read).value(), file, config.expand_mode, config);
  if (!expanded.ok()) return expanded.error();
  const std::string source = std::move(expanded).value();

  ParseResult parsed = parse(source);
  if (!parsed.ok()) {
    write_reports(source, display_name, parse_errors_to_diagnostics(parsed.errors()));
    return make_error(kParseErrors, parsed.errors().size());
  }

  if (args.syntax_only) {
    if (ctx.verbosity != 0) print_success(fmt::format(kSyntaxOk, shown));
    return {};
  }

  Block statements = std::move(parsed.value().body);
  if (Status s = expand_star_imports(statements, file); !s.ok()) return s;

  const std::vector<TypeCheckError> findings = check_types(statements, config.stub_paths);
  if (!findings.empty()) {
    write_reports(source, display_name, type_errors_to_diagnostics(findings));
    return make_error(kTypeErrors, findings.size());
  }

  // The lowering that compile runs, only to count its compile errors (it
  // prints each one itself).
  const std::map<std::string, std::string> overrides(config.npm_imports.begin(), config.npm_imports.end());
  EmitOptions options;
  options.module_overrides = &overrides;
  const GenerateReport report = generate_with_report(statements, options);
  if (Status s = check_nesting_overflow(source, display_name); !s.ok()) return s;
  if (!report.compile_errors.empty()) return make_error(kCompileErrors, report.compile_errors.size());

  if (ctx.verbosity != 0) print_success(fmt::format(kAllOk, shown));
  return {};
}

}  // namespace norva::cli
