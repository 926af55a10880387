#pragma once
// The linter: warnings about code that runs but is probably not what was
// meant. Each rule family lives in a file of its own (unused_names.cpp,
// blocks.cpp, mutable_defaults.cpp); this header is what callers use.

#include <cstddef>
#include <string>
#include <vector>

#include "diagnostics/diagnostic.h"
#include "parser/ast.h"

namespace norva::lint {

struct LintWarning {
  std::string message;  // without the code
  const char* code = "";
  std::size_t span_start = 0;  // byte offsets into the linted source
  std::size_t span_end = 0;

  friend bool operator==(const LintWarning& a, const LintWarning& b) {
    return a.message == b.message && std::string(a.code) == b.code && a.span_start == b.span_start &&
           a.span_end == b.span_end;
  }
};

// Every finding of one parsed module, grouped by code in the order W001,
// W002, W003, W005, W006. Within W001 and W002 the scopes come in the
// resolver's order and the names of one scope in byte order, so the output
// is the same from run to run.
std::vector<LintWarning> lint_module(const Block& statements);

// A warning as the renderer shows it: "[W001] unused variable 'x'" at the
// warning's span, severity Warning, no labels or notes.
Diagnostic to_diagnostic(const LintWarning& warning);
std::vector<Diagnostic> to_diagnostics(const std::vector<LintWarning>& warnings);

}  // namespace norva::lint
