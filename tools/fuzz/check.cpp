// libFuzzer target for what `norva check` runs after parsing: the type
// checker, then the JavaScript lowering that finds the compile errors. Any
// module must get its findings without a crash, and the same findings each
// time.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "big_stack.h"
#include "check/checker.h"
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
    const std::vector<norva::TypeCheckError> findings = norva::check_types(body, {});
    for (const norva::TypeCheckError& finding : findings) require(!finding.message.empty());
    require(norva::check_types(body, {}) == findings);
    const norva::GenerateReport report = norva::generate_with_report(body, norva::EmitOptions{});
    for (const std::string& error : report.compile_errors) require(!error.empty());
  });
  return 0;
}
