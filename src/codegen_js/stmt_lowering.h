#pragma once
// Statement lowering: the dispatch, assignments and unpacking, loops, try,
// with, raise and except, del and match.

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "codegen_js/emitter.h"
#include "parser/ast.h"

namespace norva::js {

// ===========================================================================
// stmt.cpp — statement dispatch and simple statements

void emit_stmt(Emitter& e, const Stmt& stmt);
// Lowers every statement of a block through emit_stmt_hoisting_imports.
void emit_block(Emitter& e, const Block& block);
// The body of a function or method: when `generator` (a synchronous one), a
// StopIteration leaving it becomes RuntimeError("generator raised
// StopIteration"), as Python's generators turn it.
void emit_body_block(Emitter& e, const Block& body, bool generator);
// The body of a function or method through emit_body_block; an async
// function that may suspend keeps a handling record (coroutine_handling.cpp).
void emit_function_body(Emitter& e, const Block& body, bool is_async, bool is_generator);
// Around an `await` the lowering writes itself (of an async arrow holding
// the program's awaits, an async context manager's method): `(await ` and
// `)`, or in a coroutine with a record the hand-over and take-back of what
// it handles.
std::string_view awaited_open(Emitter& e);
std::string_view awaited_close(const Emitter& e);
// A statement at a point an `async for` loop resumes the coroutine (its
// body's first, after the loop): the coroutine handles its own again.
void write_async_loop_resumed(Emitter& e);
// A loop body: the names of `target` are bound throughout it.
void emit_loop_block(Emitter& e, const Block& block, const Expr& target);
// Moves the import lines of a nested import statement to hoisted_imports.
void emit_stmt_hoisting_imports(Emitter& e, const Stmt& stmt);

// ===========================================================================
// The statement files: each statement kind emit_stmt hands on, then the
// rules they share.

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
// `number_bounds`: the bounds are known to be JavaScript numbers, so that
// safe-int bounds alone make a counter of Numbers (the span may pass the
// safe range: every value the loop gives lies between the bounds).
CountedRange counted_range(Emitter& e, std::uint64_t n, bool has_step, bool number_bounds = false);
// A loop that walks the iterable held in `seq` (JavaScript text read more
// than once) by hand, its temporaries numbered `n`: a plain list or tuple
// by index, anything else through its iterator, closed when the loop is
// left early as a for-of closes it. `held` as pyForIter's: an iterator the
// program holds stays open. Written in order: `const SEQ = ..., ` then
// iter_init, state_init, head, the item `value` read once per step, the
// body, tail. With `rows` (a source written by emit_unpack_source through
// __pyUnpackWalk), iter_init also sets `rows`, the name of a flag true when
// the walk hands out rows of exactly the target's count: a checked
// unpacking given that flag reads them without the count check.
struct HandWalk {
  std::string iter_init;
  std::string state_init;
  std::string head;
  std::string value;
  std::string tail;
  std::string rows;
};
HandWalk hand_walk(Emitter& e, std::string_view n, std::string_view seq, bool held, bool rows = false);
// Whether `call` calls the builtin `name`: the program neither binds the
// name nor star-imports it.
bool calls_builtin(const Emitter& e, const Expr::Call& call, const NameKey& name);
void emit_break(Emitter& e, const Stmt& stmt);
// A return of `value` (JavaScript text, what the JavaScript function gives
// as it is) from the function being written, through the sinks of the
// loops it stands in.
void emit_return_of(Emitter& e, std::string_view value);
void emit_continue(Emitter& e, const Stmt& stmt);
void emit_try(Emitter& e, const Stmt& stmt, const Stmt::Try& try_stmt);
void emit_del(Emitter& e, const Stmt& stmt, const Stmt::Del& del);
void emit_match(Emitter& e, const Stmt& stmt, const Stmt::Match& match);
void emit_import(Emitter& e, const Stmt& stmt, const Stmt::Import& import);
void emit_import_side_effect(Emitter& e, const Stmt& stmt, const Stmt::ImportSideEffect& import);
void emit_import_from(Emitter& e, const Stmt& stmt, const Stmt::ImportFrom& import);
void emit_class_def(Emitter& e, std::string_view name, const std::vector<Expr>& bases, const Block& body,
                    const std::vector<Expr>& decorators, const std::vector<Keyword>& keywords, bool already_declared);

// Assignments.
void emit_assign(Emitter& e, std::span<const Expr> targets, const Expr& value);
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
// The value of a `raise` statement, made an exception instance at run time
// where it is not one by its form.
void emit_raised_value(Emitter& e, const Expr& exc);
bool use_exception_class(Emitter& e, std::string_view name);
// Whether `name` in an `except` clause is one of the run-time's exception
// classes (not TypeError, whose generated-code name is JavaScript's), the
// program giving the name no meaning of its own.
bool is_builtin_exception_reference(const Emitter& e, std::string_view name);
void emit_exception_match(Emitter& e, const Expr& class_expr);


// The 19 exception classes of the run-time package.
bool is_runtime_exception_name(std::string_view name);
// A builtin exception class of Python that the run-time library does not
// define (`KeyboardInterrupt`, `ImportError`, the warnings, ...).
bool is_missing_builtin_exception(std::string_view name);

// Match patterns.
void emit_match_pattern_test(Emitter& e, const Pattern& pattern, std::string_view subject);
void emit_pattern_bindings(Emitter& e, const MatchCase& match_case, std::string_view subject);

// ===========================================================================
// small_emitters.cpp — deletions, refusals, unpacking and stores


void emit_del_name(Emitter& e, std::string_view name, bool check_bound);
void emit_compare_chain(Emitter& e, const Expr& left, const std::vector<std::pair<BinOp, Expr>>& comparisons);
void emit_assign_pattern(Emitter& e, const std::vector<Expr>& elements);
// Checked unpacking (unpack_lowering.cpp). Whether a for clause over `iter`
// yields tuples of exactly n values (the builtin enumerate and zip, items()
// of a dict).
bool unpack_length_known(const Emitter& e, const Expr& iter, std::size_t n);
// Whether binding `elements` needs the count check: always for a starred or
// nested target, and unless `iter` (null: not a loop) is known to fit.
bool unpack_needs_check(const Emitter& e, const std::vector<Expr>& elements, const Expr* iter);
// Writes the statements binding `elements` from the value `write_source`
// writes, its count checked: `decl` ("const ", "let " or "") starts each
// name's binding; `flat` writes on the current line. Where the JavaScript
// flag `rows` is true (HandWalk::rows), the value is read without the
// check; `write_source` is then written twice (a name).
void emit_checked_unpack(Emitter& e, const std::vector<Expr>& elements, const std::function<void()>& write_source,
                         std::string_view decl, bool flat, std::string_view rows = {});
// Binds each of `elements` to the JavaScript value of the same place in
// `values` (no count check at this level; nested target lists are checked).
void emit_unpacked_values(Emitter& e, const std::vector<Expr>& elements, const std::vector<std::string>& values,
                          std::string_view decl, bool flat = false);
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
// Augmented assignment

// The run-time helper of an augmented operator (`+=` is pyIAdd).
std::string_view aug_assign_helper(AugOp op);

}  // namespace norva::js
