// Expression statements and plain, chained, augmented and annotated
// assignments; the Python 2 `print x` form is refused.
#include <optional>

#include "parser/messages.h"
#include "parser/state.h"

namespace norva::parsing {
namespace {

// Gives nullopt for every token that is not an augmented assignment, so the caller can test for
// this form and go on to the others; nothing is consumed here.
std::optional<AugOp> augmented_operator(TokenKind k) {
  switch (k) {
    case TokenKind::PlusEq: return AugOp::Add;
    case TokenKind::MinusEq: return AugOp::Sub;
    case TokenKind::StarEq: return AugOp::Mul;
    case TokenKind::SlashEq: return AugOp::Div;
    case TokenKind::DoubleSlashEq: return AugOp::FloorDiv;
    case TokenKind::PercentEq: return AugOp::Mod;
    case TokenKind::DoubleStarEq: return AugOp::Pow;
    case TokenKind::AtEq: return AugOp::MatMul;
    case TokenKind::AmpEq: return AugOp::BitAnd;
    case TokenKind::PipeEq: return AugOp::BitOr;
    case TokenKind::CaretEq: return AugOp::BitXor;
    case TokenKind::ShiftLeftEq: return AugOp::ShiftLeft;
    case TokenKind::ShiftRightEq: return AugOp::ShiftRight;
    default: return std::nullopt;
  }
}

// Tokens that, after a bare `print`, show the Python 2 statement form.
bool starts_print_operand(TokenKind k) {
  // Parentheses, brackets and signs are left out because `print (x)`, `print [0]` and `print -1`
  // are valid expressions.
  switch (k) {
    case TokenKind::False: case TokenKind::None_: case TokenKind::True_:
    case TokenKind::Integer: case TokenKind::Float: case TokenKind::String_:
    case TokenKind::FString: case TokenKind::Identifier:
      return true;
    default:
      return false;
  }
}

}  // namespace

// The left side is parsed as an ordinary expression first, since only the token after it tells
// which form this is. Each assignment form then checks that expression as a target.
Stmt Parser::parse_simple_statement() {
  const Span start = span();
  Expr left = parse_expression_list();

  if (const std::optional<AugOp> op = augmented_operator(kind())) {
    check_augmented_target(left);
    advance();
    Expr value = parse_expression();
    const Span s = start.join(value.span);
    expect_statement_end();
    return Stmt(Stmt::AugAssign{std::move(left), *op, std::move(value)}, s);
  }

  if (eat(TokenKind::Eq)) {
    std::vector<Expr> targets;
    targets.push_back(std::move(left));
    Expr value = parse_expression_list();
    // A further `=` shows that the value just parsed was a target too. For `a = b = 1`, targets
    // holds a and value is b; the second `=` moves b into targets and value becomes 1.
    while (eat(TokenKind::Eq)) {
      room_for_item(targets);
      targets.push_back(std::move(value));
      value = parse_expression_list();
    }
    // Runs after the whole chain, when it is settled which expression is the value.
    check_assignment_targets(targets, value);
    const Span s = start.join(value.span);
    expect_statement_end();
    return Stmt(Stmt::Assign{std::move(targets), std::move(value)}, s);
  }

  if (at(TokenKind::Colon)) {
    check_annotated_target(left);
    advance();
    Expr annotation = parse_expression();
    std::optional<Expr> value;
    if (eat(TokenKind::Eq)) value.emplace(parse_expression());
    // Without a value, as in `x: int`, the statement ends at its annotation.
    const Span s = start.join(value ? value->span : annotation.span);
    expect_statement_end();
    return Stmt(Stmt::AnnAssign{std::move(left), std::move(annotation), std::move(value)}, s);
  }

  // In `print x` the left side is just the name and the current token is x. A call such as
  // `print(x)` is not a bare name, and `print` alone has no operand, so both pass.
  if (const auto* name = left.as<Expr::Name>(); name != nullptr && name->id == "print" &&
                                                 starts_print_operand(kind())) {
    fail(msg::kPython2Print, span());
  }
  const Span s = start.join(left.span);
  expect_statement_end();
  return Stmt(Stmt::ExprStmt{std::move(left)}, s);
}

}  // namespace norva::parsing
