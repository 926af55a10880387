// Golden files: each tests/golden/codegen_js/<case>.nv is lowered as a
// module and compared with <case>.mjs. The expected file holds the used
// run-time helpers and the compile errors as comments around the module
// body. Regenerate with tools/codegen_js/update-golden.sh and review the diff.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "codegen_js/emitter.h"
#include "codegen_js/lowering.h"
#include "parser/parser.h"

namespace norva {
namespace {

namespace fs = std::filesystem;

// Checks the lowering against stored files, one pair per case. The test lists the cases, renders
// each source to text and either compares that text with the stored file or, in update mode,
// overwrites the file. The text is taken straight from the emitter without finish_module, so the
// imports which that step would add are not covered here.
const fs::path kGoldenDir = fs::path(NORVA_SOURCE_DIR) / "tests" / "golden" / "codegen_js";

std::string read_file(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

std::string render(std::string_view source) {
  ParseResult parsed = parse(source);
  if (!parsed.ok()) return "// parse errors: " + debug_string(parsed.errors()) + "\n";
  Emitter e;
  std::vector<std::string> errors;
  // Collects the messages during the lowering, so that they can be appended after the body.
  e.error_sink = [&errors](std::string_view m) { errors.emplace_back(m); };
  js::emit_module(e, parsed.value().body);
  std::string out = "// helpers:";
  for (const std::string& h : e.used_helpers) out += " " + h;
  out += "\n";
  out += e.output;
  for (const std::string& m : errors) {
    // A line feed inside a message would spill out of its `//` comment, so it becomes a space.
    std::string line = m;
    std::replace(line.begin(), line.end(), '\n', ' ');
    out += "// error: " + line + "\n";
  }
  // Taken in each case, so that one case's record does not show up in the next.
  if (const auto overflow = take_nesting_overflow()) out += "// nesting overflow at " + std::to_string(*overflow) + "\n";
  return out;
}

std::vector<fs::path> cases() {
  std::vector<fs::path> out;
  for (const auto& entry : fs::directory_iterator(kGoldenDir)) {
    if (entry.path().extension() == ".nv") out.push_back(entry.path());
  }
  // directory_iterator promises no order; sorting keeps runs comparable.
  std::sort(out.begin(), out.end());
  return out;
}

TEST(Golden, EveryCaseMatches) {
  // Presence alone counts, so even an empty value switches to overwriting.
  const bool update = std::getenv("NORVA_UPDATE_GOLDEN") != nullptr;
  const auto all = cases();
  // Without this, a directory with no cases would pass.
  ASSERT_FALSE(all.empty());
  for (const fs::path& nv : all) {
    fs::path expected_path = nv;
    expected_path.replace_extension(".mjs");
    const std::string actual = render(read_file(nv));
    if (update) {
      std::ofstream(expected_path, std::ios::binary) << actual;
      continue;
    }
    // A missing file ends the test here, while a mismatch below is recorded and the loop goes on.
    ASSERT_TRUE(fs::exists(expected_path)) << expected_path << " is missing; run tools/codegen_js/update-golden.sh";
    EXPECT_EQ(actual, read_file(expected_path)) << nv.filename();
  }
}

}  // namespace
}  // namespace norva
