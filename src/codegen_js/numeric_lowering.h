#pragma once
// Static operand kinds and the lowering of binary operators and numbers.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "codegen_js/emitter.h"
#include "parser/ast.h"

namespace norva::js {

// ===========================================================================
// static_kinds.cpp — static operand kinds and numeric facts

RecvTy static_recv_ty(const Emitter& e, const Expr& expr);
RecvTy lookup_recv_ty(const Emitter& e, const NameKey& name);
ScalarKind static_scalar_kind(const Emitter& e, const Expr& expr);
bool is_static_float(const Emitter& e, const Expr& expr);
bool is_static_number(const Emitter& e, const Expr& expr);
bool is_complex_expr(const Expr& expr);
struct IntRange {
  std::int64_t lo = 0;
  std::int64_t hi = 0;
};
std::optional<IntRange> static_int_range(const Emitter& e, const Expr& expr);
// For a name bound only by range loops from a known int start (see
// ScopeFrame::range_floors): the least value it holds as a number.
std::optional<std::int64_t> static_range_floor(const Emitter& e, const Expr& expr);
std::optional<std::string_view> builtin_type_name(const Expr& expr);
struct TypeCheck {
  const Expr* value = nullptr;  // the argument of `type(...)`
  std::string_view type_name;
};
std::optional<TypeCheck> type_check_operands(const Expr& left, const Expr& right);
bool is_builtin_visible(const Emitter& e, const NameKey& name);
void bind_param_kinds(Emitter& e, const std::vector<Param>& params);
// Records the name as a Number in the innermost static_kinds frame.
void set_name_number(Emitter& e, std::string_view name);
// Fixes the kinds of every name the scope being entered binds, for the
// whole scope (the innermost frame; parameters already bound). Later
// bindings of those names record nothing: `kinds_settled` tells.
//
// Returns the bindings it collected, which `plan_raw_floats` and
// `plan_encoded_floats` of the same body may take instead of walking the
// body again (drop them before lowering the body: a module's hold a site
// per binding).
struct ScopeSites;
struct ScopeSitesFree {
  void operator()(ScopeSites* sites) const noexcept;
};
using CollectedSites = std::unique_ptr<ScopeSites, ScopeSitesFree>;
CollectedSites settle_scope_kinds(Emitter& e, const Block& body, const std::vector<Param>& params, bool module_scope);
bool kinds_settled(const Emitter& e, const NameKey& name);

// ===========================================================================
// raw_floats.cpp — locals that hold every float as a plain JavaScript number

// The locals of a function whose every binding is a proven float, given
// that the parameters in `guards` hold JavaScript numbers (an int or a
// float without a box): they live as raw doubles, boxed where they are
// read as values. With guards, the body is lowered twice, the raw one
// behind a typeof test of those parameters. The counters are targets of
// range loops over such numbers (or int literals): safe ints, plain
// JavaScript numbers in the raw body.
struct RawFloatPlan {
  NameSet floats;
  NameSet guards;
  NameSet counters;
  // Guards the raw body reads only where an int and a float of one value
  // give the same result (an operand of + - * / beside a proven float, or
  // compared with a number): one may also arrive as a float box, taken out
  // of its box on entry (`2.0` passed to a kernel of floats).
  NameSet unboxed_guards;
  // A function without raw floats whose parameters feed int arithmetic
  // (`(i + j) * (i + j + 1) // 2`): lowered twice as well, the plain native
  // operators behind a test that these parameters are ints within
  // ±int_bound, a bound under which no such expression of the body leaves
  // the safe ints.
  NameSet ints;
  std::int64_t int_bound = 0;
};
// The largest magnitude `expr` can take when it is int arithmetic (+ - *,
// // and % by a positive literal, unary minus) over int literals and names
// of `ints`, each within ±bound; nothing for any other expression or one
// that may leave the safe ints.
std::optional<__int128> int_tree_bound(const Expr& expr, const NameSet& ints, __int128 bound);
// `sites`: what settle_scope_kinds collected of the same body, if at hand.
RawFloatPlan plan_raw_floats(const Emitter& e, const Block& body, const std::vector<Param>& params,
                             const ScopeSites* sites = nullptr);
bool is_raw_float(const Emitter& e, const Expr& expr, const NameSet& floats, const NameSet& numbers);
// Locals of a plain body whose every binding computes a float from float
// fields (or float literals and other such locals) with + - * / and a power
// by a fractional literal: held encoded (ScopeFrame::encoded_floats), so
// that their arithmetic tests each operand for a number once and needs no
// box. For a body without raw floats.
NameSet plan_encoded_floats(const Emitter& e, const Block& body, const std::vector<Param>& params,
                            const ScopeSites* sites = nullptr);
// float_fields.cpp — an expression computed encoded (see above), given the
// encoded locals `floats`.
bool is_encoded_float(const Emitter& e, const Expr& expr, const NameSet& floats);
// `name = value` / `name op= value` of an encoded local: false (nothing
// written) for any other name.
bool emit_encoded_float_assign(Emitter& e, std::string_view name, const Expr& value);
bool emit_encoded_float_aug(Emitter& e, std::string_view name, AugOp op, const Expr& value);
// The value of an encoded expression in the body being lowered, encoded;
// false (nothing written) when `expr` is none.
bool write_encoded_float_value(Emitter& e, const Expr& expr);
// An encoded local read as a value: the float (boxed when whole) or the
// value the wrapper holds.
void write_encoded_float_read(Emitter& e, std::string_view name);
// A raw float, a safe int literal or a name of `numbers`.
bool is_raw_number(const Emitter& e, const Expr& expr, const NameSet& floats, const NameSet& numbers);
bool raw_float_aug_fits(const Emitter& e, AugOp op, const Expr& value, const NameSet& floats, const NameSet& numbers);
// `name = value` / `name op= value` of a raw local: false (nothing written)
// where the name is none.
bool emit_raw_float_assign(Emitter& e, std::string_view name, const Expr& value);
bool emit_raw_float_aug(Emitter& e, std::string_view name, AugOp op, const Expr& value);
// A binary operator or comparison over raw operands, written natively;
// false (nothing written) where it is not one.
bool emit_raw_float_binary(Emitter& e, const Expr& left, BinOp op, const Expr& right);
// `-operand` of an int expression over the guarded int parameters, as
// `(0 - x)` (no -0); false (nothing written) where it is none.
bool emit_raw_int_neg(Emitter& e, const Expr& operand);
// The read of a raw local: its value without the box (checked when it may
// be unbound).
void write_raw_float_read(Emitter& e, std::string_view name);
// The body lowered by `emit` twice when the plan has guards, else once
// with the plan's raw locals.
void emit_with_raw_floats(Emitter& e, const RawFloatPlan& plan, bool ends_with_return, const std::function<void()>& emit);
// A module function `def f(a, b): return <expr>` (a docstring allowed
// before the return; plain parameters, no
// annotation, decorator or default) whose body has a guarded raw path on
// which the returned expression is a proven float: besides `f` it gets a
// twin, `__raw$f`, that gives that float as its double, so that a caller
// computing with the result stays on doubles (a whole value needs no box).
// The twin's general path gives `__pyRawOf(value)`: a non-integral number
// as itself, anything else wrapped, so a number always means a float.
const Expr* raw_return_value(const Stmt::FuncDef& def);
// The plan the twin is lowered with (the parameters the value reads tested
// for numbers, the int ones within their bound); nothing where the function
// gets no twin.
std::optional<RawFloatPlan> raw_return_plan(const Emitter& e, const Stmt::FuncDef& def);
// The double of a raw float expression in the raw body being lowered;
// false (nothing written) where it is none.
bool write_raw_float_value(Emitter& e, const Expr& expr);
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
  explicit NumberTempScope(Emitter& e) : e_(e), saved_(e.number_temp_scope) {
    e.number_temp_scope = Emitter::kNoNumberTemps;
  }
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
// The frame whose number temporaries the code being lowered may take: the
// innermost, or the body an eager comprehension runs in; kNoNumberTemps
// where none may be taken.
std::size_t number_temp_frame(const Emitter& e);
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
  // A call of a function's raw twin (raw_return_plan): a number is a
  // float; anything else is the function's value wrapped (`__pyFromRaw`
  // gives it back).
  bool raw_float = false;
};
// The operand form of an expression.
NumberOperand number_operand(Emitter& e, const Expr& expr);
// The same, where a call of a module function with a raw twin, given its
// exact positional arguments, calls the twin: for the inline number path.
NumberOperand arith_operand(Emitter& e, const Expr& expr);
// A call of such a twin, or `+ - * /` with one as an operand.
bool computes_with_raw_twin(Emitter& e, const Expr& expr);
bool emit_inline_number_op(Emitter& e, BinOp op, std::string_view helper, const NumberOperand& left,
                           const NumberOperand& right, bool float_context);

// `x == "text"` / `x != "text"` with the all-string case written inline;
// false (nothing written) where that does not apply here.
bool emit_inline_str_eq(Emitter& e, bool eq, const Expr& left, const Expr& right);

}  // namespace norva::js
