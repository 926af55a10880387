#pragma once
// Expression lowering: the dispatch, names and attributes, displays, the
// nesting guard, and the text helpers the rules share.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

#include "codegen_js/emitter.h"
#include "codegen_js/js_text.h"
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
// evaluation_order.cpp — where Python's order of evaluation must be kept

// Whether evaluating the expression may run code of the program: a call,
// an `await`, a `yield` or a `:=`.
bool may_run_code(const Expr& expr);
// Whether the expression gives the same value whatever code runs before it:
// a literal, or a local of the function being lowered that nothing but its
// own statements rebinds (`names_rebound`: the statement holds a `:=`).
bool holds_across_code(const Emitter& e, const Expr& expr, bool names_rebound);
// Whether evaluating `first` before the `rest` (null entries are skipped)
// can give another result than evaluating it after them.
bool order_shows(const Emitter& e, const Expr& first, const std::vector<const Expr*>& rest);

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
// A chain with an optional link below its last one (`a?.b.m()`, `a?.b.c`,
// `a?.b[k]`): written so that the whole chain stops where that link's
// receiver is None; false (nothing written) for any other expression.
bool emit_optional_chain(Emitter& e, const Expr& expr);

// ===========================================================================
// names.cpp — names, attributes, subscripts

void emit_name(Emitter& e, const Expr& expr, const Expr::Name& name);
// The run-time helpers the parser writes calls of for an f-string's
// conversions and format specs (`pyRepr`, `pyFormatSpec`, ...).
bool is_parser_made_helper(std::string_view name);
// The names of typing the run-time gives a value (`__pyTyping.List`): a
// program reads the others in annotations only.
bool is_typing_runtime_value(std::string_view name);
std::span<const std::string_view> typing_runtime_values();
void emit_attribute(Emitter& e, const Expr& expr, const Expr::Attribute& attr);
// The object a method is called on or a member read from while the callee
// is written plain (`no_bound_method`). A method a class defines lives on
// its prototype, so `C.m` read raw is undefined: `name.attr` there falls
// back to the full attribute read when the raw read finds nothing (the
// class's function, or AttributeError for a missing name).
void emit_receiver(Emitter& e, const Expr& value);
// The host's object-machinery names (`constructor`, `__proto__`,
// `toString`, ...): attribute syntax with one of them goes through the
// run-time's getattr/setattr/delattr, which show them on values of the
// Python model only when the program gave them.
bool is_host_slot_name(std::string_view name);
// `__pyparams__`, `__pykw__`, `__pydel__x`, ...: the run-time's own marks.
bool is_runtime_mark_name(std::string_view name);
// The data members the host gives a list, a str, a dict, a set or bytes
// (`length`, `size`, `buffer`, ...): written directly they would cut a list
// short or throw, so an attribute of such a name (a list subclass's
// `length`, a dict subclass's `size`) is written by the run-time.
bool is_host_data_name(std::string_view name);
bool is_host_slot_attribute(const Expr& expr);
// A name some builtin value (a str, a number, a list, a tuple, a dict, a
// set, bytes, a generator) or builtin type has as its own attribute
// (`append`, `upper`, `real`, `send`, ...).
bool is_builtin_value_attribute(std::string_view name);
// `__add__`, `__radd__`, `__lt__` and the other operator methods.
bool is_operator_method_name(std::string_view name);
// The special methods a class defines or inherits from object (`__init__`,
// `__repr__`, `__eq__`, `__len__`, ...): read as a value, one is the
// function or bound method Python gives, found as any method is.
bool is_special_method_name(std::string_view name);
// The special methods every class inherits from object, but __init__
// (PyObject's own).
bool is_object_method_name(std::string_view name);
// The names the builtin types' operator tables answer (the operators, their
// in-place forms, `__reversed__`, `__repr__`, `__str__`): a read of one
// brings the tables into an inlined run-time.
bool reaches_builtin_operator_table(std::string_view name);
// Marks `reader` (pyBoundMethod, __pyMethod, __pyAttrCall) as used for a read
// of the attribute `name`, with the run-time's reader of builtin values'
// own attributes where `name` may be one: in inline mode a program without
// such a read is spared the builtin method tables.
void need_attribute_reader(Emitter& e, std::string_view reader, std::string_view name);
void emit_subscript(Emitter& e, const Expr& expr, const Expr::Subscript& sub);

// ===========================================================================
// emit_helpers.cpp — small shared helpers

