// Atoms: literals and literal runs, names, `*x`, `yield`, parenthesised
// forms, list/dict/set displays, the four comprehensions, and the targets
// of `for` clauses.
#include <fmt/format.h>

#include "base/ascii.h"
#include "base/unicode.h"
#include "parser/messages.h"
#include "parser/state.h"

namespace norva::parsing {
namespace {

// The bytes of one bytes literal, decoded from its source text. Characters
// count one byte each and may not exceed U+00FF; `\u`, `\U` and `\N` are not
// escapes in bytes (they stay as written, like any unknown escape).
std::vector<std::uint8_t> decode_bytes_literal(std::string_view source, Span token_span) {
  std::vector<std::uint8_t> out;
  // `b'...'`: one prefix letter, one quote at each end.
  if (token_span.end > source.size() || token_span.end < token_span.start + 3) return out;
  // The check above also keeps this subtraction from wrapping. A token spanning 10 to 15, such as
  // `b'ab'`, gives body_start 12 and a body of 15 - 1 - 12 = 2 bytes.
  const std::size_t body_start = token_span.start + 2;
  const std::string_view body = source.substr(body_start, token_span.end - 1 - body_start);
  // No step below writes more bytes than it reads, so the body's length is an upper bound and
  // `out` never has to grow.
  out.reserve(body.size());
  std::size_t i = 0;
  while (i < body.size()) {
    const char ch = body[i];
    if (ch == '\\' && i + 1 < body.size()) {
      const char e = body[i + 1];
      // -1 marks "not a one-character escape". Every code assigned below is non-negative, so the
      // sign test cannot mistake one for the marker.
      int simple = -1;
      switch (e) {
        case '\\': simple = '\\'; break;
        case '\'': simple = '\''; break;
        case '"': simple = '"'; break;
        case 'a': simple = '\a'; break;
        case 'b': simple = '\b'; break;
        case 'f': simple = '\f'; break;
        case 'n': simple = '\n'; break;
        case 'r': simple = '\r'; break;
        case 't': simple = '\t'; break;
        case 'v': simple = '\v'; break;
        default: break;
      }
      if (simple >= 0) {
        out.push_back(static_cast<std::uint8_t>(simple));
        i += 2;
        continue;
      }
      if (e >= '0' && e <= '7') {
        unsigned code = 0;
        std::size_t j = i + 1;
        // Reads one to three octal digits, which also covers `\0`. `\101` gives 1 * 64 + 0 * 8 + 1
        // = 65. Three digits can reach 511, so the mask below keeps the low eight bits: `\400` is
        // 256 and becomes 0.
        for (int k = 0; k < 3 && j < body.size() && body[j] >= '0' && body[j] <= '7'; ++k, ++j) {
          code = code * 8 + static_cast<unsigned>(body[j] - '0');
        }
        out.push_back(static_cast<std::uint8_t>(code & 0xFF));
        i = j;
        continue;
      }
      if (e == 'x') {
        // Both digits must be present inside the body. `\x41` gives 4 * 16 + 1 = 65 and skips four
        // characters, while `\x4` at the end leaves `lo` at -1 and falls through to be kept as
        // written.
        const int hi = i + 2 < body.size() ? hex_digit_value(body[i + 2]) : -1;
        const int lo = i + 3 < body.size() ? hex_digit_value(body[i + 3]) : -1;
        if (hi >= 0 && lo >= 0) {
          out.push_back(static_cast<std::uint8_t>(hi * 16 + lo));
          i += 4;
          continue;
        }
      }
      // Not an escape: the backslash stays, the next character is read on
      // its own.
      out.push_back('\\');
      ++i;
      continue;
    }
    const unicode::Decoded d = unicode::decode_utf8(body, i);
    // Adding a zero length to `i` would loop forever, so a byte that does not decode is copied as
    // it is and the position moves on by one.
    if (d.length == 0) {
      out.push_back(static_cast<std::uint8_t>(ch));
      ++i;
      continue;
    }
    // The cast to one byte further down relies on this limit. U+00E9 takes two bytes in the source
    // and yields the single byte 0xE9. The span adds body_start because `i` counts from the body,
    // whereas errors are placed in the whole source.
    if (d.cp > 0xFF) {
      const Span at{body_start + i, body_start + i + d.length};
      Parser::fail(fmt::format(msg::kBytesAboveLatin1, static_cast<std::uint32_t>(d.cp)), at,
                   {msg::kBytesAboveLatin1Note});
    }
    out.push_back(static_cast<std::uint8_t>(d.cp));
    i += d.length;
  }
  return out;
}

}  // namespace

// Chooses the form from the current token alone. Single-token atoms are consumed here; runs,
// `yield` and brackets are left unconsumed because their parsers read the opening token's span
// themselves. `t` is still read after `advance()`, so the token it refers to has to stay valid
// across that call.
Expr Parser::parse_atom() {
  const Token& t = cur();
  switch (t.kind) {
    case TokenKind::False:
    case TokenKind::True_:
      advance();
      return make(Expr::BoolLiteral{t.kind == TokenKind::True_}, t.span);
    case TokenKind::None_:
      advance();
      return make(Expr::NoneLiteral{}, t.span);
    case TokenKind::Integer:
      advance();
      return make(Expr::IntLiteral{integer_of(t)}, t.span);
    case TokenKind::Float:
      advance();
      return make(Expr::FloatLiteral{number_of(t)}, t.span);
    case TokenKind::Imaginary:
      advance();
      return make(Expr::ImaginaryLiteral{number_of(t)}, t.span);
    case TokenKind::Identifier:
      advance();
      return make(Expr::Name{ident_of(t)}, t.span);
    case TokenKind::Ellipsis:
      advance();
      // The ellipsis has no node kind of its own: it is a Name spelled `...`, which no identifier
      // can match. Code that handles names has to expect it.
      return make(Expr::Name{"..."}, t.span);
    case TokenKind::String_:
      return parse_string_run();
    case TokenKind::BytesString:
      return parse_bytes_run();
    case TokenKind::FString:
      return parse_fstring_run();
    case TokenKind::Star: {
      advance();
      // The operand here is a full expression. Loop targets must not come this way, which is why
      // parse_target_element consumes their star itself.
      Expr value = parse_expression();
      const Span s = t.span.join(value.span);
      return make(Expr::Starred{box(std::move(value))}, s);
    }
    case TokenKind::Yield:
      return parse_yield();
    case TokenKind::LParen:
      return parse_parenthesised();
    case TokenKind::LBracket:
      return parse_list_display();
    case TokenKind::LBrace:
      return parse_brace_display();
    default:
      fail(fmt::format(msg::kUnexpectedToken, spelling()), span());
  }
}

// Joins adjacent plain strings into one literal. If an f-string follows, the joined text becomes
// its first part, so `"a" "b" f"{x}"` starts with the literal `ab`. Either way the node carries
// only the first token's span.
Expr Parser::parse_string_run() {
  const Span first = span();
  std::string text(text_of(advance()));
  while (at(TokenKind::String_)) text += text_of(advance());
  if (!at(TokenKind::FString)) return make(Expr::StringLiteral{std::move(text)}, first);
  std::vector<FStringPart> parts;
  parts.push_back(FStringPart{FStringPart::Literal{std::move(text)}});
  collect_fstring_run(parts, first);
  return make(Expr::FString{std::move(parts)}, first);
}

Expr Parser::parse_fstring_run() {
  const Token& first = advance();
  std::vector<FStringPart> parts = parse_fstring(first, first.span);
  collect_fstring_run(parts, first.span);
  return make(Expr::FString{std::move(parts)}, first.span);
}

// Appends to `parts` until a token is neither an f-string nor a plain string, and leaves that
// token unread. Plain strings met here stay separate parts: `f"{x}" "a" "b"` ends with two
// literals, not one `ab`.
void Parser::collect_fstring_run(std::vector<FStringPart>& parts, Span first_span) {
  while (true) {
    if (at(TokenKind::FString)) {
      const Token& t = advance();
      std::vector<FStringPart> more = parse_fstring(t, first_span);
      for (FStringPart& part : more) parts.push_back(std::move(part));
    } else if (at(TokenKind::String_)) {
      parts.push_back(FStringPart{FStringPart::Literal{std::string(text_of(advance()))}});
    } else {
      return;
    }
  }
}

Expr Parser::parse_bytes_run() {
  const Span first = span();
  std::vector<std::uint8_t> bytes;
  while (at(TokenKind::BytesString)) {
    // Decoding works from the raw source, so the token's span must be an offset range into exactly
    // the text that module_source() returns.
    const std::vector<std::uint8_t> more = decode_bytes_literal(module_source(), advance().span);
    bytes.insert(bytes.end(), more.begin(), more.end());
  }
  return make(Expr::BytesLiteral{std::move(bytes)}, first);
}

Expr Parser::parse_yield() {
  const Span start = span();
  if (function_kind == kLambda) fail(msg::kYieldInLambda, start);
  // A `yield` outside any function is not rejected at this point; its position is noted and
  // parsing continues.
  if (function_kind == kNoFunction) stray_yields.push_back(start);
  // Recorded before the operand is parsed, so an outer `yield` precedes those nested in its
  // operand. The backward scan in parse_comprehension_clauses depends on this source order.
  yields.push_back(start);
  expect(TokenKind::Yield);
  if (at(TokenKind::RParen) || at(TokenKind::Newline) || at(TokenKind::Eof)) {
    return make(Expr::Yield{}, start);
  }
  if (at(TokenKind::From)) {
    if (function_kind == kAsyncFunction) fail(msg::kYieldFromInsideAsync, start.join(span()));
    advance();
    Expr value = parse_expression();
    const Span s = start.join(value.span);
    return make(Expr::YieldFrom{box(std::move(value))}, s);
  }
  // A plain `yield` takes an expression list, so `yield a, b` has one operand covering both,
  // whereas `yield from` above takes a single expression.
  Expr value = parse_expression_list();
  const Span s = start.join(value.span);
  return make(Expr::Yield{box(std::move(value))}, s);
}

Expr Parser::parse_parenthesised() {
  const Span open = span();
  expect(TokenKind::LParen);
  if (at(TokenKind::RParen)) {
    const Span close = advance().span;
    return make(Expr::Tuple{}, open.join(close));
  }
  Expr first = parse_expression();
  // The comma makes the tuple, not the parentheses: `(a,)` is a tuple of one, because the loop
  // below stops at once on `)`, while `(a)` is just `a` with a wider span.
  if (eat(TokenKind::Comma)) {
    PendingItems<Expr> elements(*this, pending_exprs());
    elements.push(std::move(first));
    while (!at(TokenKind::RParen)) {
      elements.push(parse_expression());
      if (!eat(TokenKind::Comma)) break;
    }
    const Span close = expect_close(TokenKind::RParen);
    return make(Expr::Tuple{elements.take()}, open.join(close));
  }
  if (at_comprehension_start()) {
    std::vector<Comprehension> generators = parse_comprehension_clauses(first.span.start, "generator expression");
    const Span close = expect_close(TokenKind::RParen);
    return make(Expr::GeneratorExp{box(std::move(first)), std::move(generators)}, open.join(close));
  }
  const Span close = expect_close(TokenKind::RParen);
  // No node for the parentheses: the inner node covers them.
  first.span = open.join(close);
  return first;
}

Expr Parser::parse_list_display() {
  const Span open = span();
  expect(TokenKind::LBracket);
  if (at(TokenKind::RBracket)) {
    const Span close = advance().span;
    return make(Expr::List{}, open.join(close));
  }
  Expr first = parse_expression();
  // Tested before any comma is consumed, so only a lone first element can head a comprehension. In
  // `[a, b for x in y]` the `for` is left for expect_close to meet.
  if (at_comprehension_start()) {
    std::vector<Comprehension> generators = parse_comprehension_clauses(first.span.start, "list comprehension");
    const Span close = expect_close(TokenKind::RBracket);
    return make(Expr::ListComp{box(std::move(first)), std::move(generators)}, open.join(close));
  }
  PendingItems<Expr> elements(*this, pending_exprs());
  elements.push(std::move(first));
  while (eat(TokenKind::Comma) && !at(TokenKind::RBracket)) elements.push(parse_expression());
  const Span close = expect_close(TokenKind::RBracket);
  return make(Expr::List{elements.take()}, open.join(close));
}

// The first item settles the kind: `**`, a colon after the first expression, or nothing at all
// means a dict, and anything else a set. `{}` is therefore an empty dict.
Expr Parser::parse_brace_display() {
  const Span open = span();
  expect(TokenKind::LBrace);
  auto close_dict = [&](std::vector<DictItem> items) {
    const Span close = expect_close(TokenKind::RBrace);
    return make(Expr::Dict{std::move(items)}, open.join(close));
  };
  if (eat(TokenKind::DoubleStar)) {
    std::vector<DictItem> items;
    items.push_back(DictItem{DictItem::Unpack{parse_expression()}});
    parse_dict_items(items);
    return close_dict(std::move(items));
  }
  if (at(TokenKind::RBrace)) return close_dict({});
  Expr first = parse_expression();
  if (eat(TokenKind::Colon)) {
    Expr value = parse_expression();
    if (at_comprehension_start()) {
      // The range starts at the key, so a `yield` in either the key or the value is caught by the
      // check on the clauses.
      std::vector<Comprehension> generators = parse_comprehension_clauses(first.span.start, "dict comprehension");
      const Span close = expect_close(TokenKind::RBrace);
      return make(Expr::DictComp{box(std::move(first)), box(std::move(value)), std::move(generators)},
                  open.join(close));
    }
    std::vector<DictItem> items;
    items.push_back(DictItem{DictItem::KeyValue{std::move(first), std::move(value)}});
    parse_dict_items(items);
    return close_dict(std::move(items));
  }
  if (at_comprehension_start()) {
    std::vector<Comprehension> generators = parse_comprehension_clauses(first.span.start, "set comprehension");
    const Span close = expect_close(TokenKind::RBrace);
    return make(Expr::SetComp{box(std::move(first)), std::move(generators)}, open.join(close));
  }
  PendingItems<Expr> elements(*this, pending_exprs());
  elements.push(std::move(first));
  while (eat(TokenKind::Comma) && !at(TokenKind::RBrace)) elements.push(parse_expression());
  const Span close = expect_close(TokenKind::RBrace);
  return make(Expr::Set{elements.take()}, open.join(close));
}

// Expects the first item to be in `items` already and starts at the comma after it. A trailing
// comma is accepted, and the closing brace is left for the caller.
void Parser::parse_dict_items(std::vector<DictItem>& items) {
  while (eat(TokenKind::Comma)) {
    if (at(TokenKind::RBrace)) return;
    room_for_item(items);
    if (eat(TokenKind::DoubleStar)) {
      items.push_back(DictItem{DictItem::Unpack{parse_expression()}});
      continue;
    }
    Expr key = parse_expression();
    // Once the first item has made this a dict, every later one needs a colon or `**`; `{a: 1, b}`
    // stops here.
    expect(TokenKind::Colon);
    Expr value = parse_expression();
    items.push_back(DictItem{DictItem::KeyValue{std::move(key), std::move(value)}});
  }
}

// Called with the element already parsed and the current token at the first clause.
// `element_start` is the element's source offset and separates its yields from earlier ones;
// `kind` is used only in the error text.
std::vector<Comprehension> Parser::parse_comprehension_clauses(std::size_t element_start, std::string_view kind) {
  std::vector<Comprehension> clauses;
  // Everything but the first iterable runs in the comprehension's own
  // function, which cannot be a generator of the enclosing one.
  auto check_yields = [&] {
    // Scans from the newest yield back and stops at the first one before the element, which
    // belongs to the surrounding code. In `[x for x in (yield)]` the iterable spans 12 to 19 and
    // the yield starts at 13, so it is allowed; in the element, a condition or a later iterable it
    // is an error.
    for (std::size_t i = yields.size(); i-- > 0 && yields[i].start >= element_start;) {
      const Span first_iter = clauses.empty() ? Span{} : clauses.front().iter.span;
      const bool in_first_iter = yields[i].start >= first_iter.start && yields[i].start < first_iter.end;
      if (!in_first_iter) fail(fmt::format(msg::kYieldInside, kind), yields[i]);
    }
  };
  while (true) {
    bool is_async = false;
    if (at(TokenKind::Async)) {
      // Looks ahead before consuming, since an `async` without `for` is not part of a clause and
      // must remain for the caller.
      if (peek(1).kind != TokenKind::For) {
        check_yields();
        return clauses;  // the `async` stays
      }
      advance();
      is_async = true;
    } else if (!at(TokenKind::For)) {
      check_yields();
      return clauses;
    }
    advance();  // `for`
    Expr target = parse_target_list();
    check_loop_target(target);
    expect(TokenKind::In);
    // Parsed below the level of conditional expressions. In `x in a if b`, a full expression would
    // take `a if b` as the start of `a if b else c` and swallow the condition. The conditions use
    // the same level so that several `if`s can follow one another.
    Expr iter = parse_or();
    std::vector<Expr> ifs;
    while (eat(TokenKind::If)) ifs.push_back(parse_or());
    clauses.push_back(Comprehension{std::move(target), std::move(iter), std::move(ifs), is_async});
  }
}

// Parses an atom rather than an expression, because in `for x in y` an expression would read `x in
// y` as a membership test and leave no `in` for the clause.
Expr Parser::parse_target_atom() {
  Expr atom = parse_atom();
  // Only a call can follow an atom here and still read as Python.
  if (at(TokenKind::LParen)) fail(fmt::format(msg::kCannotAssign, "function call"), atom.span.join(span()));
  return atom;
}

Expr Parser::parse_target_list() {
  Expr first = parse_target_element();
  // Without a comma the target is returned bare; `for a, in b` gives a tuple of one.
  if (!at(TokenKind::Comma)) return first;
  PendingItems<Expr> elements(*this, pending_exprs());
  elements.push(std::move(first));
  while (eat(TokenKind::Comma)) {
    // Allows a trailing comma before `in` or `=`, where no further target can begin.
    if (at(TokenKind::In) || at(TokenKind::Eq)) break;
    elements.push(parse_target_element());
  }
  // There are no brackets to take a span from, so it runs from the first element to the last and
  // leaves out a trailing comma. It has to be computed before `take()` gives the elements away.
  const Span s = elements.front().span.join(elements.back().span);
  return make(Expr::Tuple{elements.take()}, s);
}

Expr Parser::parse_target_element() {
  if (!at(TokenKind::Star)) return parse_target_atom();
  const Span star = advance().span;
  Expr value = parse_target_atom();
  const Span s = star.join(value.span);
  return make(Expr::Starred{box(std::move(value))}, s);
}

}  // namespace norva::parsing
