// Locals that hold their floats as plain JavaScript numbers.
//
// A float is a number unless its value is whole, which needs a `PyFloat`
// box so that it prints as `2.0` and is no int. A local whose every binding
// is proven a float (a float literal, `+ - *` of proven floats and numbers
// with at least one float, or `/` of any two such numbers) needs no box
// while it is only computed with: its arithmetic and comparisons are the
// native operators, exact for doubles, and the box is made only where the
// value is read as a value (printed, passed, returned, stored). A division
// tests its divisor for zero and lets the helper raise. Powers and calls
// are left to the general lowering: they raise or give ints in cases a
// native operator would not.

#include <fmt/core.h>

#include <algorithm>
#include <optional>

#include "codegen_js/lowering.h"
#include "codegen_js/tree_walk.h"

namespace norva::js {

namespace {

constexpr int kWalkLimit = static_cast<int>(kMaxExprNesting) + 1;
constexpr __int128 kMaxSafe = 9007199254740991;

bool raw_number(const Emitter& e, const Expr& expr, const NameSet& floats, const NameSet& numbers, int depth);

std::optional<__int128> int_operation_bound(const Expr& left_expr, BinOp op, const Expr& right_expr,
                                            const NameSet& ints, __int128 bound, int depth);

std::optional<__int128> int_bound_of(const Expr& expr, const NameSet& ints, __int128 bound, int depth) {
  if (depth > kWalkLimit) return std::nullopt;
  if (const auto* lit = expr.as<Expr::IntLiteral>()) {
    if (lit->value > kMaxSafe || lit->value < -kMaxSafe) return std::nullopt;
    return lit->value < 0 ? -lit->value : lit->value;
  }
  if (const auto* name = expr.as<Expr::Name>()) {
    if (!ints.contains(name->id)) return std::nullopt;
    return bound;
  }
  if (const auto* unary = expr.as<Expr::Unary>()) {
    if (unary->op != UnaryOp::Neg) return std::nullopt;
    return int_bound_of(*unary->operand, ints, bound, depth + 1);
  }
  const auto* bin = expr.as<Expr::Binary>();
  if (bin == nullptr) return std::nullopt;
  return int_operation_bound(*bin->left, bin->op, *bin->right, ints, bound, depth);
}

std::optional<__int128> int_operation_bound(const Expr& left_expr, BinOp op, const Expr& right_expr,
                                            const NameSet& ints, __int128 bound, int depth) {
  if (op == BinOp::FloorDiv || op == BinOp::Mod) {
    const auto* divisor = right_expr.as<Expr::IntLiteral>();
    if (divisor == nullptr || divisor->value <= 0 || divisor->value > kMaxSafe) return std::nullopt;
    const std::optional<__int128> left = int_bound_of(left_expr, ints, bound, depth + 1);
    if (!left) return std::nullopt;
    return op == BinOp::FloorDiv ? *left : divisor->value - 1;
  }
  if (op != BinOp::Add && op != BinOp::Sub && op != BinOp::Mul) return std::nullopt;
  const std::optional<__int128> left = int_bound_of(left_expr, ints, bound, depth + 1);
  if (!left) return std::nullopt;
  const std::optional<__int128> right = int_bound_of(right_expr, ints, bound, depth + 1);
  if (!right) return std::nullopt;
  if (op == BinOp::Mul) {
    if (*left != 0 && *right > kMaxSafe / *left) return std::nullopt;
    return *left * *right;
  }
  if (*left + *right > kMaxSafe) return std::nullopt;
  return *left + *right;
}

// The int parameters and their bound of a function whose return is judged
// before its body is lowered (raw_return_plan): they stand in for the
// innermost frame's while the judgement runs.
struct PlannedInts {
  const NameSet* ints = nullptr;
  __int128 bound = 0;
};
thread_local const PlannedInts* planned_ints = nullptr;

// An int expression over the body's bounded int parameters.
bool int_here(const Emitter& e, const Expr& expr) {
  if (planned_ints != nullptr) {
    return !planned_ints->ints->empty() && int_bound_of(expr, *planned_ints->ints, planned_ints->bound, 0).has_value();
  }
  const ScopeFrame& f = e.innermost();
  return !f.raw_ints.empty() && int_bound_of(expr, f.raw_ints, f.raw_int_bound, 0).has_value();
}

bool int_operation_here(const Emitter& e, const Expr& left, BinOp op, const Expr& right) {
  const ScopeFrame& f = e.innermost();
  return !f.raw_ints.empty() && int_operation_bound(left, op, right, f.raw_ints, f.raw_int_bound, 0).has_value();
}

void write_raw(Emitter& e, const Expr& expr);

// An int expression of `int_here` with the native operators: exact, as no
// value leaves the safe ints. A product and a negation never give -0,
// which is no int; `//` and `%` by a positive literal floor as Python does.
void write_int(Emitter& e, const Expr& expr);

void write_int_operation(Emitter& e, const Expr& left, BinOp op, const Expr& right) {
  if (op == BinOp::FloorDiv) {
    e.write_flat("Math.floor(");
    write_int(e, left);
    e.write_flat(fmt::format(" / {})", static_cast<long long>(right.as<Expr::IntLiteral>()->value)));
    return;
  }
  if (op == BinOp::Mod) {
    const long long d = static_cast<long long>(right.as<Expr::IntLiteral>()->value);
    e.write_flat("((");
    write_int(e, left);
    e.write_flat(fmt::format(" % {0} + {0}) % {0})", d));
    return;
  }
  e.write_flat("(");
  write_int(e, left);
  e.write_flat(op == BinOp::Add ? " + " : op == BinOp::Sub ? " - " : " * ");
  write_int(e, right);
  e.write_flat(op == BinOp::Mul ? " + 0)" : ")");
}

void write_int(Emitter& e, const Expr& expr) {
  if (const auto* unary = expr.as<Expr::Unary>()) {
    e.write_flat("(0 - ");
    write_int(e, *unary->operand);
    e.write_flat(")");
  } else if (const auto* bin = expr.as<Expr::Binary>()) {
    write_int_operation(e, *bin->left, bin->op, *bin->right);
  } else {
    write_raw(e, expr);
  }
}

// The argument of `float(x)`, a call of the builtin with one positional
// argument; null for any other expression.
const Expr* float_call_argument(const Emitter& e, const Expr& expr) {
  const auto* call = expr.as<Expr::Call>();
  if (call == nullptr || call->optional || call->args.size() != 1 || !call->keywords.empty() ||
      call->args[0].is<Expr::Starred>()) {
    return nullptr;
  }
  const auto* callee = call->func->as<Expr::Name>();
  if (callee == nullptr || callee->id != "float" || !is_builtin_visible(e, "float") ||
      e.module_declared_names.contains("float")) {
    return nullptr;
  }
  return &call->args[0];
}

bool raw_float(const Emitter& e, const Expr& expr, const NameSet& floats, const NameSet& numbers, int depth) {
  if (depth > kWalkLimit) return false;
  if (expr.is<Expr::FloatLiteral>()) return true;
  if (const auto* name = expr.as<Expr::Name>()) return floats.contains(name->id);
  if (const auto* unary = expr.as<Expr::Unary>()) {
    return (unary->op == UnaryOp::Neg || unary->op == UnaryOp::Pos) &&
           raw_float(e, *unary->operand, floats, numbers, depth + 1);
  }
  if (const auto* bin = expr.as<Expr::Binary>()) {
    // True division of two safe ints is the correctly rounded quotient, as
    // the division of their doubles is.
    if (bin->op == BinOp::Div) {
      return raw_number(e, *bin->left, floats, numbers, depth + 1) && raw_number(e, *bin->right, floats, numbers, depth + 1);
    }
    if (bin->op != BinOp::Add && bin->op != BinOp::Sub && bin->op != BinOp::Mul && bin->op != BinOp::Pow) return false;
    const bool l_float = raw_float(e, *bin->left, floats, numbers, depth + 1);
    const bool r_float = raw_float(e, *bin->right, floats, numbers, depth + 1);
    return (l_float && (r_float || raw_number(e, *bin->right, floats, numbers, depth + 1))) ||
           (r_float && raw_number(e, *bin->left, floats, numbers, depth + 1));
  }
  // float() of a number is the same double.
  if (const Expr* arg = float_call_argument(e, expr)) return raw_number(e, *arg, floats, numbers, depth + 1);
  return false;
}

// An int or float operand a native operator computes with exactly: a safe
// int literal, a parameter holding a JavaScript number (a safe int or a
// float without a box; never -0 as an int), or a raw float.
bool raw_number(const Emitter& e, const Expr& expr, const NameSet& floats, const NameSet& numbers, int depth) {
  if (const auto* lit = expr.as<Expr::IntLiteral>()) return lit->value <= kMaxSafe && lit->value >= -kMaxSafe;
  if (!e.scopes.empty() && int_here(e, expr)) return true;
  if (const auto* name = expr.as<Expr::Name>()) {
    if (numbers.contains(name->id)) return true;
  }
  return raw_float(e, expr, floats, numbers, depth);
}

void write_raw(Emitter& e, const Expr& expr);

bool raw_here(const Emitter& e, const Expr& expr);

// A divisor that can never be zero: a nonzero number literal.
bool nonzero_literal(const Expr& expr) {
  if (const auto* whole = expr.as<Expr::IntLiteral>()) return whole->value != 0;
  if (const auto* real = expr.as<Expr::FloatLiteral>()) return real->value != 0.0;
  return false;
}

// An operand read again without effect or error: a literal, or a local
// that is bound here (a raw float or a guarded parameter or counter).
bool plain_operand(const Emitter& e, const Expr& expr) {
  if (expr.is<Expr::IntLiteral>() || expr.is<Expr::FloatLiteral>()) return true;
  const auto* name = expr.as<Expr::Name>();
  if (name == nullptr) return false;
  const ScopeFrame& f = e.innermost();
  if (f.raw_floats.contains(name->id)) return f.assigned_here.contains(name->id) || !f.unbound_locals.contains(name->id);
  return is_plain_name_read(e, expr);
}

// An operand of a checked operator: how to write it, whether it is a raw
// float (boxed where the helper takes it) and whether it may be read again.
struct RawOperand {
  std::function<void()> write;
  bool is_float = false;
  bool plain = false;
};

// `left / right` and `left ** right` over raw operands, where the native
// operator differs from Python's at the edges. A zero divisor goes to
// pyDiv, which raises the error Python gives: "float division by zero"
// when either operand is a float, else "division by zero". A power that is
// not finite (an overflow, zero to a negative power, a negative base to a
// fractional power, 1 to nan or to an infinity) goes to pyPow. A float
// operand reaches the helper boxed. The operands are evaluated once, left
// first: one that computes or may fail is kept in a temporary, and a plain
// one is read again (it cannot change or fail).
void write_raw_checked(Emitter& e, BinOp op, const RawOperand& left, const RawOperand& right, const Expr& right_expr) {
  if (op == BinOp::Div && nonzero_literal(right_expr)) {
    e.write_flat("(");
    left.write();
    e.write_flat(" / ");
    right.write();
    e.write_flat(")");
    return;
  }
  std::optional<FunctionTemp> temps[2];
  const RawOperand* operands[2] = {&left, &right};
  std::string texts[2];
  e.write_flat("(");
  for (int i = 0; i < 2; ++i) {
    if (operands[i]->plain || !temps[i].emplace(e).available()) continue;
    texts[i] = temps[i]->name();
    e.write_flat(texts[i] + " = ");
    operands[i]->write();
    e.write_flat(", ");
  }
  auto use = [&](int i) {
    if (!texts[i].empty()) {
      e.write_flat(texts[i]);
      return;
    }
    const std::size_t start = e.output.size();
    operands[i]->write();
    texts[i] = e.output.substr(start);
  };
  auto boxed = [&](int i) {
    if (!operands[i]->is_float) {
      use(i);
      return;
    }
    need_runtime(e, "__pyF");
    e.write_flat("__pyF(");
    use(i);
    e.write_flat(")");
  };
  auto helper_call = [&](std::string_view helper, std::string_view extra) {
    need_runtime(e, helper);
    e.write_flat(helper);
    e.write_flat("(");
    boxed(0);
    e.write_flat(", ");
    boxed(1);
    e.write_flat(extra);
    e.write_flat(")");
  };
  if (op == BinOp::Div) {
    use(1);
    e.write_flat(" === 0 ? ");
    helper_call("pyDiv", "");
    e.write_flat(" : ");
    use(0);
    e.write_flat(" / ");
    use(1);
    e.write_flat(")");
    return;
  }
  // The power is the correctly rounded one, as C's pow gives Python: the
  // engine's ** is a unit in the last place off for some operands. A square
  // root is the correctly rounded one at once (+ 0 makes sqrt(-0.0) 0.0, as
  // Python's power gives; a negative base gives nan and goes to the helper).
  // A square is one multiplication, rounded once.
  const auto* literal = right_expr.as<Expr::FloatLiteral>();
  const auto* int_literal = right_expr.as<Expr::IntLiteral>();
  const bool square_root = literal != nullptr && literal->value == 0.5;
  const bool square = (literal != nullptr && literal->value == 2.0) || (int_literal != nullptr && int_literal->value == 2);
  if (!square_root && !square) need_runtime(e, "__pyPowF");
  auto power = [&] {
    if (square_root) {
      e.write_flat("Math.sqrt(");
      use(0);
      e.write_flat(") + 0");
      return;
    }
    if (square) {
      use(0);
      e.write_flat(" * ");
      use(0);
      return;
    }
    e.write_flat("__pyPowF(");
    use(0);
    e.write_flat(", ");
    use(1);
    e.write_flat(")");
  };
  const FunctionTemp result(e);
  if (result.available()) {
    const std::string& r = result.name();
    e.write_flat(r + " = ");
    power();
    e.write_flat(", " + r + " - " + r + " === 0 ? " + r);
  } else {
    // No temporary to hold the power: it is computed twice.
    e.write_flat("Number.isFinite(");
    power();
    e.write_flat(") ? ");
    power();
  }
  need_runtime(e, "__reqNum");
  e.write_flat(" : __reqNum(");
  helper_call("pyPow", ", true");
  e.write_flat("))");
}

RawOperand raw_operand(Emitter& e, const Expr& expr) {
  return RawOperand{[&e, &expr] { write_raw(e, expr); }, raw_here(e, expr), plain_operand(e, expr)};
}

void write_raw(Emitter& e, const Expr& expr) {
  if (const auto* real = expr.as<Expr::FloatLiteral>()) {
    e.write_flat(js_float_text(real->value));
  } else if (const auto* whole = expr.as<Expr::IntLiteral>()) {
    e.write_flat(fmt::format("{}", static_cast<long long>(whole->value)));
  } else if (const auto* name = expr.as<Expr::Name>()) {
    if (e.innermost().raw_floats.contains(name->id)) {
      write_raw_float_read(e, name->id);
    } else {
      // A guarded parameter or a counter: its value is the number itself
      // (a counter read after a loop that never ran is checked as usual).
      emit_expr_guarded(e, expr);
    }
  } else if (const Expr* arg = float_call_argument(e, expr)) {
    write_raw(e, *arg);
  } else if (const auto* unary = expr.as<Expr::Unary>()) {
    if (unary->op == UnaryOp::Neg && int_here(e, expr)) {
      write_int(e, expr);
    } else if (unary->op == UnaryOp::Neg) {
      e.write_flat("(-");
      write_raw(e, *unary->operand);
      e.write_flat(")");
    } else {
      write_raw(e, *unary->operand);
    }
  } else if (const auto* bin = expr.as<Expr::Binary>()) {
    if (bin->op != BinOp::Div && bin->op != BinOp::Pow && int_here(e, expr)) {
      write_int(e, expr);
      return;
    }
    if (bin->op == BinOp::Div || bin->op == BinOp::Pow) {
      write_raw_checked(e, bin->op, raw_operand(e, *bin->left), raw_operand(e, *bin->right), *bin->right);
      return;
    }
    e.write_flat("(");
    write_raw(e, *bin->left);
    e.write_flat(bin->op == BinOp::Add ? " + " : bin->op == BinOp::Sub ? " - " : " * ");
    write_raw(e, *bin->right);
    e.write_flat(")");
  }
}

bool has_raw_state(const Emitter& e) {
  if (e.scopes.empty()) return false;
  const ScopeFrame& f = e.innermost();
  return !f.raw_floats.empty() || !f.raw_ints.empty() || !f.raw_numbers.empty();
}

bool raw_here(const Emitter& e, const Expr& expr) {
  const ScopeFrame& f = e.innermost();
  return raw_float(e, expr, f.raw_floats, f.raw_numbers, 0);
}

bool raw_number_here(const Emitter& e, const Expr& expr) {
  const ScopeFrame& f = e.innermost();
  return raw_number(e, expr, f.raw_floats, f.raw_numbers, 0);
}

}  // namespace

bool emit_raw_int_neg(Emitter& e, const Expr& operand) {
  if (operand.is<Expr::IntLiteral>() || !has_raw_state(e) || !int_here(e, operand)) return false;
  e.write_flat("(0 - ");
  write_int(e, operand);
  e.write_flat(")");
  return true;
}

std::optional<__int128> int_tree_bound(const Expr& expr, const NameSet& ints, __int128 bound) {
  return int_bound_of(expr, ints, bound, 0);
}

bool is_raw_float(const Emitter& e, const Expr& expr, const NameSet& floats, const NameSet& numbers) {
  return raw_float(e, expr, floats, numbers, 0);
}

bool is_raw_number(const Emitter& e, const Expr& expr, const NameSet& floats, const NameSet& numbers) {
  return raw_number(e, expr, floats, numbers, 0);
}

bool raw_float_aug_fits(const Emitter& e, AugOp op, const Expr& value, const NameSet& floats, const NameSet& numbers) {
  return (op == AugOp::Add || op == AugOp::Sub || op == AugOp::Mul || op == AugOp::Div) &&
         raw_number(e, value, floats, numbers, 0);
}

const Expr* raw_return_value(const Stmt::FuncDef& def) {
  // The return alone, or after a docstring.
  const std::size_t docstring = body_docstring(def.body) ? 1 : 0;
  if (def.is_async || !def.decorators.empty() || def.return_annotation || def.body.size() != docstring + 1) {
    return nullptr;
  }
  for (const Param& p : def.params) {
    if (p.star || p.double_star || p.default_ || p.annotation || p.keyword_only || p.positional_only) return nullptr;
  }
  const auto* ret = def.body.back().as<Stmt::Return>();
  return ret != nullptr && ret->value ? &*ret->value : nullptr;
}

std::optional<RawFloatPlan> raw_return_plan(const Emitter& e, const Stmt::FuncDef& def) {
  const Expr* value = raw_return_value(def);
  if (value == nullptr) return std::nullopt;
  RawFloatPlan plan = plan_raw_floats(e, def.body, def.params);
  // The parameters the value reads, beside the int ones, are tested for
  // JavaScript numbers on entry.
  NameSet read;
  walk_expr(*value, [&read](const Expr& cur) {
    if (const auto* n = cur.as<Expr::Name>()) read.insert(n->id);
    return true;
  });
  for (const Param& p : def.params) {
    if (p.name != "self" && p.name != "cls" && read.contains(p.name) && !plan.ints.contains(p.name)) {
      plan.guards.insert(p.name);
    }
  }
  if (plan.guards.empty() && plan.ints.empty()) return std::nullopt;
  NameSet numbers = plan.guards;
  numbers.insert(plan.counters.begin(), plan.counters.end());
  numbers.insert(plan.ints.begin(), plan.ints.end());
  const PlannedInts ints{&plan.ints, plan.int_bound};
  const PlannedInts* saved = planned_ints;
  planned_ints = &ints;
  const bool raw = raw_float(e, *value, plan.floats, numbers, 0);
  planned_ints = saved;
  if (!raw) return std::nullopt;
  return plan;
}

bool write_raw_float_value(Emitter& e, const Expr& expr) {
  if (!has_raw_state(e) || !raw_here(e, expr)) return false;
  write_raw(e, expr);
  return true;
}

void write_raw_float_read(Emitter& e, std::string_view name) {
  const ScopeFrame& f = e.innermost();
  if (f.assigned_here.contains(name) || !f.unbound_locals.contains(name)) {
    e.write_flat(escape_js_reserved(name));
    return;
  }
  need_runtime(e, "__pyChkLocal");
  e.write_flat(fmt::format("__pyChkLocal({}, {})", escape_js_reserved(name),
                           js_string_literal(strip_rename_marker(name))));
}

bool emit_raw_float_assign(Emitter& e, std::string_view name, const Expr& value) {
  if (!has_raw_state(e) || !e.innermost().raw_floats.contains(name)) return false;
  write_raw(e, value);
  return true;
}

bool emit_raw_float_aug(Emitter& e, std::string_view name, AugOp op, const Expr& value) {
  if (!has_raw_state(e) || !e.innermost().raw_floats.contains(name)) return false;
  if (op == AugOp::Div) {
    const ScopeFrame& f = e.innermost();
    const RawOperand left{[&e, name] { write_raw_float_read(e, name); }, true,
                          f.assigned_here.contains(name) || !f.unbound_locals.contains(name)};
    write_raw_checked(e, BinOp::Div, left, raw_operand(e, value), value);
    return true;
  }
  e.write_flat("(");
  write_raw_float_read(e, name);
  e.write_flat(op == AugOp::Add ? " + " : op == AugOp::Sub ? " - " : " * ");
  write_raw(e, value);
  e.write_flat(")");
  return true;
}

bool emit_raw_float_binary(Emitter& e, const Expr& left, BinOp op, const Expr& right) {
  if (!has_raw_state(e)) return false;
  if (int_operation_here(e, left, op, right)) {
    write_int_operation(e, left, op, right);
    return true;
  }
  const bool ordering = op == BinOp::Lt || op == BinOp::LtEq || op == BinOp::Gt || op == BinOp::GtEq ||
                        op == BinOp::Eq || op == BinOp::NotEq;
  if (ordering && int_here(e, left) && int_here(e, right)) {
    // Two safe ints compare by value with the native operators.
    e.write_flat("(");
    write_int(e, left);
    e.write_flat(op == BinOp::Lt     ? " < "
                 : op == BinOp::LtEq ? " <= "
                 : op == BinOp::Gt   ? " > "
                 : op == BinOp::GtEq ? " >= "
                 : op == BinOp::Eq   ? " === "
                                     : " !== ");
    write_int(e, right);
    e.write_flat(")");
    return true;
  }
  switch (op) {
    case BinOp::Add: case BinOp::Sub: case BinOp::Mul: {
      const bool l = raw_here(e, left);
      const bool r = raw_here(e, right);
      if (!((l && (r || raw_number_here(e, right))) || (r && raw_number_here(e, left)))) return false;
      need_runtime(e, "__pyF");
      e.write_flat("__pyF(");
      write_raw(e, left);
      e.write_flat(op == BinOp::Add ? " + " : op == BinOp::Sub ? " - " : " * ");
      write_raw(e, right);
      e.write_flat(")");
      return true;
    }
    case BinOp::Div: case BinOp::Pow: {
      if (op == BinOp::Div ? !(raw_number_here(e, left) && raw_number_here(e, right))
                           : !((raw_here(e, left) && raw_number_here(e, right)) ||
                               (raw_here(e, right) && raw_number_here(e, left)))) {
        return false;
      }
      need_runtime(e, "__pyF");
      e.write_flat("__pyF(");
      write_raw_checked(e, op, raw_operand(e, left), raw_operand(e, right), right);
      e.write_flat(")");
      return true;
    }
    case BinOp::Lt: case BinOp::LtEq: case BinOp::Gt: case BinOp::GtEq: case BinOp::Eq: case BinOp::NotEq: {
      // A comparison of a float with an int or a float is the comparison of
      // their values, which is exact for these operands.
      const bool l = raw_here(e, left);
      const bool r = raw_here(e, right);
      if (!((l && raw_number_here(e, right)) || (r && raw_number_here(e, left)))) return false;
      std::string_view text;
      switch (op) {
        case BinOp::Lt: text = " < "; break;
        case BinOp::LtEq: text = " <= "; break;
        case BinOp::Gt: text = " > "; break;
        case BinOp::GtEq: text = " >= "; break;
        case BinOp::Eq: text = " === "; break;
        default: text = " !== "; break;
      }
      e.write_flat("(");
      write_raw(e, left);
      e.write_flat(text);
      write_raw(e, right);
      e.write_flat(")");
      return true;
    }
    case BinOp::Is: case BinOp::IsNot: {
      // Two raw locals are the same float when their doubles are: one box
      // per read would make `y = x; x is y` false.
      if (!(raw_here(e, left) && raw_here(e, right) && left.is<Expr::Name>() && right.is<Expr::Name>())) return false;
      e.write_flat(op == BinOp::Is ? "Object.is(" : "!Object.is(");
      write_raw(e, left);
      e.write_flat(", ");
      write_raw(e, right);
      e.write_flat(")");
      return true;
    }
    default:
      return false;
  }
}

void emit_with_raw_floats(Emitter& e, const RawFloatPlan& plan, bool ends_with_return, const std::function<void()>& emit) {
  if (plan.floats.empty() && plan.ints.empty() && plan.guards.empty()) {
    emit();
    return;
  }
  if (!plan.guards.empty() || !plan.ints.empty()) {
    // The names are a hash set: sort the tests so that the text is stable.
    std::vector<std::string> parts;
    std::vector<std::string> unboxings;
    for (const std::string& p : plan.ints) {
      parts.push_back(fmt::format("Number.isInteger({0}) && {0} <= {1} && {0} >= -{1}", escape_js_reserved(p),
                                  plan.int_bound));
    }
    for (const std::string& p : plan.guards) {
      const std::string name = escape_js_reserved(p);
      if (!plan.unboxed_guards.contains(p)) {
        parts.push_back(fmt::format("typeof {} === \"number\"", name));
        continue;
      }
      need_runtime(e, "__pyIsFloatBox");
      parts.push_back(fmt::format("(typeof {0} === \"number\" || __pyIsFloatBox({0}))", name));
      unboxings.push_back(fmt::format("{0} = +{0};", name));
    }
    std::sort(parts.begin(), parts.end());
    std::sort(unboxings.begin(), unboxings.end());
    std::string test;
    for (const std::string& part : parts) test += (test.empty() ? "" : " && ") + part;
    const ScopeFrame saved = e.innermost();
    e.write_line(fmt::format("if ({}) {{", test));
    ++e.indent;
    // Only once every test passed: the plain body below sees the boxes.
    for (const std::string& line : unboxings) e.write_line(line);
    e.innermost().raw_floats = plan.floats;
    e.innermost().raw_numbers = plan.guards;
    e.innermost().raw_numbers.insert(plan.counters.begin(), plan.counters.end());
    e.innermost().raw_numbers.insert(plan.ints.begin(), plan.ints.end());
    e.innermost().raw_ints = plan.ints;
    e.innermost().raw_int_bound = plan.int_bound;
    emit();
    // Falling off the end returns what the plain body's end returns.
    if (!ends_with_return) e.write_line("return;");
    --e.indent;
    e.write_line("}");
    const std::uint32_t temps = e.innermost().number_temps_declared;
    e.innermost() = saved;
    e.innermost().number_temps_declared = std::max(temps, saved.number_temps_declared);
    emit();
    return;
  }
  e.innermost().raw_floats = plan.floats;
  e.innermost().raw_numbers = plan.counters;
  emit();
  e.innermost().raw_floats.clear();
  e.innermost().raw_numbers.clear();
}

}  // namespace norva::js
