// `import a.b as c`, `import "<path>"` and `from ..m import (x as y)`.
#include "parser/messages.h"
#include "parser/state.h"

namespace norva::parsing {
namespace {

// A name as an import writes it: `a.b.c` or a plain name.
struct DottedName {
  std::string text;
  Span span;
};

// `a.b.c`: identifiers joined by "." whatever the spacing. The joined name
// is a module path, not an identifier, so it is not interned.
DottedName parse_dotted_name(Parser& p) {
  const Identifier first = p.expect_identifier();
  DottedName name{first.text.str(), first.span};
  while (p.eat(TokenKind::Dot)) {
    const Identifier part = p.expect_identifier();
    name.text += '.';
    name.text += part.text.str();
    name.span = name.span.join(part.span);
  }
  return name;
}

// One entry of an import list: the name, its alias, and the span of both.
ImportName parse_import_name(Parser& p, DottedName name) {
  ImportName entry{std::move(name.text), std::nullopt, name.span};
  if (p.eat(TokenKind::As)) {
    Identifier alias = p.expect_identifier();
    entry.alias = alias.text.str();
    entry.span = entry.span.join(alias.span);
  }
  return entry;
}

}  // namespace

Stmt Parser::parse_import() {
  const Span start = span();
  expect(TokenKind::Import);
  if (at(TokenKind::String_)) {
    const Token& literal = advance();
    if (!at_simple_statement_end()) fail(msg::kAfterSideEffectImport, span());
    const Span s = start.join(literal.span);
    std::string specifier(text_of(literal));
    expect_statement_end();
    return Stmt(Stmt::ImportSideEffect{std::move(specifier)}, s);
  }
  std::vector<ImportName> names;
  do {
    names.push_back(parse_import_name(*this, parse_dotted_name(*this)));
  } while (eat(TokenKind::Comma));
  expect_statement_end();
  // `import a.b` binds `a`.
  for (const ImportName& n : names) {
    note_bound_name(n.alias ? std::string_view(*n.alias) : std::string_view(n.name).substr(0, n.name.find('.')));
  }
  return Stmt(Stmt::Import{std::move(names)}, start);
}

Stmt Parser::parse_from_import() {
  const Span start = span();
  expect(TokenKind::From);
  std::uint32_t level = 0;
  Span module_span{};
  auto take = [&module_span](Span part) { module_span = module_span.empty() ? part : module_span.join(part); };
  while (true) {
    const Span at_dots = span();
    if (eat(TokenKind::Dot)) {
      level += 1;
    } else if (eat(TokenKind::Ellipsis)) {
      level += 3;
    } else {
      break;
    }
    take(at_dots);
  }
  std::string module;
  if (at(TokenKind::Import)) {
    if (level == 0) fail(msg::kFromWithoutModule, span());
  } else {
    DottedName dotted = parse_dotted_name(*this);
    take(dotted.span);
    module = std::move(dotted.text);
  }
  expect(TokenKind::Import);
  std::vector<ImportName> names;
  if (at(TokenKind::Star)) {
    names.push_back(ImportName{"*", std::nullopt, advance().span});
  } else {
    const bool parenthesised = eat(TokenKind::LParen);
    while (true) {
      const Identifier name = expect_identifier();
      names.push_back(parse_import_name(*this, DottedName{name.text.str(), name.span}));
      if (!eat(TokenKind::Comma)) break;
      if (parenthesised && at(TokenKind::RParen)) break;
    }
    if (parenthesised) expect(TokenKind::RParen);
  }
  expect_statement_end();
  for (const ImportName& n : names) note_bound_name(n.alias ? std::string_view(*n.alias) : std::string_view(n.name));
  return Stmt(Stmt::ImportFrom{std::move(module), std::move(names), level, module_span}, start);
}

}  // namespace norva::parsing
