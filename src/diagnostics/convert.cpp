#include "diagnostics/convert.h"

namespace norva {
namespace {

// Message, notes and span copied; no labels.
template <class Record>
std::vector<Diagnostic> convert(const std::vector<Record>& records, Severity severity) {
  std::vector<Diagnostic> out;
  out.reserve(records.size());
  for (const Record& r : records) {
    Diagnostic d;
    d.message = r.message;
    if constexpr (requires { r.notes; }) d.notes = r.notes;
    d.start = r.span.start;
    d.end = r.span.end;
    d.severity = severity;
    out.push_back(std::move(d));
  }
  return out;
}

}  // namespace

std::vector<Diagnostic> lex_errors_to_diagnostics(const std::vector<LexError>& errors) {
  return convert(errors, Severity::Error);
}

std::vector<Diagnostic> parse_errors_to_diagnostics(const std::vector<ParseError>& errors) {
  return convert(errors, Severity::Error);
}

std::vector<Diagnostic> type_errors_to_diagnostics(const std::vector<TypeCheckError>& errors) {
  return convert(errors, Severity::Warning);
}

}  // namespace norva
