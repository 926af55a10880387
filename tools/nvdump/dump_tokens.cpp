#include <fmt/format.h>

#include "lexer/token.h"
#include "modes.h"

namespace nvdump {

// One token per line: debug form, then the span. Errors follow, one per
// line, with the message's control characters escaped so a source file
// cannot drive the terminal.
int dump_tokens(const std::string& path, const std::string& text) {
  const norva::LexOutput out = norva::tokenize(text);
  for (const norva::Token& token : out.tokens) {
    fmt::print("{} {}..{}\n", norva::token_debug(token, out.payloads), token.span.start, token.span.end);
  }
  for (const norva::LexError& error : out.errors) {
    std::string message;
    for (char ch : error.message) {
      const auto b = static_cast<unsigned char>(ch);
      if (b < 0x20 || b == 0x7f) {
        message += fmt::format("\\x{:02x}", b);
      } else {
        message += ch;
      }
    }
    fmt::print("error {}:{}..{}: {}\n", path, error.span.start, error.span.end, message);
  }
  return out.errors.empty() ? 0 : 1;
}

}  // namespace nvdump
