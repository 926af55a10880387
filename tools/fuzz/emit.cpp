// libFuzzer target for the JavaScript emitter: every module that parses is
// lowered, with the run-time inlined as `run` does and with a source map as
// `compile` does. No module may crash it, and lowering is deterministic:
// the same module gives the same text and the same compile errors.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "big_stack.h"
#include "codegen_js/entry_points.h"
#include "parser/parser.h"

namespace {

void require(bool ok) {
  if (!ok) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  fuzz::run_on_big_stack([&] {
    const norva::ParseResult parsed = norva::parse(text);
    if (!parsed.ok()) return;
    const norva::Block& body = parsed.value().body;
    const norva::InlineModule first = norva::generate(body);
    const norva::InlineModuleWithMap mapped = norva::generate_with_source_map(body, text, "fuzz.nv", "fuzz.js");
    require(!mapped.source_map.empty());
    require(mapped.compile_errors == first.compile_errors);
    const norva::InlineModule again = norva::generate(body);
    require(again.code == first.code && again.compile_errors == first.compile_errors);
  });
  return 0;
}
