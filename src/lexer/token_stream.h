#pragma once
// Tokenizing a text a few lines at a time, so a consumer that reads tokens
// in order (the parser) never holds the whole token list of a big module.

#include <cstddef>
#include <limits>
#include <string_view>
#include <vector>

#include "lexer/cursor.h"
#include "lexer/token.h"

namespace norva {

// Produces exactly the tokens and errors `tokenize` produces for the same
// text, in order, on demand. The token texts point into the text or into
// the stream's payloads, so both must outlive the use of the tokens.
class TokenStream {
 public:
  // `bodies_from_text`: the caller never moves the tokens' spans, so the
  // bodies of literals spelled as their value are read back from the text
  // by span instead of each holding an entry in the payloads (see
  // `TokenPayloads::read_bodies_from`).
  explicit TokenStream(std::string_view text, bool bodies_from_text = false);
  TokenStream(const TokenStream&) = delete;
  TokenStream& operator=(const TokenStream&) = delete;

  // Starts over on `text` as a stream freshly made for it would (its
  // payloads cleared), keeping the room its lists have taken. The tokens
  // and payloads handed out so far are no longer valid. A big module's
  // f-string fields are tokenized one after the other by one stream, and
  // setting up a fresh one cost more than lexing a short field.
  void restart(std::string_view text);

  // True once the Eof token has been handed out.
  [[nodiscard]] bool finished() const noexcept { return finished_; }

  // Appends the tokens of the next lines to `out` (a long line in slices
  // of a few thousand tokens) until at least `min_tokens` were appended or
  // the text is done (Eof is then the last token appended). Appends
  // nothing once finished.
  void pull(std::vector<Token>& out, std::size_t min_tokens);

  // What the payloads of the tokens handed out so far stand for; it grows
  // as more are pulled, and what it held stays where it was.
  [[nodiscard]] const TokenPayloads& payloads() const noexcept { return cursor_.payloads; }

  // Only once finished: the errors in their final order (scan errors in
  // source order, then indentation errors in line order), and the payloads.
  [[nodiscard]] std::vector<LexError> take_errors();
  [[nodiscard]] TokenPayloads take_payloads();

 private:
  // The checks the text needs before it is scanned (its size, its
  // encoding, lone CRs, NUL bytes), on a freshly set state.
  void start(bool bodies_from_text);
  void scan_to(std::size_t offset);
  void take_step();
  void lay_out_line(std::vector<Token>& out);
  bool begin_line(std::vector<Token>& out);
  void lay_out_slice(std::vector<Token>& out);
  void end_line(std::vector<Token>& out);
  // Where scanning the current line stops: its LF, or past the end for the
  // last line.
  [[nodiscard]] std::size_t line_scan_end() const noexcept {
    return line_last_ ? std::numeric_limits<std::size_t>::max() : line_end_;
  }
  bool inside_literal(std::size_t offset);

  std::string_view text_;  // as scanned: the caller's text, or its cleaned copy
  LexCursor cursor_;
  bool scan_done_ = false;
  bool finished_ = false;

  // Scanned and not yet laid out (comments dropped); consumed from the head.
  std::vector<Token> raw_;
  std::size_t raw_head_ = 0;
  std::vector<std::size_t> continuations_;  // offsets of line-continuation backslashes
  std::size_t continuation_head_ = 0;
  std::vector<Span> multiline_;  // literals whose source holds an LF
  std::size_t multiline_head_ = 0;
  // Offsets of bytes that were not well-formed UTF-8 (already reported).
  std::vector<std::size_t> replaced_;
  std::size_t replaced_head_ = 0;

  std::vector<LexError> scan_errors_;
  std::vector<LexError> encoding_errors_;
  std::vector<LexError> indentation_errors_;

  // Indentation widths of the open blocks (a tab to the next multiple of
  // 8, and, to tell tabs from spaces, counted as one column); bracket depth;
  // line state.
  std::vector<std::size_t> stack_;
  std::vector<std::size_t> alt_stack_;
  std::size_t depth_ = 0;
  bool previous_continued_ = false;
  std::size_t line_start_ = 0;

  // The line being laid out: its end (its LF, or the end of the text for
  // the last line), and whether it started inside a multi-line literal.
  // A long line is scanned and handed out in slices of about kSliceBytes
  // of text (a few thousand tokens): `in_line_` says slices remain, and
  // `line_emitted_` whether one held a token.
  static constexpr std::size_t kSliceBytes = 16 * 1024;
  std::size_t line_end_ = 0;
  bool line_last_ = false;
  bool line_inside_ = false;
  bool in_line_ = false;
  bool line_emitted_ = false;
};

}  // namespace norva
