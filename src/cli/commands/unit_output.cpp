#include "cli/commands/unit_output.h"

#include "base/console.h"
#include "diagnostics/diagnostic.h"

namespace norva::cli {
namespace {

// compile and run refuse a module with compile errors in the same words;
// the errors themselves were printed as they were met.
constexpr const char* kCompileErrors = "{} compile error(s) — output not written";

std::string rendered(const driver::Unit& unit) {
  return render_diagnostics(unit.source(), unit.display_name(), unit.failure()->diagnostics, diagnostic_colour());
}

}  // namespace

void print_notice(const driver::Notice& notice) { write_console(stderr, notice.text); }

void print_reports(const driver::Unit& unit) { write_console(stderr, rendered(unit)); }

Error failure_error(const driver::Unit& unit) {
  const driver::Failure& failure = *unit.failure();
  if (!failure.compile_errors.empty()) return make_error(kCompileErrors, failure.compile_errors.size());
  if (!failure.diagnostics.empty()) return Error(rendered(unit));
  return Error(failure.message);
}

}  // namespace norva::cli
