#pragma once
// The parser state shared by the grammar files: the token cursor, the depth
// counters, the nesting guard and the failure path.
//
// A failing grammar step throws `Failure`; the statement-line parser, the
// block parser and the f-string field parser catch it (that is where
// recovery or wrapping happens), so the grammar reads top to bottom and
// partly built nodes are freed on the way out. Nothing escapes `parse`.

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "lexer/token.h"
#include "lexer/token_stream.h"
#include "parser/ast.h"
#include "parser/parser.h"

namespace norva::parsing {

// The one error of a failed grammar step, on its way to the catcher.
struct Failure {
  ParseError error;
};

struct Identifier {
  Ident text;
  Span span;
};

class Parser {
 public:
  // `module_source` is the whole text given to `parse`; the token spans are
  // offsets into it (sub-parsers of f-string fields get tokens already moved
  // to module offsets). `payloads` must outlive the parser.
  Parser(std::vector<Token> tokens, const TokenPayloads& payloads, std::string_view module_source);
  // Takes the tokens from `stream` as they are needed; the stream must
  // outlive the parser.
  Parser(TokenStream& stream, std::string_view module_source);

  // Starts over on `tokens` as a parser freshly made from them would, but
  // keeping the room its lists have taken; `tokens` gets back the previous
  // token list, emptied, to be filled for the next start. One parser
  // restarted for each f-string field of a module spares a parser's set-up
  // and teardown per field.
  void restart(std::vector<Token>& tokens, const TokenPayloads& payloads, std::string_view module_source);

  // ---- cursor --------------------------------------------------------------
  // The parser only moves forward and looks ahead within one line, so the
  // tokens before the current one may be dropped whenever more are pulled
  // from the stream. Tokens are therefore handed out by value: a copy stays
  // valid however far the parse goes on.
  //
  // The current token; past the end, an EOF token with the empty span at 0.
  [[nodiscard]] Token cur() const { return pos_ < tokens_.size() ? tokens_[pos_] : pull_for(0); }
  [[nodiscard]] Token peek(std::size_t ahead) const {
    return pos_ + ahead < tokens_.size() ? tokens_[pos_ + ahead] : pull_for(ahead);
  }
  [[nodiscard]] TokenKind kind() const { return cur().kind; }
  [[nodiscard]] bool at(TokenKind k) const { return cur().kind == k; }
  [[nodiscard]] Span span() const { return cur().span; }

  // Steps past the current token (even past the end) and returns it.
  Token advance() {
    const Token t = cur();
    ++pos_;
    return t;
  }
  // Consumes the current token when it has kind `k`.
  bool eat(TokenKind k) {
    if (!at(k)) return false;
    ++pos_;
    return true;
  }
  // Consumes a token of kind `k` or fails with "Expected {}, found {}".
  Token expect(TokenKind k);
  // The same for a closing bracket; returns its span.
  Span expect_close(TokenKind k) {
    const Span close = span();
    expect(k);
    return close;
  }
  // `;`, NEWLINE or EOF: where a bare `return`, `raise` or side-effect
  // import may end.
  [[nodiscard]] bool at_simple_statement_end() const {
    return at(TokenKind::Semicolon) || at(TokenKind::Newline) || at(TokenKind::Eof);
  }
  // Consumes an identifier or fails with "Expected identifier, found {}".
  Identifier expect_identifier();
  void skip_newlines() {
    while (at(TokenKind::Newline)) ++pos_;
  }
  // `for`, or `async` directly followed by `for`.
  [[nodiscard]] bool at_comprehension_start() const {
    return at(TokenKind::For) || (at(TokenKind::Async) && peek(1).kind == TokenKind::For);
  }
  // Skips tokens up to (not past) the first token of one of the kinds, or EOF.
  void skip_to_line_end(bool stop_at_dedent);

  // ---- failures ------------------------------------------------------------
  [[noreturn]] static void fail(std::string message, Span span, std::vector<std::string> notes = {});
  // "Expected {}, found {}" style helpers at the current token.
  [[noreturn]] void fail_expected(std::string_view expected) const;
  [[nodiscard]] std::string spelling() const { return token_spelling(cur(), *payloads_); }

