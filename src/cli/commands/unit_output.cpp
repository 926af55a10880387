#include "cli/commands/unit_output.h"

#include <fmt/format.h>

#include "base/console.h"
#include "diagnostics/diagnostic.h"
#include "driver/messages.h"

namespace norva::cli {
namespace {

// compile and run refuse a module with compile errors in the same words;
// the errors themselves were printed as they were met.
constexpr const char* kCompileErrors = "{} compile error(s) — output not written";
constexpr const char* kParseErrors = "{} error(s) found";
constexpr const char* kTypeErrors = "{} type error(s) found";

// Past the first reports the rest are only counted (driver::msg::kShownReports);
// the commands' own counts still count them all.
constexpr const char* kMoreReports = "\n... and {} more not shown\n";

std::string rendered(const driver::Unit& unit) {
  const std::vector<Diagnostic>& all = unit.failure()->diagnostics;
  if (all.size() <= driver::msg::kShownReports) {
    return render_diagnostics(unit.source(), unit.display_name(), all, diagnostic_colour());
  }
  const std::vector<Diagnostic> first(all.begin(), all.begin() + driver::msg::kShownReports);
  return render_diagnostics(unit.source(), unit.display_name(), first, diagnostic_colour()) +
         fmt::format(kMoreReports, all.size() - driver::msg::kShownReports);
}

}  // namespace

void print_notice(const driver::Notice& notice) { write_console(stderr, notice.text); }

void print_reports(const driver::Unit& unit) { write_console(stderr, rendered(unit)); }

Error failure_error(const driver::Unit& unit) {
  const driver::Failure& failure = *unit.failure();
  if (!failure.compile_errors.empty()) return make_error(kCompileErrors, failure.compile_errors.size());
  if (!failure.diagnostics.empty()) {
    // The reports are whole, each with its own "Error:" headline; the
    // command's own line only counts them.
    print_reports(unit);
    return reports_verdict(failure);
  }
  return Error(failure.message);
}

Error reports_verdict(const driver::Failure& failure) {
  const std::size_t count = failure.diagnostics.size();
  if (failure.phase == driver::Phase::Parse) return make_error(kParseErrors, count);
  if (failure.phase == driver::Phase::TypeCheck) return make_error(kTypeErrors, count);
  return make_error(kCompileErrors, failure.compile_errors.size() + count);
}

}  // namespace norva::cli
