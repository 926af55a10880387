// Golden files of the statement, definition, class and import lowering:
// every tests/golden/codegen_js/statements/<case>.nv is lowered and the
// module body, followed by the compile errors reported, is compared with
// <case>.js. Every expected text must also pass `node --check` as an ES
// module. tools/update-statement-golden.sh rewrites the expected files.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "base/process.h"
#include "base/temp_dir.h"
#include "codegen_js/emitter.h"
#include "codegen_js/lowering.h"
#include "parser/parser.h"

namespace norva {
namespace {

const std::string kGoldenDir = std::string(NORVA_SOURCE_DIR) + "/tests/golden/codegen_js/statements/";

std::string read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream buffer;
  buffer << in.rdbuf();
  return buffer.str();
}

std::vector<std::string> golden_cases() {
  // The case list is the folder's listing, taken through ls so the test
  // needs no file-system code of its own.
  auto listing = run_process("/bin/ls", {kGoldenDir}, ProcessOptions{.capture = true});
  std::vector<std::string> cases;
  if (!listing) return cases;
  std::istringstream lines(listing.value().out);
  for (std::string line; std::getline(lines, line);) {
    if (line.size() > 3 && line.ends_with(".nv")) cases.push_back(line.substr(0, line.size() - 3));
  }
  std::sort(cases.begin(), cases.end());
  return cases;
}

// The module body as lowered, then one comment line per compile error.
std::string lower(const std::string& source) {
  ParseResult parsed = parse(source);
  if (!parsed.ok()) return "// parse errors:\n// " + debug_string(parsed.errors()) + "\n";
  Emitter e;
  std::vector<std::string> errors;
  e.error_sink = [&errors](std::string_view message) { errors.emplace_back(message); };
  js::emit_module(e, parsed.value().body);
  std::string out = e.output;
  for (const std::string& line : e.hoisted_imports) out += "// hoisted: " + line + "\n";
  if (!errors.empty()) {
    out += "// compile errors:\n";
    for (const std::string& message : errors) out += "// " + message + "\n";
  }
  return out;
}

TEST(StatementGolden, LoweringMatchesExpectedText) {
  const std::vector<std::string> cases = golden_cases();
  ASSERT_FALSE(cases.empty()) << "no cases in " << kGoldenDir;
  const char* update = std::getenv("NORVA_UPDATE_GOLDEN");
  const bool updating = update != nullptr && std::string(update) == "1";
  for (const std::string& name : cases) {
    SCOPED_TRACE(name);
    const std::string actual = lower(read_file(kGoldenDir + name + ".nv"));
    const std::string expected_path = kGoldenDir + name + ".js";
    if (updating) {
      std::ofstream out(expected_path, std::ios::binary);
      out << actual;
      continue;
    }
    EXPECT_EQ(read_file(expected_path), actual) << "golden file " << expected_path;
  }
}

TEST(StatementGolden, ExpectedTextsAreValidModules) {
  const auto node = search_path("node");
  if (!node) GTEST_SKIP() << "node is not installed";
  auto dir = TempDir::create();
  ASSERT_TRUE(dir.ok());
  for (const std::string& name : golden_cases()) {
    SCOPED_TRACE(name);
    const std::string path = dir.value().path() + "/" + name + ".mjs";
    {
      std::ofstream out(path, std::ios::binary);
      out << read_file(kGoldenDir + name + ".js");
    }
    auto result = run_process(*node, {"--check", path}, ProcessOptions{.capture = true});
    ASSERT_TRUE(result.ok());
    EXPECT_TRUE(result.value().success()) << result.value().err;
  }
}

}  // namespace
}  // namespace norva
