#pragma once
// Read-only walks that decide which names a scope binds, declares or renames.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <utility>
#include <vector>

#include "codegen_js/emitter.h"
#include "parser/ast.h"

namespace norva::js {

// ===========================================================================
// captured_global_rename.cpp

struct RenameResult {
  std::vector<std::string> messages;
  std::optional<Block> rewritten;  // present only when some name was renamed
};
RenameResult rename_captured_globals(const Block& module);
std::string_view strip_rename_marker(std::string_view name);

// ===========================================================================
// name_collection.cpp — read-only walks over the tree

void collect_used_names(const Block& body, NameSet& out);
void collect_used_names_in_expr(const Expr& expr, NameSet& out);
void collect_used_pattern_names(const Pattern& pattern, NameSet& out);
void collect_class_names(const Block& body, NameSet& out);
// The classes whose body defines __new__, and those derived from one of
// them by name: calling one may give a value that is not an instance.
void collect_classes_with_new(const Block& body, NameSet& out);
// The module's names bound to `NewType(...)` of typing: called like a class,
// each gives back the value it is given.
void collect_new_type_names(const Block& body, NameSet& out);
void collect_subscript_assigned_names(const Block& body, NameSet& out);
void collect_declared_names(const Block& body, NameSet& out, bool skip_bare_annotations);
void collect_declared_names_in_stmt(const Stmt& stmt, NameSet& out, bool skip_bare_annotations);
// The names the header of a compound statement binds: a `for` or `with`
// target, an `except ... as` name, a `def` or `class` name, `match` captures.
void collect_compound_header_names(const Stmt& stmt, NameSet& out);
void collect_assignment_targets(const Block& body, NameSet& out);
void collect_assigned_names_in(const Block& body, NameSet& out, std::vector<std::string>& aug_names);
void collect_import_bound_names(const Block& body, NameSet& out);
void collect_global_declarations(const Block& body, NameSet& out);
std::vector<std::string> collect_scope_declarations(const Block& body);
std::vector<std::vector<std::string>> collect_loop_target_groups(const Block& body);
// `bound` is the bound set of the body being walked (none at module level).
void collect_global_assigned_names(const Block& body, NameSet& out, const NameSet* bound = nullptr);
void collect_pattern_names(const Pattern& pattern, NameSet& out);
void collect_target_names(const Expr& target, NameSet& out);
// The names a target binds, in order, repeats kept (for_each_target_ident
// into a vector, for a caller that keeps them).
void push_target_idents(const Expr& target, std::vector<Ident>& out);
void target_name_list(const std::vector<Expr>& targets, std::vector<std::string>& out);
// Whether the module being lowered is known to hold no `:=` (see
// `WalrusFreeScope`): the searches for `:=` may then answer at once.
[[nodiscard]] bool module_is_walrus_free() noexcept;
void collect_walrus_names(const Expr& expr, NameSet& out);
void collect_walrus_names_shallow(const Expr& expr, NameSet& out);
void collect_walrus_exprs(const Expr& expr, std::vector<const Expr*>& out);
std::vector<std::string> quoted_param_names(const std::vector<Param>& params, std::optional<std::size_t> limit);
std::vector<std::string> quoted_lambda_param_names(const std::vector<Param>& params);
std::vector<const Param*> param_names_without_self(const std::vector<Param>& params);
bool is_undeclared_global(const Emitter& e, std::string_view name, const NameSet& given);
// Statement-level: false for def/class; else whether a name it binds is in `names`.
bool stmt_binds_any_of(const Stmt& stmt, const NameSet& names);

// ===========================================================================
// local_bindings.cpp — which locals are declared at the top of a body

struct LocalBinding {
  Ident name;
  bool top_level_bound = false;
};
std::vector<LocalBinding> analyze_local_bindings(const Block& body, bool include_imports, const NameSet& given);
NameSet filtered_binding_set(const Block& body, const NameSet& hoisted);
NameSet loop_targets_read_outside(const Block& body, bool into_defs);
void collect_pattern_captures(const Pattern& pattern, NameSet& out);

// ===========================================================================
// definite_assignment.cpp

// The locals of `locals` that some read (a nested scope's included) may
// reach before any binding, given the names bound when the body starts, and
// every local a `del` names.
NameSet locals_maybe_read_unbound(const Block& body, const NameSet& locals, const NameSet& bound_at_entry);

// The module's reads of `names` (names that start unbound): the Name nodes
// of the module's own code that every path reaches bound, and the names
// some read may reach unbound (a nested scope's reads count as such, since
// it may run at any time; so does any `del` of the name).
struct ModuleReads {
  std::unordered_set<const Expr*> proven;
  NameSet unsafe;
};
ModuleReads module_reads_before_binding(const Block& body, const NameSet& names);

// ===========================================================================
// function_scope.cpp — function scopes and local declarations

NameSet function_local_names(const Block& body, const std::vector<Param>& params);
// Every name of a `global` statement anywhere in a body, nested function and
// class bodies included.
void all_global_names(const Block& body, NameSet& out);
// `global` names of nested def and class bodies at any depth (not those of
// the walked body itself).
void collect_nested_global_names(const Block& body, NameSet& out);
// `nonlocal` names of nested def and class bodies at any depth.
void collect_nested_nonlocal_names(const Block& body, NameSet& out);
// Names some statement of the block may unbind: `del` targets and `except
// ... as` names, nested functions and classes included (a nested function
// may delete a nonlocal, or a global it declares).
void collect_unbound_names(const Block& block, NameSet& out);
void enter_function_body_scope(Emitter& e, const Block& body, const std::vector<Param>& params);
void emit_local_declarations(Emitter& e, const Block& body, const NameSet& params_without_self);
bool contains_yield(const Block& body);
bool expr_contains_yield(const Expr& expr);
bool may_suspend(const Block& body);
bool has_own_return(const Block& body);

}  // namespace norva::js
