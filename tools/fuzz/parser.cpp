// libFuzzer target for the parser: any bytes must give a Module or a
// non-empty error list whose spans lie inside the text, never a crash, a
// hang or a sanitizer report; a copy of the tree is destroyed like the tree.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "big_stack.h"
#include "parser/parser.h"

namespace {

void require(bool ok) {
  if (!ok) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  fuzz::run_on_big_stack([&] {
    const norva::ParseResult result = norva::parse(text);
    if (result.ok()) {
      const norva::Module copy = result.value();
      require(copy.body.size() == result.value().body.size());
      return;
    }
    require(!result.errors().empty());
    for (const norva::ParseError& error : result.errors()) {
      require(error.span.start <= error.span.end && error.span.end <= size);
      require(!error.message.empty());
    }
    (void)norva::debug_string(result.errors());
  });
  return 0;
}
