// Function and class definitions, with the parameter-list rules.
#include <fmt/format.h>

#include "parser/messages.h"
#include "parser/state.h"

namespace norva::parsing {
// Builds function and class nodes, parsing each suite under context values that hold for that
// suite only. A function body starts at loop depth 0 with its own function kind, so a loop outside
// does not count inside; a class body also drops the loop depth and has no function kind, but
// leaves the function depth alone. `parse_parameters` fills the vector and returns the count
// separately, since storing stops past the limit. Header errors throw and abandon the definition,
// while refused class bases and keywords are queued in `block_errors` and the class is still
// built.
Stmt Parser::parse_funcdef(bool is_async) {
  const Span start = span();
  expect(TokenKind::Def);
  Ident name = expect_identifier().text;
  note_bound_name(name);
  expect(TokenKind::LParen);
  std::vector<Param> params;
  ParameterCount count;
  if (!at(TokenKind::RParen)) count = parse_parameters(params);
  if (count.total > msg::kMaxArguments) {
    fail(fmt::format(msg::kTooManyParameters, count.total), count.last);
  }
  if (!at(TokenKind::RParen)) {
    fail(fmt::format(msg::kExpectedCloseParen, spelling()), span(), {msg::kUnmatchedParenNote});
  }
  advance();
  std::optional<Expr> returns;
  if (eat(TokenKind::Arrow)) returns.emplace(parse_expression());
  expect_block_colon("def");
  Block body;
  {
    const DepthScope functions(function_depth, function_depth + 1);
    const DepthScope loops(loop_depth, 0);
    const DepthScope kind(function_kind, is_async ? kAsyncFunction : kPlainFunction);
    body = parse_block();
  }
  const Span s = body.empty() ? start : start.join(body.back().span);
  return Stmt(Stmt::FuncDef{std::move(name), std::move(params), std::move(returns), std::move(body),
                            {}, is_async},
              s);
}

// Stops in front of the closing parenthesis, which the caller checks; the caller also rules out an
// empty list. Each call takes a fresh list number, so the table of seen names never needs
// clearing: in list 3 a name's slot becomes 3 and its repeat fails, while list 4 finds 3 there and
// passes.
Parser::ParameterCount Parser::parse_parameters(std::vector<Param>& params) {
  const std::uint32_t list = ++parameter_lists_;
  ParameterCount count;
  bool keyword_only = false;
  bool had_default = false;
  bool after_double_star = false;
  while (true) {
    const Span first = span();
    // Tested at the top of the next round, so `(**kw,)` has already returned and only a further
    // parameter fails.
    if (after_double_star) fail(msg::kParamAfterKwargs, first);
    Param param;
    param.span = first;
    if (eat(TokenKind::Slash)) {
      // Positional-only marker: no record; the parameters before it are
      // flagged.
      for (Param& before : params) before.positional_only = true;
      if (!eat(TokenKind::Comma) || at(TokenKind::RParen)) return count;
      continue;
    }
    if (eat(TokenKind::Star)) {
      keyword_only = true;
      // Without a comma the star needs a name, so `(*)` fails at `expect_identifier`.
      if (eat(TokenKind::Comma)) {
        // A bare `*`: keyword-only marker, no record.
        if (at(TokenKind::RParen)) return count;
        continue;
      }
      param.star = true;
    } else if (eat(TokenKind::DoubleStar)) {
      param.double_star = true;
    }
    // A name's payload is the same wherever it is written (read before the
    // token is taken; only an identifier is a parameter's name).
    const std::uint32_t payload = at(TokenKind::Identifier) ? cur().payload : 0;
    Identifier id = expect_identifier();
    // New slots hold 0, which no list uses because numbering starts at 1.
    if (payload >= parameter_list_of_.size()) {
      parameter_list_of_.resize(std::max<std::size_t>(payload + 1, parameter_list_of_.size() * 2));
    }
    if (parameter_list_of_[payload] == list) fail(fmt::format(msg::kDuplicateParam, id.text), id.span);
    parameter_list_of_[payload] = list;
    param.name = std::move(id.text);
    if (eat(TokenKind::Colon)) param.annotation = box(parse_expression());
    if (eat(TokenKind::Eq)) param.default_ = box(parse_expression());
    // `(a=1, b)` fails, but `(a=1, *, b)` passes: keyword-only parameters may mix freely.
    if (!param.star && !param.double_star && !keyword_only) {
      if (had_default && !param.default_) fail(msg::kNonDefaultAfterDefault, first);
      if (param.default_) had_default = true;
    }
    // `(*args, b)` flags `b` alone.
    param.keyword_only = keyword_only && !param.star && !param.double_star;
    if (param.star) keyword_only = true;
    after_double_star = param.double_star;
    ++count.total;
    count.last = param.span;
    // One record past the limit is the most kept, while `count` goes on, so the caller's message
    // can give the full total without the vector growing with the input.
    if (params.size() <= msg::kMaxArguments) params.push_back(std::move(param));
    if (!eat(TokenKind::Comma) || at(TokenKind::RParen)) return count;
  }
}

Stmt Parser::parse_classdef() {
  const Span start = span();
  expect(TokenKind::Class);
  Ident name = expect_identifier().text;
  note_bound_name(name);
  std::vector<Expr> bases;
  // `class C(Base, flag=True, **options)`: the keywords go to the bases'
  // `__init_subclass__` when the class is made.
  std::vector<Keyword> keywords;
  if (eat(TokenKind::LParen)) {
    parse_call_arguments(bases, keywords);
    expect(TokenKind::RParen);
    // Refused spellings are one error each; the class reads on, so the
    // rest of the module is still checked.
    for (const Expr& base : bases) {
      if (base.is<Expr::Starred>() || base.is<Expr::GeneratorExp>()) {
        block_errors.push_back(ParseError{msg::kClassBaseForm, base.span, {}});
      }
    }
    for (const Keyword& keyword : keywords) {
      if (keyword.name && *keyword.name == "metaclass") {
        block_errors.push_back(ParseError{msg::kClassMetaclass, keyword.span, {}});
      }
    }
  }
  expect_block_colon("class");
  Block body;
  {
    const DepthScope loops(loop_depth, 0);
    const DepthScope kind(function_kind, kNoFunction);
    body = parse_block();
  }
  const Span s = body.empty() ? start : start.join(body.back().span);
  return Stmt(Stmt::ClassDef{std::move(name), std::move(bases), std::move(body), {}, std::move(keywords)}, s);
}

}  // namespace norva::parsing
