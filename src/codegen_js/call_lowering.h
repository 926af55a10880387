#pragma once
// Call lowering: calls, builtin-type method calls and the builtin name tables.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "codegen_js/emitter.h"
#include "parser/ast.h"

namespace norva::js {

// ===========================================================================
// calls.cpp — call lowering

void emit_call(Emitter& e, const Expr& call_expr, const Expr& func, const std::vector<Expr>& args,
               const std::vector<Keyword>& keywords, bool optional);
void emit_new_with_keywords(Emitter& e, std::string_view class_text, const std::vector<Expr>& args,
                            const std::vector<Keyword>& keywords);
// `__pyKwArgs(callee, [args], {keywords})`: the arguments of a keyword call
// bound to the callee's parameters, as one array.
void emit_bound_keyword_arguments(Emitter& e, std::string_view callee_text, const std::vector<Expr>& args,
                                  const std::vector<Keyword>& keywords);
void emit_keyword_object(Emitter& e, const std::vector<Keyword>& keywords);
// "__pyCallKw(" callee ", [" positional "], " keyword object ")": a call
// with keyword arguments through the run-time's keyword binding.
void emit_call_kw(Emitter& e, const std::function<void()>& write_callee, const std::vector<Expr>& args,
                  const std::vector<Keyword>& keywords);
// The positional arguments alone, guarded, separated by ", ".
void emit_argument_list(Emitter& e, const std::vector<Expr>& args);
bool emit_module_alias_call(Emitter& e, std::string_view name, const std::vector<Expr>& args,
                            const std::vector<Keyword>& keywords, bool optional);
void emit_import_module_call(Emitter& e, const std::vector<Expr>& args, std::size_t keyword_count);
std::optional<std::string> dotted_name(const Expr& expr);
bool is_custom_element_name(const Emitter& e, std::string_view name);
bool is_program_binding(const Emitter& e, std::string_view name);
// ASCII A-Z, or a first character with the Unicode Uppercase property.
bool has_uppercase_initial(std::string_view name);
// The name reaches the module's own binding: no enclosing function or
// comprehension binds it, and no class body under way has it as an
// attribute.
bool reaches_module_binding(const Emitter& e, const NameKey& name);
// A literal (number, string, bool, None) or a bare name: cheap to evaluate
// twice and free of side effects.
bool is_literal_or_name(const Expr& x);
// Whether any positional or keyword argument contains `await`.
bool arguments_contain_await(const std::vector<Expr>& args, const std::vector<Keyword>& keywords);

// ===========================================================================
// method_calls.cpp

// Builtin-type method calls: writes the call and returns true, or writes
// nothing and returns false.
bool emit_method_call(Emitter& e, const Expr& call_expr, const Expr::Attribute& callee,
                      const std::vector<Expr>& args, const std::vector<Keyword>& keywords, bool optional);
// The helper emit_method_call calls for `o.NAME(n positional arguments)`
// with a receiver not known to be a builtin value, as `helper(o, args)`
// (a helper that calls the receiver's own method when it has one), or
// nothing where it writes another form.
std::optional<std::string_view> method_call_helper(const Emitter& e, const Expr::Attribute& callee, std::size_t n,
                                                  bool value_read);
// Marks `helper`, the helper of a method call on `receiver`, as used. The
// format helpers read attributes named in the template (`"{0.real}"`):
// in inline mode they bring the reader of builtin values' attributes,
// unless the template is a literal whose fields name no attribute.
void need_method_helper(Emitter& e, std::string_view helper, const Expr& receiver);

// ===========================================================================
// builtin_tables.cpp — builtin and global name tables

struct BuiltinHelper {
  enum class Kind : std::uint8_t { Runtime, DynamicImport };
  Kind kind = Kind::Runtime;
  std::string_view text;  // the helper name (Runtime)
};
struct BuiltinValue {
  std::string_view text;
  std::vector<std::string_view> helpers;
};
std::optional<BuiltinHelper> builtin_function_helper(std::string_view name);
std::optional<BuiltinValue> builtin_value_helper(std::string_view name);
bool is_builtin_name(std::string_view name);  // the 71 BUILTIN_NAMES
// `method` is one the type object `type` (list, set, dict) carries itself.
bool is_builtin_type_method(std::string_view type, std::string_view method);
bool is_unsupported_builtin(std::string_view name);
std::string unsupported_builtin_message(std::string_view name);
bool is_runtime_builtin(std::string_view name);
bool is_browser_global_function(std::string_view name);
bool is_js_global_class(std::string_view name);
bool is_js_value_class(std::string_view name);

}  // namespace norva::js
