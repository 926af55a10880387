#include "diagnostics/convert.h"

#include <algorithm>

#include <fmt/format.h>

#include "diagnostics/messages.h"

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

// Reports read top to bottom: by where they start, the parser's own order
// kept among reports at one place.
void sort_by_position(std::vector<Diagnostic>& reports) {
  std::stable_sort(reports.begin(), reports.end(),
                   [](const Diagnostic& a, const Diagnostic& b) { return a.start < b.start; });
}

// The innermost bracket still open when the text ends. An open bracket
// joins every following line into one logical line, so the parser reports
// somewhere later and never where the problem is.
std::optional<Token> unclosed_bracket(std::string_view source) {
  const LexOutput lexed = tokenize(source);
  std::vector<Token> open;
  for (const Token& token : lexed.tokens) {
    if (is_opening_bracket(token.kind)) {
      open.push_back(token);
    } else if (is_closing_bracket(token.kind) && !open.empty()) {
      open.pop_back();
    }
  }
  if (open.empty()) return std::nullopt;
  return open.back();
}

}  // namespace

std::vector<Diagnostic> lex_errors_to_diagnostics(const std::vector<LexError>& errors) {
  return convert(errors, Severity::Error);
}

std::vector<Diagnostic> parse_errors_to_diagnostics(const std::vector<ParseError>& errors) {
  return convert(errors, Severity::Error);
}

std::vector<Diagnostic> parse_errors_to_diagnostics(const std::vector<ParseError>& errors, std::string_view source) {
  std::vector<Diagnostic> out = convert(errors, Severity::Error);
  if (const std::optional<Token> bracket = unclosed_bracket(source)) {
    // What the parser said past the bracket's own line is the open
    // bracket's doing: it joined the following lines to that one. A report
    // on the bracket's line stands on its own ("def f(:").
    const std::size_t line_end = source.find('\n', bracket->span.start);
    std::erase_if(out, [&](const Diagnostic& d) { return line_end != std::string_view::npos && d.start > line_end; });
    Diagnostic d;
    d.message = fmt::format(fmt::runtime(msg::kNeverClosed), token_kind_spelling(bracket->kind));
    d.start = bracket->span.start;
    d.end = bracket->span.end;
    d.severity = Severity::Error;
    out.push_back(std::move(d));
  }
  sort_by_position(out);
  return out;
}

std::vector<Diagnostic> type_errors_to_diagnostics(const std::vector<TypeCheckError>& errors) {
  std::vector<Diagnostic> out = convert(errors, Severity::Warning);
  sort_by_position(out);
  return out;
}

}  // namespace norva
