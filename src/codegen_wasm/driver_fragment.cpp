// The fragment module: the module's imports and the admitted definitions,
// which the JavaScript back end lowers into the exact twins of the glue.

#include <algorithm>

#include "codegen_wasm/driver.h"

namespace norva {

Module build_wasm_fragment(const Module& module, const std::vector<std::string>& names) {
  Module fragment;
  fragment.span = module.span;
  for (const Stmt& stmt : module.body) {
    bool keep = stmt.is<Stmt::Import>() || stmt.is<Stmt::ImportFrom>();
    if (const auto* def = stmt.as<Stmt::FuncDef>()) keep = std::ranges::find(names, def->name.str()) != names.end();
    if (keep) fragment.body.push_back(clone(stmt));
  }
  return fragment;
}

}  // namespace norva