  // ---- token payloads --------------------------------------------------------
  // The values a token carries by its kind (see Token): the text of a name
  // or string, the value of a number.
  [[nodiscard]] const TokenPayloads& payloads() const noexcept { return *payloads_; }
  [[nodiscard]] std::string_view text_of(const Token& t) const noexcept { return payloads_->text(t); }
  // The interned name of an Identifier token.
  [[nodiscard]] Ident ident_of(const Token& t);
  [[nodiscard]] __int128 integer_of(const Token& t) const noexcept { return payloads_->integer(t); }
  [[nodiscard]] double number_of(const Token& t) const noexcept { return payloads_->number(t); }

  // ---- module frame (core.cpp) ---------------------------------------------
  // The module, or the lexical errors (from the stream, once it is
  // drained) followed by the syntax errors.
  ParseResult parse_module();
  // The statements of one line joined by `;`, appended to `out`.
  void parse_statement_line(Block& out);
  // An indented suite or a one-line suite, after the `:`.
  Block parse_block();
  // The end of a simple statement: NEWLINE (consumed), `;`, DEDENT or EOF.
  void expect_statement_end();

  // ---- statements (statements.cpp, definitions.cpp, compound.cpp,
  //      imports.cpp, assignments.cpp, patterns.cpp) --------------------------
  Stmt parse_statement();
  Stmt parse_statement_body();
  void expect_block_colon(std::string_view word);
  [[nodiscard]] bool looks_like_match_header() const;
  Stmt parse_funcdef(bool is_async);
  Stmt parse_classdef();
  Stmt parse_for(bool is_async);
  Stmt parse_with(bool is_async);
  Stmt parse_match();
  Stmt parse_import();
  Stmt parse_from_import();
  Stmt parse_simple_statement();
  Pattern parse_case_pattern();

  // ---- targets (targets.cpp): each fails at the first part that cannot
  //      be stored to (or deleted) ---------------------------------------------
  // The targets of `t1 = t2 = value`.
  void check_assignment_targets(const std::vector<Expr>& targets, const Expr& value) const;
  // The target of a `for` statement or clause, or of `with ... as`.
  static void check_loop_target(const Expr& target);
  static void check_delete_target(const Expr& target);
  static void check_augmented_target(const Expr& target);
  static void check_annotated_target(const Expr& target);

  // ---- expressions (operators.cpp, postfix.cpp, atoms.cpp, fstring.cpp) ----
  // A full expression (conditional, lambda, `:=`) under the nesting guard.
  Expr parse_expression();
  // The same without taking a nesting level.
  Expr parse_expression_unguarded();
  // Comma-separated expressions; a Tuple when a comma is seen.
  Expr parse_expression_list();
  Expr parse_conditional();
  Expr parse_or();  // the `or` level: no conditional, lambda, `??` or `|>`
  Expr parse_postfix();
  Expr parse_atom();
  // The clauses after a comprehension's element (or key and value), which
  // start at `element_start`; `kind` names the comprehension in messages.
  std::vector<Comprehension> parse_comprehension_clauses(std::size_t element_start, std::string_view kind);
  Expr parse_target_list();
  // An atom that is to be stored to; a call after it fails here.
  Expr parse_target_atom();
  // The parts of one f-string token's raw body; `node_span` is the span the
  // built helper calls carry, `token` the token itself (for field offsets).
  std::vector<FStringPart> parse_fstring(const Token& token, Span node_span);

  // ---- depth counters --------------------------------------------------------
  std::size_t function_depth = 0;
  std::size_t loop_depth = 0;
  // What encloses the code being parsed, for `yield` and `await`: module or
  // class body, def, async def, lambda.
  enum FunctionKind : std::size_t { kNoFunction, kPlainFunction, kAsyncFunction, kLambda };
  std::size_t function_kind = kNoFunction;
  // Where each `yield` parsed so far starts, in parse order.
  std::vector<Span> yields;
  // The `yield`s of the statement being parsed that no function encloses.
  // Refused once the statement is whole: inside a comprehension the error
  // names the comprehension instead.
  std::vector<Span> stray_yields;
  std::vector<ParseError> block_errors;
  // Statements that began with a word of the misspelling table, refused at
  // the end of the module unless the module binds that word itself
  // (`def pirnt(...)`, `import ture`, `ture = 1`): a name of the program's
  // own is no misspelt keyword.
  struct MisspeltStatement {
    std::string word;
    std::string_view suggestion;
    std::string found;
    Span span;
  };
  std::vector<MisspeltStatement> misspelt_statements;
  std::vector<std::string> misspelt_words_bound;
  void note_bound_name(std::string_view name);

