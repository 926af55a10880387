// `for`, `with` and `match` statements.
#include "parser/state.h"

namespace norva::parsing {

// Turns three statement forms into tree nodes, each method consuming tokens from its keyword to
// the end of its last suite. Header parts are read in source order, and a mismatch throws, so a
// broken header yields no node and the enclosing block or module loop resumes further on. Suites
// come from `parse_block`; the loop depth is raised for the body of a `for` alone.
Stmt Parser::parse_for(bool is_async) {
  const Span start = span();
  expect(TokenKind::For);
  Expr target = parse_target_list();
  check_loop_target(target);
  expect(TokenKind::In);
  Expr iter = parse_expression();
  // A comma makes a tuple even with nothing after it: `in a, b:` gives two elements, `in a,:` a
  // tuple of one.
  if (at(TokenKind::Comma)) {
    std::vector<Expr> elements;
    elements.push_back(std::move(iter));
    while (eat(TokenKind::Comma)) {
      if (at(TokenKind::Colon)) break;
      elements.push_back(parse_expression());
    }
    const Span s = elements.front().span.join(elements.back().span);
    iter = make(Expr::Tuple{std::move(elements)}, s);
  }
  expect_block_colon("for");
  Block body;
  {
    // The scope closes before `else` is read, so in an outermost loop the body sees depth 1 and
    // the `else` suite 0.
    const DepthScope loops(loop_depth, loop_depth + 1);
    body = parse_block();
  }
  Span end = body.empty() ? start : body.back().span;
  skip_newlines();
  std::optional<Block> orelse;
  if (eat(TokenKind::Else)) {
    expect(TokenKind::Colon);
    orelse.emplace(parse_block());
    if (!orelse->empty()) end = orelse->back().span;
  }
  return Stmt(Stmt::For{std::move(target), std::move(iter), std::move(body), std::move(orelse),
                        is_async},
              start.join(end));
}

Stmt Parser::parse_with(bool is_async) {
  const Span start = span();
  expect(TokenKind::With);
  std::vector<WithItem> items;
  do {
    Expr context = parse_expression();
    std::optional<Expr> target;
    if (eat(TokenKind::As)) {
      // An atom, not a list: in `with a as b, c as d` the comma must start a second item.
      target.emplace(parse_target_atom());
      check_loop_target(*target);
    }
    items.push_back(WithItem{std::move(context), std::move(target)});
  } while (eat(TokenKind::Comma));
  expect(TokenKind::Colon);
  Block body = parse_block();
  return Stmt(Stmt::With{std::move(items), std::move(body), is_async}, start);
}

Stmt Parser::parse_match() {
  const Span start = span();
  advance();  // the word `match`, already recognised by the dispatch
  Expr subject = parse_expression();
  expect(TokenKind::Colon);
  expect(TokenKind::Newline);
  expect(TokenKind::Indent);
  std::vector<MatchCase> cases;
  // `case` is lexed as a plain identifier, so its text decides.
  while (at(TokenKind::Identifier) && text_of(cur()) == "case") {
    advance();
    Pattern pattern = parse_case_pattern();
    std::optional<Expr> guard;
    if (eat(TokenKind::If)) guard.emplace(parse_expression());
    expect(TokenKind::Colon);
    Block body = parse_block();
    cases.push_back(MatchCase{std::move(pattern), std::move(guard), std::move(body)});
    skip_newlines();
  }
  expect(TokenKind::Dedent);
  return Stmt(Stmt::Match{std::move(subject), std::move(cases)}, start);
}

}  // namespace norva::parsing
