// F-strings: the body of one FString token is split into literal text and
// replacement fields; each field's expression is tokenized and parsed on its
// own, and its conversion and format spec are lowered into calls of the
// run-time helpers (pyRepr, pyStr, pyAscii, pyFixed, pyFormatSpec,
// pyFormatDynamic). Nodes parsed from a field carry offsets into the module
// text, so diagnostics and source maps point into the f-string.
#include <fmt/format.h>

#include <algorithm>
#include <limits>
#include <memory>

#include "base/unicode.h"
#include "lexer/cursor.h"
#include "parser/format_spec.h"
#include "parser/messages.h"
#include "parser/state.h"

namespace norva::parsing {
namespace {

// Maps an offset into the token's body, as the token carries it, to an
// offset into the module text. The body starts after the prefix letter and
// the opening quote(s); a triple-quoted body holds each CR LF of the source
// as one LF.
class BodyOffsets {
 public:
  BodyOffsets(std::string_view source, Span token) {
    base_ = token.start;
    if (token.end > source.size() || token.end < token.start + 3) return;
    const char quote = source[token.start + 1];
    const bool triple = token.end - token.start >= 7 && source[token.start + 2] == quote &&
                        source[token.start + 3] == quote;
    const std::size_t quote_length = triple ? 3 : 1;
    base_ = token.start + 1 + quote_length;
    if (!triple) return;
    const std::string_view body = source.substr(base_, token.end - quote_length - base_);
    std::size_t body_offset = 0;
    for (std::size_t i = 0; i < body.size(); ++i, ++body_offset) {
      if (body[i] == '\r' && i + 1 < body.size() && body[i + 1] == '\n') {
        crlf_.push_back(body_offset);
        ++i;
      }
    }
  }

  [[nodiscard]] std::size_t to_module(std::size_t body_offset) const {
    const auto before = std::lower_bound(crlf_.begin(), crlf_.end(), body_offset) - crlf_.begin();
    return base_ + body_offset + static_cast<std::size_t>(before);
  }

 private:
  std::size_t base_ = 0;
  std::vector<std::size_t> crlf_;  // body offsets of an LF that was CR LF
};

// Length of the leading run of Unicode white space.
std::size_t leading_space(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size()) {
    const unicode::Decoded d = unicode::decode_utf8(text, i);
    if (d.length == 0 || !unicode::has_white_space(d.cp)) break;
    i += d.length;
  }
  return i;
}

// `text` without its trailing run of Unicode white space.
std::string_view trim_trailing(std::string_view text) {
  std::size_t end = text.size();
  while (end > 0) {
    std::size_t start = end - 1;
    while (start > 0 && (static_cast<unsigned char>(text[start]) & 0xC0) == 0x80) --start;
    const unicode::Decoded d = unicode::decode_utf8(text, start);
    if (d.length == 0 || start + d.length != end || !unicode::has_white_space(d.cp)) break;
    end = start;
  }
  return text.substr(0, end);
}

bool ends_with(std::string_view text, std::string_view tail) {
  return text.size() >= tail.size() && text.substr(text.size() - tail.size()) == tail;
}

// Index just past a quoted run that starts at `i` (a quote character);
// text.size() when the run does not close.
std::size_t skip_quoted(std::string_view text, std::size_t i) {
  const char quote = text[i];
  for (std::size_t j = i + 1; j < text.size(); ++j) {
    if (text[j] == '\\') {
      ++j;
    } else if (text[j] == quote) {
      return j + 1;
    }
  }
  return text.size();
}

// The first `:` outside quoted runs and outside every bracket pair.
std::optional<std::size_t> format_spec_colon(std::string_view field) {
  int parens = 0;
  int brackets = 0;
  int braces = 0;
  for (std::size_t i = 0; i < field.size();) {
    const char c = field[i];
    if (c == '\'' || c == '"') {
      i = skip_quoted(field, i);
      continue;
    }
    switch (c) {
      case '(': ++parens; break;
      case ')': --parens; break;
      case '[': ++brackets; break;
      case ']': --brackets; break;
      case '{': ++braces; break;
      case '}': --braces; break;
      case ':':
        if (parens == 0 && brackets == 0 && braces == 0) return i;
        break;
      default: break;
    }
    ++i;
  }
  return std::nullopt;
}

// What one field's tokenizing and parsing needs, kept from field to field:
// a module of thousands of f-strings would otherwise set up and tear down
// a token stream, a token list and a parser for each field, which cost
// more than lexing and parsing a short field. A field may hold an
// f-string of its own, so each level of field nesting has its own set.
struct FieldScratch {
  TokenStream stream{std::string_view()};
  std::vector<Token> tokens;
  Parser parser{std::vector<Token>(), stream.payloads(), std::string_view()};
};

// Token lists up to this size are kept for the next field.
constexpr std::size_t kKeptFieldTokens = 4096;

// The sets of this thread, one per level of field nesting, and how many
// are in use.
thread_local std::vector<std::unique_ptr<FieldScratch>> t_field_scratch;
thread_local std::size_t t_field_depth = 0;

// Takes the set of the next nesting level for a scope.
class FieldScratchLease {
 public:
  FieldScratchLease() {
    if (t_field_depth == t_field_scratch.size()) t_field_scratch.push_back(std::make_unique<FieldScratch>());
    scratch_ = t_field_scratch[t_field_depth++].get();
  }
  ~FieldScratchLease() { --t_field_depth; }
  FieldScratchLease(const FieldScratchLease&) = delete;
  FieldScratchLease& operator=(const FieldScratchLease&) = delete;

