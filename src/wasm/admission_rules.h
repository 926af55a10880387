#pragma once
// The rules and collectors the placement analysis is assembled from. Shared
// by the files of the analysis, its tests and its benchmark; not a public
// interface of the component.

#include <cstddef>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include <fmt/format.h>

#include "parser/ast.h"
#include "wasm/admission.h"

namespace norva::wasm {

using Reason = std::optional<std::string>;
using NameList = std::vector<std::string>;

// A set of names for membership tests only; never iterated where an order
// could reach a result.
struct NameSet {
  std::unordered_set<std::string> names;
  bool contains(std::string_view n) const { return names.count(std::string(n)) != 0; }
  void insert(std::string n) { names.insert(std::move(n)); }
  bool empty() const { return names.empty(); }
  std::size_t size() const { return names.size(); }
};

// The inputs every body rule shares: the names of the functions that passed
// the signature rules, and the exception names a kernel may raise or catch.
struct BodyContext {
  NameSet candidates;
  NameSet exceptions;
};

inline constexpr std::size_t kMaxSubscriptNesting = 64;

// A reason text with its placeholders filled.
template <class... Args>
std::string reason_text(const char* format, Args&&... args) {
  return fmt::format(fmt::runtime(format), std::forward<Args>(args)...);
}

// `a[-1]`: an integer literal index below 0, or the negation of one above 0
// (`a[-0]` is not negative).
[[nodiscard]] bool is_negative_index(const Expr& index);

// ---- Expression rules -----------------------------------------------------
[[nodiscard]] Reason check_expression(const Expr& e, const NameSet& candidates);
[[nodiscard]] std::string arity_text(std::uint32_t min, std::uint32_t max);
void walrus_target_visitor(NameList& out, const Expr& e);
void name_visitor(NameSet& out, const Expr& e);
void callee_name_visitor(NameList& out, const Expr& e);
// Decimal text of a 128-bit integer literal value.
[[nodiscard]] std::string int_text(Int128 value);

// ---- Statement rules ------------------------------------------------------
[[nodiscard]] Reason check_statements(const Block& body, const BodyContext& ctx);
[[nodiscard]] Reason check_assign_target(const Expr& target);
[[nodiscard]] bool returns_subscript(const Block& body);

// ---- Module bindings and collectors ---------------------------------------
[[nodiscard]] ModuleBindings collect_module_bindings(const Block& module);
void record_statement_bindings(const Stmt& stmt, std::size_t index, ModuleBindings& out);
void record_names(std::size_t index, const NameList& names, const BindingKind& kind,
                  ModuleBindings& out);
void record_walrus_targets(std::size_t index, const Expr& e, ModuleBindings& out);
void pattern_capture_names(const Pattern& p, NameList& out);
[[nodiscard]] NameList import_binding_names(const std::vector<ImportName>& names);
void collect_global_writes(const Block& stmts, const NameSet* enclosing, NameSet& out);
[[nodiscard]] NameSet collect_local_names(const std::vector<Param>& params, const Block& body);
void collect_mentioned_names(const Stmt& stmt, bool skip_def_bodies, NameSet& out);
[[nodiscard]] bool returns_value(const Block& body);
struct ModuleFunction {
  const std::string* name;
  const Block* body;
};
[[nodiscard]] std::vector<ModuleFunction> module_functions(const Block& module);
[[nodiscard]] std::vector<std::optional<std::string>> handler_type_names(
    const std::vector<Expr>& elements);
[[nodiscard]] std::vector<ParamSig> param_signatures(const std::vector<Param>& params);

// ---- Array, shape and integer-width rules ---------------------------------
[[nodiscard]] Reason check_row_rules(const Block& body, const NameSet& two_d);
[[nodiscard]] Reason check_row_expr(const Expr& e, const NameSet& two_d, bool inner);
[[nodiscard]] Reason check_int_width_stmt(const Stmt& stmt, const NameSet& arrays, bool narrow);
[[nodiscard]] Reason check_int_width_stmts(const Block& body, const NameSet& arrays, bool narrow);
[[nodiscard]] Reason check_int_width_expr(const Expr& e, bool narrow);
[[nodiscard]] std::string int_width_message();
[[nodiscard]] Reason check_shape_rules(const Block& body, const NameSet& two_d);
[[nodiscard]] Reason check_shape_expr(const Expr& e, const NameSet& two_d);

// ---- Division inside try/except -------------------------------------------
[[nodiscard]] bool expr_divides(const Expr& e, const NameSet& dividing);
[[nodiscard]] bool stmt_divides(const Stmt& s, const NameSet& dividing);
[[nodiscard]] Reason check_division_in_try(const Block& body, const NameSet& dividing);
// The module's functions that divide, directly or through calls by name.
[[nodiscard]] NameSet dividing_functions(const Block& module);

// ---- Callee checks and propagation ----------------------------------------
void collect_callee_names(const Stmt& stmt, NameList& out);
[[nodiscard]] NameList body_callee_names(const Block& body);
[[nodiscard]] std::optional<std::string> find_locally_shadowed_callee(
    const NameList& callees, const NameSet& locals, const ModuleBindings& bindings);
[[nodiscard]] Reason find_ineligible_callee(const NameList& callees,
                                            const ModuleBindings& bindings,
                                            const NameSet& admitted);
// Withdraws admission from every function that calls an ineligible callee,
// appending one rejection per removal, in the order the walk in name order
// (restarted after each removal) finds them.
void propagate_callee_rejections(const Block& module, const ModuleBindings& bindings,
                                 std::map<std::string, FnSignature>& admitted,
                                 std::vector<Rejection>& rejections);

// The rebinding-order pass: the late refusals, ordered by rebound name, then
// by function name.
[[nodiscard]] std::vector<Rejection> rebinding_order_refusals(
    const Block& module, const ModuleBindings& bindings,
    const std::map<std::string, FnSignature>& admitted);

}  // namespace norva::wasm
