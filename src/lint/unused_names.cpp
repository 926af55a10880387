// W001 and W002: names bound in a scope that nothing in the module reads,
// taken from the resolver's flags. The findings have no place of their own
// in the text (the table keeps none), so they point at the start of the
// file.

#include <fmt/format.h>

#include <algorithm>
#include <string>
#include <vector>

#include "lint/messages.h"
#include "lint/rules.h"

namespace norva::lint {
namespace {

// The scope's names that `wanted` picks, in byte order: the table is a hash
// map, and the same file must give the same report every time.
template <class Pred>
std::vector<std::string> sorted_names(const Scope& scope, Pred wanted) {
  std::vector<std::string> names;
  for (const auto& [name, info] : scope.names) {
    // A leading underscore is how a programmer says "unused on purpose".
    if (name.starts_with('_')) continue;
    if (wanted(info)) names.push_back(name);
  }
  std::sort(names.begin(), names.end());
  return names;
}

void report(const std::vector<std::string>& names, const char* code, const char* text,
            std::vector<LintWarning>& out) {
  for (const std::string& name : names) out.push_back({fmt::format(fmt::runtime(text), name), code, 0, 0});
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
