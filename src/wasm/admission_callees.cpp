// Every call in an admitted body must land on a kernel builtin, a math
// function or another admitted function, bound once and for good.

#include <set>
#include <unordered_map>

#include "wasm/admission_messages.h"
#include "wasm/admission_rules.h"
#include "wasm/admission_tables.h"
#include "wasm/admission_walkers.h"

namespace norva::wasm {

namespace {

void callees_of_block(const Block& block, NameList& out) {
  for (const Stmt& s : block) collect_callee_names(s, out);
}

}  // namespace

void collect_callee_names(const Stmt& stmt, NameList& out) {
  // Raise operands, assertion messages and the bodies of nested functions
  // are not counted as the function's own calls.
  for_each_stmt_child(
      stmt,
      [&](const Expr& e, ExprPart part) {
        if (part != ExprPart::RaiseOperand && part != ExprPart::AssertMessage) callee_name_visitor(out, e);
      },
      [&](const Block& b, BlockPart part) {
        if (part != BlockPart::FunctionBody) callees_of_block(b, out);
      });
}

NameList body_callee_names(const Block& body) {
  NameList out;
  callees_of_block(body, out);
  return out;
}

std::optional<std::string> find_locally_shadowed_callee(const NameList& callees,
                                                        const NameSet& locals,
                                                        const ModuleBindings& bindings) {
  for (const std::string& c : callees) {
    if (locals.contains(c) && (is_kernel_builtin_name(c) || bindings.count(c) != 0)) return c;
  }
  return std::nullopt;
}

Reason find_ineligible_callee(const NameList& callees, const ModuleBindings& bindings,
                              const NameSet& admitted) {
  using namespace wasm_msg;
  for (const std::string& c : callees) {
    auto it = bindings.find(c);
    if (it != bindings.end()) {
      const BindingKind& kind = it->second.kind;
      switch (kind.tag) {
        case BindingKind::Tag::Def:
          if (!admitted.contains(c)) return reason_text(kCalleeNotEligible, c);
          break;
        case BindingKind::Tag::Labelled:
          return reason_text(kCalleeRebound, c, kind.text);
        case BindingKind::Tag::MathAlias:
          if (kind.text != c) return reason_text(kCalleeNotEligible, c);
          break;
      }
    } else if (!is_kernel_builtin_name(c) && !admitted.contains(c)) {
      return reason_text(kCalleeNotEligible, c);
    }
  }
  return std::nullopt;
}

void propagate_callee_rejections(const Block& module, const ModuleBindings& bindings,
                                 std::map<std::string, FnSignature>& admitted,
                                 std::vector<Rejection>& rejections) {
  // Each admitted function's callee list is built once. A removal can only
  // make the callers of the removed function fail, so instead of re-walking
  // the whole map after every removal, the functions that now fail wait in a
  // queue ordered by name; its smallest entry is exactly the one a fresh
  // walk in name order would find first.
  std::unordered_map<std::string, NameList> callees;
  std::unordered_map<std::string, std::vector<std::string>> callers;  // callee -> admitted callers
  NameSet current;
  for (const auto& [name, sig] : admitted) {
    current.insert(name);
    const auto* def = sig.stmt_index < module.size() ? module[sig.stmt_index].as<Stmt::FuncDef>()
                                                     : nullptr;
    if (!def) continue;
    NameList list = body_callee_names(def->body);
    for (const std::string& c : list) callers[c].push_back(name);
    callees.emplace(name, std::move(list));
  }
  std::set<std::string> failing;
  for (const auto& [name, list] : callees) {
    if (find_ineligible_callee(list, bindings, current)) failing.insert(name);
  }
  while (!failing.empty()) {
    const std::string name = *failing.begin();
    failing.erase(failing.begin());
    // The reason is taken at the moment of removal.
    Reason reason = find_ineligible_callee(callees.at(name), bindings, current);
    if (!reason) continue;
    admitted.erase(name);
    current.names.erase(name);
    rejections.emplace_back(name, wasm_msg::kCallsPrefix + *reason + wasm_msg::kCallsSuffix);
    auto it = callers.find(name);
    if (it == callers.end()) continue;
    for (const std::string& caller : it->second) {
      if (current.contains(caller) && callees.count(caller)) failing.insert(caller);
    }
  }
}

}  // namespace norva::wasm
