#pragma once
// Lambdas, comprehensions, generator expressions and parameter lists.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "codegen_js/emitter.h"
#include "codegen_js/mode_scope.h"
#include "parser/ast.h"

namespace norva::js {

// ===========================================================================
// scoped_exprs.cpp — lambdas, comprehension scopes, generator expressions,
// parameter lists

enum class CompBody : std::uint8_t {
  Collect = 0,
  CollectPair = 1,
  YieldElement = 2,
  AddElement = 3,
  AnyElement = 4,
  AllElement = 5,
  MinElement = 6,
  MaxElement = 7,
  // A dict comprehension whose keys are strings that are never
  // "__proto__": each item stored straight into the result object, with no
  // pair made for it.
  CollectProps = 8,
  // `set(...)` of a generator expression: each element added to the result
  // set as it comes, as the builtin adds what it pulls.
  CollectSet = 9
};
void emit_lambda(Emitter& e, const Expr& expr, const Expr::Lambda& lambda);
void emit_generator_exp(Emitter& e, const Expr& expr, const Expr::GeneratorExp& gen);
// `sum`, `list`, `tuple`, `set`, `any`, `all`, `min`, `max` or `sorted`
// (the builtin named by `consumer`) of a generator expression as one loop
// over its clauses, the generator itself never made; false (nothing
// written) for another name or an asynchronous generator expression.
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
// `enumerate(xs)` or `enumerate(xs, k)` (k a small int literal) over the
// builtin enumerate, iterated into two plain targets: the iterable to walk
// and the first count, so that a loop counts beside it building no pairs.
struct CountedSource {
  const Expr* iterable = nullptr;
  std::int64_t start = 0;
};
std::optional<CountedSource> enumerate_source(const Emitter& e, const Expr& iter, bool is_async,
                                              const std::vector<Expr>* elements);
// `zip(a, b, ...)` over the builtin zip with as many positional arguments
// as the target list has plain targets; nullptr otherwise.
const Expr::Call* zip_source(const Emitter& e, const Expr& iter, bool is_async, const std::vector<Expr>* elements);
// A clause `for i, x in enumerate(xs)` or `for a, b in zip(xs, ys)` over
// the builtin with plain targets: a loop that counts beside `xs`, or walks
// one iterator per argument, building no tuples. When it is the first
// clause of a wrapper that runs at once, the wrapper's argument is the
// iterable of `xs` (write_paired_arg), or the array of zip's arguments,
// whose iterators the clause itself makes.
struct PairedClause {
  std::optional<CountedSource> enumerated;
  const Expr::Call* zipped = nullptr;
};
std::optional<PairedClause> paired_clause(const Emitter& e, const Comprehension& clause);
// `eager` writes the iterable as a generator expression takes its first
// one (__pyEagerIter), else as a loop does.
void write_paired_arg(Emitter& e, const PairedClause& paired, bool eager);
// The first clause of a wrapper that runs at once over a call of a module
// generator with a loop form (generator_drivers.cpp): the loop form runs,
// and the clauses after it and the body are the sink it calls per item.
// `head` is the loop form's call up to its sink (`g$drive(a, b, `);
// `stopped` names the flag an early exit (`any`, `all`) sets before it
// asks the loop form to stop.
struct DrivenClause {
  std::string head;
  std::string stopped;
  // When not empty: the sink keeps what the clauses raise in this variable
  // and stops (a comprehension is no generator: a StopIteration raised in
  // it must leave as it is, not meet the loop form's own handling).
  std::string kept_error;
};
// `element` for Collect and YieldElement; `key` and `value` for CollectPair
// and CollectProps.
// With `first_counted`, the first clause counts over the bounds held in the
// wrapper's parameters instead of iterating `first_iterable`; with
// `first_paired`, `first_iterable` holds what write_paired_arg wrote; with
// `first_driven`, `first_iterable` is unused.
void emit_comprehension_clauses(Emitter& e, CompBody body, const Expr* element, const Expr* key,
                                const Expr* value, const std::vector<Comprehension>& generators,
                                std::size_t first, std::string_view first_iterable,
                                std::optional<std::string_view> result_name, bool shared_targets = false,
                                std::optional<CountedClause> first_counted = std::nullopt,
                                std::optional<PairedClause> first_paired = std::nullopt,
                                const DrivenClause* first_driven = nullptr);
// Whether a comprehension's element, conditions or inner iterables make a
// closure (a lambda or generator expression) that can outlive one element:
// such closures share the loop variables, so they need one variable each.
bool comprehension_makes_closures(const Expr* element, const Expr* key, const Expr* value,
                                  const std::vector<Comprehension>& generators);
void emit_comprehension_target(Emitter& e, const Expr& target);
void emit_params(Emitter& e, const std::vector<Param>& params, bool skip_first);

// ===========================================================================
// comprehension_lowering.cpp

// Comprehensions (the result array and its loop).
void emit_comprehension(Emitter& e, CompBody body, const Expr* element, const Expr* key, const Expr* value,
                        const std::vector<Comprehension>& generators);
// Switches self_mode to Self when a for-target binds `self`, for as long as
// the returned guard lives.
[[nodiscard]] ModeScope<SelfMode> shadow_self_in_comprehension(Emitter& e,
                                                               const std::vector<Comprehension>& generators);

}  // namespace norva::js
