#pragma once
// Every lowering rule of the JavaScript emitter that another file calls.
//
// The emitter's rules call one another freely (statements lower
// expressions, calls lower lambdas, comprehensions lower statements), so all
// of them are declared here, grouped by the file that defines them. A file
// that adds a lowering rule defines functions declared below; it does not
// add declarations elsewhere.
//
// Conventions:
// - "guarded" means written through emit_expr_guarded (the 1000-level
//   nesting guard).
// - A name written as a JavaScript binding goes through escape_js_reserved.
// - Every run-time helper whose name is written is marked with need_runtime
//   in the same step.
// - Refusals are compile errors (emit_compile_error_expr / _stmt or
//   report_error); the lowering never stops.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "codegen_js/emitter.h"
#include "codegen_js/js_text.h"
#include "codegen_js/reserved_words.h"
#include "parser/ast.h"

namespace norva::js {

// ===========================================================================
// writer.cpp — output writer helpers

// The key of a keyword argument or field name in an object literal
// ("__proto__" becomes the computed key ["__proto__"]).
std::string object_literal_key(std::string_view name);
std::string clean_docstring(std::string_view text);
// Source line and UTF-16 column of a byte offset (the walk the mappings use).
std::pair<std::uint32_t, std::uint32_t> source_position(std::string_view text, std::size_t offset);

// ===========================================================================
// js_text.cpp — JavaScript text (the shared part in codegen_js/js_text.h)

// Same text as js_string_literal; the name call lowering uses.
inline std::string emit_string_literal(std::string_view text) { return js_string_literal(text); }
std::string_view aug_assign_operator(AugOp op);

// ===========================================================================
// nesting_guard.cpp — the 1000-level expression guard

void emit_expr_guarded(Emitter& e, const Expr& expr);
// Runs `write` for `expr` one nesting level deeper, as emit_expr_guarded
// does, for a form written without emit_expr (a nested element).
void emit_nested(Emitter& e, const Expr& expr, const std::function<void()>& write);
void emit_too_deep(Emitter& e, std::uint64_t span_start);

// ===========================================================================
// expr.cpp — expression lowering

// The central dispatch over the 31 expression kinds (records the mapping).
void emit_expr(Emitter& e, const Expr& expr);
void emit_compile_error_expr(Emitter& e, std::string_view message);
// The truth rule: the guarded expression when statically primitive,
// otherwise "pyBool(...)".
void emit_truthy(Emitter& e, const Expr& expr);
void emit_jsx_child(Emitter& e, const Expr& expr);
void emit_dict_run(Emitter& e, const std::vector<const DictItem*>& entries);
void emit_isinstance_type_arg(Emitter& e, const Expr& arg);
// Names the body binds only through plain-name augmented assignments, in
// order of first appearance.
std::vector<std::string> collect_block_assigned_names(const Block& body);
// True when the expression contains `await` outside nested lambdas,
// comprehension scopes and generator expressions.
bool expr_contains_await(const Expr& expr);

// ===========================================================================
// names.cpp — names, attributes, subscripts

void emit_name(Emitter& e, const Expr& expr, const Expr::Name& name);
void emit_attribute(Emitter& e, const Expr& expr, const Expr::Attribute& attr);
// The host's object-machinery names (`constructor`, `__proto__`,
// `toString`, ...): attribute syntax with one of them goes through the
// run-time's getattr/setattr/delattr, which show them on values of the
// Python model only when the program gave them.
bool is_host_slot_name(std::string_view name);
bool is_host_slot_attribute(const Expr& expr);
void emit_subscript(Emitter& e, const Expr& expr, const Expr::Subscript& sub);

// ===========================================================================
// static_kinds.cpp — static operand kinds and numeric facts

RecvTy static_recv_ty(const Emitter& e, const Expr& expr);
RecvTy lookup_recv_ty(const Emitter& e, std::string_view name);
ScalarKind static_scalar_kind(const Emitter& e, const Expr& expr);
bool is_static_float(const Emitter& e, const Expr& expr);
bool is_static_number(const Emitter& e, const Expr& expr);
bool is_complex_expr(const Expr& expr);
struct IntRange {
  std::int64_t lo = 0;
  std::int64_t hi = 0;
};
std::optional<IntRange> static_int_range(const Emitter& e, const Expr& expr);
std::optional<std::string_view> builtin_type_name(const Expr& expr);
struct TypeCheck {
  const Expr* value = nullptr;  // the argument of `type(...)`
  std::string_view type_name;
};
std::optional<TypeCheck> type_check_operands(const Expr& left, const Expr& right);
bool is_builtin_visible(const Emitter& e, std::string_view name);
void bind_param_kinds(Emitter& e, const std::vector<Param>& params);
// Records the name as a Number in the innermost static_kinds frame.
void set_name_number(Emitter& e, std::string_view name);
// Lowercase certificate text of a RecvTy ("primitive", "float", ...).
std::string_view recv_ty_text(RecvTy ty);

// ===========================================================================
// binary_ops.cpp — binary operators and the numeric writers

void emit_binary_op(Emitter& e, const Expr& left, BinOp op, const Expr& right);
// "(" left " op " right ")".
void emit_native_infix(Emitter& e, const Expr& left, std::string_view op, const Expr& right);
void emit_float_arith(Emitter& e, const Expr& left, std::string_view op, const Expr& right);
void emit_num_operand(Emitter& e, const Expr& expr);
void emit_float_operand(Emitter& e, const Expr& expr);
void emit_numeric_binop(Emitter& e, std::string_view helper, const Expr& left, const Expr& right);
void emit_helper_binop(Emitter& e, std::string_view helper, const Expr& left, const Expr& right);
// While a function is lowered, its header (parameters, defaults, the
// prologue) and whatever surrounds it get no number temporaries; its body
// sets `number_temp_scope` to its own frame.
class NumberTempScope {
 public:
  explicit NumberTempScope(Emitter& e) : e_(e), saved_(e.number_temp_scope) { e.number_temp_scope = 0; }
  ~NumberTempScope() { e_.number_temp_scope = saved_; }
  NumberTempScope(const NumberTempScope&) = delete;
  NumberTempScope& operator=(const NumberTempScope&) = delete;

