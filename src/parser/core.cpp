// The module frame: `parse`, the module loop with line-wise recovery, the
// statement line, the block parser, the statement terminator, the cursor
// steps and the nesting guard.
#include <algorithm>
#include <iterator>

#include <fmt/format.h>

#include "base/debug_text.h"
#include "base/unicode.h"
#include "parser/messages.h"
#include "parser/parser.h"
#include "parser/state.h"

namespace norva {
namespace parsing {
namespace {

thread_local std::size_t t_nesting = 0;

std::vector<ParseError> lexical_parse_errors(std::vector<LexError> errors) {
  std::vector<ParseError> out;
  out.reserve(errors.size());
  for (LexError& e : errors) out.push_back(ParseError{std::move(e.message), e.span, {}});
  return out;
}

}  // namespace

Parser::Parser(std::vector<Token> tokens, const TokenPayloads& payloads, std::string_view module_source)
    : tokens_(std::move(tokens)), payloads_(&payloads), source_(module_source) {}

Parser::Parser(TokenStream& stream, std::string_view module_source)
    : stream_(&stream), payloads_(&stream.payloads()), source_(module_source) {}

void Parser::restart(std::vector<Token>& tokens, const TokenPayloads& payloads, std::string_view module_source) {
  // Every member back to its first value, in declaration order.
  function_depth = 0;
  loop_depth = 0;
  function_kind = kNoFunction;
  yields.clear();
  stray_yields.clear();
  block_errors.clear();
  misspelt_statements.clear();
  misspelt_words_bound.clear();
  tokens_.swap(tokens);
  tokens.clear();
  pos_ = 0;
  pending_statements_.clear();
  pending_exprs_.clear();
  idents_.clear();
  parameter_list_of_.clear();
  parameter_lists_ = 0;
  saw_walrus_ = false;
  stream_ = nullptr;
  payloads_ = &payloads;
  source_ = module_source;
}

namespace {

// Tokens pulled from the stream at a time: enough to make a pull rare,
// few enough that the window stays in cache.
constexpr std::size_t kPullTokens = 1024;

// Statements are records of a few hundred bytes: a module body grown by
// doubling moved each of them about twice and kept up to half its capacity
// unused. A line that starts in column 0 with anything but a comment mostly
// starts one top-level statement, so the body is reserved for that many
// (an undercount only means growing again; an overcount is address space
// that is never touched). Lines end as the lexer ends them: at LF, CRLF or
// a lone CR (a file with CR line ends alone is otherwise one line here).
std::size_t top_level_line_count(std::string_view source) {
  const bool any_cr = source.find('\r') != std::string_view::npos;
  std::size_t count = 0;
  std::size_t at = 0;
  while (at < source.size()) {
    const char c = source[at];
    if (c != ' ' && c != '\t' && c != '\n' && c != '\r' && c != '#' && c != '\f') ++count;
    const std::size_t end = any_cr ? source.find_first_of("\r\n", at) : source.find('\n', at);
    if (end == std::string_view::npos) break;
    at = end + 1;
    if (source[end] == '\r' && at < source.size() && source[at] == '\n') ++at;
  }
  return count;
}

}  // namespace

Token Parser::pull_for(std::size_t ahead) const {
  if (stream_ == nullptr || stream_->finished()) return Token::simple(TokenKind::Eof, Span{0, 0});
  // Nothing before the current token is looked at again.
  const std::size_t passed = pos_ < tokens_.size() ? pos_ : tokens_.size();
  tokens_.erase(tokens_.begin(), tokens_.begin() + static_cast<std::ptrdiff_t>(passed));
  pos_ -= passed;
  while (pos_ + ahead >= tokens_.size() && !stream_->finished()) stream_->pull(tokens_, kPullTokens);
  return pos_ + ahead < tokens_.size() ? tokens_[pos_ + ahead] : Token::simple(TokenKind::Eof, Span{0, 0});
}

void Parser::fail(std::string message, Span span, std::vector<std::string> notes) {
  throw Failure{ParseError{std::move(message), span, std::move(notes)}};
}

void Parser::fail_expected(std::string_view expected) const {
  fail(fmt::format(msg::kExpected, expected, spelling()), span());
}

Token Parser::expect(TokenKind k) {
  if (!at(k)) fail_expected(token_kind_spelling(k));
  return advance();
}

Identifier Parser::expect_identifier() {
  if (!at(TokenKind::Identifier)) fail(fmt::format(msg::kExpectedIdentifier, spelling()), span());
  const Token t = advance();
  return Identifier{ident_of(t), t.span};
}

Ident Parser::ident_of(const Token& t) {
  // Identifier payloads are never 0: a name is never empty.
  const std::uint32_t payload = t.payload;
  if (payload >= idents_.size()) idents_.resize(std::max<std::size_t>(payload + 1, idents_.size() * 2));
  Ident& known = idents_[payload];
  if (known.empty()) known = Ident(text_of(t));
  return known;
}

void Parser::skip_to_line_end(bool stop_at_dedent) {
  while (true) {
    const TokenKind k = kind();
    if (k == TokenKind::Newline || k == TokenKind::Eof) return;
    if (stop_at_dedent && k == TokenKind::Dedent) return;
    ++pos_;
  }
}

NestingGuard::NestingGuard(const Parser& parser, std::string_view word) {
  if (t_nesting + 1 > kMaxNesting) {
    Parser::fail(fmt::format(msg::kNestedTooDeeply, word, kMaxNesting), parser.span(),
                 {fmt::format(msg::kNestedNote, word)});
  }
  ++t_nesting;
}

NestingGuard::~NestingGuard() {
  if (t_nesting > 0) --t_nesting;
}

std::size_t nesting_depth() noexcept { return t_nesting; }

ParseResult Parser::parse_module() {
  const Span first = span();
  skip_newlines();
  Block body;
  body.reserve(top_level_line_count(source_));
  std::vector<ParseError> errors;
  while (!at(TokenKind::Eof)) {
    skip_newlines();
    if (at(TokenKind::Eof)) break;
    try {
      parse_statement_line(body);
    } catch (Failure& failure) {
      errors.push_back(std::move(failure.error));
      skip_to_line_end(false);
      eat(TokenKind::Newline);
    }
  }
  for (ParseError& e : block_errors) errors.push_back(std::move(e));
  block_errors.clear();
  for (const MisspeltStatement& m : misspelt_statements) {
    if (std::find(misspelt_words_bound.begin(), misspelt_words_bound.end(), m.word) != misspelt_words_bound.end()) {
      continue;
    }
    errors.push_back(ParseError{fmt::format(msg::kUnknownStatement, m.word, m.found), m.span,
                                {fmt::format(msg::kDidYouMean, m.suggestion)}});
  }
  misspelt_statements.clear();
  std::vector<ParseError> lexical_errors;
  if (stream_ != nullptr) {
    // The loop stops at EOF, which is the stream's last token; draining is
    // only a guard.
    std::vector<Token> rest;
    while (!stream_->finished()) {
      rest.clear();
      stream_->pull(rest, kPullTokens);
    }
    lexical_errors = lexical_parse_errors(stream_->take_errors());
  }

  if (!errors.empty()) {
    lexical_errors.insert(lexical_errors.end(), std::make_move_iterator(errors.begin()),
                          std::make_move_iterator(errors.end()));
    return lexical_errors;
  }
  if (!lexical_errors.empty()) return lexical_errors;
  Module module{std::move(body), first.join(span())};
  module.no_walrus = !saw_walrus_;
  return module;
}

void Parser::parse_statement_line(Block& out) {
  out.push_back(parse_statement());
  while (eat(TokenKind::Semicolon)) {
    const TokenKind k = kind();
    if (k == TokenKind::Newline || k == TokenKind::Dedent || k == TokenKind::Eof) return;
    room_for_item(out);
    out.push_back(parse_statement());
  }
}

namespace {

// One suite's share of the pending statements: from where the suite began
// to the top. Whatever is left there is dropped on every exit, also when
// the suite fails.
class PendingSuite {
 public:
  explicit PendingSuite(std::vector<Stmt>& pending) : pending_(pending), base_(pending.size()) {}
  ~PendingSuite() { pending_.erase(first(), pending_.end()); }
  PendingSuite(const PendingSuite&) = delete;
  PendingSuite& operator=(const PendingSuite&) = delete;

