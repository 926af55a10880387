// The statement dispatch, the keyword statements, `if`, `while`, `try`,
// the `async` prefix, decorators and the misspelled-keyword suggestions.
#include <fmt/format.h>

#include <array>
#include <cstdint>
#include <utility>

#include "parser/messages.h"
#include "parser/state.h"

namespace norva::parsing {
namespace {

// Parses one statement at a time from the parser's token cursor. parse_statement wraps
// parse_statement_body, which picks a branch by the first token and either builds the node there
// or hands over to a method for that construct; a failure leaves as a thrown Failure.
// Block-opening statements take their suites from parse_block and then look past newlines for
// their follow-up clauses. Misspelt keywords are looked up in a constant table. Statements
// starting with one are refused at once when they do not parse, and otherwise recorded in
// misspelt_statements, while names the program binds itself go to misspelt_words_bound.
struct Misspelling {
  std::string_view word;
  std::string_view suggestion;
};

// Each word must be non-empty and shorter than 32 bytes, because the two filters below take its
// first byte and use its length as a bit number in a 32-bit mask. Each suggestion must be
// non-empty too, since an empty one means "not a misspelling" to the callers.
constexpr std::array<Misspelling, 35> kMisspellings = {{
    {"dfe", "def"},          {"defn", "def"},         {"deff", "def"},
    {"ddef", "def"},         {"clas", "class"},       {"calss", "class"},
    {"classs", "class"},     {"prnt", "print"},       {"pritn", "print"},
    {"pirnt", "print"},      {"prrint", "print"},     {"ture", "True"},
    {"Ture", "True"},        {"treu", "True"},        {"flase", "False"},
    {"Flase", "False"},      {"fasle", "False"},      {"brek", "break"},
    {"braek", "break"},      {"contnue", "continue"}, {"contniue", "continue"},
    {"retrn", "return"},     {"retrun", "return"},    {"retunr", "return"},
    {"reutrn", "return"},    {"imprt", "import"},     {"improt", "import"},
    {"ipmort", "import"},    {"imoprt", "import"},    {"wihle", "while"},
    {"whlie", "while"},      {"whiel", "while"},      {"elseif", "elif"},
    {"elseIf", "elif"},      {"else_if", "elif"},
}};

// Nearly every statement that starts with a name, and every name a
// statement binds, is asked about; almost none is a misspelling. A word
// whose length or first byte no entry has is answered without the scan.
constexpr std::uint32_t kMisspeltLengths = [] {
  std::uint32_t lengths = 0;
  // Bit n is set when some entry has n bytes: "dfe" sets bit 3 and "contniue" bit 8. The entries
  // cover lengths 3 to 8, which makes the mask 504.
  for (const Misspelling& m : kMisspellings) lengths |= std::uint32_t{1} << m.word.size();
  return lengths;
}();
constexpr std::array<bool, 256> kMisspeltFirstBytes = [] {
  std::array<bool, 256> first{};
  // The cast keeps the index within 0 to 255; a plain char may be signed and would give a negative
  // index for bytes above 127.
  for (const Misspelling& m : kMisspellings) first[static_cast<unsigned char>(m.word.front())] = true;
  return first;
}();

// Tokens after `match` that make it an ordinary name: operators, closers,
// assignment and the end of the line.
bool ends_match_as_name(TokenKind k) {
  // An opening parenthesis or square bracket is left out on purpose: `match (x)` may be a call or
  // the start of a header, and looks_like_match_header settles that by reading on.
  switch (k) {
    case TokenKind::And: case TokenKind::If: case TokenKind::In: case TokenKind::Is:
    case TokenKind::Or: case TokenKind::Plus: case TokenKind::Minus: case TokenKind::Star:
    case TokenKind::Slash: case TokenKind::DoubleSlash: case TokenKind::Percent:
    case TokenKind::EqEq: case TokenKind::NotEq: case TokenKind::Lt: case TokenKind::LtEq:
    case TokenKind::Gt: case TokenKind::GtEq: case TokenKind::Eq: case TokenKind::PlusEq:
    case TokenKind::MinusEq: case TokenKind::StarEq: case TokenKind::SlashEq:
    case TokenKind::DoubleSlashEq: case TokenKind::PercentEq: case TokenKind::DoubleStarEq:
    case TokenKind::AmpEq: case TokenKind::PipeEq: case TokenKind::CaretEq:
    case TokenKind::ShiftLeftEq: case TokenKind::ShiftRightEq: case TokenKind::RParen:
    case TokenKind::RBracket: case TokenKind::RBrace: case TokenKind::Comma:
    case TokenKind::Colon: case TokenKind::Semicolon: case TokenKind::Dot:
    case TokenKind::Newline: case TokenKind::Eof:
      return true;
    default:
      return false;
  }
}

// Tokens after a statement's first word that make the word a target being
// bound: assignment, augmented assignment, a target list.
bool binds_statement_word(TokenKind k) {
  // A colon is not listed, because after a first word it may start an annotation or a block; the
  // caller tells these apart with one more token. A dot or bracket does not bind the word itself.
  switch (k) {
    case TokenKind::Eq: case TokenKind::PlusEq: case TokenKind::MinusEq: case TokenKind::StarEq:
    case TokenKind::SlashEq: case TokenKind::DoubleSlashEq: case TokenKind::PercentEq:
    case TokenKind::DoubleStarEq: case TokenKind::AmpEq: case TokenKind::PipeEq: case TokenKind::CaretEq:
    case TokenKind::ShiftLeftEq: case TokenKind::ShiftRightEq: case TokenKind::AtEq: case TokenKind::Comma:
      return true;
    default:
      return false;
  }
}

// The span of the last statement of a suite, or `fallback` for none.
Span last_statement_span(const Block& suite, Span fallback) {
  // The empty test must come first, as back() on an empty block is undefined.
  return suite.empty() ? fallback : suite.back().span;
}

}  // namespace

// Words outside the misspelling table are dropped at once and repeats are skipped, so the list
// never outgrows the table and a linear search stays cheap.
void Parser::note_bound_name(std::string_view name) {
  if (suggest_keyword(name).empty()) return;
  for (const std::string& bound : misspelt_words_bound) {
    if (bound == name) return;
  }
  misspelt_words_bound.emplace_back(name);
}

// Matches whole words, case included. The result views the constant table, so it can be stored
// without a copy; an empty view means no suggestion.
std::string_view suggest_keyword(std::string_view word) noexcept {
  // The order matters: the empty test protects front(), and the length test protects the shift,
  // which is undefined for 32 or more. The correct word "print" passes both filters (length 5,
  // first byte p) and is then turned down by the scan.
  if (word.empty() || word.size() >= 32 || (kMisspeltLengths & (std::uint32_t{1} << word.size())) == 0 ||
      !kMisspeltFirstBytes[static_cast<unsigned char>(word.front())]) {
    return {};
  }
  for (const Misspelling& m : kMisspellings) {
    if (m.word == word) return m.suggestion;
  }
  return {};
}

// Decides by lookahead alone, so the cursor stays on `match` whatever the answer. Without a
// bracket after the word, the first colon outside brackets proves a header. With one, the colon
// must also be the last token of the line: `match (x):` is a header, while `match(x)` and
// `match[i]: int = 0` use an ordinary name.
bool Parser::looks_like_match_header() const {
  const TokenKind next = peek(1).kind;
  if (ends_match_as_name(next)) return false;
  const bool bracketed = next == TokenKind::LParen || next == TokenKind::LBracket;
  long depth = 0;
  bool last_was_top_colon = false;
  for (std::size_t i = 1;; ++i) {
    const TokenKind k = peek(i).kind;
    // This is the loop's only exit when no deciding colon turns up; peeking past the last token
    // gives EOF, so it is reached even without a final newline.
    if (k == TokenKind::Newline || k == TokenKind::Eof) return bracketed && last_was_top_colon;
    if (is_opening_bracket(k)) {
      ++depth;
    } else if (is_closing_bracket(k)) {
      --depth;
    }
    // Depth is updated before this test, so the slice colon in `match x[1:2]:` is seen at depth 1
    // and ignored, and the final one at depth 0 counts.
    const bool top_colon = k == TokenKind::Colon && depth == 0;
    if (top_colon && !bracketed) return true;
    last_was_top_colon = top_colon;
  }
}

// The word only fills the note that accompanies the error; the error itself points at the token
// found in place of the colon.
void Parser::expect_block_colon(std::string_view word) {
  if (eat(TokenKind::Colon)) return;
  fail(fmt::format(msg::kExpectedBlockColon, spelling()), span(),
       {fmt::format(msg::kBlockColonNote, word)});
}

Stmt Parser::parse_statement() {
  // Entries below the mark belong to enclosing statements and must be left for them.
  const std::size_t stray_mark = stray_yields.size();
  try {
    Stmt stmt = parse_statement_body();
    if (stray_yields.size() > stray_mark) {
      const Span first = stray_yields[stray_mark];
      stray_yields.resize(stray_mark);
      // Reports only the first stray yield of this statement. The throw passes through the handler
      // below, where the second resize changes nothing.
      fail(msg::kYieldOutsideFunction, first);
    }
    return stmt;
  } catch (...) {
    // Drops what the failed statement recorded; otherwise a later statement parsed after recovery
    // would inherit its yields.
    stray_yields.resize(stray_mark);
    throw;
  }
}

Stmt Parser::parse_statement_body() {
  NestingGuard guard(*this, "block");
  skip_newlines();
  // Taken after the newlines are skipped, so the span starts at the statement's first real token.
  const Span start = span();
  switch (kind()) {
    case TokenKind::Pass:
      advance();
      expect_statement_end();
      return Stmt(Stmt::Pass{}, start);
    case TokenKind::Break:
    case TokenKind::Continue: {
      const bool is_break = at(TokenKind::Break);
      // Checked before the keyword is consumed, and loop_depth is what parse_while raises around
      // its body.
      if (loop_depth == 0) fail(is_break ? msg::kBreakOutsideLoop : msg::kContinueOutsideLoop, start);
      advance();
      expect_statement_end();
      if (is_break) return Stmt(Stmt::Break{}, start);
      return Stmt(Stmt::Continue{}, start);
    }
    case TokenKind::Return: {
      if (function_depth == 0) fail(msg::kReturnOutsideFunction, start);
      advance();
      std::optional<Expr> value;
      if (!at_simple_statement_end()) value.emplace(parse_expression_list());
      // A return's span covers its value; the other keyword statements built here keep just the
      // keyword's span.
      const Span s = value ? start.join(value->span) : start;
      expect_statement_end();
      return Stmt(Stmt::Return{std::move(value)}, s);
    }
    case TokenKind::Assert: {
      advance();
      // A single expression, not a list, so that the comma is left to introduce the message.
      Expr test = parse_expression();
      std::optional<Expr> message;
      if (eat(TokenKind::Comma)) message.emplace(parse_expression());
      expect_statement_end();
      return Stmt(Stmt::Assert{std::move(test), std::move(message)}, start);
    }
    case TokenKind::Raise: {
      advance();
      std::optional<Expr> exc;
      std::optional<Expr> cause;
      if (!at_simple_statement_end()) {
        exc.emplace(parse_expression());
        // Looked for only after an exception was parsed, so a cause never appears without one.
        if (eat(TokenKind::From)) cause.emplace(parse_expression());
      }
      expect_statement_end();
      return Stmt(Stmt::Raise{std::move(exc), std::move(cause)}, start);
    }
    case TokenKind::Del: {
      advance();
      std::vector<Expr> targets;
      do {
        targets.push_back(parse_postfix());
        // Checking each target as it is read makes the error name the first bad one, before later
        // targets are parsed.
        check_delete_target(targets.back());
      } while (eat(TokenKind::Comma));
      expect_statement_end();
      return Stmt(Stmt::Del{std::move(targets)}, start);
    }
    case TokenKind::Global:
    case TokenKind::Nonlocal: {
      const bool is_global = at(TokenKind::Global);
      advance();
      std::vector<std::string> names;
      do {
        names.push_back(expect_identifier().text);
      } while (eat(TokenKind::Comma));
      expect_statement_end();
      if (is_global) return Stmt(Stmt::Global{std::move(names)}, start);
      return Stmt(Stmt::Nonlocal{std::move(names)}, start);
    }
    case TokenKind::If:
      return parse_if();
    case TokenKind::While:
      return parse_while();
    case TokenKind::Try:
      return parse_try();
    case TokenKind::Async:
      advance();
      switch (kind()) {
        case TokenKind::Def: return parse_funcdef(true);
        case TokenKind::For: return parse_for(true);
        case TokenKind::With: return parse_with(true);
        // fail does not return, so control cannot run on into the decorator case.
        default: fail(msg::kAfterAsync, span());
      }
    case TokenKind::At:
      return parse_decorated();
    case TokenKind::Def:
      return parse_funcdef(false);
    case TokenKind::Class:
      return parse_classdef();
    case TokenKind::For:
      return parse_for(false);
    case TokenKind::With:
      return parse_with(false);
    case TokenKind::Import:
      return parse_import();
    case TokenKind::From:
      return parse_from_import();
    case TokenKind::Identifier: {
      const std::string_view word = text_of(cur());
      if (word == "match" && looks_like_match_header()) return parse_match();
      if (const std::string_view suggestion = suggest_keyword(word); !suggestion.empty()) {
        // `ture = 1`, `flase += x`, `prnt: int = 0`, `ture, y = ...` bind
        // the name: the program's own.
        const TokenKind next = peek(1).kind;
        // A colon followed by a newline, as in `whiel:`, looks like a block header and is not
        // taken as a binding.
        if (binds_statement_word(next) || (next == TokenKind::Colon && peek(2).kind != TokenKind::Newline)) {
          note_bound_name(word);
          return parse_simple_statement();
        }
        // Captured before parsing, because spelling() reads the current token and the cursor is
        // about to move.
        MisspeltStatement misspelt{std::string(word), suggestion, std::string(spelling()), start};
        try {
          Stmt stmt = parse_simple_statement();
          // A misspelt word can still form a valid statement, such as the call `pirnt(x)`. It is
          // therefore only recorded here, since a binding of the word may come later in the
          // module.
          misspelt_statements.push_back(std::move(misspelt));
          return stmt;
        } catch (Failure&) {
          // Replaces the original syntax error: for `retrun x` the useful message is the unknown
          // word at the start, not the unexpected `x` after it.
          fail(fmt::format(msg::kUnknownStatement, misspelt.word, misspelt.found), misspelt.span,
               {fmt::format(msg::kDidYouMean, suggestion)});
        }
      }
      return parse_simple_statement();
    }
    default:
      return parse_simple_statement();
  }
}

Stmt Parser::parse_if() {
  const Span start = span();
  expect(TokenKind::If);
  Expr test = parse_expression();
  expect_block_colon("if");
  Block body = parse_block();
  Span end = last_statement_span(body, start);
  // Newlines must be passed before `elif` or `else` can be seen. Consuming them is harmless when
  // neither follows, since the next statement skips leading newlines anyway.
  skip_newlines();
  std::vector<ElifClause> elifs;
  while (eat(TokenKind::Elif)) {
    Expr elif_test = parse_expression();
    expect(TokenKind::Colon);
    Block elif_body = parse_block();
    // An empty suite keeps the end reached so far, so the statement's span never shrinks.
    end = last_statement_span(elif_body, end);
    elifs.push_back(ElifClause{std::move(elif_test), std::move(elif_body)});
    skip_newlines();
  }
  std::optional<Block> orelse;
  if (eat(TokenKind::Else)) {
    expect(TokenKind::Colon);
    orelse.emplace(parse_block());
    end = last_statement_span(*orelse, end);
  }
  return Stmt(Stmt::If{std::move(test), std::move(body), std::move(elifs), std::move(orelse)},
              start.join(end));
}

Stmt Parser::parse_while() {
  const Span start = span();
  expect(TokenKind::While);
  Expr test = parse_expression();
  expect_block_colon("while");
  Block body;
  {
    // The scope ends before `else` is parsed, so a `break` there belongs to an enclosing loop. At
    // loop_depth 0 the body is parsed at 1 and the else suite at 0 again, where `break` is
    // refused.
    const DepthScope loops(loop_depth, loop_depth + 1);
    body = parse_block();
  }
  Span end = last_statement_span(body, start);
  skip_newlines();
  std::optional<Block> orelse;
  if (eat(TokenKind::Else)) {
    expect(TokenKind::Colon);
    orelse.emplace(parse_block());
    end = last_statement_span(*orelse, end);
  }
  return Stmt(Stmt::While{std::move(test), std::move(body), std::move(orelse)}, start.join(end));
}

Stmt Parser::parse_try() {
  const Span start = span();
  expect(TokenKind::Try);
  expect(TokenKind::Colon);
  Block body = parse_block();
  skip_newlines();
  std::vector<ExceptHandler> handlers;
  while (eat(TokenKind::Except)) {
    ExceptHandler handler;
    // Taken after `except` is consumed, so it marks the exception type, or the colon of a bare
    // handler, whose type stays empty.
    handler.span = span();
    if (!at(TokenKind::Colon)) handler.type.emplace(parse_expression());
    if (eat(TokenKind::As)) handler.name = expect_identifier().text;
    expect(TokenKind::Colon);
    handler.body = parse_block();
    handlers.push_back(std::move(handler));
    skip_newlines();
  }
  std::optional<Block> orelse;
  if (eat(TokenKind::Else)) {
    expect(TokenKind::Colon);
    orelse.emplace(parse_block());
    skip_newlines();
  }
  std::optional<Block> finalbody;
  if (eat(TokenKind::Finally)) {
    expect(TokenKind::Colon);
    finalbody.emplace(parse_block());
  }
  return Stmt(Stmt::Try{std::move(body), std::move(handlers), std::move(orelse),
                        std::move(finalbody)},
              start);
}

Stmt Parser::parse_decorated() {
  const Span first_at = span();
  std::vector<Expr> decorators;
  while (eat(TokenKind::At)) {
    decorators.push_back(parse_expression());
    skip_newlines();
  }
  // Moves the collected decorators into the definition, so it may run only once. It also widens
  // the span to start at the first `@`.
  auto with_decorators = [&](Stmt stmt) {
    if (auto* def = stmt.as<Stmt::FuncDef>()) def->decorators = std::move(decorators);
    if (auto* cls = stmt.as<Stmt::ClassDef>()) cls->decorators = std::move(decorators);
    stmt.span = first_at.join(stmt.span);
    return stmt;
  };
  switch (kind()) {
    case TokenKind::Async:
      advance();
      return with_decorators(parse_funcdef(true));
    case TokenKind::Def:
      return with_decorators(parse_funcdef(false));
    case TokenKind::Class:
      return with_decorators(parse_classdef());
    default:
      fail(msg::kAfterDecorator, span());
  }
}

}  // namespace norva::parsing