// Writes an expression into a separate text and returns it; the output, its
// position and the source map are left as they were.
std::string expr_text(Emitter& e, const Expr& expr);
// `keep_held_open`: a `for` statement, which `break` may leave while the
// program still holds the iterator (see pyForIter).
// With `target`, the target of the loop or clause the iterable feeds:
// emit_unpack_source writes the iterable's value.
void emit_iterable(Emitter& e, const Expr& iter, bool keep_held_open = false, const Expr* target = nullptr);
// The value of `*x` in a call's arguments or a display, walked as
// emit_iterable walks it; where `x` is not iterable the TypeError names the
// called function ("f() argument after * must be an iterable, not int") or
// the display ("Value after * must be ...").
void emit_starred_value(Emitter& e, const Expr& starred);
// Whether the program may still hold the iterator `iter` gives (a name or an
// attribute), so a loop left early must not close it.
bool held_iterable(const Expr& iter);
// Whether a zip walked in place (a `for` loop or a comprehension clause over
// zip) closes the iterator it made from the argument `arg` when the walk is
// left, as Python does when it drops the zip object: not one the program
// holds, nor that of a list or tuple, which has nothing to close.
bool zip_closes_arg(const Emitter& e, const Expr& arg);
// The text of one argument of a zip walked in place, whose value is held in
// `source` (a name read at each step): `make` makes its iterator, or null
// for a list or tuple, which the walk then reads by index at the count
// `base`_k, taking its length at every step as its iterator would; `step`
// ends the walk when it is exhausted, else takes its item into `value`
// (`base`_v`i`; with `base`_r`i`, declared by the loop head). Every round
// steps each argument in order, so one exhausted stops the walk before
// those after it advance.
struct ZipArgText {
  std::string make;
  std::string step;
  std::string value;
};
ZipArgText zip_arg_text(Emitter& e, std::string_view base, std::size_t i, std::string_view source, bool held);
// A loop, comprehension or unpacking over `x.keys()`, `x.values()` or
// `x.items()`: an unpacking takes a snapshot array (`pySeq(pyDictItems(x))`),
// a loop walks the view (`pyForIter(pyDictItemsView(x))`), whose walk raises
// when the dict changes size; false when `expr` is not such a call. With `live`, a
// comprehension's source: `pySeq(pyDictItemsView(x), true)`, the view walked
// as the comprehension runs.
bool emit_dict_view_snapshot(Emitter& e, const Expr& expr, std::string_view wrapper, bool live = false);
// The source of a loop or clause `for k, v in X.items()` whose target takes
// each pair apart at once (two targets, none starred): `__pyItemsWalk(X)`,
// which walks a dict's own entries as plain pairs instead of making an item
// tuple per step (what X.items() gives otherwise). False, nothing written,
// for any other target or source.
bool emit_items_walk(Emitter& e, const Expr& target, const Expr& iter);
// Whether a loop over `iter` into `target` (null: a source written without
// its target) takes one of the two forms above: a dict view walked, or the
// items walk.
bool walks_dict_view(const Emitter& e, const Expr* target, const Expr& iter);
// The value of a loop's or clause's source `iter` whose target takes every
// item apart into n names at once (none starred) and whose source is a call
// of an imported function (`combinations(xs, 3)`, `itertools.product(a, b)`):
// `__pyUnpackWalk(X, n)`, which walks an iterator able to write its items
// into one array of the loop's own that way, and gives anything else back
// as it is. Any other source is written as emit_expr_guarded writes it.
void emit_unpack_source(Emitter& e, const Expr& target, const Expr& iter);
// Whether emit_unpack_source writes `iter` through __pyUnpackWalk.
bool walks_unpack_rows(const Emitter& e, const Expr& target, const Expr& iter);
// The iterable of a `for` or `async for` clause: emit_iterable, or
// "__pyAsyncIter(" x ")" for an async one.
void emit_loop_iterable(Emitter& e, const Expr& iter, bool is_async, bool keep_held_open = false,
                        const Expr* target = nullptr);
// The members of an object literal holding a call's keywords, `name: value`
// or `...mapping`, separated by commas.
void emit_keyword_members(Emitter& e, const std::vector<Keyword>& keywords);
void emit_call_args_with_kw_object(Emitter& e, const std::vector<Expr>& args, const std::vector<Keyword>& keywords);
bool dict_keys_are_strings(const std::vector<DictItem>& items);
// A `StringLiteral`, an `FString`, or a call of the plain name `str`.
bool is_string_like_key(const Expr& key);
// A canonical array index ("0" .. "4294967294"), which a plain object orders first.
bool is_array_index_string(std::string_view s);
bool contains_callable_class(const Stmt& stmt);
bool contains_nested_def(const Stmt& stmt);

// ===========================================================================
// small_emitters.cpp — displays and comparison chains

void emit_compile_error_stmt(Emitter& e, std::string_view message);
void emit_dict_display(Emitter& e, const std::vector<const DictItem*>& entries);
void emit_dict_as_object(Emitter& e, const std::vector<const DictItem*>& entries);