  [[nodiscard]] FieldScratch& get() const noexcept { return *scratch_; }

 private:
  FieldScratch* scratch_;
};

class FStringParser {
 public:
  FStringParser(Parser& outer, const Token& token, Span node_span)
      : outer_(outer), body_(outer.text_of(token)), offsets_(outer.module_source(), token.span),
        node_span_(node_span) {}

  std::vector<FStringPart> run() {
    std::string buffer;
    std::size_t i = 0;
    while (i < body_.size()) {
      const char c = body_[i];
      if (c == '{' && i + 1 < body_.size() && body_[i + 1] == '{') {
        buffer += '{';
        i += 2;
      } else if (c == '{') {
        flush_literal(buffer);
        i = read_field(i + 1);
      } else if (c == '}') {
        // `}}` is one brace; a single `}` is kept as it is.
        buffer += '}';
        i += (i + 1 < body_.size() && body_[i + 1] == '}') ? 2 : 1;
      } else {
        buffer += c;
        ++i;
      }
    }
    flush_literal(buffer);
    return std::move(parts_);
  }

 private:
  void flush_literal(std::string& buffer) {
    if (buffer.empty()) return;
    parts_.push_back(FStringPart{FStringPart::Literal{unescape_string(buffer)}});
    buffer.clear();
  }

  // Reads the field that starts at `start` (just after its `{`); returns
  // the index just past its closing `}`.
  std::size_t read_field(std::size_t start) {
    std::size_t depth = 1;
    std::size_t i = start;
    while (true) {
      if (i >= body_.size()) Parser::fail(msg::kFStringExpectingBrace, node_span_);
      const char c = body_[i];
      if (c == '\'' || c == '"') {
        const std::size_t end = skip_quoted(body_, i);
        if (end >= body_.size()) Parser::fail(msg::kFStringExpectingBrace, node_span_);
        i = end;
        continue;
      }
      if (c == '{') {
        ++depth;
      } else if (c == '}') {
        if (depth == 1) break;
        --depth;
      }
      ++i;
    }
    lower_field(start, std::string_view(body_).substr(start, i - start));
    return i + 1;
  }

