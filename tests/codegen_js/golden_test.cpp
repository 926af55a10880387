// Golden files of expression, call, simple-statement and module lowering:
// every tests/golden/codegen_js/core/<case>.nv is lowered as a module and
// compared with <case>.js, which holds the run-time helpers the module uses,
// the module body, the hoisted imports and the compile errors reported.
// Every expected text must also pass `node --check` as an ES module.
// tools/update-golden.sh codegen_js rewrites the expected files.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "support/js_golden.h"

namespace norva {
namespace {

const std::string kGoldenDir = std::string(NORVA_SOURCE_DIR) + "/tests/golden/codegen_js/core";

std::string lower(const std::string& source) {
  return testing::lower_for_golden(source, [](const testing::LoweredModule& lowered) {
    std::string out = "// helpers:";
    for (const std::string& helper : lowered.emitter->used_helpers) out += " " + helper;
    out += "\n" + lowered.output;
    for (const std::string& line : lowered.emitter->hoisted_imports) out += "// hoisted: " + line + "\n";
    if (!lowered.errors.empty()) {
      out += "// compile errors:\n";
      for (std::string message : lowered.errors) {
        std::replace(message.begin(), message.end(), '\n', ' ');
        out += "// " + message + "\n";
      }
    }
    return out;
  });
}

TEST(EmitterGolden, LoweringMatchesExpectedText) { testing::expect_golden_folder(kGoldenDir, lower); }

TEST(EmitterGolden, ExpectedTextsAreValidModules) { testing::expect_golden_folder_valid_modules(kGoldenDir); }

}  // namespace
}  // namespace norva
