#pragma once
// The static type checker behind `norva check`: a best-effort walk over one
// module that reports type errors. What it cannot type stays untyped, and
// an untyped expression never produces a finding.

#include <string>
#include <vector>

#include "lexer/span.h"
#include "parser/ast.h"

namespace norva {

// One finding: the message, the place and its notes (exactly one, except
// for argument-count findings, which have none).
struct TypeCheckError {
  std::string message;
  Span span;
  std::vector<std::string> notes;

  friend bool operator==(const TypeCheckError&, const TypeCheckError&) = default;
};

// Checks a module's statements (after relative star-import expansion).
// `stub_paths` are the directories searched for "<module>.pyi" stubs of
// from-imports, in order, before the built-in stubs. Never fails.
std::vector<TypeCheckError> check_types(const Block& statements,
                                        const std::vector<std::string>& stub_paths);

// The same walk; check_types forwards to it.
std::vector<TypeCheckError> check_module(const Block& statements,
                                         const std::vector<std::string>& stub_paths);

}  // namespace norva
