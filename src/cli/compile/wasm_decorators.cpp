/*
 * Checks the functions marked `@wasm` against the result of WebAssembly generation and stops at
 * the first one, in source order, that was not admitted. A module without marked functions passes
 * before the target is looked at.
 */
#include "cli/compile/wasm_decorators.h"

#include <algorithm>
#include <string>
#include <vector>

#include "cli/compile/messages.h"

namespace norva::cli {
namespace {

bool marked_wasm(const Stmt::FuncDef& def) {
  return std::ranges::any_of(def.decorators, [](const Expr& d) {
    // A decorator with arguments, such as `@wasm(1)`, is not a plain name and so does not match.
    const auto* name = d.as<Expr::Name>();
    return name != nullptr && name->id == "wasm";
  });
}

}  // namespace

Status check_wasm_decorators(const Block& module, const ResolvedTarget& target, bool needs_wasm,
                             const std::optional<WasmOutput>& wasm) {
  std::vector<const std::string*> marked;
  for (const Stmt& stmt : module) {
    if (const auto* def = stmt.as<Stmt::FuncDef>(); def != nullptr && marked_wasm(*def)) marked.push_back(&def->name.str());
  }
  if (marked.empty()) return {};
  if (!needs_wasm || !wasm) {
    // Without an explicit target the refusal is worded for --stdout; either way just the first
    // marked function is named.
    if (target.explicit_) return make_error(compile_msg::kWasmDecoratorTarget, *marked.front(), target.name);
    return make_error(compile_msg::kWasmDecoratorStdout, *marked.front());
  }
  for (const std::string* name : marked) {
    if (std::ranges::find(wasm->admitted_names, *name) != wasm->admitted_names.end()) continue;
    std::string reason = compile_msg::kWasmNotAdmitted;
    const auto rejection =
        std::ranges::find_if(wasm->rejections, [&](const Rejection& r) { return r.first == *name; });
    if (rejection != wasm->rejections.end()) reason = rejection->second;
    return make_error(compile_msg::kWasmDecoratorRefused, *name, reason);
  }
  return {};
}

}  // namespace norva::cli
