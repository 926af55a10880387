// W001 and W002: names bound in a scope that nothing in the module reads,
// taken from the resolver's flags. Each finding points at the place where
// its scope first binds the name.

#include <fmt/format.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "lint/messages.h"
#include "lint/rules.h"

namespace norva::lint {
namespace {

using Named = std::pair<std::string, Span>;

// The scope's names that `wanted` picks, in byte order: the table is a hash
// map, and the same file must give the same report every time.
template <class Pred>
std::vector<Named> sorted_names(const Scope& scope, Pred wanted) {
  std::vector<Named> names;
  for (const auto& [name, info] : scope.names) {
    // A leading underscore is how a programmer says "unused on purpose".
    if (name.starts_with('_')) continue;
    if (wanted(info)) names.emplace_back(name, info.first_bound.value_or(Span{}));
  }
  std::sort(names.begin(), names.end(), [](const Named& a, const Named& b) { return a.first < b.first; });
  return names;
}

void report(const std::vector<Named>& names, const char* code, const char* text, std::vector<LintWarning>& out) {
  for (const auto& [name, at] : names) {
    out.push_back({fmt::format(fmt::runtime(text), name), code, at.start, at.end});
  }
}

}  // namespace

void unused_variables(const Resolution& resolution, std::vector<LintWarning>& out) {
  for (const Scope& scope : resolution.scopes) {
    // A module-level name may be read by an importer; only local ones are
    // known to be dead.
    if (scope.kind == ScopeKind::Module) continue;
    report(sorted_names(scope,
                        [](const NameInfo& i) { return i.assigned && !i.used && !i.parameter && !i.imported; }),
           msg::kUnusedVariableCode, msg::kUnusedVariable, out);
  }
}

void unused_imports(const Resolution& resolution, std::vector<LintWarning>& out) {
  for (const Scope& scope : resolution.scopes) {
    report(sorted_names(scope, [](const NameInfo& i) { return i.imported && !i.used; }), msg::kUnusedImportCode,
           msg::kUnusedImport, out);
  }
}

}  // namespace norva::lint
