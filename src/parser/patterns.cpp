// The patterns of `case` clauses. Every bracketed pattern takes a level of
// the nesting guard, so `[[[...]]]` is refused before it can exhaust the
// stack.
#include <fmt/format.h>

#include "parser/messages.h"
#include "parser/state.h"

namespace norva::parsing {
namespace {

constexpr char kPatternWord[] = "pattern";

// A float literal as a value pattern (from its sign, if any, to its last
// digit): refused, naming the guard that does the comparison.
ParseError float_pattern_error(std::string_view source, Span from, Span number) {
  // For `-1.5` this joins the span of the sign with that of the digits; for `1.5` the caller
  // passes the same span twice.
  const Span whole = from.join(number);
  // A range that ends past the text would make `substr` throw or cut the literal short, so a fixed
  // phrase stands in for it.
  const std::string_view written =
      whole.end <= source.size() ? source.substr(whole.start, whole.size()) : std::string_view("the float");
  return ParseError{fmt::format(msg::kPatternFloat, written, written), whole, {}};
}

}  // namespace

// The whole pattern of a `case`, where a sequence needs no brackets. One pattern without a comma
// is returned as it is, but `case a,:` gives a one-element Sequence.
Pattern Parser::parse_case_pattern() {
  Pattern first = parse_or_pattern();
  if (!at(TokenKind::Comma)) return first;
  std::vector<Pattern> elements;
  elements.push_back(std::move(first));
  while (eat(TokenKind::Comma)) {
    // A trailing comma may be followed by the clause's guard or its colon, neither of which starts
    // an element.
    if (at(TokenKind::If) || at(TokenKind::Colon)) break;
    elements.push_back(at(TokenKind::Star) ? parse_star_pattern() : parse_or_pattern());
  }
  return Pattern(Pattern::Sequence{std::move(elements)});
}

// `*rest` captures under that name, while `*_` and a star with no identifier after it both give a
// Star without a name.
Pattern Parser::parse_star_pattern() {
  expect(TokenKind::Star);
  if (!at(TokenKind::Identifier)) return Pattern(Pattern::Star{});
  std::string name(text_of(advance()));
  if (name == "_") return Pattern(Pattern::Star{});
  return Pattern(Pattern::Star{std::move(name)});
}

// Alternatives are gathered in one flat Or, and a single pattern is not wrapped. `as` is read
// after the loop, so in `1 | 2 as n` the name covers both alternatives, not just the `2`.
Pattern Parser::parse_or_pattern() {
  Pattern pattern = parse_closed_pattern();
  if (at(TokenKind::Pipe)) {
    std::vector<Pattern> alternatives;
    alternatives.push_back(std::move(pattern));
    while (eat(TokenKind::Pipe)) alternatives.push_back(parse_closed_pattern());
    pattern = Pattern(Pattern::Or{std::move(alternatives)});
  }
  if (eat(TokenKind::As)) {
    std::string name = expect_identifier().text;
    pattern = Pattern(Pattern::As{box(std::move(pattern)), std::move(name)});
  }
  return pattern;
}

// Reads the elements after an opening bracket that the caller has already consumed, and consumes
// `close` as well. `saw_comma` is set but not cleared here, so callers start it at false; it is
// what tells `(a)` from `(a,)`.
void Parser::parse_pattern_elements(TokenKind close, std::vector<Pattern>& out, bool& saw_comma) {
  const NestingGuard guard(*this, kPatternWord);
  while (!at(close)) {
    out.push_back(at(TokenKind::Star) ? parse_star_pattern() : parse_or_pattern());
    // Without a comma the list has to end, so in `[a b]` it is the `expect` below that meets the
    // `b`.
    if (!eat(TokenKind::Comma)) break;
    saw_comma = true;
  }
  expect(close);
}

// Chooses by the first token, which `t` keeps referring to while the cursor moves on. Some refused
// spellings are recorded in `block_errors` and reading continues; a token that starts no pattern
// goes to `fail`, which does not return.
Pattern Parser::parse_closed_pattern() {
  const Token& t = cur();
  switch (t.kind) {
    case TokenKind::Identifier: {
      advance();
      // Tested before the parenthesis and the dot, so `_` does not become a capture, a class name
      // or the head of a dotted value.
      if (text_of(t) == "_") return Pattern(Pattern::Wildcard{});
      if (eat(TokenKind::LParen)) {
        const NestingGuard guard(*this, kPatternWord);
        std::vector<Pattern> args;
        while (!at(TokenKind::RParen)) {
          if (at(TokenKind::Identifier) && peek(1).kind == TokenKind::Eq) {
            // Refused spellings are one error each; the pattern reads on as
            // if the accepted spelling stood there, so the rest of the
            // module is still checked.
            const Token name = cur();
            block_errors.push_back(
                ParseError{fmt::format(msg::kPatternKeyword, text_of(name)), name.span.join(peek(1).span), {}});
            // Skips the name and the `=`, so `P(x=1)` records one error and goes on as `P(1)`.
            advance();
            advance();
          }
          args.push_back(parse_or_pattern());
          if (!eat(TokenKind::Comma)) break;
        }
        expect(TokenKind::RParen);
        return Pattern(Pattern::Class{std::string(text_of(t)), std::move(args)});
      }
      // A bare name binds whatever it meets; only a dotted one is compared as a value.
      if (!at(TokenKind::Dot)) return Pattern(Pattern::Capture{std::string(text_of(t))});
      Expr value = make(Expr::Name{ident_of(t)}, t.span);
      while (eat(TokenKind::Dot)) {
        Identifier attr = expect_identifier();
        // Joined before `value` is moved into the new node. `a.b.c` grows from the left into an
        // Attribute `c` over an Attribute `b` over the Name `a`.
        const Span s = value.span.join(attr.span);
        value = make(Expr::Attribute{box(std::move(value)), std::move(attr.text), false}, s);
      }
      return Pattern(Pattern::DottedValue{std::move(value)});
    }
    case TokenKind::Integer:
      advance();
      return Pattern(Pattern::Value{make(Expr::IntLiteral{integer_of(t)}, t.span)});
    case TokenKind::Float:
      // The wildcard takes the literal's place in the tree, so the rest of the clause is still
      // read.
      block_errors.push_back(float_pattern_error(module_source(), t.span, t.span));
      advance();
      return Pattern(Pattern::Wildcard{});
    case TokenKind::String_:
      advance();
      return Pattern(Pattern::Value{make(Expr::StringLiteral{std::string(text_of(t))}, t.span)});
    case TokenKind::True_:
    case TokenKind::False:
      advance();
      return Pattern(Pattern::Value{make(Expr::BoolLiteral{t.kind == TokenKind::True_}, t.span)});
    case TokenKind::None_:
      advance();
      return Pattern(Pattern::Value{make(Expr::NoneLiteral{}, t.span)});
    case TokenKind::Minus: {
      advance();
      if (at(TokenKind::Float)) {
        // Here `span()` is the float's, so it has to be read before the `advance` below.
        block_errors.push_back(float_pattern_error(module_source(), t.span, span()));
        advance();
        return Pattern(Pattern::Wildcard{});
      }
      // Only a number may follow the sign: `-x` fails at the `x`.
      if (!at(TokenKind::Integer)) fail(msg::kPatternMinus, span());
      const Token& number = advance();
      // Two's-complement negation, defined for every 128-bit value.
      const auto negated =
          static_cast<Int128>(-static_cast<unsigned __int128>(integer_of(number)));
      // The literal holds the negated value, but its span is that of the digits alone, without the
      // sign.
      return Pattern(Pattern::Value{make(Expr::IntLiteral{negated}, number.span)});
    }
    case TokenKind::LParen: {
      advance();
      std::vector<Pattern> elements;
      bool saw_comma = false;
      parse_pattern_elements(TokenKind::RParen, elements, saw_comma);
      // Parentheses around one pattern only group it.
      if (saw_comma || elements.size() != 1) return Pattern(Pattern::Sequence{std::move(elements)});
      // The element belongs to a local vector, so it is not moved out on return without an
      // explicit `std::move`.
      return std::move(elements.front());
    }
    case TokenKind::LBracket: {
      advance();
      std::vector<Pattern> elements;
      bool saw_comma = false;
      // The comma makes no difference in square brackets: `[a]` is a one-element Sequence, unlike
      // `(a)`.
      parse_pattern_elements(TokenKind::RBracket, elements, saw_comma);
      return Pattern(Pattern::Sequence{std::move(elements)});
    }
    case TokenKind::LBrace: {
      advance();
      // Entries are key and pattern pairs, which `parse_pattern_elements` does not read, so this
      // case takes its own nesting level.
      const NestingGuard guard(*this, kPatternWord);
      std::vector<std::pair<Expr, Pattern>> entries;
      while (!at(TokenKind::RBrace)) {
        if (at(TokenKind::DoubleStar)) {
          const Span star = span();
          const Token rest = peek(1);
          // `**rest` is recorded as an error and adds no entry. A `**` before anything but an
          // identifier falls through to the key expression below.
          if (rest.kind == TokenKind::Identifier) {
            block_errors.push_back(
                ParseError{fmt::format(msg::kPatternDoubleStar, text_of(rest)), star.join(rest.span), {}});
            advance();
            advance();
            if (!eat(TokenKind::Comma)) break;
            continue;
          }
        }
        // The key is read as a full expression, which stops at the colon; only the part after the
        // colon is a pattern.
        Expr key = parse_expression();
        expect(TokenKind::Colon);
        entries.emplace_back(std::move(key), parse_or_pattern());
        if (!eat(TokenKind::Comma)) break;
      }
      expect(TokenKind::RBrace);
      return Pattern(Pattern::Mapping{std::move(entries)});
    }
    default:
      fail(fmt::format(msg::kUnexpectedInPattern, token_debug(t, payloads())), t.span);
  }
}

}  // namespace norva::parsing
