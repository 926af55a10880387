// The precedence ladder, loosest first:
//   conditional > lambda, |> > ?? > or > and > not > comparisons >
//   | > ^ > & > << >> > + - > * / // % @ > prefix - + ~ await > ** > postfix
// The left-grouping binary levels are read by precedence climbing, in two
// bands (above and below `not`/comparisons); that is the same tree as one
// function per level, with fewer stack frames per operand.
//
// Each level returns one named node on every path, so the node is built in
// place in the caller's result instead of being moved up the ladder (most
// levels pass the operand through unchanged).
//
// Every recursion that the input can repeat without bound takes a level of
// the nesting guard: brackets (through parse_expression), prefix operators,
// `not`, the right operand of `**`, conditional `else` chains and lambda
// bodies.
#include <fmt/format.h>

#include "parser/messages.h"
#include "parser/state.h"

namespace norva::parsing {
namespace {

constexpr char kExpressionWord[] = "expression";

// The band above `not`: 1 `|>`, 2 `??`, 3 `or`, 4 `and`; 0 for no operator.
int upper_level(TokenKind k, BinOp& op) {
  switch (k) {
    case TokenKind::PipeGt: op = BinOp::Pipeline; return 1;
    case TokenKind::QuestionQuestion: op = BinOp::NullishCoalesce; return 2;
    case TokenKind::Or: op = BinOp::Or; return 3;
    case TokenKind::And: op = BinOp::And; return 4;
    default: return 0;
  }
}
constexpr int kOrLevel = 3;
constexpr int kPipelineLevel = 1;

// The band below comparisons: 1 `|`, 2 `^`, 3 `&`, 4 shifts, 5 additive,
// 6 multiplicative; 0 for no operator.
int lower_level(TokenKind k, BinOp& op) {
  switch (k) {
    case TokenKind::Pipe: op = BinOp::BitOr; return 1;
    case TokenKind::Caret: op = BinOp::BitXor; return 2;
    case TokenKind::Amp: op = BinOp::BitAnd; return 3;
    case TokenKind::ShiftLeft: op = BinOp::ShiftLeft; return 4;
    case TokenKind::ShiftRight: op = BinOp::ShiftRight; return 4;
    case TokenKind::Plus: op = BinOp::Add; return 5;
    case TokenKind::Minus: op = BinOp::Sub; return 5;
    case TokenKind::Star: op = BinOp::Mul; return 6;
    case TokenKind::Slash: op = BinOp::Div; return 6;
    case TokenKind::DoubleSlash: op = BinOp::FloorDiv; return 6;
    case TokenKind::Percent: op = BinOp::Mod; return 6;
    case TokenKind::At: op = BinOp::MatMul; return 6;
    default: return 0;
  }
}

// Tokens after a trailing comma that end an expression list.
bool ends_expression_list(TokenKind k) {
  switch (k) {
    case TokenKind::Eq: case TokenKind::RParen: case TokenKind::RBracket:
    case TokenKind::RBrace: case TokenKind::Semicolon: case TokenKind::Newline:
    case TokenKind::Eof:
      return true;
    default:
      return false;
  }
}

Expr binary(Expr left, BinOp op, Expr right) {
  const Span s = left.span.join(right.span);
  return make(Expr::Binary{box(std::move(left)), op, box(std::move(right))}, s);
}

}  // namespace

Expr Parser::parse_conditional() {
  Expr body = parse_pipeline();
  if (!eat(TokenKind::If)) return body;
  Expr test = parse_or();
  expect(TokenKind::Else);
  Expr orelse = [&] {
    const NestingGuard guard(*this, kExpressionWord);
    return parse_conditional();
  }();
  const Span s = body.span.join(orelse.span);
  body = make(Expr::IfExp{box(std::move(test)), box(std::move(body)), box(std::move(orelse))}, s);
  return body;
}

Expr Parser::parse_pipeline() {
  if (at(TokenKind::Lambda)) return parse_lambda();
  return parse_binary(Band::AboveNot, kPipelineLevel);
}

Expr Parser::parse_or() { return parse_binary(Band::AboveNot, kOrLevel); }

Expr Parser::parse_lambda() {
  const Span start = span();
  expect(TokenKind::Lambda);
  std::vector<Param> params;
  if (!at(TokenKind::Colon)) {
    bool after_star = false;
    while (true) {
      Param param;
      param.span = span();
      if (eat(TokenKind::DoubleStar)) {
        param.double_star = true;
      } else if (eat(TokenKind::Star)) {
        param.star = true;
      }
      param.keyword_only = after_star && !param.star && !param.double_star;
      after_star = after_star || param.star;
      param.name = expect_identifier().text;
      if (!param.star && !param.double_star && eat(TokenKind::Eq)) {
        const NestingGuard guard(*this, kExpressionWord);
        param.default_ = box(parse_expression_unguarded());
      }
      params.push_back(std::move(param));
      if (!eat(TokenKind::Comma) || at(TokenKind::Colon)) break;
    }
  }
  if (params.size() > msg::kMaxArguments) {
    fail(fmt::format(msg::kTooManyParameters, params.size()), params.back().span);
  }
  expect(TokenKind::Colon);
  Expr body = [&] {
    const NestingGuard guard(*this, kExpressionWord);
    const DepthScope kind(function_kind, kLambda);
    return parse_conditional();
  }();
  const Span s = start.join(body.span);
  return make(Expr::Lambda{std::move(params), box(std::move(body))}, s);
}

Expr Parser::parse_binary(Band band, int min_level) {
  const bool upper = band == Band::AboveNot;
  Expr left = upper ? parse_not() : parse_unary();
  BinOp op = BinOp::Add;
  auto level_at_cursor = [&] { return upper ? upper_level(kind(), op) : lower_level(kind(), op); };
  for (int level = level_at_cursor(); level != 0 && level >= min_level; level = level_at_cursor()) {
    const BinOp this_op = op;
    advance();
    // Operators of this level group to the left: the right operand only
    // takes tighter ones.
    Expr right = parse_binary(band, level + 1);
    left = binary(std::move(left), this_op, std::move(right));
  }
  return left;
}

Expr Parser::parse_not() {
  if (!eat(TokenKind::Not)) return parse_comparison();
  // The node starts at its operand, not at the keyword.
  const Span first = span();
  Expr operand = [&] {
    const NestingGuard guard(*this, kExpressionWord);
    return parse_not();
  }();
  const Span s = first.join(operand.span);
  return make(Expr::Unary{UnaryOp::Not, box(std::move(operand))}, s);
}

// The comparison operator at the cursor, consumed; nothing (and nothing
// consumed) when there is none. A `not` that does not start `not in` is
// left for the caller.
std::optional<BinOp> Parser::eat_comparison_operator() {
  switch (kind()) {
    case TokenKind::In: advance(); return BinOp::In;
    case TokenKind::Is:
      advance();
      return eat(TokenKind::Not) ? BinOp::IsNot : BinOp::Is;
    case TokenKind::Not:
      if (peek(1).kind != TokenKind::In) return std::nullopt;
      advance();
      advance();
      return BinOp::NotIn;
    case TokenKind::EqEq: advance(); return BinOp::Eq;
    case TokenKind::NotEq: advance(); return BinOp::NotEq;
    case TokenKind::Lt: advance(); return BinOp::Lt;
    case TokenKind::LtEq: advance(); return BinOp::LtEq;
    case TokenKind::Gt: advance(); return BinOp::Gt;
    case TokenKind::GtEq: advance(); return BinOp::GtEq;
    default: return std::nullopt;
  }
}

Expr Parser::parse_comparison() {
  Expr first = parse_binary(Band::BelowComparison, 1);
  std::vector<std::pair<BinOp, Expr>> pairs;
  while (const std::optional<BinOp> op = eat_comparison_operator()) {
    room_for_item(pairs);
    pairs.emplace_back(*op, parse_binary(Band::BelowComparison, 1));
  }
  if (pairs.empty()) return first;
  const Span s = first.span.join(pairs.back().second.span);
  first = make(Expr::Compare{box(std::move(first)), std::move(pairs)}, s);
  return first;
}

Expr Parser::parse_unary() {
  const Span start = span();
  std::optional<UnaryOp> prefix;
  switch (kind()) {
    case TokenKind::Minus: prefix = UnaryOp::Neg; break;
    case TokenKind::Plus: prefix = UnaryOp::Pos; break;
    case TokenKind::Tilde: prefix = UnaryOp::BitNot; break;
    case TokenKind::Await:
      // At module level an `await` is the module's own (an ES module may
      // await at top level); in a def or a lambda only an async def may.
      if (function_kind == kPlainFunction || function_kind == kLambda) {
        fail(msg::kAwaitOutsideAsync, start.join(span()));
      }
      break;
    default: {
      return parse_power();
    }
  }
  advance();
  Expr operand = [&] {
    const NestingGuard guard(*this, kExpressionWord);
    return parse_unary();
  }();
  const Span s = start.join(operand.span);
  if (prefix) return make(Expr::Unary{*prefix, box(std::move(operand))}, s);
  return make(Expr::Await{box(std::move(operand))}, s);
}

Expr Parser::parse_power() {
  Expr base = parse_postfix();
  if (!eat(TokenKind::DoubleStar)) return base;
  // Right-associative, and its right operand may carry prefixes:
  // `2 ** -1`, `a ** b ** c`.
  Expr exponent = [&] {
    const NestingGuard guard(*this, kExpressionWord);
    return parse_unary();
  }();
  base = binary(std::move(base), BinOp::Pow, std::move(exponent));
  return base;
}

Expr Parser::parse_expression_list() {
  Expr first = parse_expression();
  if (!at(TokenKind::Comma)) return first;
  PendingItems<Expr> elements(*this, pending_exprs());
  elements.push(std::move(first));
  while (eat(TokenKind::Comma) && !ends_expression_list(kind())) elements.push(parse_expression());
  const Span s = elements.front().span.join(elements.back().span);
  return make(Expr::Tuple{elements.take()}, s);
}

}  // namespace norva::parsing
