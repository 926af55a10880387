// `norva check FILE [--syntax-only]`: tells whether one source file is
// correct without writing anything. Parse errors are reported as errors;
// type-checker findings are reported as warnings but fail the command.

#include <fmt/format.h>

#include "base/console.h"
#include "base/fs.h"
#include "base/path.h"
#include "base/utf8.h"
#include "check/checker.h"
#include "check/config.h"
#include "check/convert.h"
#include "check/diagnostic.h"
#include "cli/commands/commands.h"
#include "parser/parser.h"

namespace norva::cli {
namespace {

constexpr const char* kFileNotFound = "File not found: {}";
constexpr const char* kNotUtf8 = "cannot read {}: stream did not contain valid UTF-8";
constexpr const char* kNvcNotBuilt = "the .nvc expander that {} needs is not built yet";
constexpr const char* kParseErrors = "{} error(s) found";
constexpr const char* kTypeErrors = "{} type error(s) found";
constexpr const char* kSyntaxOk = "\u2713 {} \u2014 parsed (syntax only)";
constexpr const char* kAllOk = "\u2713 {} \u2014 no errors";

bool ascii_iequals(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

bool wants_expansion(ExpandMode mode, const std::string& file) {
  switch (mode) {
    case ExpandMode::Never: return false;
    case ExpandMode::Always: return true;
    case ExpandMode::Auto: break;
  }
  const std::optional<std::string> ext = path::extension(file);
  return ext && is_valid_utf8(*ext) && ascii_iequals(*ext, "nvc");
}

void write_reports(const std::string& source, const std::string& name, const std::vector<Diagnostic>& diagnostics) {
  write_console(stderr, render_diagnostics(source, name, diagnostics, diagnostic_colour()));
}

}  // namespace

Status check_command(const CheckArgs& args, const Context& ctx) {
  const std::string& file = args.file;
  const std::string shown = path::display(file);

  const Result<FileInfo> info = stat_path(file);
  if (!info.ok() || info.value().kind == PathKind::Absent) return make_error(kFileNotFound, shown);

  Result<std::string> bytes = read_file(file);
  if (!bytes) return bytes.error();
  if (!is_valid_utf8(bytes.value())) return make_error(kNotUtf8, shown);
  const std::string source = std::move(bytes).value();

  const std::optional<std::string> last = path::file_name(file);
  const std::string display_name = last ? path::display(*last) : shown;

  const Config config = load_config();
  if (wants_expansion(config.expand_mode, file)) return make_error(kNvcNotBuilt, shown);

  const ParseResult parsed = parse(source);
  if (!parsed.ok()) {
    write_reports(source, display_name, parse_errors_to_diagnostics(parsed.errors()));
    return make_error(kParseErrors, parsed.errors().size());
  }

  if (args.syntax_only) {
    if (ctx.verbosity != 0) print_success(fmt::format(kSyntaxOk, shown));
    return {};
  }

  const std::vector<TypeCheckError> findings = check_types(parsed.value().body, config.stub_paths);
  if (!findings.empty()) {
    write_reports(source, display_name, type_errors_to_diagnostics(findings));
    return make_error(kTypeErrors, findings.size());
  }

  if (ctx.verbosity != 0) print_success(fmt::format(kAllOk, shown));
  return {};
}

}  // namespace norva::cli
