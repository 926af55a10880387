/*
 * Runs the lint rules over one parsed module and turns their findings into diagnostics. Names are
 * resolved once, and the two rules about names share that result, while the other three walk the
 * statements themselves.
 */
#include "lint/lint.h"

#include <fmt/format.h>

#include "check/resolve.h"
#include "lint/messages.h"
#include "lint/rules.h"

namespace norva::lint {

std::vector<LintWarning> lint_module(const Block& statements) {
  std::vector<LintWarning> out;
  const Resolution resolution = resolve_module(statements);
  // The rules append to one list that is not sorted afterwards, so the order of these calls is the
  // order of the report.
  unused_variables(resolution, out);
  unused_imports(resolution, out);
  unreachable_code(statements, out);
  needless_pass(statements, out);
  mutable_defaults(statements, out);
  return out;
}

Diagnostic to_diagnostic(const LintWarning& warning) {
  Diagnostic d;
  d.message = fmt::format(msg::kDiagnostic, warning.code, warning.message);
  d.start = warning.span_start;
  d.end = warning.span_end;
  d.severity = Severity::Warning;
  return d;
}

std::vector<Diagnostic> to_diagnostics(const std::vector<LintWarning>& warnings) {
  std::vector<Diagnostic> out;
  out.reserve(warnings.size());
  for (const LintWarning& w : warnings) out.push_back(to_diagnostic(w));
  return out;
}

}  // namespace norva::lint
