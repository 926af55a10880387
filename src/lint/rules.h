#pragma once
// The rule families, each appending its findings in its own order. Only
// lint.cpp calls them; keep this header inside src/lint/.

#include <vector>

#include "check/resolve.h"
#include "lint/lint.h"
#include "parser/ast.h"

namespace norva::lint {

void unused_variables(const Resolution& resolution, std::vector<LintWarning>& out);  // W001
void unused_imports(const Resolution& resolution, std::vector<LintWarning>& out);    // W002
void unreachable_code(const Block& statements, std::vector<LintWarning>& out);       // W003
void needless_pass(const Block& statements, std::vector<LintWarning>& out);          // W005
void mutable_defaults(const Block& statements, std::vector<LintWarning>& out);       // W006

}  // namespace norva::lint
