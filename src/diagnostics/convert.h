#pragma once
// Error records of the front end turned into diagnostics for rendering:
// lexical and parse errors as errors, type-checker findings as warnings.

#include <vector>

#include "check/checker.h"
#include "diagnostics/diagnostic.h"
#include "lexer/token.h"
#include "parser/parser.h"

namespace norva {

std::vector<Diagnostic> lex_errors_to_diagnostics(const std::vector<LexError>& errors);
std::vector<Diagnostic> parse_errors_to_diagnostics(const std::vector<ParseError>& errors);
std::vector<Diagnostic> type_errors_to_diagnostics(const std::vector<TypeCheckError>& errors);

}  // namespace norva
