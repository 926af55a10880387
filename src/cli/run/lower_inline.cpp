#include "cli/run/lower_inline.h"

#include "codegen_js/emitter.h"
#include "codegen_js/lowering.h"
#include "runtime/inline_runtime.h"

namespace norva::cli {

// Until the back end offers its own inline entry point, the module is
// assembled here the way the back end finishes one: inlined helpers, the
// hoisted import lines that the body does not already hold, then the body.
// No source map is made this way.
InlineModule lower_inline(const Block& body, std::string_view /*source*/, std::string_view /*source_name*/,
                          std::string_view /*output_name*/, bool /*with_map*/) {
  Emitter e = Emitter::create_inline();
  js::emit_module(e, body);
  InlineModule result;
  result.compile_errors = std::move(e.compile_errors);
  if (!e.used_helpers.empty()) result.js = inline_runtime(e.used_helpers) + "\n";
  for (const std::string& line : e.hoisted_imports) {
    const std::string needle = line + "\n";
    if (result.js.find(needle) == std::string::npos && e.output.find(needle) == std::string::npos) {
      result.js += needle;
    }
  }
  result.js += e.output;
  return result;
}

}  // namespace norva::cli