  void lower_field(std::size_t field_offset, std::string_view field) {
    std::string_view expr = field;
    std::optional<std::string_view> spec;
    std::size_t spec_offset = 0;
    if (const std::optional<std::size_t> colon = format_spec_colon(field)) {
      expr = field.substr(0, *colon);
      spec = field.substr(*colon + 1);
      spec_offset = field_offset + *colon + 1;
    }

    char conversion = 0;
    if (const std::string_view trimmed = trim_trailing(expr);
        trimmed.size() >= 2 && trimmed[trimmed.size() - 2] == '!' &&
        (trimmed.back() == 'a' || trimmed.back() == 'r' || trimmed.back() == 's')) {
      conversion = trimmed.back();
      expr = trimmed.substr(0, trimmed.size() - 2);
    }

    if (const std::string_view trimmed = trim_trailing(expr);
        !trimmed.empty() && trimmed.back() == '=' &&
        (trimmed == "=" || !(ends_with(trimmed, "==") || ends_with(trimmed, "<=") ||
                             ends_with(trimmed, ">=") || ends_with(trimmed, "!=")))) {
      // Self-documenting `{x=}`: the text as written, then the value.
      parts_.push_back(FStringPart{FStringPart::Literal{std::string(expr)}});
      expr = trimmed.substr(0, trimmed.size() - 1);
      if (conversion == 0 && !spec) conversion = 'r';
    }

    const std::size_t lead = leading_space(expr);
    expr = trim_trailing(expr.substr(lead));
    Expr value = parse_field_expression(expr, field_offset + lead, FieldKind::Field);

    switch (conversion) {
      case 'r': value = helper("pyRepr", std::move(value)); break;
      case 's': value = helper("pyStr", std::move(value)); break;
      case 'a': value = helper("pyAscii", std::move(value)); break;
      default: break;
    }
    if (spec) value = lower_spec(*spec, spec_offset, std::move(value));
    parts_.push_back(FStringPart{std::move(value)});
  }

  Expr lower_spec(std::string_view spec, std::size_t spec_offset, Expr value) {
    if (spec.find('{') != std::string_view::npos) {
      // Nested fields keep their source offsets; the literal runs between
      // them are unescaped one by one.
      Expr parts = make(Expr::FString{dynamic_spec_parts(spec, spec_offset)}, node_span_);
      return helper("pyFormatDynamic", std::move(value), std::move(parts));
    }
    // The spec's text is part of the string literal, so its escapes mean
    // what they mean in the literal text: `{s:\t>6}` fills with a tab.
    std::string unescaped;
    if (spec.find('\\') != std::string_view::npos) {
      unescaped = unescape_string(spec);
      spec = unescaped;
    }
    const std::optional<FormatSpec> parsed = parse_format_spec(spec);
    if (!parsed) {
      return helper("pyFormatDynamic", std::move(value),
                    make(Expr::StringLiteral{std::string(spec)}, node_span_));
    }
    if (parsed->is_empty()) return value;
    if (parsed->is_fixed_precision_only()) {
      return helper("pyFixed", std::move(value),
                    make(Expr::IntLiteral{*parsed->precision}, node_span_));
    }
    return lower_format_spec(*parsed, spec, std::move(value), node_span_);
  }

  // A spec with nested fields, `{v:{w}.{p}f}`: literal text and the nested
  // fields' values, for the run-time to join and apply.
  std::vector<FStringPart> dynamic_spec_parts(std::string_view spec, std::size_t spec_offset) {
    std::vector<FStringPart> out;
    std::string buffer;
    std::size_t i = 0;
    while (i < spec.size()) {
      if (spec[i] != '{') {
        buffer += spec[i++];
        continue;
      }
      if (!buffer.empty()) {
        out.push_back(FStringPart{FStringPart::Literal{unescape_string(buffer)}});
        buffer.clear();
      }
      const std::size_t start = i + 1;
      std::size_t depth = 1;
      std::size_t j = start;
      for (; j < spec.size(); ++j) {
        if (spec[j] == '{') {
          ++depth;
        } else if (spec[j] == '}' && --depth == 0) {
          break;
        }
      }
      if (j >= spec.size()) {
        Parser::fail(fmt::format(msg::kFStringSpecUnterminated, spec), node_span_);
      }
      out.push_back(FStringPart{parse_field_expression(spec.substr(start, j - start),
                                                       spec_offset + start,
                                                       FieldKind::SpecField)});
      i = j + 1;
    }
    if (!buffer.empty()) out.push_back(FStringPart{FStringPart::Literal{unescape_string(buffer)}});
    return out;
  }

