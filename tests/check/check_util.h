#pragma once
// Helpers for checker tests: parse a module (failing the test on parse
// errors) and describe findings and inferred types as short texts.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "check/checker.h"
#include "check/checker_state.h"
#include "check/types.h"
#include "parser/parser.h"
#include "support/parse.h"

namespace norva::testing {

// "message | note | the source text under the span" per finding.
inline std::vector<std::string> findings(const std::string& source,
                                         const std::vector<std::string>& stubs = {}) {
  const Module m = parse_ok(source);
  std::vector<std::string> out;
  for (const TypeCheckError& e : check_types(m.body, stubs)) {
    std::string line = e.message;
    for (const std::string& n : e.notes) line += " | " + n;
    line += " | " + source.substr(e.span.start, e.span.end - e.span.start);
    out.push_back(line);
  }
  return out;
}

// The type of the module's last statement, an expression statement,
// inferred after the statements before it; "untyped" when it has none.
inline std::string type_of_last(const std::string& source,
                                const std::vector<std::string>& stubs = {}) {
  const Module m = parse_ok(source);
  if (m.body.empty() || !m.body.back().is<Stmt::ExprStmt>()) {
    ADD_FAILURE() << "last statement is not an expression: " << source;
    return "";
  }
  // An expression statement binds nothing, so the scopes left after the
  // whole module are those the last statement saw.
  typeck::Checker checker(stubs);
  (void)checker.run(m.body);
  const Expr& last = m.body.back().as<Stmt::ExprStmt>()->value;
  const typeck::MaybeType t = checker.infer_expr(last);
  // Assignments take their value's type from the walk that checks it:
  // that walk must type every expression as inference alone does.
  EXPECT_EQ(checker.check_expr(last, /*want_type=*/true), t) << "checking walk and inference differ: " << source;
  return t ? type_to_string(*t) : "untyped";
}

}  // namespace norva::testing
