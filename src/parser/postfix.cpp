// Trailers after an atom: calls, subscripts with slices, attribute names
// (keywords allowed) and their optional-chaining `?.` forms.
#include <fmt/format.h>

#include "parser/messages.h"
#include "parser/state.h"

namespace norva::parsing {
namespace {


// Keyword kinds (0 to 35) are allowed as attribute names; `token_kind_spelling`
// of a keyword kind is its word ("class", "None", "match").
bool is_keyword(TokenKind k) { return static_cast<int>(k) <= static_cast<int>(TokenKind::Match); }

}  // namespace

// Wraps `value` in one node per trailer, so `a.b(c)[0]` becomes a Subscript of a Call of an
// Attribute. The loop keeps a long chain from deepening the stack.
Expr Parser::parse_postfix() {
  Expr value = parse_atom();
  while (true) {
    // Reset for each trailer: in `a?.b.c` only the `b` access is marked optional.
    bool optional = false;
    TokenKind trailer = kind();
    if (trailer == TokenKind::QuestionDot) {
      advance();
      optional = true;
      trailer = kind();
      // `?.(` and `?.[` keep their bracket as the trailer. Anything else after `?.` is taken for
      // an attribute name, and `parse_attribute_name` rejects what cannot be one.
      if (trailer != TokenKind::LParen && trailer != TokenKind::LBracket) trailer = TokenKind::Dot;
    } else if (trailer != TokenKind::LParen && trailer != TokenKind::LBracket &&
               trailer != TokenKind::Dot) {
      return value;
    }
    switch (trailer) {
      case TokenKind::LParen: {
        advance();
        std::vector<Expr> args;
        std::vector<Keyword> keywords;
        parse_call_arguments(args, keywords);
        const Span close = expect_close(TokenKind::RParen);
        // The span is read before `value` is moved into the Call that replaces it.
        const Span s = value.span.join(close);
        value = make(Expr::Call{box(std::move(value)), std::move(args), std::move(keywords), optional},
                     s);
        break;
      }
      case TokenKind::LBracket: {
        advance();
        Expr index = parse_subscript();
        const Span close = expect_close(TokenKind::RBracket);
        const Span s = value.span.join(close);
        value = make(Expr::Subscript{box(std::move(value)), box(std::move(index)), optional}, s);
        break;
      }
      default: {
        // After `?.` the cursor is already on the name, so advancing again would skip it.
        if (!optional) advance();  // the `.`
        Identifier name = parse_attribute_name();
        const Span s = value.span.join(name.span);
        value = make(Expr::Attribute{box(std::move(value)), std::move(name.text), optional}, s);
        break;
      }
    }
  }
}

// Reads from just after the `(` up to the `)`, which is left for the caller. Positional and
// keyword arguments go to separate lists, so their order relative to each other survives only in
// their spans.
void Parser::parse_call_arguments(std::vector<Expr>& out, std::vector<Keyword>& keywords) {
  if (at(TokenKind::RParen)) return;
  PendingItems<Expr> args(*this, pending_exprs());
  while (true) {
    if (at(TokenKind::DoubleStar)) {
      // `**mapping`: the entry spans the operator and its operand.
      const Span start = span();
      advance();
      Expr value = parse_expression();
      const Span s = start.join(value.span);
      // A keyword without a name marks a `**` entry.
      keywords.push_back(Keyword{std::nullopt, std::move(value), s});
    } else if (at(TokenKind::Eq)) {
      // `f(=x)` is `f(x=x)`.
      const Span start = span();
      advance();
      Identifier name = expect_identifier();
      // The Name takes a copy of the text, because the line below moves the original into the
      // keyword.
      Expr value = make(Expr::Name{name.text}, name.span);
      keywords.push_back(Keyword{std::move(name.text), std::move(value), start.join(name.span)});
    } else if (eat(TokenKind::Star)) {
      Expr value = parse_expression();
      // The Starred node has its operand's span, without the `*`.
      const Span s = value.span;
      args.push(make(Expr::Starred{box(std::move(value))}, s));
    } else {
      Expr value = parse_expression();
      // A keyword's name is first read as an ordinary expression and recognised by the `=` after
      // it. It must then be a plain Name, so `f(a.b=1)` fails, at the token after the `=`.
      if (eat(TokenKind::Eq)) {
        const auto* name = value.as<Expr::Name>();
        if (name == nullptr) fail(msg::kInvalidKeywordArgument, span());
        const Ident keyword = name->id;
        const Span name_span = value.span;
        Expr argument = parse_expression();
        // The entry's span is the name's alone, unlike that of a `**` entry, which reaches to the
        // end of its operand.
        keywords.push_back(Keyword{std::move(keyword), std::move(argument), name_span});
      } else if (at_comprehension_start()) {
        std::vector<Comprehension> generators = parse_comprehension_clauses(value.span.start, "generator expression");
        // The generator expression takes the span of its element, so for `f(x for x in xs)` that
        // is the first `x`.
        const Span s = value.span;
        args.push(make(Expr::GeneratorExp{box(std::move(value)), std::move(generators)}, s));
      } else {
        args.push(std::move(value));
      }
    }
    // Checked after each argument, so it fails on the first one past the limit. That argument is
    // the last of one of the two lists, and the later start tells which.
    if (args.size() + keywords.size() > msg::kMaxArguments) {
      fail(fmt::format(msg::kTooManyArguments, args.size() + keywords.size()),
           keywords.empty() || (!args.empty() && args.back().span.start > keywords.back().span.start)
               ? args.back().span
               : keywords.back().span);
    }
    if (!eat(TokenKind::Comma) || at(TokenKind::RParen)) break;
  }
  // `out` is filled only here, once the whole list has been read.
  out = args.take();
}

// A keyword is a valid name after a dot, as in `x.class`; its text comes from the spelling table,
// not from the source.
Identifier Parser::parse_attribute_name() {
  const Token& t = cur();
  if (t.kind == TokenKind::Identifier) {
    advance();
    return Identifier{std::string(text_of(t)), t.span};
  }
  if (is_keyword(t.kind)) {
    advance();
    return Identifier{std::string(token_kind_spelling(t.kind)), t.span};
  }
  fail(fmt::format(msg::kExpectedIdentifier, spelling()), span());
}

// A comma makes the index a Tuple: `a[1]` gives the item itself, `a[1,]` a Tuple of one, and
// `a[1:2, 3]` a Tuple of a Slice and an integer.
Expr Parser::parse_subscript() {
  const Span first = span();
  Expr item = parse_subscript_item();
  if (!at(TokenKind::Comma)) return item;
  std::vector<Expr> items;
  items.push_back(std::move(item));
  while (eat(TokenKind::Comma)) {
    if (at(TokenKind::RBracket)) break;
    items.push_back(parse_subscript_item());
  }
  const Span s = first.join(items.back().span);
  return make(Expr::Tuple{std::move(items)}, s);
}

Expr Parser::parse_subscript_item() {
  // Taken before anything is read, since a slice's span starts at this token even when it has no
  // lower bound.
  const Span first = span();
  if (at(TokenKind::Colon)) return parse_slice(nullptr, first);
  Expr item = parse_expression();
  if (at(TokenKind::Colon)) return parse_slice(box(std::move(item)), first);
  return item;
}

// Starts at the first `:`, with `lower` already read, or null if it was omitted. Omitted bounds
// stay null: `[::2]` has only a step.
Expr Parser::parse_slice(Box<Expr> lower, Span first_span) {
  expect(TokenKind::Colon);
  Box<Expr> upper;
  if (!at(TokenKind::RBracket) && !at(TokenKind::Comma) && !at(TokenKind::Colon)) {
    upper = box(parse_expression());
  }
  Box<Expr> step;
  // A second colon with nothing after it leaves the step null, so `[1:2:]` has the same bounds as
  // `[1:2]`.
  if (eat(TokenKind::Colon) && !at(TokenKind::RBracket) && !at(TokenKind::Comma)) {
    step = box(parse_expression());
  }
  // From the item's first token to the last bound written.
  Span s = first_span;
  // The step comes after the upper bound, so it decides the end when both are written. With
  // neither, the span stays at the first token: `[1:]` covers just the `1`.
  if (step) {
    s = first_span.join(step->span);
  } else if (upper) {
    s = first_span.join(upper->span);
  }
  return make(Expr::Slice{std::move(lower), std::move(upper), std::move(step)}, s);
}

}  // namespace norva::parsing