// ===========================================================================
// data_attributes.cpp — attributes plain reads may serve

// `binding_count` counts the top-level statements binding each name (plus
// one per `global` assignment of it), `global_assigned` the names functions
// assign through `global`: the module lowering has both already.
void collect_data_attributes(Emitter& e, const Block& body, const NameMap<std::uint32_t>& binding_count,
                             const NameSet& global_assigned);
// float_fields.cpp — attributes kept as unboxed doubles. After
// collect_data_attributes, whose classes and attributes it chooses from.
void collect_float_fields(Emitter& e, const Block& body, const NameMap<std::uint32_t>& binding_count,
                          const NameSet& global_assigned);
// After the class statement (and its registration): `__pyFloatFields(C, [...])`.
void write_float_fields(Emitter& e, std::string_view js_class, std::string_view name);
// After the class statement of such a class: marks its prototype
// (`__cls0 = __pyClassMark(C);`, recorded in `class_marks`) and keeps each of
// its plain methods that some call may compare against in a module variable
// (`__meth1 = C.prototype.m;`, recorded in `method_captures`).
void write_class_guards(Emitter& e, std::string_view js_class, const std::string& name, const Block& body);
// Before the class statement's body: the variable of its mark, so that its
// own methods' guards may test it.
void name_class_mark(Emitter& e, const std::string& name);
// `object != null && (object[__cls0] === true || ...)`: whether `object`
// (a text that may be repeated) is an instance of one of `classes`; a class
// without a mark is tested by `instanceof`. `written`: the caller wrote the
// first `object` already.
void write_class_test(Emitter& e, std::string_view object, const std::vector<std::string>& classes,
                      bool written = false);
// The variables holding the plain methods named `name` of `classes`, in
// their order, leaving out those not kept or naming fewer than
// `positional` values after their receiver; nothing when none is left.
std::optional<std::vector<std::string>> plain_method_captures(const Emitter& e, const std::vector<std::string>& classes,
                                                              const std::string& name, std::size_t positional);
// A guard names each class (or each class's method) in a test at every
// site: past a few classes it is no faster than the general path it
// guards, and a module of many classes sharing a name (a `draw` or `update`
// in each) would grow by classes times sites. Such names take the general
// path.
inline constexpr std::size_t kMaxGuardClasses = 16;
// At most this many methods are kept in module variables for direct calls.
inline constexpr std::size_t kMaxMethodCaptures = 4096;
// names.cpp — the guarded plain read of such an attribute: the classes whose
// instances hold `name` as their own property, or null when no guard can be
// written here (a class not emitted yet, or shadowed by a local). The read
// is `(object != null && object[__cls0] === true && (t = object.name) !== undefined
// ? t : pyBoundMethod(object, "name"))` (an instance whose `__init__` did not
// set the name, a subclass's `__init__` not calling its base's, lacks it);
// the tail is everything after the first `(object`, which the caller wrote.
const std::vector<std::string>* data_attribute_guard(const Emitter& e, const std::string& name);
void write_data_attribute_guard_tail(Emitter& e, std::string_view object, const std::string& name,
                                     const std::vector<std::string>& classes);
// float_fields.cpp — the store `object.name = value` of a float field, the
// value already in the constant `value`: a fraction goes into the slot of
// an instance of `classes` whose slot holds a float already (the accessor
// put it there, so no subclass's own accessor stands in the way); anything
// else is the plain store, which the accessor takes.
// `write_object` writes the object (a plain name: it is repeated).
// With `encoded`, the value is encoded (write_encoded_float_value): any
// number is a float, a whole one too, and anything else is unwrapped.
void write_float_field_store(Emitter& e, const std::function<void()>& write_object, const std::string& name,
                             const std::vector<std::string>& classes, std::string_view value, bool encoded);
// `target op value` for the store `target op= value` of a float field read
// through a plain name, encoded, where the body computes with encoded
// floats; false (nothing written) elsewhere.
bool write_encoded_float_aug_field(Emitter& e, const Expr& target, AugOp op, const Expr& value);
// The classes whose body defines `name` as a plain method (see
// data_attributes.cpp), or null like data_attribute_guard.
const std::vector<std::string>* plain_method_guard(const Emitter& e, const std::string& name);
// `self` inside a method of one of those classes whose whole hierarchy is in
// the module: that class (a list of one), or null like data_attribute_guard.
const std::vector<std::string>* self_class_guard(const Emitter& e);

// ===========================================================================
// Slices

// ", lower, upper, step" of a slice, "null" standing for a missing bound.
void emit_slice_bounds(Emitter& e, const Expr::Slice& slice);

}  // namespace norva::js
