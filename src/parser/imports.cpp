// `import a.b as c`, `import "<path>"` and `from ..m import (x as y)`.
#include "parser/messages.h"
#include "parser/state.h"

namespace norva::parsing {
namespace {

// `a.b.c`: identifiers joined by "." whatever the spacing.
std::string parse_dotted_name(Parser& p) {
  std::string name = p.expect_identifier().text;
  while (p.eat(TokenKind::Dot)) {
    name += '.';
    name += p.expect_identifier().text;
  }
  return name;
}

std::optional<std::string> parse_alias(Parser& p) {
  if (!p.eat(TokenKind::As)) return std::nullopt;
  return p.expect_identifier().text;
}

}  // namespace

Stmt Parser::parse_import() {
  const Span start = span();
  expect(TokenKind::Import);
  if (at(TokenKind::String_)) {
    const Token& literal = advance();
    if (!at_simple_statement_end()) fail(msg::kAfterSideEffectImport, span());
    const Span s = start.join(literal.span);
    std::string specifier(literal.text());
    expect_statement_end();
    return Stmt(Stmt::ImportSideEffect{std::move(specifier)}, s);
  }
  std::vector<ImportName> names;
  do {
    std::string name = parse_dotted_name(*this);
    names.push_back(ImportName{std::move(name), parse_alias(*this)});
  } while (eat(TokenKind::Comma));
  expect_statement_end();
  return Stmt(Stmt::Import{std::move(names)}, start);
}

Stmt Parser::parse_from_import() {
  const Span start = span();
  expect(TokenKind::From);
  std::uint32_t level = 0;
  while (true) {
    if (eat(TokenKind::Dot)) {
      level += 1;
    } else if (eat(TokenKind::Ellipsis)) {
      level += 3;
    } else {
      break;
    }
  }
  std::string module;
  if (at(TokenKind::Import)) {
    if (level == 0) fail(msg::kFromWithoutModule, span());
  } else {
    module = parse_dotted_name(*this);
  }
  expect(TokenKind::Import);
  std::vector<ImportName> names;
  if (eat(TokenKind::Star)) {
    names.push_back(ImportName{"*", std::nullopt});
  } else {
    const bool parenthesised = eat(TokenKind::LParen);
    while (true) {
      std::string name = expect_identifier().text;
      names.push_back(ImportName{std::move(name), parse_alias(*this)});
      if (!eat(TokenKind::Comma)) break;
      if (parenthesised && at(TokenKind::RParen)) break;
    }
    if (parenthesised) expect(TokenKind::RParen);
  }
  expect_statement_end();
  return Stmt(Stmt::ImportFrom{std::move(module), std::move(names), level}, start);
}

}  // namespace norva::parsing
