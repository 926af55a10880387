// Golden files of the statement, definition, class and import lowering:
// every tests/golden/codegen_js/statements/<case>.nv is lowered and the
// module body, followed by the hoisted imports and the compile errors
// reported, is compared with <case>.js. Every expected text must also pass
// `node --check` as an ES module. `tools/update-golden.sh
// codegen_js_statements` rewrites the expected files.

#include <gtest/gtest.h>

#include <string>

#include "support/js_golden.h"

namespace norva {
namespace {

const std::string kGoldenDir = std::string(NORVA_SOURCE_DIR) + "/tests/golden/codegen_js/statements";

// The module body as lowered, then one comment line per compile error.
std::string lower(const std::string& source) {
  return testing::lower_for_golden(source, [](const testing::LoweredModule& lowered) {
    std::string out = lowered.output;
    for (const std::string& line : lowered.emitter->hoisted_imports) out += "// hoisted: " + line + "\n";
    if (!lowered.errors.empty()) {
      out += "// compile errors:\n";
      for (const std::string& message : lowered.errors) out += "// " + message + "\n";
    }
    return out;
  });
}

TEST(StatementGolden, LoweringMatchesExpectedText) { testing::expect_golden_folder(kGoldenDir, lower); }

TEST(StatementGolden, ExpectedTextsAreValidModules) { testing::expect_golden_folder_valid_modules(kGoldenDir); }

}  // namespace
}  // namespace norva
