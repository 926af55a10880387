// Golden files of element syntax: every tests/golden/codegen_js/elements/
// <case>.nv is compiled as a whole module in import mode (so the React
// import line shows which of createElement and Fragment it needs), and the
// text, followed by the compile errors reported, is compared with <case>.js.
// Every expected text must also pass `node --check` as an ES module.
// NORVA_UPDATE_GOLDEN=1 rewrites the expected files.

#include <gtest/gtest.h>

#include <string>

#include "codegen_js/entry_points.h"
#include "parser/parser.h"
#include "support/js_golden.h"

namespace norva {
namespace {

const std::string kGoldenDir = std::string(NORVA_SOURCE_DIR) + "/tests/golden/codegen_js/elements";

std::string lower(const std::string& source) {
  ParseResult parsed = parse(source);
  if (!parsed.ok()) return "// parse errors:\n// " + debug_string(parsed.errors()) + "\n";
  const GenerateReport report = generate_with_report(parsed.value().body, EmitOptions{});
  std::string out = report.code;
  if (!report.compile_errors.empty()) {
    out += "// compile errors:\n";
    for (const std::string& message : report.compile_errors) out += "// " + message + "\n";
  }
  return out;
}

TEST(ElementGolden, LoweringMatchesExpectedText) { testing::expect_golden_folder(kGoldenDir, lower); }

TEST(ElementGolden, ExpectedTextsAreValidModules) { testing::expect_golden_folder_valid_modules(kGoldenDir); }

}  // namespace
}  // namespace norva
