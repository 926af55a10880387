// `x == "text"` (and `!=`): a tokenizer or parser compares characters and
// words against literals in its innermost loops, and the general equality
// helper walks a dozen kind tests before it finds that two strings differ.
// When x holds a JavaScript string the answer is `===`; anything else (a str
// subclass, an object with `__eq__`) still goes to the helper.

#include <fmt/core.h>

#include "codegen_js/lowering.h"

namespace norva::js {

bool emit_inline_str_eq(Emitter& e, bool eq, const Expr& left, const Expr& right) {
  const bool left_lit = left.is<Expr::StringLiteral>();
  const bool right_lit = right.is<Expr::StringLiteral>();
  if (left_lit == right_lit || runs_once(e)) return false;
  const Expr& other = left_lit ? right : left;
  if (!other.is<Expr::Name>() && !other.is<Expr::Subscript>() && !other.is<Expr::Attribute>() &&
      !other.is<Expr::Call>()) {
    return false;
  }
  if (static_recv_ty(e, other) != RecvTy::Unknown && static_scalar_kind(e, other) != ScalarKind::Str) return false;

  const std::string literal = js_string_literal(left_lit ? left.as<Expr::StringLiteral>()->value
                                                          : right.as<Expr::StringLiteral>()->value);
  const FunctionTemp temp(e);
  const bool plain = is_plain_name_read(e, other);
  if (!plain && !temp.available()) return false;
  std::string value;
  if (plain) {
    e.write_flat("(typeof ");
    const std::size_t start = e.output.size();
    emit_expr_guarded(e, other);
    value = e.output.substr(start);
  } else {
    value = temp.name();
    e.write_flat(fmt::format("({} = ", value));
    emit_expr_guarded(e, other);
    e.write_flat(fmt::format(", typeof {}", value));
  }
  const std::string_view helper = eq ? "pyEq" : "pyNe";
  need_runtime(e, helper);
  const std::string_view sym = eq ? "===" : "!==";
  const std::string& first = left_lit ? literal : value;
  const std::string& second = left_lit ? value : literal;
  e.write_flat(fmt::format(" === \"string\" ? {} {} {} : {}({}, {}))", first, sym, second, helper, first, second));
  return true;
}

}  // namespace norva::js
