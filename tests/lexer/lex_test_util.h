#pragma once
// Compact text renderings of lexer results, so a case is one line of a table.

#include <string>
#include <string_view>

#include "lexer/cursor.h"
#include "lexer/token.h"

namespace norva::testing {

// Token debug forms separated by spaces; the layout tokens carry their
// offset ("Newline@5"), Eof included.
inline std::string layout(const LexOutput& out) {
  std::string s;
  for (const Token& t : out.tokens) {
    if (!s.empty()) s += ' ';
    s += token_debug(t, out.payloads);
    if (t.kind >= TokenKind::Newline) s += '@' + std::to_string(t.span.start);
  }
  return s;
}
inline std::string layout(std::string_view text) { return layout(tokenize(text)); }

// Every token with its span: "If 0..2 Identifier(\"a\") 3..4".
inline std::string spans(std::string_view text) {
  std::string s;
  const LexOutput out = tokenize(text);
  for (const Token& t : out.tokens) {
    if (!s.empty()) s += ' ';
    s += token_debug(t, out.payloads) + ' ' + std::to_string(t.span.start) + ".." + std::to_string(t.span.end);
  }
  return s;
}

// The errors, "message @start..end", separated by " | ".
inline std::string errors(const LexOutput& out) {
  std::string s;
  for (const LexError& e : out.errors) {
    if (!s.empty()) s += " | ";
    s += e.message + " @" + std::to_string(e.span.start) + ".." + std::to_string(e.span.end);
  }
  return s;
}
inline std::string errors(std::string_view text) { return errors(tokenize(text)); }

// The automaton's raw steps: debug forms with spans, and error tokens as
// "error a..b"; comments appear as "Comment a..b".
inline std::string steps(std::string_view text) {
  LexCursor c(text);
  std::string s;
  for (int guard = 0; guard < 100000; ++guard) {
    next_token(c);
    if (c.outcome == LexOutcome::End) break;
    if (!s.empty()) s += ' ';
    if (c.outcome == LexOutcome::Error) {
      s += "error";
    } else {
      s += token_debug(c.token, c.payloads);
    }
    s += ' ' + std::to_string(c.token_start) + ".." + std::to_string(c.position);
  }
  return s;
}

}  // namespace norva::testing
