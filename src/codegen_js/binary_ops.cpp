// Binary operators. A native JavaScript operator is written only where the
// static facts prove it gives the Python result; everything else calls a
// run-time helper that computes exactly.

#include <algorithm>
#include <cmath>
#include <vector>

#include <fmt/core.h>

#include "codegen_js/lowering.h"
#include "codegen_js/mode_scope.h"
#include "codegen_js/text_pieces.h"

namespace norva::js {

namespace {

constexpr std::int64_t kMaxSafe = 9007199254740991;

bool within_safe(std::int64_t lo, std::int64_t hi) { return lo >= -kMaxSafe && hi <= kMaxSafe; }

// The range of `left op right` when both operand ranges and the result
// range are known and lie within the safe-integer range. Operands outside
// it are BigInt values that a native operator would mix with numbers.
bool range_proves_native(const Emitter& e, const Expr& left, BinOp op, const Expr& right) {
  const auto a = static_int_range(e, left);
  if (!a || !within_safe(a->lo, a->hi)) return false;
  const auto b = static_int_range(e, right);
  if (!b || !within_safe(b->lo, b->hi)) return false;
  std::int64_t lo = 0;
  std::int64_t hi = 0;
  switch (op) {
    case BinOp::Add:
      if (__builtin_add_overflow(a->lo, b->lo, &lo) || __builtin_add_overflow(a->hi, b->hi, &hi)) return false;
      break;
    case BinOp::Sub:
      if (__builtin_sub_overflow(a->lo, b->hi, &lo) || __builtin_sub_overflow(a->hi, b->lo, &hi)) return false;
      break;
    case BinOp::Mul: {
      std::int64_t p[4];
      if (__builtin_mul_overflow(a->lo, b->lo, &p[0]) || __builtin_mul_overflow(a->lo, b->hi, &p[1]) ||
          __builtin_mul_overflow(a->hi, b->lo, &p[2]) || __builtin_mul_overflow(a->hi, b->hi, &p[3])) {
        return false;
      }
      lo = std::min(std::min(p[0], p[1]), std::min(p[2], p[3]));
      hi = std::max(std::max(p[0], p[1]), std::max(p[2], p[3]));
      break;
    }
    default:
      return false;
  }
  return within_safe(lo, hi);
}

// `i - c` where `i` is a range loop's counter from a known start (a safe
// int as a number, a BigInt past the safe range) and `c` an int literal
// that keeps the difference safe: a number needs no integer or range test.
bool emit_counter_minus_literal(Emitter& e, const Expr& left, const Expr& right) {
  const auto* c = right.as<Expr::IntLiteral>();
  if (c == nullptr || c->value < 0 || c->value > kMaxSafe || !is_plain_name_read(e, left)) return false;
  const auto floor = static_range_floor(e, left);
  if (!floor || static_cast<__int128>(*floor) - c->value < -static_cast<__int128>(kMaxSafe)) return false;
  need_runtime(e, "pySub");
  e.write_flat("(typeof ");
  emit_expr_guarded(e, left);
  e.write_flat(" === \"number\" ? ");
  emit_expr_guarded(e, left);
  e.write_flat(" - ");
  emit_expr_guarded(e, right);
  e.write_flat(" : pySub(");
  emit_expr_guarded(e, left);
  e.write_flat(", ");
  emit_expr_guarded(e, right);
  e.write_flat("))");
  return true;
}

// helper(left, right<extra>): the shape of every helper-written operator.
void emit_helper_call(Emitter& e, std::string_view helper, const Expr& left, const Expr& right,
                      std::string_view extra = {}) {
  need_runtime(e, helper);
  e.write_flat(helper);
  e.write_flat("(");
  emit_expr_guarded(e, left);
  e.write_flat(", ");
  emit_expr_guarded(e, right);
  e.write_flat(extra);
  e.write_flat(")");
}

void emit_two_arg_helper(Emitter& e, std::string_view helper, const Expr& left, const Expr& right) {
  emit_helper_call(e, helper, left, right);
}

// open left " op " right ")", each operand written by `operand`.
void emit_infix(Emitter& e, std::string_view open, const Expr& left, std::string_view op, const Expr& right,
                void (*operand)(Emitter&, const Expr&)) {
  e.write_flat(open);
  operand(e, left);
  e.write_flat(" ");
  e.write_flat(op);
  e.write_flat(" ");
  operand(e, right);
  e.write_flat(")");
}

// `x and y` / `x or y` through pyAnd / pyOr, whose second argument is a
// function producing the right operand. A right operand holding `await`
// cannot sit in a plain arrow function: the test is then written inline in
// an awaited async arrow that receives the left operand.
void emit_short_circuit(Emitter& e, bool is_and, const Expr& left, const Expr& right) {
  if (expr_contains_await(right)) {
    need_runtime(e, "pyBool");
    const std::string temp = fmt::format("__lhs{}", e.temp_counter++);
    e.write_flat(awaited_open(e));
    e.write_flat(fmt::format("(async ({0}) => (pyBool({0}) ? ", temp));
    if (is_and) {
      emit_expr_guarded(e, right);
      e.write_flat(fmt::format(" : {}))(", temp));
    } else {
      e.write_flat(fmt::format("{} : ", temp));
      emit_expr_guarded(e, right);
      e.write_flat("))(");
    }
    emit_expr_guarded(e, left);
    e.write_flat(")");
    e.write_flat(awaited_close(e));
    return;
  }
  const std::string_view helper = is_and ? "pyAnd" : "pyOr";
  need_runtime(e, helper);
  e.write_flat(helper);
  e.write_flat("(");
  emit_expr_guarded(e, left);
  e.write_flat(", () => ");
  emit_expr_guarded(e, right);
  e.write_flat(")");
}

// The operands x0 .. xn of a chain `x0 op x1 op ... op xn` of one boolean
// operator, when it has more than kFlatChainLinks links; empty otherwise.
std::vector<const Expr*> long_bool_chain(const Expr& left, BinOp op, const Expr& right) {
  std::vector<const Expr*> operands{&right};
  const Expr* bottom = &left;
  while (const auto* b = bottom->as<Expr::Binary>()) {
    if (b->op != op) break;
    operands.push_back(b->right.get());
    bottom = b->left.get();
  }
  if (operands.size() <= kFlatChainLinks) return {};
  operands.push_back(bottom);
  std::reverse(operands.begin(), operands.end());
  return operands;
}

// A long `and` / `or` chain written as one flat JavaScript `&&` / `||`
// sequence: nested pyAnd calls or parentheses, one per link, exceed the
// host parser's nesting long before Python's own limits. Each operand but
// the last is tested once, in order, and the chain's value is the operand
// the test stopped at (or the last one), held in one arrow parameter; an
// operand whose static kind is a JavaScript primitive needs no pyBool.
// A chain holding `yield` keeps the nested form (no arrow may hold it).
bool emit_flat_bool_chain(Emitter& e, bool is_and, const Expr& left, const Expr& right) {
  const std::vector<const Expr*> operands = long_bool_chain(left, is_and ? BinOp::And : BinOp::Or, right);
  if (operands.empty()) return false;
  for (const Expr* x : operands) {
    if (expr_contains_yield(*x)) return false;
  }
  const std::string_view op = is_and ? " && " : " || ";
  const std::size_t last = operands.size() - 1;
  bool all_primitive = true;
  for (std::size_t i = 0; i < last && all_primitive; ++i) all_primitive = static_recv_ty(e, *operands[i]) == RecvTy::Primitive;
  if (all_primitive) {
    e.write_flat("(");
    for (std::size_t i = 0; i <= last; ++i) {
      if (i != 0) e.write_flat(op);
      emit_expr_guarded(e, *operands[i]);
    }
    e.write_flat(")");
    return true;
  }
  bool awaited = false;
  for (std::size_t i = 0; i <= last && !awaited; ++i) awaited = expr_contains_await(*operands[i]);
  const std::string temp = fmt::format("__chain{}", e.temp_counter++);
  if (awaited) e.write_flat(awaited_open(e));
  e.write_flat(fmt::format(fmt::runtime(awaited ? "(async ({}) => (" : "(({}) => ("), temp));
  for (std::size_t i = 0; i <= last; ++i) {
    if (i != 0) e.write_flat(op);
    const bool native = i == last || static_recv_ty(e, *operands[i]) == RecvTy::Primitive;
    if (!native) need_runtime(e, "pyBool");
    e.write_flat(fmt::format(fmt::runtime(native ? "({} = " : "pyBool({} = "), temp));
    emit_expr_guarded(e, *operands[i]);
    e.write_flat(")");
  }
  e.write_flat(fmt::format(", {}))()", temp));
  if (awaited) e.write_flat(awaited_close(e));
  return true;
}

void emit_pipeline(Emitter& e, const Expr& left, const Expr& right) {
  const auto* call = right.as<Expr::Call>();
  if (call == nullptr) {
    emit_expr_guarded(e, right);
    e.write_flat("(");
    emit_expr_guarded(e, left);
    e.write_flat(")");
    return;
  }
  // Keywords go through the same keyword binding as in a direct call; a
  // method callee is then read bound, since it is called as a value.
  const bool keywords = !call->keywords.empty();
  if (keywords) {
    need_runtime(e, "__pyCallKw");
    e.write_flat("__pyCallKw(");
  }
  {
    const ModeScope callee_mode(e.no_bound_method, !(keywords && call->func->is<Expr::Attribute>()));
    emit_expr_guarded(e, *call->func);
  }
  e.write_flat(keywords ? ", [" : "(");
  emit_expr_guarded(e, left);
  for (const Expr& arg : call->args) {
    e.write_flat(", ");
    emit_expr_guarded(e, arg);
  }
  if (keywords) {
    e.write_flat("], ");
    emit_keyword_object(e, call->keywords);
  }
  e.write_flat(")");
}

// A value that may be a number at run time: nothing known says otherwise.
// An integer-valued float literal is a box, never a raw number.
bool may_be_number(const Emitter& e, const Expr& expr) {
  if (const auto* lit = expr.as<Expr::FloatLiteral>()) return !std::isfinite(lit->value) || lit->value != std::trunc(lit->value);
  switch (static_recv_ty(e, expr)) {
    case RecvTy::List: case RecvTy::Dict: case RecvTy::Set: case RecvTy::Tuple: return false;
    default: break;
  }
  const ScalarKind kind = static_scalar_kind(e, expr);
  return kind != ScalarKind::Str && kind != ScalarKind::None && !is_complex_expr(expr);
}

bool is_number_literal(const Expr& expr) {
  if (const auto* lit = expr.as<Expr::IntLiteral>()) return lit->value >= -kMaxSafe && lit->value <= kMaxSafe;
  if (const auto* lit = expr.as<Expr::FloatLiteral>()) return std::isfinite(lit->value) && lit->value != std::trunc(lit->value);
  return false;
}

// The literal of a finite whole float operand (`2.0`), else null.
const Expr::FloatLiteral* whole_float_literal(const NumberOperand& operand) {
  if (operand.expr == nullptr) return nullptr;
  const auto* lit = operand.expr->as<Expr::FloatLiteral>();
  if (lit == nullptr || !std::isfinite(lit->value) || lit->value != std::trunc(lit->value)) return nullptr;
  return lit;
}

bool is_float_literal(const NumberOperand& operand) {
  return operand.literal && operand.expr != nullptr && operand.expr->is<Expr::FloatLiteral>();
}

// `a // b` and `a % b` of two ints, the divisor positive (by far the common
// case: indices, counters, hashes, `(i - 1) % n`), at the site: a quotient
// of safe integers rounds to the right floor, and JavaScript's `%` is
// Python's for a dividend not negative; for a negative one, `a % b + b`
// lies in (0, b], exact, and its `%` is Python's result. Floats, bools,
// BigInts, zero or negative divisors and objects with their own operators
// take the helper. Operands are evaluated once, left first, as
// emit_inline_number_op does. False (nothing written) where the operands
// cannot be numbers or a temporary is needed and none can be had here.
bool emit_inline_int_div_mod(Emitter& e, BinOp op, const Expr& left, const Expr& right) {
  if (runs_once(e) || !may_be_number(e, left) || !may_be_number(e, right) || is_static_float(e, left) || is_static_float(e, right)) {
    return false;
  }
  // A literal operand is tested at compile time: a safe int (written with
  // or without a minus), the divisor positive.
  auto literal_value = [](const Expr& x) -> std::optional<Int128> {
    const Expr* inner = &x;
    bool negative = false;
    if (const auto* unary = x.as<Expr::Unary>(); unary != nullptr && unary->op == UnaryOp::Neg) {
      inner = unary->operand.get();
      negative = true;
    }
    const auto* lit = inner->as<Expr::IntLiteral>();
    if (lit == nullptr) return std::nullopt;
    return negative ? -lit->value : lit->value;
  };
  const std::optional<Int128> left_literal = literal_value(left);
  const std::optional<Int128> right_literal = literal_value(right);
  if (left_literal && (*left_literal > kMaxSafe || *left_literal < -kMaxSafe)) return false;
  if (right_literal && (*right_literal > kMaxSafe || *right_literal <= 0)) return false;
  const bool right_plain = right_literal.has_value() || is_plain_name_read(e, right);
  const bool left_plain = left_literal.has_value() || (is_plain_name_read(e, left) && right_plain);
  std::optional<FunctionTemp> left_temp;
  std::optional<FunctionTemp> right_temp;
  if (!left_plain && !left_temp.emplace(e).available()) return false;
  if (!right_plain && !right_temp.emplace(e).available()) return false;
  const std::string_view helper = op == BinOp::Mod ? "pyMod" : "pyFloorDiv";
  e.write_flat("(");
  std::string texts[2];
  const Expr* operands[2] = {&left, &right};
  const std::optional<FunctionTemp>* temps[2] = {&left_temp, &right_temp};
  for (int i = 0; i < 2; ++i) {
    if (!temps[i]->has_value()) continue;
    texts[i] = (*temps[i])->name();
    e.write_flat(texts[i]);
    e.write_flat(" = ");
    emit_expr_guarded(e, *operands[i]);
    e.write_flat(", ");
  }
  for (int i = 0; i < 2; ++i) {
    if (texts[i].empty()) texts[i] = expr_text(e, *operands[i]);
  }
  // guard ? value : helper(a, b), the guard left out when both operands are
  // literals.
  const std::string& a = texts[0];
  const std::string& b = texts[1];
  const bool guarded = !left_literal || !right_literal;
  if (guarded) {
    need_runtime(e, helper);
    if (!left_literal) write_pieces(e, "Number.isSafeInteger(", a, ')');
    if (!right_literal) write_pieces(e, left_literal ? "" : " && ", "Number.isSafeInteger(", b, ") && ", b, " > 0");
    e.write_flat(" ? ");
  }
  if (op == BinOp::FloorDiv) {
    write_pieces(e, "Math.floor(", a, " / ", b, ')');
  } else if (left_literal) {
    if (*left_literal < 0) {
      write_pieces(e, '(', a, " % ", b, " + ", b, ") % ", b);
    } else {
      write_pieces(e, a, " % ", b);
    }
  } else {
    write_pieces(e, '(', a, " < 0 ? (", a, " % ", b, " + ", b, ") % ", b, " : ", a, " % ", b, ')');
  }
  if (guarded) write_pieces(e, " : ", helper, '(', a, ", ", b, ')');
  e.write_flat(")");
  return true;
}

// `x << k` and `x >> k` with a literal count k of at most 53: for a safe
// int x, a product or a floored quotient by 2**k, exact in a double (the
// product only where it stays safe). Anything else (bools, BigInts, floats,
// objects with their own operators) takes the helper.
bool emit_inline_shift(Emitter& e, BinOp op, const Expr& left, const Expr& right) {
  const auto* count = right.as<Expr::IntLiteral>();
  if (runs_once(e) || count == nullptr || count->value > 53 || !may_be_number(e, left) || is_static_float(e, left)) return false;
  std::optional<FunctionTemp> temp;
  if (!is_plain_name_read(e, left) && !temp.emplace(e).available()) return false;
  const std::string_view helper = op == BinOp::ShiftLeft ? "pyShiftLeft" : "pyShiftRight";
  need_runtime(e, helper);
  e.write_flat("(");
  std::string x;
  if (temp) {
    x = temp->name();
    e.write_flat(fmt::format("{} = ", x));
    emit_expr_guarded(e, left);
    e.write_flat(", ");
  } else {
    x = expr_text(e, left);
  }
  const auto k = static_cast<int>(count->value);
  const std::string factor = fmt::format("{}", static_cast<std::int64_t>(1) << k);
  if (op == BinOp::ShiftLeft) {
    e.write_flat(fmt::format("Number.isSafeInteger({0}) && Number.isSafeInteger({0} * {1}) ? {0} * {1} + 0 : {2}({0}, {3}))",
                             x, factor, helper, k));
  } else {
    e.write_flat(fmt::format("Number.isSafeInteger({0}) ? Math.floor({0} / {1}) + 0 : {2}({0}, {3}))", x, factor,
                             helper, k));
  }
  return true;
}

// `a << k` and `a >> k` of two int literals (`1 << 60` as a bound or a
// default): the exact int as a literal, a BigInt past the safe range, not
// computed again at every evaluation.
bool emit_folded_shift(Emitter& e, BinOp op, const Expr& left, const Expr& right) {
  const auto* a = left.as<Expr::IntLiteral>();
  const auto* k = right.as<Expr::IntLiteral>();
  if (a == nullptr || k == nullptr || a->value < 0 || k->value < 0 || k->value > 120) return false;
  const int count = static_cast<int>(k->value);
  Int128 value = a->value;
  if (op == BinOp::ShiftLeft) {
    if ((value >> (126 - count)) != 0) return false;
    value <<= count;
  } else {
    value >>= count;
  }
  e.write_flat(i128_to_decimal(value));
  if (value >= (static_cast<Int128>(1) << 53)) e.write_flat("n");
  return true;
}

std::string_view number_op_symbol(BinOp op) {
  switch (op) {
    case BinOp::Add: return "+";
    case BinOp::Sub: return "-";
    case BinOp::Mul: return "*";
    case BinOp::Div: return "/";
    case BinOp::Lt: return "<";
    case BinOp::LtEq: return "<=";
    case BinOp::Gt: return ">";
    case BinOp::Eq: return "===";
    case BinOp::NotEq: return "!==";
    default: return ">=";
  }
}

}  // namespace

// A name whose text is a plain identifier: reading it again has no effect.
bool is_plain_name_read(const Emitter& e, const Expr& expr) {
  const auto* name = expr.as<Expr::Name>();
  if (name == nullptr || e.in_target || e.class_body_context) return false;
  if (name->id == "self") return true;
  if (!is_bound_in_scope(e, name->id) || e.star_imports.contains(name->id)) return false;
  const auto binding = classify_binding(e, name->id);
  return !binding.has_value() ||
         (*binding == BindingClass::Local && e.innermost().assigned_here.contains(name->id));
}

NumberOperand number_operand(Emitter& e, const Expr& expr) {
  NumberOperand operand;
  operand.expr = &expr;
  operand.write = [&e, &expr] { emit_expr_guarded(e, expr); };
  operand.literal = is_number_literal(expr);
  operand.repeatable = operand.literal || is_plain_name_read(e, expr);
  return operand;
}

NumberOperand arith_operand(Emitter& e, const Expr& expr) {
  const auto* call = expr.as<Expr::Call>();
  const auto* callee = call != nullptr ? call->func->as<Expr::Name>() : nullptr;
  if (callee == nullptr || call->optional || !call->keywords.empty() || e.in_target) return number_operand(e, expr);
  const auto twin = e.raw_return_twins.find(callee->id);
  const auto signature = e.module_signatures.find(callee->id);
  if (twin == e.raw_return_twins.end() || signature == e.module_signatures.end() ||
      signature->second->size() != call->args.size() || !reaches_module_binding(e, callee->id) ||
      e.star_imports.contains(callee->id)) {
    return number_operand(e, expr);
  }
  for (const Expr& arg : call->args) {
    if (arg.is<Expr::Starred>()) return number_operand(e, expr);
  }
  NumberOperand operand;
  operand.expr = &expr;
  operand.raw_float = true;
  operand.write = [&e, call, &name = twin->second] {
    write_pieces(e, name, '(');
    for (std::size_t i = 0; i < call->args.size(); ++i) {
      if (i > 0) e.write_flat(", ");
      emit_expr_guarded(e, call->args[i]);
    }
    e.write_flat(")");
  };
  return operand;
}

bool computes_with_raw_twin(Emitter& e, const Expr& expr) {
  if (expr.is<Expr::Call>()) return arith_operand(e, expr).raw_float;
  const auto* bin = expr.as<Expr::Binary>();
  if (bin == nullptr || !(bin->op == BinOp::Add || bin->op == BinOp::Sub || bin->op == BinOp::Mul || bin->op == BinOp::Div)) {
    return false;
  }
  return (bin->left->is<Expr::Call>() && arith_operand(e, *bin->left).raw_float) ||
         (bin->right->is<Expr::Call>() && arith_operand(e, *bin->right).raw_float);
}

void write_number_temp_declarations(Emitter& e) {
  const std::uint32_t count = e.innermost().number_temps_declared;
  if (count == 0) return;
  std::string line = "var __nt0";
  for (std::uint32_t i = 1; i < count; ++i) append_pieces(line, ", __nt", i);
  e.write_line(line + ";");
}

std::size_t number_temp_frame(const Emitter& e) {
  std::size_t frame = e.scopes.size() - 1;
  while (frame > 0 && e.scopes[frame].borrows_number_temps) --frame;
  return frame == e.number_temp_scope ? frame : Emitter::kNoNumberTemps;
}

FunctionTemp::FunctionTemp(Emitter& e) : e_(e), frame_(number_temp_frame(e)) {
  if (frame_ == Emitter::kNoNumberTemps) return;
  ScopeFrame& f = e.scopes[frame_];
  saved_ = f.number_temps_live;
  name_ = concat("__nt", f.number_temps_live++);
  f.number_temps_declared = std::max(f.number_temps_declared, f.number_temps_live);
}

FunctionTemp::~FunctionTemp() {
  if (!name_.empty()) e_.scopes[frame_].number_temps_live = saved_;
}

// Both operands raw numbers: a non-integral result is the float itself, a
// result of two safe integers that stays safe is the int itself; anything
// else (an integral float result needing its box, BigInt, bool, objects
// with dunder methods, division by zero) goes to the helper. Operands are
// evaluated once, left first: one that is not a plain local or a literal
// is kept in a temporary, and so is a plain local left of such an operand
// (evaluating the right one might rebind it).
bool emit_inline_number_op(Emitter& e, BinOp op, std::string_view helper, const NumberOperand& given_left,
                           const NumberOperand& given_right, bool float_context) {
  // A whole float literal (`2.0`) is a box as a value, but it computes as
  // its double: the operator takes that, the helper the box.
  const Expr::FloatLiteral* whole_floats[2] = {whole_float_literal(given_left), whole_float_literal(given_right)};
  NumberOperand left = given_left;
  NumberOperand right = given_right;
  for (int i = 0; i < 2; ++i) {
    if (whole_floats[i] == nullptr) continue;
    NumberOperand& o = i == 0 ? left : right;
    o.literal = true;
    o.repeatable = true;
  }
  if ((left.expr != nullptr && whole_floats[0] == nullptr && !may_be_number(e, *left.expr)) ||
      (right.expr != nullptr && whole_floats[1] == nullptr && !may_be_number(e, *right.expr))) {
    return false;
  }
  // Two literals: the helper folds nothing away either, keep the text short.
  if (left.literal && right.literal) return false;
  const bool divide = op == BinOp::Div;
  const bool compare = op == BinOp::Lt || op == BinOp::LtEq || op == BinOp::Gt || op == BinOp::GtEq ||
                       op == BinOp::Eq || op == BinOp::NotEq;
  if (divide && right.literal &&
      ((right.expr->is<Expr::IntLiteral>() && right.expr->as<Expr::IntLiteral>()->value == 0) ||
       (whole_floats[1] != nullptr && whole_floats[1]->value == 0.0))) {
    return false;
  }
  // A float result: true division, a float literal operand, or the float
  // context the caller knows. On two numbers it is the double the operator
  // gives, boxed when whole (-0.0 kept), so the helper is only for operands
  // of other kinds.
  const bool float_result = !compare && (divide || float_context || is_float_literal(left) ||
                                          is_float_literal(right) || left.raw_float || right.raw_float);
  const bool left_temp = !left.repeatable || (!right.repeatable && !left.literal);
  const bool right_temp = !right.repeatable;
  const std::size_t frame = number_temp_frame(e);
  const bool temps = frame != Emitter::kNoNumberTemps;
  if (((left_temp || right_temp) && !temps) || runs_once(e)) return false;

  // `x * x`: one test of `x` is enough.
  const auto* left_name = left.expr != nullptr ? left.expr->as<Expr::Name>() : nullptr;
  const auto* right_name = right.expr != nullptr ? right.expr->as<Expr::Name>() : nullptr;
  const bool same = !left_temp && !right_temp && left_name != nullptr && right_name != nullptr &&
                    left_name->id == right_name->id;
  const std::uint32_t live = temps ? e.scopes[frame].number_temps_live : 0;
  std::string texts[2];
  const NumberOperand* operands[2] = {&left, &right};
  e.write_flat("(");
  for (int i = 0; i < 2; ++i) {
    if (!(i == 0 ? left_temp : right_temp)) continue;
    // The frame is looked up again: writing an operand may push scopes.
    ScopeFrame& f = e.scopes[frame];
    texts[i] = "__nt" + std::to_string(f.number_temps_live++);
    f.number_temps_declared = std::max(f.number_temps_declared, f.number_temps_live);
    e.write_flat(texts[i]);
    e.write_flat(" = ");
    operands[i]->write();
    e.write_flat(", ");
  }
  // A repeatable operand is written once and its text copied after.
  auto use = [&](int i) {
    if (!texts[i].empty()) {
      e.write_flat(texts[i]);
      return;
    }
    const std::size_t start = e.output.size();
    operands[i]->write();
    texts[i] = e.output.substr(start);
  };
  // In the helper, a raw twin's result is the function's value again.
  auto use_value = [&](int i) {
    if (!operands[i]->raw_float) {
      use(i);
      return;
    }
    need_runtime(e, "__pyFromRaw");
    e.write_flat("__pyFromRaw(");
    use(i);
    e.write_flat(")");
  };
  // In the operator, a whole float literal is its double.
  auto use_number = [&](int i) {
    if (whole_floats[i] != nullptr) {
      e.write_flat(js_float_text(whole_floats[i]->value));
      return;
    }
    use(i);
  };
  const std::string_view sym = number_op_symbol(op);
  auto result = [&] {
    use_number(0);
    e.write_flat(" ");
    e.write_flat(sym);
    e.write_flat(" ");
    use_number(1);
  };
  bool first = true;
  auto test = [&](std::string_view text) {
    if (!first) e.write_flat(" && ");
    first = false;
    e.write_flat(text);
  };
  // A raw twin's float on one side of + - *: an exact float box on the
  // other side computes as its double, the result being a float either way.
  // It is taken out of its box in its temporary by the last test, so the
  // helper never sees it changed.
  int unboxed = -1;
  if ((op == BinOp::Add || op == BinOp::Sub || op == BinOp::Mul) && left.raw_float != right.raw_float) {
    const int other = left.raw_float ? 1 : 0;
    if (!texts[other].empty()) unboxed = other;
  }
  for (int i = 0; i < 2; ++i) {
    if (operands[i]->literal || (i == 1 && same) || i == unboxed) continue;
    test("typeof ");
    use(i);
    e.write_flat(" === \"number\"");
  }
  if (unboxed >= 0) {
    need_runtime(e, "__pyIsFloatBox");
    const std::string& t = texts[unboxed];
    test(fmt::format("(typeof {0} === \"number\" || __pyIsFloatBox({0}) && ({0} = {0}.valueOf(), true))", t));
  }
  if (divide && !right.literal) {
    test("");
    use(1);
    e.write_flat(" !== 0");
  }
  if (float_result) {
    // At least one operand is no literal, so a test stands before. The box
    // of a whole result is made out of line: a call of __pyF per operation
    // would spend the engine's inlining budget of a long function.
    need_runtime(e, "__pyF");
    need_runtime(e, helper);
    e.write_flat(" ? (!Number.isInteger(");
    result();
    e.write_flat(") ? ");
    result();
    e.write_flat(" : __pyF(");
    result();
    write_pieces(e, ")) : ", helper, '(');
    use_value(0);
    e.write_flat(", ");
    use_value(1);
    e.write_flat(float_context ? ", true))" : "))");
    if (temps) e.scopes[frame].number_temps_live = live;
    return true;
  }
  if (!compare) {
    const bool int_path = !divide && !float_context && !is_float_literal(left) && !is_float_literal(right);
    test(int_path ? "(!Number.isInteger(" : "!Number.isInteger(");
    result();
    e.write_flat(")");
    if (int_path) {
      e.write_flat(" || Number.isSafeInteger(");
      result();
      e.write_flat(")");
      for (int i = 0; i < 2; ++i) {
        if (operands[i]->literal || (i == 1 && same)) continue;
        e.write_flat(" && Number.isSafeInteger(");
        use(i);
        e.write_flat(")");
      }
      e.write_flat(")");
    }
  }
  e.write_flat(" ? ");
  result();
  // Two ints whose product is zero may give -0, which is the int 0.
  if (op == BinOp::Mul) e.write_flat(" + 0");
  need_runtime(e, helper);
  e.write_flat(" : ");
  e.write_flat(helper);
  e.write_flat("(");
  use_value(0);
  e.write_flat(", ");
  use_value(1);
  e.write_flat(float_context ? ", true))" : "))");
  if (temps) e.scopes[frame].number_temps_live = live;
  return true;
}

void emit_native_infix(Emitter& e, const Expr& left, std::string_view op, const Expr& right) {
  emit_infix(e, "(", left, op, right, emit_expr_guarded);
}

void emit_num_operand(Emitter& e, const Expr& expr) {
  if (const auto* lit = expr.as<Expr::FloatLiteral>()) {
    e.write_flat("(");
    e.write_flat(js_float_text(lit->value));
    e.write_flat(")");
    return;
  }
  need_runtime(e, "__reqNum");
  e.write_flat("__reqNum(");
  emit_expr_guarded(e, expr);
  e.write_flat(")");
}

void emit_float_arith(Emitter& e, const Expr& left, std::string_view op, const Expr& right) {
  need_runtime(e, "__pyF");
  emit_infix(e, "__pyF(", left, op, right, emit_num_operand);
}

void emit_float_operand(Emitter& e, const Expr& expr) {
  if (const auto* lit = expr.as<Expr::FloatLiteral>()) {
    e.write_flat(js_float_text(lit->value));
    return;
  }
  if (const auto* unary = expr.as<Expr::Unary>()) {
    if (const auto* lit = unary->operand->as<Expr::FloatLiteral>(); lit != nullptr && unary->op == UnaryOp::Neg) {
      e.write_flat("(-");
      e.write_flat(js_float_text(lit->value));
      e.write_flat(")");
      return;
    }
  }
  emit_expr_guarded(e, expr);
}

void emit_numeric_binop(Emitter& e, std::string_view helper, const Expr& left, const Expr& right) {
  const bool float_context = is_static_float(e, left) || is_static_float(e, right);
  emit_helper_call(e, helper, left, right, float_context ? ", true" : "");
}

void emit_helper_binop(Emitter& e, std::string_view helper, const Expr& left, const Expr& right) {
  const int mask = (is_static_float(e, left) ? 1 : 0) + (is_static_float(e, right) ? 2 : 0);
  emit_helper_call(e, helper, left, right, mask != 0 ? fmt::format(", {}", mask) : std::string());
}

namespace {

// `(a, b) < (c, d)` and the other comparisons with a two-item display on
// either side (`(x, y) != (0, 0)`, `(r, c) == goal`, an `__lt__` written
// over two tuples): the operands' parts in the order Python reads them, the
// display's items compared without making it where the other side is a
// plain pair too.
bool emit_pair_display_compare(Emitter& e, BinOp op, const Expr& left, const Expr& right) {
  const Expr::Tuple* lhs = two_item_display(left);
  const Expr::Tuple* rhs = two_item_display(right);
  if (lhs == nullptr && rhs == nullptr) return false;
  const int code = op == BinOp::Eq      ? 0
                   : op == BinOp::NotEq ? 1
                   : op == BinOp::Lt    ? 2
                   : op == BinOp::LtEq  ? 3
                   : op == BinOp::Gt    ? 4
                                        : 5;
  std::vector<const Expr*> parts;
  std::string_view helper;
  if (lhs != nullptr && rhs != nullptr) {
    helper = "__pyTupCmp2";
    parts = {&lhs->elements[0], &lhs->elements[1], &rhs->elements[0], &rhs->elements[1]};
  } else if (lhs != nullptr) {
    helper = "__pyTupCmpL";
    parts = {&lhs->elements[0], &lhs->elements[1], &right};
  } else {
    helper = "__pyTupCmpR";
    parts = {&left, &rhs->elements[0], &rhs->elements[1]};
  }
  need_runtime(e, helper);
  e.write_flat(fmt::format("{}({}", helper, code));
  for (const Expr* part : parts) {
    e.write_flat(", ");
    emit_expr_guarded(e, *part);
  }
  e.write_flat(")");
  return true;
}

}  // namespace

void emit_binary_op(Emitter& e, const Expr& left, BinOp op, const Expr& right) {
  if (emit_raw_float_binary(e, left, op, right)) return;
  switch (op) {
    case BinOp::Add:
    case BinOp::Sub:
    case BinOp::Mul: {
      const std::string_view sym = op == BinOp::Add ? "+" : op == BinOp::Sub ? "-" : "*";
      const RecvTy l = static_recv_ty(e, left);
      const RecvTy r = static_recv_ty(e, right);
      if (l == RecvTy::Float && r == RecvTy::Float) {
        emit_float_arith(e, left, sym, right);
        return;
      }
      if (op == BinOp::Add && l == RecvTy::List && r == RecvTy::List) {
        e.write_flat("[...");
        emit_expr_guarded(e, left);
        e.write_flat(", ...");
        emit_expr_guarded(e, right);
        e.write_flat("]");
        return;
      }
      // One side a list, the other of a kind not known (`path + [(x, y)]`,
      // a search extending its path): two plain lists concatenated at once,
      // anything else through pyAdd (see __pyListPlus). The general helper,
      // inlined into a function that runs a few thousand times, costs its
      // compile more than it saves.
      if (op == BinOp::Add && ((l == RecvTy::List && r == RecvTy::Unknown) || (r == RecvTy::List && l == RecvTy::Unknown))) {
        emit_two_arg_helper(e, "__pyListPlus", left, right);
        return;
      }
      if (range_proves_native(e, left, op, right)) {
        emit_native_infix(e, left, sym, right);
        return;
      }
      if (op == BinOp::Sub && emit_counter_minus_literal(e, left, right)) return;
      const std::string_view helper = op == BinOp::Add ? "pyAdd" : op == BinOp::Sub ? "pySub" : "pyMul";
      const bool float_context = op != BinOp::Sub && (is_static_float(e, left) || is_static_float(e, right));
      if (emit_inline_number_op(e, op, helper, arith_operand(e, left), arith_operand(e, right), float_context)) {
        return;
      }
      if (op == BinOp::Sub) {
        emit_two_arg_helper(e, "pySub", left, right);
      } else {
        emit_numeric_binop(e, op == BinOp::Add ? "pyAdd" : "pyMul", left, right);
      }
      return;
    }
    case BinOp::Pow:
      // Two floats still go through the helper: Python raises
      // ZeroDivisionError / OverflowError and gives complex results where a
      // native `**` gives Infinity or NaN.
      emit_numeric_binop(e, "pyPow", left, right);
      return;
    case BinOp::Div:
      if (!emit_inline_number_op(e, op, "pyDiv", arith_operand(e, left), arith_operand(e, right), false)) {
        emit_two_arg_helper(e, "pyDiv", left, right);
      }
      return;
    case BinOp::FloorDiv:
      if (emit_inline_int_div_mod(e, op, left, right)) return;
      emit_two_arg_helper(e, "pyFloorDiv", left, right);
      return;
    case BinOp::Mod:
      if (const auto fast = int_mod_fast_prefix(e, left, right)) {
        e.write_flat(*fast);
        emit_two_arg_helper(e, "pyMod", left, right);
        e.write_flat(")");
        return;
      }
      if (emit_inline_int_div_mod(e, op, left, right)) return;
      emit_two_arg_helper(e, "pyMod", left, right);
      return;
    case BinOp::MatMul: emit_two_arg_helper(e, "pyMatMul", left, right); return;
    case BinOp::Eq:
    case BinOp::NotEq: {
      if (emit_pair_display_compare(e, op, left, right)) return;
      const bool eq = op == BinOp::Eq;
      if (const auto check = type_check_operands(left, right);
          check && !is_bound_in_scope(e, "type") && !is_bound_in_scope(e, check->type_name)) {
        need_runtime(e, "pyType");
        e.write_flat("(pyType(");
        emit_expr_guarded(e, *check->value);
        e.write_flat(fmt::format(").__name__ {} \"{}\")", eq ? "===" : "!==", check->type_name));
        return;
      }
      if (static_recv_ty(e, left) == RecvTy::Primitive && static_recv_ty(e, right) == RecvTy::Primitive &&
          !left.is<Expr::BoolLiteral>() && !right.is<Expr::BoolLiteral>()) {
        emit_native_infix(e, left, eq ? "===" : "!==", right);
        return;
      }
      // `!=` has its own helper: a str or int subclass's `!=` is its base's
      // unless it defines `__ne__`, never the inverse of its own `__eq__`.
      const std::string_view helper = eq ? "pyEq" : "pyNe";
      if (emit_inline_number_op(e, op, helper, arith_operand(e, left), arith_operand(e, right), false)) return;
      if (emit_inline_str_eq(e, eq, left, right)) return;
      need_runtime(e, helper);
      write_pieces(e, helper, '(');
      emit_expr_guarded(e, left);
      e.write_flat(", ");
      emit_expr_guarded(e, right);
      e.write_flat(")");
      return;
    }
    case BinOp::Lt:
    case BinOp::LtEq:
    case BinOp::Gt:
    case BinOp::GtEq: {
      if (emit_pair_display_compare(e, op, left, right)) return;
      if (static_scalar_kind(e, left) == ScalarKind::Number && static_scalar_kind(e, right) == ScalarKind::Number) {
        const std::string_view sym = op == BinOp::Lt ? "<" : op == BinOp::LtEq ? "<=" : op == BinOp::Gt ? ">" : ">=";
        e.write_flat("(");
        emit_float_operand(e, left);
        e.write_flat(" ");
        e.write_flat(sym);
        e.write_flat(" ");
        emit_float_operand(e, right);
        e.write_flat(")");
        return;
      }
      const std::string_view helper = op == BinOp::Lt     ? "pyLt"
                                      : op == BinOp::LtEq ? "pyLe"
                                      : op == BinOp::Gt   ? "pyGt"
                                                          : "pyGe";
      if (emit_inline_number_op(e, op, helper, arith_operand(e, left), arith_operand(e, right), false)) return;
      emit_two_arg_helper(e, helper, left, right);
      return;
    }
    case BinOp::And:
    case BinOp::Or:
      if (emit_flat_bool_chain(e, op == BinOp::And, left, right)) return;
      if (static_recv_ty(e, left) == RecvTy::Primitive) {
        emit_native_infix(e, left, op == BinOp::And ? "&&" : "||", right);
      } else {
        emit_short_circuit(e, op == BinOp::And, left, right);
      }
      return;
    case BinOp::In:
    case BinOp::NotIn:
      if (const Expr::Tuple* key = key_display(e, left)) {
        // Looked up by its items, without making the tuple.
        const std::string_view helper = key->elements.size() == 2 ? "__pyIn2" : "__pyIn3";
        need_runtime(e, helper);
        e.write_flat(fmt::format("{}{}(", op == BinOp::In ? "" : "!", helper));
        for (const Expr& item : key->elements) {
          emit_expr_guarded(e, item);
          e.write_flat(", ");
        }
        emit_expr_guarded(e, right);
        e.write_flat(")");
        return;
      }
      if (order_shows(e, left, {&right})) {
        // The item is evaluated first, as in Python (`key() in load()`).
        need_runtime(e, "pyIn");
        e.write_flat(op == BinOp::In ? "pyIn(" : "!pyIn(");
        emit_expr_guarded(e, left);
        e.write_flat(", ");
        emit_expr_guarded(e, right);
        e.write_flat(")");
        return;
      }
      need_runtime(e, "pyContains");
      e.write_flat(op == BinOp::In ? "pyContains(" : "!pyContains(");
      emit_expr_guarded(e, right);
      e.write_flat(", ");
      emit_expr_guarded(e, left);
      e.write_flat(")");
      return;
    case BinOp::Is:
    case BinOp::IsNot:
      if (left.is<Expr::NoneLiteral>() || right.is<Expr::NoneLiteral>()) {
        emit_native_infix(e, left, op == BinOp::Is ? "==" : "!=", right);
        return;
      }
      e.write_flat(op == BinOp::Is ? "Object.is(" : "!Object.is(");
      emit_expr_guarded(e, left);
      e.write_flat(", ");
      emit_expr_guarded(e, right);
      e.write_flat(")");
      return;
    case BinOp::BitAnd: emit_helper_binop(e, "pyBitAnd", left, right); return;
    case BinOp::BitOr:
      // `s | {x}`: the set with one more item, without the display's set.
      if (const auto* set = right.as<Expr::Set>(); set != nullptr && set->elements.size() == 1 &&
                                                   !set->elements[0].is<Expr::Starred>() && !is_static_float(e, left)) {
        emit_helper_call(e, "__pySetWith", left, set->elements[0], std::string());
        return;
      }
      emit_helper_binop(e, "pyBitOr", left, right);
      return;
    case BinOp::BitXor: emit_helper_binop(e, "pyBitXor", left, right); return;
    case BinOp::ShiftLeft:
      if (emit_folded_shift(e, op, left, right) || emit_inline_shift(e, op, left, right)) return;
      emit_helper_binop(e, "pyShiftLeft", left, right);
      return;
    case BinOp::ShiftRight:
      if (emit_folded_shift(e, op, left, right) || emit_inline_shift(e, op, left, right)) return;
      emit_helper_binop(e, "pyShiftRight", left, right);
      return;
    case BinOp::NullishCoalesce: emit_native_infix(e, left, "??", right); return;
    case BinOp::Pipeline: emit_pipeline(e, left, right); return;
  }
}

}  // namespace norva::js