  [[nodiscard]] std::string_view module_source() const noexcept { return source_; }

  // Room for one more item of a list being collected (the elements of a
  // display or a tuple, comparisons, assignment targets, statements joined
  // by `;`), asked before the item is parsed. Doubling holds the old and
  // the new array at once while it moves the items: for a list of millions
  // of items (generated code, hostile input) three times the list at its
  // peak. Past kLongList items a list takes room at once for as many items
  // as the rest of the text can hold (each takes two bytes at least: itself
  // and a separator), up to kListRoomBytes; room that is never written
  // costs address space, not memory.
  template <class T>
  void room_for_item(std::vector<T>& items) const {
    if (items.size() < kLongList || items.size() < items.capacity()) return;
    const std::size_t at = cur().span.start;
    const std::size_t rest = at < source_.size() ? source_.size() - at : 0;
    items.reserve(items.size() + std::max<std::size_t>(1, std::min(rest / 2 + 1, kListRoomBytes / sizeof(T))));
  }
  static constexpr std::size_t kLongList = 4096;
  // Where the items of the expression lists being parsed gather.
  [[nodiscard]] std::vector<Expr>& pending_exprs() noexcept { return pending_exprs_; }
  static constexpr std::size_t kListRoomBytes = std::size_t{1} << 30;
  // Whether a `:=` was parsed, by this parser or one it handed a field to.
  [[nodiscard]] bool saw_walrus() const noexcept { return saw_walrus_; }
  void note_walrus() noexcept { saw_walrus_ = true; }

 private:
  Expr parse_pipeline();
  Expr parse_lambda();
  // The left-grouping binary operators above `not` (`|>`, `??`, `or`,
  // `and`) and below the comparisons (`|` down to `*`).
  enum class Band : std::uint8_t { AboveNot, BelowComparison };
  Expr parse_binary(Band band, int min_level);
  Expr parse_not();
  Expr parse_comparison();
  std::optional<BinOp> eat_comparison_operator();
  Expr parse_unary();
  Expr parse_power();  // a postfix expression and its `**` exponent
  void parse_call_arguments(std::vector<Expr>& args, std::vector<Keyword>& keywords);
  Identifier parse_attribute_name();
  Expr parse_subscript();
  Expr parse_subscript_item();
  Expr parse_slice(Box<Expr> lower, Span first_span);
  Expr parse_target_element();
  Expr parse_parenthesised();
  Expr parse_list_display();
  Expr parse_brace_display();
  Expr parse_yield();
  Expr parse_string_run();
  Expr parse_bytes_run();
  Expr parse_fstring_run();
  void collect_fstring_run(std::vector<FStringPart>& parts, Span first_span);
  void parse_dict_items(std::vector<DictItem>& items);
  Pattern parse_or_pattern();
  Pattern parse_closed_pattern();
  Pattern parse_star_pattern();
  void parse_pattern_elements(TokenKind close, std::vector<Pattern>& out, bool& saw_comma);
  Stmt parse_if();
  Stmt parse_while();
  Stmt parse_try();
  Stmt parse_decorated();
  // The parameters of a `def`, up to one past the most a function may
  // have: a longer list is refused by its count, so the records past that
  // are checked like the others but not kept.
  struct ParameterCount {
    std::size_t total = 0;
    Span last;  // the last parameter's span
  };
  ParameterCount parse_parameters(std::vector<Param>& params);

  // The token `ahead` places after the current one, once the list has run
  // out: pulls more from the stream (dropping the tokens already passed), or
  // the past-the-end EOF.
  [[nodiscard]] Token pull_for(std::size_t ahead) const;

