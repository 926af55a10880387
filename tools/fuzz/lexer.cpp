// libFuzzer target for the lexer: any byte string must tokenize without a
// crash, and the result must keep the lexer's invariants.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <set>
#include <string_view>

#include "lexer/cursor.h"
#include "lexer/token.h"

namespace {

void require(bool ok) {
  if (!ok) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const norva::LexOutput out = norva::tokenize(text);

  // Ends with exactly one Eof at the text's end; spans lie inside the text
  // and never go backwards.
  require(!out.tokens.empty());
  require(out.tokens.back().kind == norva::TokenKind::Eof);
  require(out.tokens.back().span == (norva::Span{size, size}));
  std::size_t last_start = 0;
  std::map<std::string_view, std::uint32_t> names;
  std::set<std::uint32_t> payloads_seen;
  for (std::size_t i = 0; i < out.tokens.size(); ++i) {
    const norva::Token& t = out.tokens[i];
    require(t.span.start <= t.span.end && t.span.end <= size);
    require(t.span.start >= last_start);
    last_start = t.span.start;
    require(t.kind != norva::TokenKind::Comment && t.kind != norva::TokenKind::Match);
    require(i + 1 == out.tokens.size() || t.kind != norva::TokenKind::Eof);
    (void)norva::token_debug(t, out.payloads);
    (void)norva::token_spelling(t, out.payloads);
    // Names are interned: one payload per distinct name.
    if (t.kind == norva::TokenKind::Identifier) {
      const auto [at, fresh] = names.emplace(out.payloads.text(t), t.payload);
      require(at->second == t.payload);
      if (fresh) require(payloads_seen.insert(t.payload).second);
    }
  }
  for (const norva::LexError& e : out.errors) require(e.span.start <= e.span.end && e.span.end <= size);

  // The strict form agrees with the full one.
  const norva::TokenizeResult strict = norva::try_tokenize(text);
  require(strict.ok() == out.errors.empty());

  // The automaton alone always advances and stops at the end.
  norva::LexCursor cursor(text);
  for (;;) {
    const std::size_t before = cursor.position;
    norva::next_token(cursor);
    if (cursor.outcome == norva::LexOutcome::End) {
      require(cursor.position == size);
      break;
    }
    require(cursor.position > before && cursor.position <= size);
  }
  (void)norva::unescape_string(text);
  return 0;
}
