// End-to-end checks: each program under tests/e2e/statements/ is lowered,
// linked against the norva-runtime package of the build, run by Node, and
// its output compared with what CPython 3.11 prints for the same source.

#include <gtest/gtest.h>

#include <algorithm>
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

const std::string kProgramDir = std::string(NORVA_SOURCE_DIR) + "/tests/e2e/statements/";
const std::string kRuntimePackage = std::string(NORVA_BINARY_DIR) + "/runtime/node_modules/norva-runtime";

// Reads in binary so that line endings reach the parser and Python unchanged. A path that cannot
// be opened yields an empty string, not an error.
std::string read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream buffer;
  buffer << in.rdbuf();
  return buffer.str();
}

// The stream is flushed and closed when it goes out of scope on return, so a process started
// afterwards reads the complete text.
void write_file(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary);
  out << text;
}

// Bare file names with their extension, in byte order whatever order the listing had. A failed
// listing gives an empty vector, which the test rejects, so it cannot pass by running no programs.
std::vector<std::string> programs() {
  auto listing = run_process("/bin/ls", {kProgramDir}, ProcessOptions{.capture = true});
  std::vector<std::string> names;
  if (!listing) return names;
  std::istringstream lines(listing.value().out);
  for (std::string line; std::getline(lines, line);) {
    if (line.ends_with(".nv")) names.push_back(line);
  }
  std::sort(names.begin(), names.end());
  return names;
}

// The module as `compile` would assemble it: one import line for the
// run-time helpers, the hoisted imports, then the body.
std::string compile_module(const std::string& source, std::vector<std::string>& errors) {
  ParseResult parsed = parse(source);
  if (!parsed.ok()) {
    // Parse errors share the vector with lowering errors, so the caller has a single place to
    // check; the returned text is then empty.
    errors.push_back(debug_string(parsed.errors()));
    return {};
  }
  Emitter e;
  e.error_sink = [&errors](std::string_view message) { errors.emplace_back(message); };
  // Must run before the text is put together: the helper names and hoisted imports read below are
  // collected in the emitter.
  js::emit_module(e, parsed.value().body);
  std::string text;
  // With helpers `a` and `b` the line is `import { a, b } from "norva-runtime";`; with none it is
  // left out.
  if (!e.used_helpers.empty()) {
    text += "import { ";
    bool first = true;
    for (const std::string& helper : e.used_helpers) {
      if (!first) text += ", ";
      first = false;
      text += helper;
    }
    text += " } from \"norva-runtime\";\n";
  }
  for (const std::string& line : e.hoisted_imports) text += line + "\n";
  return text + e.output;
}

TEST(StatementEndToEnd, NodeOutputMatchesCPython) {
  const auto node = search_path("node");
  const auto python = search_path("python3");
  if (!node || !python) GTEST_SKIP() << "node or python3 is not installed";
  auto dir = TempDir::create();
  ASSERT_TRUE(dir.ok());
  const std::string root = dir.value().path();
  // Node looks up a bare package name in `node_modules` beside the importing file, so the link has
  // to sit in the directory the modules are written to.
  ASSERT_TRUE(run_process("/bin/mkdir", {"-p", root + "/node_modules"}).ok());
  ASSERT_TRUE(run_process("/bin/ln", {"-s", kRuntimePackage, root + "/node_modules/norva-runtime"}).ok());
  const std::vector<std::string> names = programs();
  ASSERT_FALSE(names.empty());
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    const std::string source = read_file(kProgramDir + name);
    std::vector<std::string> errors;
    const std::string module = compile_module(source, errors);
    // `errors.front()` is evaluated only when the expectation fails, and then there is at least
    // one error.
    EXPECT_TRUE(errors.empty()) << errors.front();
    if (!errors.empty()) continue;
    // The `.mjs` ending makes Node load the text as an ES module, which its import lines need.
    // `loop.nv` becomes `loop.nv.mjs`.
    const std::string js_path = root + "/" + name + ".mjs";
    const std::string py_path = root + "/" + name + ".py";
    write_file(js_path, module);
    write_file(py_path, source);
    auto js = run_process(*node, {js_path}, ProcessOptions{.capture = true});
    auto py = run_process(*python, {py_path}, ProcessOptions{.capture = true});
    ASSERT_TRUE(js.ok());
    ASSERT_TRUE(py.ok());
    // Python's output is the reference, so a failing Python run ends the whole test, while a
    // failing Node run is recorded and the loop goes on.
    ASSERT_TRUE(py.value().success()) << py.value().err;
    EXPECT_TRUE(js.value().success()) << js.value().err << "\n--- module ---\n" << module;
    EXPECT_EQ(py.value().out, js.value().out) << "--- module ---\n" << module;
  }
}

}  // namespace
}  // namespace norva
