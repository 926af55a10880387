#pragma once
// The token automaton: recognises one token at a time over a UTF-8 text.

#include <cstddef>
#include <string_view>

#include "lexer/token.h"

namespace norva {

// What the last step of the automaton found.
enum class LexOutcome : std::uint8_t {
  Token,  // `token` holds a kind from False..Comment with its payload
  Error,  // [token_start, position) begins no token (or is a failed literal)
  End,    // only blanks were left; token_start == position == source size
};

// The state of one pass over one text. Between steps only `position`
// carries over; the automaton keeps no memory of earlier tokens.
struct LexCursor {
  std::string_view source;
  std::size_t token_start = 0;
  std::size_t position = 0;
  LexOutcome outcome = LexOutcome::End;
  Token token;  // meaningful when outcome == Token; span is [token_start, position)
  // What the tokens' payloads stand for.
  TokenPayloads payloads;

  explicit LexCursor(std::string_view text) : source(text) {}
};

// Skips spaces and tabs, then recognises one token, error token or the end
// of the text, starting at cursor.position. Consumes at least one byte
// unless it reports the end. Reads nothing at or beyond the end of the
// source; bytes that are not well-formed UTF-8 come back as one-byte error
// tokens.
void next_token(LexCursor& cursor);

// Decodes backslash escapes. Never fails: what cannot be decoded stays as
// written.
[[nodiscard]] std::string unescape_string(std::string_view text);

}  // namespace norva