  [[nodiscard]] bool empty() const noexcept { return pending_.size() == base_; }
  // The suite's statements, moved into a block of exactly their number.
  [[nodiscard]] Block take() {
    return Block(std::make_move_iterator(first()), std::make_move_iterator(pending_.end()));
  }

 private:
  [[nodiscard]] std::vector<Stmt>::iterator first() noexcept {
    return pending_.begin() + static_cast<std::ptrdiff_t>(base_);
  }

  std::vector<Stmt>& pending_;
  std::size_t base_;
};

}  // namespace

Block Parser::parse_block() {
  PendingSuite suite(pending_statements_);
  if (eat(TokenKind::Newline)) {
    // An indented suite follows.
  } else if (!at(TokenKind::Indent) && !at(TokenKind::Eof)) {
    // A one-line suite: `if x: a; b`.
    pending_statements_.push_back(parse_statement());
    while (eat(TokenKind::Semicolon)) {
      if (at(TokenKind::Newline) || at(TokenKind::Eof)) break;
      pending_statements_.push_back(parse_statement());
    }
    eat(TokenKind::Newline);
    return suite.take();
  }
  skip_newlines();
  expect(TokenKind::Indent);
  while (true) {
    skip_newlines();
    if (at(TokenKind::Dedent) || at(TokenKind::Eof)) break;
    try {
      parse_statement_line(pending_statements_);
    } catch (Failure& failure) {
      // The suite goes on; the error waits for the end of the module.
      block_errors.push_back(std::move(failure.error));
      skip_to_line_end(true);
      eat(TokenKind::Newline);
    }
  }
  eat(TokenKind::Dedent);
  if (suite.empty()) fail(msg::kEmptyBlock, span());
  return suite.take();
}

void Parser::expect_statement_end() {
  switch (kind()) {
    case TokenKind::Newline:
      advance();
      return;
    case TokenKind::Semicolon:
    case TokenKind::Dedent:
    case TokenKind::Eof:
      return;
    default:
      fail(fmt::format(msg::kAfterStatement, spelling()), span());
  }
}

Expr Parser::parse_expression() {
  NestingGuard guard(*this, "expression");
  return parse_expression_unguarded();
}

namespace {

// A token that is a whole operand on its own.
bool is_single_token_operand(TokenKind k) {
  switch (k) {
    case TokenKind::Identifier: case TokenKind::Integer: case TokenKind::Float:
    case TokenKind::True_: case TokenKind::False: case TokenKind::None_:
      return true;
    default:
      return false;
  }
}

// A token no level of the precedence ladder takes as an operator or a
// trailer: an operand before it is the whole expression.
bool ends_expression(TokenKind k) {
  switch (k) {
    case TokenKind::Comma: case TokenKind::RParen: case TokenKind::RBracket: case TokenKind::RBrace:
    case TokenKind::Colon: case TokenKind::Eq: case TokenKind::Semicolon: case TokenKind::Newline:
    case TokenKind::Eof:
      return true;
    default:
      return false;
  }
}

}  // namespace

Expr Parser::parse_expression_unguarded() {
  // Most expressions are one name or number before a comma, a bracket or
  // the end of the line: read as the atom it is, without climbing the ten
  // levels of the ladder that would each hand it back unchanged.
  if (is_single_token_operand(kind()) && ends_expression(peek(1).kind)) return parse_atom();
  Expr target = parse_conditional();
  if (!eat(TokenKind::ColonEq)) return target;
  // Right-associative: `a := b := c` holds `b := c` as its value.
  Expr value = parse_expression_unguarded();
  const Span s = target.span.join(value.span);
  note_walrus();
  target = make(Expr::NamedExpr{box(std::move(target)), box(std::move(value))}, s);
  return target;
}

}  // namespace parsing

ParseResult parse(std::string_view source) {
  // The tree's boxed nodes come from the pool (see `detail::PooledNodes`).
  const detail::PooledNodes pooled;
  // The module's tokens keep their spans: literal bodies are read back
  // from the source.
  TokenStream stream(source, true);
  parsing::Parser parser(stream, source);
  return parser.parse_module();
}

ExprParseResult parse_expression(std::string_view source) {
  LexOutput lexed = tokenize(source);
  if (!lexed.errors.empty()) return parsing::lexical_parse_errors(std::move(lexed.errors));
  parsing::Parser parser(std::move(lexed.tokens), lexed.payloads, source);
  try {
    parser.skip_newlines();
    Expr e = parser.parse_expression();
    while (parser.at(TokenKind::Newline) || parser.at(TokenKind::Indent) ||
           parser.at(TokenKind::Dedent)) {
      parser.advance();
    }
    if (!parser.at(TokenKind::Eof)) {
      parsing::Parser::fail(fmt::format(parsing::msg::kAfterFieldExpression, parser.spelling()),
                            parser.span());
    }
    return e;
  } catch (parsing::Failure& failure) {
    return std::vector<ParseError>{std::move(failure.error)};
  }
}

std::string debug_string(const ParseError& error) {
  std::string out = "ParseError { message: ";
  append_debug_quoted(out, error.message);
  out += fmt::format(", span: Span {{ start: {}, end: {} }}, notes: [", error.span.start,
                     error.span.end);
  for (std::size_t i = 0; i < error.notes.size(); ++i) {
    if (i > 0) out += ", ";
    append_debug_quoted(out, error.notes[i]);
  }
  out += "] }";
  return out;
}

std::string debug_string(const std::vector<ParseError>& errors) {
  std::string out = "[";
  for (std::size_t i = 0; i < errors.size(); ++i) {
    if (i > 0) out += ", ";
    out += debug_string(errors[i]);
  }
  out += "]";
  return out;
}

}  // namespace norva