  // The window of tokens: pulling keeps the observable cursor unchanged, so
  // the const lookahead may fill it.
  mutable std::vector<Token> tokens_;
  mutable std::size_t pos_ = 0;
  // The statements of the suites being parsed, the innermost suite's last.
  // A suite's statements gather here and then move once into a block of
  // exactly their number: a block grown on its own reallocates and moves
  // its (large) statements several times and keeps up to half of its
  // capacity unused for as long as the tree lives.
  std::vector<Stmt> pending_statements_;
  // The same for the items of expression lists being parsed (displays,
  // tuples, call arguments): see `PendingItems`.
  std::vector<Expr> pending_exprs_;
  // The Ident of each identifier payload met so far (empty until met): a
  // module names the same identifiers over and over, and the shared intern
  // table is asked once per distinct name.
  std::vector<Ident> idents_;
  // For each identifier payload, the number of the last `def` parameter
  // list that named it, so that a repeated parameter is found without a
  // set of names per list (a generated function may have a million).
  std::vector<std::uint32_t> parameter_list_of_;
  std::uint32_t parameter_lists_ = 0;
  // Whether a `:=` was parsed (see `Module::no_walrus`).
  bool saw_walrus_ = false;
  TokenStream* stream_ = nullptr;
  const TokenPayloads* payloads_ = nullptr;
  std::string_view source_;
};

// The items of one list being parsed. A list grown on its own by doubling
// keeps up to half of its capacity unused for as long as the tree lives (a
// display of 10 items holds room for 16), so the items gather on a stack
// the parser shares between all its lists (a list nested in an item takes
// its own items off the top before the next item is pushed) and move once
// into a vector of exactly their number. A list that reaches kLongList
// items moves to a vector of its own and grows as `room_for_item` says, so
// that a list of millions of items is not copied once more at its end.
template <class T>
class PendingItems {
 public:
  PendingItems(const Parser& parser, std::vector<T>& stack) noexcept
      : parser_(parser), stack_(stack), base_(stack.size()) {}
  ~PendingItems() {
    if (!long_) stack_.erase(first(), stack_.end());
  }
  PendingItems(const PendingItems&) = delete;
  PendingItems& operator=(const PendingItems&) = delete;

  void push(T item) {
    if (!long_ && stack_.size() - base_ == Parser::kLongList) {
      own_.assign(std::make_move_iterator(first()), std::make_move_iterator(stack_.end()));
      stack_.erase(first(), stack_.end());
      long_ = true;
    }
    if (long_) {
      parser_.room_for_item(own_);
      own_.push_back(std::move(item));
    } else {
      stack_.push_back(std::move(item));
    }
  }
  [[nodiscard]] std::size_t size() const noexcept { return long_ ? own_.size() : stack_.size() - base_; }
  [[nodiscard]] bool empty() const noexcept { return size() == 0; }
  [[nodiscard]] const T& front() const { return long_ ? own_.front() : stack_[base_]; }
  [[nodiscard]] const T& back() const { return long_ ? own_.back() : stack_.back(); }
  // The items, in a vector of exactly their number (once).
  [[nodiscard]] std::vector<T> take() {
    if (long_) return std::move(own_);
    std::vector<T> out(std::make_move_iterator(first()), std::make_move_iterator(stack_.end()));
    stack_.erase(first(), stack_.end());
    return out;
  }

 private:
  [[nodiscard]] typename std::vector<T>::iterator first() noexcept {
    return stack_.begin() + static_cast<std::ptrdiff_t>(base_);
  }

  const Parser& parser_;
  std::vector<T>& stack_;
  std::size_t base_;
  bool long_ = false;
  std::vector<T> own_;
};

// One level of the thread's nesting counter, shared by every parser on the
// thread (f-string field parsers count toward their enclosing parse). The
// constructor fails with the nesting error for `word` at the current token
// when the limit would be passed; the level is given back on scope exit.
class NestingGuard {
 public:
  NestingGuard(const Parser& parser, std::string_view word);
  ~NestingGuard();
  NestingGuard(const NestingGuard&) = delete;
  NestingGuard& operator=(const NestingGuard&) = delete;
};

// Sets a depth counter for the length of a scope and restores it after.
class DepthScope {
 public:
  DepthScope(std::size_t& counter, std::size_t value) : counter_(counter), saved_(counter) {
    counter_ = value;
  }
  ~DepthScope() { counter_ = saved_; }
  DepthScope(const DepthScope&) = delete;
  DepthScope& operator=(const DepthScope&) = delete;

 private:
  std::size_t& counter_;
  std::size_t saved_;
};

// The current depth of the thread's nesting counter (for tests of balance).
[[nodiscard]] std::size_t nesting_depth() noexcept;

// The keyword a misspelled statement word stands for, or nothing.
[[nodiscard]] std::string_view suggest_keyword(std::string_view word) noexcept;

// Builds an expression node.
template <class K>
[[nodiscard]] inline Expr make(K kind, Span span) {
  if constexpr (detail::VariantHas<Box<K>, Expr::Kind>::value) {
    return Expr(std::move(kind), span);
  } else {
    return Expr(Expr::Kind(std::move(kind)), span);
  }
}

}  // namespace norva::parsing
