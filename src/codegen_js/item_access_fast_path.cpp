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

bool emit_inline_item_read(Emitter& e, const Expr& value, const Expr& index,
                           const std::function<void(std::string_view, std::string_view)>& write_general) {
  if (!may_be_sequence(e, value) || !may_be_index(e, index)) return false;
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

bool emit_inline_item_store(Emitter& e, const Expr::Subscript& sub, const std::function<void()>& write_value) {
  const Expr& value = *sub.value;
  const Expr& index = *sub.index;
  if (!may_be_sequence(e, value) || !may_be_index(e, index)) return false;
  // Only plain operands: the statement below names them three times and
  // the general store must see the same values.
  if (!is_plain_name_read(e, value) || !(small_int_literal(index) || is_plain_name_read(e, index))) return false;
  const std::string x = expr_text(e, value);
  const std::string i = expr_text(e, index);
  const std::uint64_t n = e.temp_counter++;
  const std::string v = fmt::format("__item{}", n);
  e.write_indent();
  e.write(fmt::format("{{ const {} = ", v));
  write_value();
  e.write(fmt::format("; if (Array.isArray({0}) && {0}.__pytuple__ !== true && {0}.__setitem__ === undefined && "
                      "typeof {1} === \"number\" && "
                      "({1} >>> 0) === {1} && {1} < {0}.length) {0}[{1}] = {2}; else ",
                      x, i, v));
  need_runtime(e, "pySetItem");
  e.write(fmt::format("pySetItem({}, {}, {}); }}\n", x, i, v));
  return true;
}

}  // namespace norva::js
