#pragma once
// The one place where `norva run` asks the JavaScript back end for a module
// with its run-time helpers written into it (inline mode), together with the
// compile errors the lowering reported, and with a source map when asked.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "parser/ast.h"

namespace norva::cli {

struct InlineModule {
  std::string js;                          // the finished module text
  std::optional<std::string> source_map;   // Source Map v3 JSON, when one was made
  std::vector<std::string> compile_errors; // in the order reported (each already printed)
};

// Lowers `body` in inline mode. With `with_map`, the map names `source_name`
// as its source (content `source`) and `output_name` as its file.
InlineModule lower_inline(const Block& body, std::string_view source, std::string_view source_name,
                          std::string_view output_name, bool with_map);

}  // namespace norva::cli