 private:
  Emitter& e_;
  std::size_t saved_;
};
// The `var __nt0, ...;` line of the number temporaries the innermost
// function body used (nothing when it used none).
void write_number_temp_declarations(Emitter& e);
// A name whose text is a plain identifier: reading it again has no effect.
bool is_plain_name_read(const Emitter& e, const Expr& expr);
// One more function-local temporary (`__ntN`, declared with the number
// temporaries) for as long as this object lives; none where the innermost
// scope cannot declare one (module level, lambdas, comprehensions).
class FunctionTemp {
 public:
  explicit FunctionTemp(Emitter& e);
  ~FunctionTemp();
  FunctionTemp(const FunctionTemp&) = delete;
  FunctionTemp& operator=(const FunctionTemp&) = delete;
  bool available() const { return !name_.empty(); }
  const std::string& name() const { return name_; }

 private:
  Emitter& e_;
  std::size_t frame_;
  std::uint32_t saved_ = 0;
  std::string name_;
};
// `left op right` for + - * / < <= > >= with the all-number case written
// inline; false (nothing written) where the operands are known not to be
// numbers or temporaries are needed and not allowed here.
struct NumberOperand {
  const Expr* expr = nullptr;   // the operand, when there is one, for its static kind
  std::function<void()> write;  // writes its value (once, unless `repeatable`)
  bool repeatable = false;      // a plain local or a number literal
  bool literal = false;         // a number literal
};
// The operand form of an expression.
NumberOperand number_operand(Emitter& e, const Expr& expr);
bool emit_inline_number_op(Emitter& e, BinOp op, std::string_view helper, const NumberOperand& left,
                           const NumberOperand& right, bool float_context);

// `x == "text"` / `x != "text"` with the all-string case written inline;
// false (nothing written) where that does not apply here.
bool emit_inline_str_eq(Emitter& e, bool eq, const Expr& left, const Expr& right);

// ===========================================================================
// int_mod_fast_path.cpp — `(x * a + c) % m` over a plain int without BigInt

// For `left % right` of the shape `(x * a + c) % m` (x a bound name; a, c and
// 0 < m <= 2**32 integer literals; `+ c` optional): the text
// "(typeof x === \"number\" && Number.isSafeInteger(x) ? <exact native form> : "
// that the caller follows with the general modulo and ")". Nothing otherwise.
std::optional<std::string> int_mod_fast_prefix(Emitter& e, const Expr& left, const Expr& right);

// ===========================================================================
// dict_count_fast_path.cpp — `d[k] = d.get(k, 0) + 1` on a plain dict

// For the store `d[k] = d.get(k, c) + n` (d and k names, c and n int
// literals): writes the statement with its one-lookup path first and the
// general store behind it; false (nothing written) for any other shape.
bool emit_dict_count_store(Emitter& e, const Expr::Subscript& sub, const Expr& value);

// ===========================================================================
// slice_reverse_fast_path.cpp — `xs[:k + 1] = xs[k::-1]` in place

// For the store `xs[:k + 1] = xs[k::-1]` (xs and k names): writes the
// statement with its in-place path first and the general slice store behind
// it; false (nothing written) for any other shape.
bool emit_reverse_prefix_store(Emitter& e, const Expr::Subscript& sub, const Expr& value);

// ===========================================================================
// item_access_fast_path.cpp — list and tuple items read and stored in place

// `value[index]` read: an inline test that reads a list or tuple element
// directly, then `write_general(object, index)` writing the general call
// over the texts that read the operands again; false (nothing written)
// where the operands' kinds rule it out or temporaries are needed and
// cannot be had here.
bool emit_inline_item_read(Emitter& e, const Expr& value, const Expr& index,
                           const std::function<void(std::string_view, std::string_view)>& write_general);
// The statement storing `write_value()` into `sub`, a list element written
// in place when the test holds; false (nothing written) unless both
// operands are plain names or a literal index.
bool emit_inline_item_store(Emitter& e, const Expr::Subscript& sub, const std::function<void()>& write_value);

// ===========================================================================
// emit_helpers.cpp — small shared helpers

// Writes an expression into a separate text and returns it; the output, its
// position and the source map are left as they were.
std::string expr_text(Emitter& e, const Expr& expr);
// `keep_held_open`: a `for` statement, which `break` may leave while the
// program still holds the iterator (see pyForIter).
void emit_iterable(Emitter& e, const Expr& iter, bool keep_held_open = false);
// A loop, comprehension or unpacking over `x.keys()`, `x.values()` or
// `x.items()`: an unpacking takes a snapshot array (`pySeq(pyDictItems(x))`),
// a loop walks the view (`pyForIter(pyDictItemsView(x))`), whose walk raises
// when the dict changes size; false when `expr` is not such a call. With `live`, a
// comprehension's source: `pySeq(pyDictItemsView(x), true)`, the view walked
// as the comprehension runs.
bool emit_dict_view_snapshot(Emitter& e, const Expr& expr, std::string_view wrapper, bool live = false);
// The iterable of a `for` or `async for` clause: emit_iterable, or
// "__pyAsyncIter(" x ")" for an async one.
void emit_loop_iterable(Emitter& e, const Expr& iter, bool is_async, bool keep_held_open = false);
void emit_call_args_with_kw_object(Emitter& e, const std::vector<Expr>& args, const std::vector<Keyword>& keywords);
bool dict_keys_are_strings(const std::vector<DictItem>& items);
// A `StringLiteral`, an `FString`, or a call of the plain name `str`.
bool is_string_like_key(const Expr& key);
bool contains_callable_class(const Stmt& stmt);
bool contains_nested_def(const Stmt& stmt);

// ===========================================================================
// captured_global_rename.cpp

struct RenameResult {
  std::vector<std::string> messages;
  std::optional<Block> rewritten;  // present only when some name was renamed
};
RenameResult rename_captured_globals(const Block& module);
std::string_view strip_rename_marker(std::string_view name);

// ===========================================================================
// scoped_exprs.cpp — lambdas, comprehension scopes, generator expressions,
// parameter lists

enum class CompBody : std::uint8_t {
  Collect = 0,
  CollectPair = 1,
  YieldElement = 2,
  AddElement = 3,
  AnyElement = 4,
  AllElement = 5
};
void emit_lambda(Emitter& e, const Expr& expr, const Expr::Lambda& lambda);
void emit_generator_exp(Emitter& e, const Expr& expr, const Expr::GeneratorExp& gen);
// `sum`, `list`, `tuple`, `set`, `any` or `all` (the builtin named by
// `consumer`) of a generator expression as one loop over its clauses, the
// generator itself never made; false (nothing written) for another name or
// an asynchronous generator expression.
bool emit_generator_reduce(Emitter& e, std::string_view consumer, const Expr::GeneratorExp& gen);
// ListComp, SetComp, DictComp: the scope, the container opening, the
// comprehension itself (emit_comprehension) and the closing.
void emit_comprehension_expr(Emitter& e, const Expr& expr);
// A comprehension clause `for name in range(...)` over the builtin range,
// lowered as a counted loop; `id` names its bound variables
// (range_bound_name). The first clause of a comprehension whose body runs
// at once takes this form too: its bounds, evaluated in the enclosing
// scope, are the arguments of the wrapper arrow.
struct CountedClause {
  const Expr::Call* call = nullptr;
  std::uint64_t id = 0;
};
// The first clause as a counted loop, or nothing.
std::optional<CountedClause> counted_first_clause(Emitter& e, const Comprehension& clause);
// The wrapper arrow's parameters holding the bounds, and its arguments.
void write_counted_params(Emitter& e, const CountedClause& clause);
void write_counted_args(Emitter& e, const CountedClause& clause);
// `element` for Collect and YieldElement; `key` and `value` for CollectPair.
// With `first_counted`, the first clause counts over the bounds held in the
// wrapper's parameters instead of iterating `first_iterable`.
void emit_comprehension_clauses(Emitter& e, CompBody body, const Expr* element, const Expr* key,
                                const Expr* value, const std::vector<Comprehension>& generators,
                                std::size_t first, std::string_view first_iterable,
                                std::optional<std::string_view> result_name, bool shared_targets = false,
                                std::optional<CountedClause> first_counted = std::nullopt);
// Whether a comprehension's element, conditions or inner iterables make a
// closure (a lambda or generator expression) that can outlive one element:
// such closures share the loop variables, so they need one variable each.
bool comprehension_makes_closures(const Expr* element, const Expr* key, const Expr* value,
                                  const std::vector<Comprehension>& generators);
void emit_comprehension_target(Emitter& e, const Expr& target);
void emit_params(Emitter& e, const std::vector<Param>& params, bool skip_first);

// ===========================================================================
// stmt.cpp — statement dispatch and simple statements

void emit_stmt(Emitter& e, const Stmt& stmt);
// Lowers every statement of a block through emit_stmt_hoisting_imports.
void emit_block(Emitter& e, const Block& block);
// A loop body: the names of `target` are bound throughout it.
void emit_loop_block(Emitter& e, const Block& block, const Expr& target);
// Moves the import lines of a nested import statement to hoisted_imports.
void emit_stmt_hoisting_imports(Emitter& e, const Stmt& stmt);

// ===========================================================================
// module_specifier.cpp

std::string resolve_module_specifier(const Emitter& e, std::string_view module_path);
bool is_stdlib_module(std::string_view name);  // one of the package's STDLIB_MODULES
// One name a standard-library module exports, as a star import binds it.
struct StdlibExport {
  std::string name;
  bool is_class = false;
};
// The exports of a module text: one per line starting, in the first column,
// with "export " and class, function*, function, const or let, in text
// order, leaving out names that start with "_".
std::vector<StdlibExport> stdlib_exports_of_text(std::string_view text);
// The exports of the standard-library module `module`; nothing when it is
// not one of the 18.
std::optional<std::vector<StdlibExport>> stdlib_export_names(std::string_view module);
bool is_web_module(std::string_view name);     // a "norva-runtime/web/NAME" module
// The exports of a web module of the run-time (`norva.web`, `norva.web.fetch`
// or its short form `norva.fetch`, and so on), scanned as above; a
// capitalised name is a class. Nothing for any other module.
std::optional<std::vector<StdlibExport>> web_export_names(std::string_view module);
// The npm specifier of a module path of the known-package table.
std::optional<std::string_view> known_package_specifier(std::string_view module_path);
// Each dotted part with '_' replaced by '-'.
std::vector<std::string> npm_package_path(const std::vector<std::string_view>& parts);

// ===========================================================================
// module.cpp

void emit_module(Emitter& e, const Block& module);

// ===========================================================================
// calls.cpp — call lowering

void emit_call(Emitter& e, const Expr& call_expr, const Expr& func, const std::vector<Expr>& args,
               const std::vector<Keyword>& keywords, bool optional);
void emit_new_with_keywords(Emitter& e, std::string_view class_text, const std::vector<Expr>& args,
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
// A literal (number, string, bool, None) or a bare name: cheap to evaluate
// twice and free of side effects.
bool is_literal_or_name(const Expr& x);
// Whether any positional or keyword argument contains `await`.
bool arguments_contain_await(const std::vector<Expr>& args, const std::vector<Keyword>& keywords);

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
bool is_unsupported_builtin(std::string_view name);
std::string unsupported_builtin_message(std::string_view name);
bool is_runtime_builtin(std::string_view name);
bool is_browser_global_function(std::string_view name);
bool is_js_global_class(std::string_view name);
bool is_js_value_class(std::string_view name);

// ===========================================================================
// react_tables.cpp — React and DOM naming tables
//
// Import lowering's "React-ecosystem module" test is is_known_package; its
// React module kind is react_module_source; its Next.js page-export test is
// nextjs_export_name.

struct ReactExport {
  enum class Kind : std::uint8_t { Found, Removed, OtherSource };
  Kind kind = Kind::Found;
  std::string js_name;   // Found, OtherSource
  std::string message;   // Removed
  ReactHelperSource source = ReactHelperSource::React;  // OtherSource
};
std::string react_camel_case(std::string_view name);
bool is_html_tag_name(std::string_view name);
std::optional<std::string> react_library_name(std::string_view name);
std::optional<std::string> dom_prop_name(std::string_view name);
std::optional<std::string_view> react_dom_legacy_name(std::string_view name);
ReactHelperSource react_export_source(std::string_view name);
ReactExport resolve_react_export(ReactHelperSource source, std::string_view member);
std::optional<ReactHelperSource> react_module_source(std::string_view module);
std::string_view react_source_specifier(ReactHelperSource source);
bool is_known_package(std::string_view module);
bool is_hook_name(std::string_view name);
bool is_effect_hook_name(std::string_view name);
bool nextjs_export_name(std::string_view name);

// ===========================================================================
// small_emitters.cpp

void emit_del_name(Emitter& e, std::string_view name, bool check_bound);
void emit_compile_error_stmt(Emitter& e, std::string_view message);
void emit_dict_display(Emitter& e, const std::vector<const DictItem*>& entries);
void emit_dict_as_object(Emitter& e, const std::vector<const DictItem*>& entries);
void emit_compare_chain(Emitter& e, const Expr& left, const std::vector<std::pair<BinOp, Expr>>& comparisons);
void emit_assign_pattern(Emitter& e, const std::vector<Expr>& elements);
// Checked unpacking (unpack_lowering.cpp). Whether a for clause over `iter`
// yields tuples of exactly n values (enumerate, zip, dict.items).
bool unpack_length_known(const Expr& iter, std::size_t n);
// Whether binding `elements` needs the count check: always for a starred or
// nested target, and unless `iter` (null: not a loop) is known to fit.
bool unpack_needs_check(const std::vector<Expr>& elements, const Expr* iter);
// Writes the statements binding `elements` from the value `write_source`
// writes, its count checked: `decl` ("const ", "let " or "") starts each
// name's binding; `flat` writes on the current line.
void emit_checked_unpack(Emitter& e, const std::vector<Expr>& elements, const std::function<void()>& write_source,
                         std::string_view decl, bool flat);
// The statement `target = <value>` for an attribute or subscript target,
// the value given as JavaScript text; `flat` writes it on the current line.
void emit_store_to_target(Emitter& e, const Expr& target, std::string_view value, bool flat);
// A name bound twice by one unpacking target (`for _, x, _ in ...`): Python
// assigns left to right, so only the last occurrence matters; the earlier
// ones are written as holes, since a declaration may not repeat a name.
// `remaining` starts as count_pattern_names of the whole target; true when
// this occurrence is to be left out.
void count_pattern_names(const std::vector<Expr>& elements, NameMap<std::size_t>& counts);
bool skip_repeated_target(std::string_view name, NameMap<std::size_t>& remaining);

// ===========================================================================
// data_attributes.cpp — attributes plain reads may serve

void collect_data_attributes(Emitter& e, const Block& body);
// names.cpp — the guarded plain read of such an attribute: the classes whose
// instances hold `name` as their own property, or null when no guard can be
// written here (a class not emitted yet, or shadowed by a local). The read
// is `(object instanceof C ? object.name : pyBoundMethod(object, "name"))`;
// the tail is everything after the first `(object`, which the caller wrote.
const std::vector<std::string>* data_attribute_guard(const Emitter& e, const std::string& name);
void write_data_attribute_guard_tail(Emitter& e, std::string_view object, const std::string& name,
                                     const std::vector<std::string>& classes);

// ===========================================================================
// name_collection.cpp — read-only walks over the tree

void collect_used_names(const Block& body, NameSet& out);
void collect_used_names_in_expr(const Expr& expr, NameSet& out);
void collect_used_pattern_names(const Pattern& pattern, NameSet& out);
void collect_class_names(const Block& body, NameSet& out);
void collect_subscript_assigned_names(const Block& body, NameSet& out);
void collect_declared_names(const Block& body, NameSet& out, bool skip_bare_annotations);
void collect_declared_names_in_stmt(const Stmt& stmt, NameSet& out, bool skip_bare_annotations);
void collect_subscript_assigned_names_in_stmt(const Stmt& stmt, NameSet& out);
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
void target_name_list(const std::vector<Expr>& targets, std::vector<std::string>& out);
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
  std::string name;
  bool top_level_bound = false;
};
std::vector<LocalBinding> analyze_local_bindings(const Block& body, bool include_imports, const NameSet& given);
NameSet filtered_binding_set(const Block& body, const NameSet& hoisted);
NameSet loop_targets_read_outside(const Block& body, bool into_defs);
void collect_pattern_captures(const Pattern& pattern, NameSet& out);

// ===========================================================================
// function_scope.cpp — function scopes and local declarations

NameSet function_local_names(const Block& body, const std::vector<std::string>& params);
// Every name of a `global` statement anywhere in a body, nested function and
// class bodies included.
void all_global_names(const Block& body, NameSet& out);
// `global` names of nested def and class bodies at any depth (not those of
// the walked body itself).
void collect_nested_global_names(const Block& body, NameSet& out);
void enter_function_body_scope(Emitter& e, const Block& body, const std::vector<std::string>& params);
void emit_local_declarations(Emitter& e, const Block& body, const NameSet& params_without_self);
bool contains_yield(const Block& body);
bool expr_contains_yield(const Expr& expr);

// ===========================================================================
// Lowering rules of the statement and definition files:
// assignments, functions, loops, try, del/match, imports, classes, methods,
// with, raise/except, match patterns, comprehensions, keyword prologues,
// builtin-method mapping. Until a rule is built its definition in
// pending_lowering.cpp reports "… is not built yet".

// Statement kinds handed on by emit_stmt.
void emit_assign_stmt(Emitter& e, const Stmt& stmt, const Stmt::Assign& assign);
void emit_aug_assign(Emitter& e, const Stmt& stmt, const Stmt::AugAssign& aug);
void emit_ann_assign(Emitter& e, const Stmt& stmt, const Stmt::AnnAssign& ann);
void emit_function_def(Emitter& e, const Stmt& stmt, const Stmt::FuncDef& def);
void emit_while(Emitter& e, const Stmt& stmt, const Stmt::While& loop);
void emit_for(Emitter& e, const Stmt& stmt, const Stmt::For& loop);
// The call when `iter` is a call of the builtin range that a counted loop
// can stand for (one to three positional arguments, no literal zero step).
const Expr::Call* builtin_range_iterable(const Emitter& e, const Expr& iter);
// "__r_start_N", "__r_stop_N", "__r_step_N": the bounds of counted loop N.
std::string range_bound_name(std::string_view part, std::uint64_t n);
// `let __r_start_N = ...;` and so on for the arguments of `call`, left to
// right (a start of 0 when there is one argument): one line each, or
// flat text.
void write_range_bounds(Emitter& e, const Expr::Call& call, std::uint64_t n, bool lines);
// The lines of counted loop N over its bound variables: the check that
// converts bounds other than safe ints, the loop head (ending in "{"), and
// the value of the loop variable on each step.
struct CountedRange {
  std::string bounds_check;
  std::string head;
  std::string value;
};
CountedRange counted_range(Emitter& e, std::uint64_t n, bool has_step);
void emit_break(Emitter& e, const Stmt& stmt);
void emit_continue(Emitter& e, const Stmt& stmt);
void emit_try(Emitter& e, const Stmt& stmt, const Stmt::Try& try_stmt);
void emit_del(Emitter& e, const Stmt& stmt, const Stmt::Del& del);
void emit_match(Emitter& e, const Stmt& stmt, const Stmt::Match& match);
void emit_import(Emitter& e, const Stmt& stmt, const Stmt::Import& import);
void emit_import_side_effect(Emitter& e, const Stmt& stmt, const Stmt::ImportSideEffect& import);
void emit_import_from(Emitter& e, const Stmt& stmt, const Stmt::ImportFrom& import);
void emit_class_def(Emitter& e, std::string_view name, const std::vector<Expr>& bases, const Block& body,
                    const std::vector<Expr>& decorators, bool already_declared);

// Assignments.
void emit_assign(Emitter& e, const std::vector<Expr>& targets, const Expr& value);
void emit_sequence_source(Emitter& e, const Expr& expr);
// One line storing into an item or slice target: "pySetItem(c, i, " or
// "pySetSlice(c, lo, hi, step, ", the value `write_value` writes, ");".
void emit_subscript_store(Emitter& e, const Expr::Subscript& sub, const std::function<void()>& write_value);
// Writes `if (!helper(<container>, <operand><rest>)) { <general store> }`:
// a store whose short path a run-time helper takes or declines.
void emit_store_behind_fast_path(Emitter& e, const Expr::Subscript& sub, const Expr& value, std::string_view helper,
                                 const Expr& operand, std::string_view rest);

// With, raise and except.
void emit_with(Emitter& e, const std::vector<WithItem>& items, std::size_t first, const Block& body, bool is_async);
void emit_raised_exception(Emitter& e, const Expr& exc);
bool use_exception_class(Emitter& e, std::string_view name);
void emit_exception_match(Emitter& e, const Expr& class_expr);

// Match patterns.
void emit_match_pattern_test(Emitter& e, const Pattern& pattern, std::string_view subject);
void emit_pattern_bindings(Emitter& e, const MatchCase& match_case, std::string_view subject);

// Comprehensions (the result array and its loop).
void emit_comprehension(Emitter& e, CompBody body, const Expr* element, const Expr* key, const Expr* value,
                        const std::vector<Comprehension>& generators);
// Switches self_mode to Self when a for-target binds `self`; returns the
// value found on entry, which the caller restores.
SelfMode shadow_self_in_comprehension(Emitter& e, const std::vector<Comprehension>& generators);

// Functions and methods.
struct VarargsLayout {
  std::vector<const Param*> kwonly;
  std::size_t star_index = 0;
  const Param* catch_all = nullptr;
};
std::optional<VarargsLayout> varargs_layout(const std::vector<Param>& params);
// Where the parameters that take no positional value start: the `*args`
// parameter, or after a bare `*` the first keyword-only parameter. A bare
// `*` is written as a rest parameter of this name, which must stay empty.
struct KeywordSection {
  std::size_t index = 0;
  bool bare = false;
};
inline constexpr std::string_view kBareStarRest = "__extra";
std::optional<KeywordSection> keyword_section(const std::vector<Param>& params);
// What the prologue may check about the call. `receiver` is set when the
// first parameter is the receiver (`this`), which Python counts;
// `arguments` when the function has JavaScript's `arguments` (not an arrow)
// and is called by Python code with its positional values.
struct ArityCheck {
  bool receiver = false;
  bool arguments = false;
};
void emit_kwargs_prologue(Emitter& e, const std::vector<Param>& params, std::string_view display_name,
                          ArityCheck arity = {});
// A call of a module function with plain positional arguments that its
// parameter list cannot take: writes a call that evaluates the arguments and
// raises Python's TypeError, and returns true; otherwise writes nothing.
bool emit_static_arity_error(Emitter& e, std::string_view callee, const std::vector<Expr>& args,
                             const std::vector<Keyword>& keywords);
// What a call of the class binds its arguments to: its own undecorated
// `__init__` (the parameter list, self included), null when the class has
// no bases and takes no arguments, nothing when it cannot be told.
std::optional<const std::vector<Param>*> class_init_signature(const Stmt::ClassDef& cls);
// The number of leading parameters, among those `__pyparams__` lists, that
// take no keyword (written before `/`); a method's receiver is not counted.
std::size_t positional_only_count(const std::vector<Param>& params, bool skip_receiver = false);
// Whether the list has a `**` parameter.
bool has_catch_all(const std::vector<Param>& params);
void emit_method(Emitter& e, std::string_view name, const std::vector<Param>& params, const Block& body,
                 const std::vector<Expr>& decorators, bool is_async);
void emit_this_expr(Emitter& e, const Expr& expr);

// Builtin-type method calls: writes the call and returns true, or writes
// nothing and returns false.
bool emit_method_call(Emitter& e, const Expr& call_expr, const Expr::Attribute& callee,
                      const std::vector<Expr>& args, const std::vector<Keyword>& keywords, bool optional);

// Import binding.
enum class ImportPlanKind : std::uint8_t { AlreadyBound, Direct, ThroughTemporary, TemporaryOnly, Failed };
struct ImportPlan {
  ImportPlanKind kind = ImportPlanKind::Failed;
  std::string js_name;    // ThroughTemporary
  std::string temporary;  // ThroughTemporary, TemporaryOnly
  bool assign = false;    // ThroughTemporary
};
ImportPlan plan_import_binding(Emitter& e, std::string_view key, std::string_view local, std::string_view module,
                               std::string_view member, std::string_view specifier);
std::string import_specifier_text(std::string_view member, std::string_view local);

// element_lowering.cpp — element syntax. An element name is an HTML or SVG
// tag, a name with an upper-case initial, or a custom element name.
bool is_element_name(const Emitter& e, std::string_view name);
// One createElement call: `tag` as written (possibly dotted), positional
// arguments as children, keywords as props.
void emit_element(Emitter& e, std::string_view tag, const std::vector<Expr>& children,
                  const std::vector<Keyword>& props);
// `createElement(Fragment, null, ...children)`, for `return (a, b)`.
void emit_fragment(Emitter& e, const std::vector<Expr>& elements);
// The argument list of an explicit `create_element(tag, props, *children)`
// or `create_element(tag, *children, **props)` call (at least one argument
// when keywords are given).
void emit_create_element_args(Emitter& e, const std::vector<Expr>& args, const std::vector<Keyword>& keywords);
// A quoted key of the explicit form: the DOM prop table's name, else the
// name itself; then ": ".
void emit_prop_key(Emitter& e, std::string_view name);
// The value of a `style` prop: a dict display with camel-cased keys, else
// the run-time normaliser around the value.
void emit_style_value(Emitter& e, const Expr& value);
// The parameters of a lambda split into those that capture a name of the
// same name (`i=i`) and the others, each in parameter order.
struct CapturedSplit {
  std::vector<Param> captured;
  std::vector<Param> others;
};
CapturedSplit split_captured_params(const std::vector<Param>& params);
// Whether a body returns a call of an HTML or SVG tag that nothing of the
// program binds, looking into if/elif/else, while and for bodies only.
bool returns_jsx_element(const Emitter& e, const Block& body);

// hook_calls.cpp — the React hooks a component body calls, in order.
void collect_hook_calls(const Stmt& stmt, std::vector<std::string>& out);
void collect_hook_calls_in_expr(const Expr& expr, std::vector<std::string>& out);
// The hook names of a body joined by line feeds: the Fast Refresh key.
std::string hook_signature_key(const Block& body);

// js_values.cpp: an expression as a plain JavaScript value (boxed floats
// unboxed), for JavaScript constructors, element props and children.
void emit_js_value(Emitter& e, const Expr& expr);

// Records the module's one `export default`; a second one is a compile
// error (reported here), and the caller writes nothing.
bool claim_default_export(Emitter& e);
// The run-time helper of an augmented operator (`+=` is pyIAdd).
std::string_view aug_assign_helper(AugOp op);
// ", lower, upper, step" of a slice, "null" standing for a missing bound.
void emit_slice_bounds(Emitter& e, const Expr::Slice& slice);
// The cleaned docstring of a body whose first statement is a string literal.
std::optional<std::string> body_docstring(const Block& body);
// Quoted names of a method's parameters for `__pyparams__`: neither `*` nor
// `**`, not the receiver (the first one, when `skip_receiver`), and below
// `limit` when one is given.
std::vector<std::string> quoted_method_param_names(const std::vector<Param>& params,
                                                   std::optional<std::size_t> limit, bool skip_receiver);
// The lines after a class's closing brace that come from its body: class
// attributes and statements binding `global` names, nested classes, method
// metadata and wrappers, the parameter list of a model class (present for a
// model class: the names of its constructor's fields) and the toString
// bridge. Model classes: codegen_js/model_class.h.
void emit_class_body_lines(Emitter& e, std::string_view class_js_name, const Block& body, const NameSet& globals,
                           const std::optional<std::vector<std::string>>& model_params);
// The module-scope registry of imported names (a no-op elsewhere): a
// collision message, or whether the local name is already bound by an import
// under another JavaScript name.
struct ImportRegistration {
  std::optional<std::string> message;
  bool clash = false;
};
ImportRegistration register_module_import(Emitter& e, std::string_view js_key, std::string_view local,
                                          std::string_view module, std::string_view member);
// Acts on the plan of a whole-module import of `local`: declares the name and
// writes the namespace import and the copy into the local name it asks for.
void apply_namespace_plan(Emitter& e, const ImportPlan& plan, std::string_view local,
                          std::string_view quoted_specifier);

// The 19 exception classes of the run-time package.
bool is_runtime_exception_name(std::string_view name);

}  // namespace norva::js
