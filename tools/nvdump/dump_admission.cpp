// `nvdump admission FILE`: where the placement analysis puts each top-level
// function. First one line per admitted function, in name order:
//   admitted NAME(PARAM: TYPE, ...) -> TYPE
// then one line per rejection, in the order the analysis found them:
//   rejected NAME: REASON
// Types are written as the checker writes them. A file that does not parse
// prints its parse errors in their debug form and exits 1.
#include <fmt/format.h>

#include <cstdio>
#include <string>

#include "check/types.h"
#include "driver/unit.h"
#include "modes.h"
#include "parsed.h"
#include "parser/parser.h"
#include "wasm/admission.h"

namespace nvdump {
namespace {

using namespace norva;

std::string render(const AdmissionResult& result) {
  std::string out;
  for (const auto& [name, sig] : result.admitted) {
    out += fmt::format("admitted {}(", name);
    for (std::size_t i = 0; i < sig.params.size(); ++i) {
      if (i) out += ", ";
      out += fmt::format("{}: {}", sig.params[i].name, type_to_string(sig.params[i].ty));
    }
    out += fmt::format(") -> {}\n", type_to_string(sig.ret));
  }
  for (const auto& [name, reason] : result.rejections) {
    out += fmt::format("rejected {}: {}\n", name, reason);
  }
  return out;
}

}  // namespace

// The text as read, analysed as the compiler does after parsing, without
// configuration, expansion or the module's sibling files.
int dump_admission(const std::string& path, const std::string& text) {
  return print_on_big_stack(path, "nvdump-admission", [&](std::string& output) {
    driver::Unit unit({.file = path, .text = text, .read_config = false, .expand = ExpandMode::Never,
                       .star_imports = false});
    if (!unit.admission()) {
      output = debug_string(unit.parse_errors()) + "\n";
      return 1;
    }
    output = render(unit.admission_result());
    return 0;
  });
}

}  // namespace nvdump