  enum class FieldKind : std::uint8_t { Field, SpecField };

  // Fails with the inner message wrapped for the kind of field.
  [[noreturn]] void fail_field(FieldKind field_kind, std::string_view inner) const {
    Parser::fail(field_kind == FieldKind::Field ? fmt::format(msg::kFStringExpression, inner)
                                                : fmt::format(msg::kFStringSpecExpression, inner),
                 node_span_);
  }

  // Parses `text`, found at `body_offset` in the token's body, as one
  // expression with a parser of its own.
  Expr parse_field_expression(std::string_view text, std::size_t body_offset, FieldKind field_kind) {
    const FieldScratchLease lease;
    FieldScratch& scratch = lease.get();
    scratch.stream.restart(text);
    scratch.tokens.clear();
    scratch.stream.pull(scratch.tokens, std::numeric_limits<std::size_t>::max());
    if (std::vector<LexError> errors = scratch.stream.take_errors(); !errors.empty()) {
      fail_field(field_kind, errors.front().message);
    }
    for (Token& t : scratch.tokens) {
      t.span = TokenSpan(Span{offsets_.to_module(body_offset + t.span.start),
                              offsets_.to_module(body_offset + t.span.end)});
    }
    Parser& field = scratch.parser;
    field.restart(scratch.tokens, scratch.stream.payloads(), outer_.module_source());
    // A field is code of the function around the f-string: `yield` and
    // `await` in it are judged as they would be outside it.
    field.function_kind = outer_.function_kind;
    // The list of one big field is not kept for the small ones after it.
    if (scratch.tokens.capacity() > kKeptFieldTokens) std::vector<Token>().swap(scratch.tokens);
    try {
      const NestingGuard guard(field, "expression");
      Expr value = field.parse_expression_unguarded();
      while (field.at(TokenKind::Newline) || field.at(TokenKind::Indent) ||
             field.at(TokenKind::Dedent)) {
        field.advance();
      }
      // Anything else left over would be silently lost.
      if (!field.at(TokenKind::Eof)) {
        Parser::fail(fmt::format(msg::kAfterFieldExpression, field.spelling()), field.span());
      }
      // The module's `:=` flag must see a field's too: `f"{(n := 3)}"` binds n.
      if (field.saw_walrus()) outer_.note_walrus();
      // The enclosing statement refuses a `yield` no function encloses, and
      // an enclosing comprehension one inside it.
      outer_.yields.insert(outer_.yields.end(), field.yields.begin(), field.yields.end());
      outer_.stray_yields.insert(outer_.stray_yields.end(), field.stray_yields.begin(), field.stray_yields.end());
      return value;
    } catch (Failure& failure) {
      fail_field(field_kind, failure.error.message);
    }
  }

  Expr helper(std::string_view name, Expr value) {
    std::vector<Expr> args;
    args.push_back(std::move(value));
    return make_helper_call(name, std::move(args), node_span_);
  }
  Expr helper(std::string_view name, Expr value, Expr second) {
    std::vector<Expr> args;
    args.push_back(std::move(value));
    args.push_back(std::move(second));
    return make_helper_call(name, std::move(args), node_span_);
  }

  Parser& outer_;
  std::string_view body_;
  BodyOffsets offsets_;
  Span node_span_;
  std::vector<FStringPart> parts_;
};

}  // namespace

std::vector<FStringPart> Parser::parse_fstring(const Token& token, Span node_span) {
  return FStringParser(*this, token, node_span).run();
}

}  // namespace norva::parsing
