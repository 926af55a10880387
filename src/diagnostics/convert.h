#pragma once
// Error records of the front end turned into diagnostics for rendering:
// lexical and parse errors as errors, type-checker findings as warnings,
// each list in source order.

#include <vector>

#include "check/checker.h"
#include "diagnostics/diagnostic.h"
#include "lexer/token.h"
#include "parser/parser.h"

namespace norva {

std::vector<Diagnostic> lex_errors_to_diagnostics(const std::vector<LexError>& errors);
std::vector<Diagnostic> parse_errors_to_diagnostics(const std::vector<ParseError>& errors);
// The parse errors of `source` as a user reads them: in source order, and
// a bracket left open at the end reported at the bracket in place of the
// errors its absence caused further on.
std::vector<Diagnostic> parse_errors_to_diagnostics(const std::vector<ParseError>& errors, std::string_view source);
std::vector<Diagnostic> type_errors_to_diagnostics(const std::vector<TypeCheckError>& errors);

}  // namespace norva
