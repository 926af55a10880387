// `xs[i]` read and stored in place when `xs` is a list or tuple and `i` an
// index inside it.
//
// The general forms call pyGetItem / pySetItem, which handle every receiver
// and index Python allows; they are too big for the engine to inline, and
// one shared helper would mix the type feedback of every site. So each
// site tests its own receiver and index inline and reads or writes the
// element directly; everything else (negative or fractional indices, bools,
// BigInts, out-of-range indices and their IndexError, strings, dicts, user
// `__getitem__`, a list subclass defining its own `__getitem__` or
// `__setitem__`) takes the general call, written once behind the test.

#include <fmt/core.h>

#include "codegen_js/lowering.h"

namespace norva::js {

namespace {

constexpr __int128 kMaxSmallIndex = 4294967295;

// `k` or `-k` written as an int literal with |k| below 2**32.
std::optional<std::int64_t> small_int_literal(const Expr& expr) {
  const Expr* inner = &expr;
  bool negative = false;
  if (const auto* unary = expr.as<Expr::Unary>(); unary != nullptr && unary->op == UnaryOp::Neg) {
    inner = unary->operand.get();
    negative = true;
  }
  const auto* lit = inner->as<Expr::IntLiteral>();
  if (lit == nullptr) return std::nullopt;
  const __int128 v = negative ? -lit->value : lit->value;
  if (v < -kMaxSmallIndex || v > kMaxSmallIndex) return std::nullopt;
  return static_cast<std::int64_t>(v);
}

// Receivers whose static kind says they may be a list or tuple.
bool may_be_sequence(const Emitter& e, const Expr& value) {
  switch (static_recv_ty(e, value)) {
    case RecvTy::List: case RecvTy::Tuple: case RecvTy::Unknown: return true;
    default: return false;
  }
}

// Indices whose static kind says they may be an int.
bool may_be_index(const Emitter& e, const Expr& index) {
  if (index.is<Expr::Slice>() || index.is<Expr::Starred>()) return false;
  switch (static_recv_ty(e, index)) {
    case RecvTy::List: case RecvTy::Dict: case RecvTy::Set: case RecvTy::Tuple: case RecvTy::Float: return false;
    default: break;
  }
  const ScalarKind kind = static_scalar_kind(e, index);
  return kind != ScalarKind::Str && kind != ScalarKind::None;
}

// Writes one operand: into its temporary when it has one (followed by
// ", "), and returns the text that reads it again. A plain operand's text is
// produced when it is first written, later in `use`.
struct Operand {
  const Expr* expr = nullptr;
  std::optional<FunctionTemp> temp;
  std::string text;
};

void write_to_temp(Emitter& e, Operand& op) {
  if (!op.temp) return;
  op.text = op.temp->name();
  e.write_flat(op.text);
  e.write_flat(" = ");
  emit_expr_guarded(e, *op.expr);
  e.write_flat(", ");
}

void use(Emitter& e, Operand& op) {
  if (!op.text.empty()) {
    e.write_flat(op.text);
    return;
  }
  const std::size_t start = e.output.size();
  emit_expr_guarded(e, *op.expr);
  op.text = e.output.substr(start);
}

// Decides which operands need a temporary and takes them; false when one
// is needed and none can be had here (module level, lambdas, comprehensions).
bool plan_operands(Emitter& e, Operand& object, Operand& index, bool index_literal) {
  const bool index_plain = index_literal || is_plain_name_read(e, *index.expr);
  // A plain local left of an index that is not plain goes into a temporary
  // too: evaluating the index might rebind it.
  const bool object_plain = is_plain_name_read(e, *object.expr) && index_plain;
  if (!object_plain) {
    object.temp.emplace(e);
    if (!object.temp->available()) return false;
  }
  if (!index_plain) {
    index.temp.emplace(e);
    if (!index.temp->available()) return false;
  }
  return true;
}

}  // namespace

bool runs_once(const Emitter& e) {
  // A module loop is lowered in an arrow that tracks the names it binds; a
  // loop left in place has its entry on loop_break_flags while its body is.
  return e.scopes.size() == 1 && e.loop_break_flags.empty() && !e.scopes[0].tracks_bound;
}

bool emit_inline_item_read(Emitter& e, const Expr& value, const Expr& index,
                           const std::function<void(std::string_view, std::string_view)>& write_general) {
  if (runs_once(e) || !may_be_sequence(e, value) || !may_be_index(e, index)) return false;
  const std::optional<std::int64_t> literal = small_int_literal(index);
  Operand x{&value, std::nullopt, {}};
  Operand i{&index, std::nullopt, {}};
  if (!plan_operands(e, x, i, literal.has_value())) return false;
  e.write_flat("(");
  write_to_temp(e, x);
  write_to_temp(e, i);
  e.write_flat("Array.isArray(");
  use(e, x);
  e.write_flat(fmt::format(") && {}.__getitem__ === undefined && ", x.text));
  if (literal) {
    // The general call gets the literal as the general lowering writes it.
    i.text = expr_text(e, index);
    if (*literal >= 0) {
      e.write_flat(fmt::format("{0}.length > {1} ? {0}[{1}] : ", x.text, *literal));
    } else {
      e.write_flat(fmt::format("{0}.length >= {1} ? {0}[{0}.length - {1}] : ", x.text, -*literal));
    }
  } else {
    e.write_flat("typeof ");
    use(e, i);
    e.write_flat(fmt::format(" === \"number\" && ({0} >>> 0) === {0} && {0} < {1}.length ? {1}[{0}] : ", i.text,
                             x.text));
  }
  write_general(x.text, i.text);
  e.write_flat(")");
  return true;
}

namespace {

// An index computed from plain names and int literals by arithmetic alone
// (`r - 1`, `i + 1`, `2 * k`): it may raise, but it calls nothing of the
// program's that could rebind the receiver's name.
bool arithmetic_index(const Emitter& e, const Expr& index, int depth) {
  if (depth > 8) return false;
  if (index.is<Expr::IntLiteral>() || is_plain_name_read(e, index)) return true;
  if (const auto* unary = index.as<Expr::Unary>()) {
    return unary->op == UnaryOp::Neg && arithmetic_index(e, *unary->operand, depth + 1);
  }
  const auto* bin = index.as<Expr::Binary>();
  if (bin == nullptr) return false;
  switch (bin->op) {
    case BinOp::Add: case BinOp::Sub: case BinOp::Mul: case BinOp::FloorDiv: case BinOp::Mod:
      return arithmetic_index(e, *bin->left, depth + 1) && arithmetic_index(e, *bin->right, depth + 1);
    default:
      return false;
  }
}

// The test that `x[k]` may be stored in place: a list (no tuple, no own
// `__setitem__`) and an index inside it.
std::string in_place_store_test(std::string_view x, std::string_view k) {
  return fmt::format("Array.isArray({0}) && {0}.__pytuple__ !== true && {0}.__setitem__ === undefined && "
                     "typeof {1} === \"number\" && ({1} >>> 0) === {1} && {1} < {0}.length",
                     x, k);
}

}  // namespace

bool emit_inline_item_store(Emitter& e, const Expr::Subscript& sub, const std::function<void()>& write_value) {
  const Expr& value = *sub.value;
  const Expr& index = *sub.index;
  if (runs_once(e) || !may_be_sequence(e, value) || !may_be_index(e, index)) return false;
  // A plain receiver: the statement below names it three times and the
  // general store must see the same value. A plain index is read again as
  // well; one computed by arithmetic is held in a constant, taken after the
  // value as Python takes it.
  if (!is_plain_name_read(e, value)) return false;
  const bool plain_index = small_int_literal(index) || is_plain_name_read(e, index);
  if (!plain_index && !arithmetic_index(e, index, 0)) return false;
  const std::string x = expr_text(e, value);
  const std::uint64_t n = e.temp_counter++;
  const std::string v = fmt::format("__item{}", n);
  e.write_indent();
  e.write(fmt::format("{{ const {} = ", v));
  write_value();
  std::string i;
  if (plain_index) {
    i = expr_text(e, index);
  } else {
    i = fmt::format("__index{}", n);
    e.write(fmt::format("; const {} = ", i));
    emit_expr_guarded(e, index);
  }
  e.write(fmt::format("; if ({}) {}[{}] = {}; else ", in_place_store_test(x, i), x, i, v));
  need_runtime(e, "pySetItem");
  e.write(fmt::format("pySetItem({}, {}, {}); }}\n", x, i, v));
  return true;
}

bool item_update_in_place(const Emitter& e, const Expr::Subscript& sub) {
  return may_be_sequence(e, *sub.value) && may_be_index(e, *sub.index);
}

bool is_small_int_literal(const Expr& expr) { return small_int_literal(expr).has_value(); }

bool may_be_dict(const Emitter& e, const Expr& value) {
  const RecvTy ty = static_recv_ty(e, value);
  return ty == RecvTy::Dict || ty == RecvTy::Unknown;
}

bool emit_inline_item_update(Emitter& e, const Expr::Subscript& sub, std::string_view object, std::string_view key,
                             const std::function<void(const std::function<void()>&)>& write_update) {
  if (!item_update_in_place(e, sub)) return false;
  const std::string v = fmt::format("__aug_v{}", e.temp_counter++);
  need_runtime(e, "pyGetItem");
  need_runtime(e, "pySetItem");
  e.write(fmt::format(" const {} = ", v));
  write_update([&] {
    e.write(fmt::format("(Array.isArray({0}) && {0}.__getitem__ === undefined && typeof {1} === \"number\" && "
                        "({1} >>> 0) === {1} && {1} < {0}.length ? {0}[{1}] : pyGetItem({0}, {1}))",
                        object, key));
  });
  // Tested again: the operator may have changed the list (a method of the
  // item's class), and the general store raises what Python raises then.
  e.write(fmt::format("; if ({}) {}[{}] = {}; else pySetItem({}, {}, {});", in_place_store_test(object, key), object,
                      key, v, object, key, v));
  return true;
}

}  // namespace norva::js
