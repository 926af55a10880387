// Runs `norva lint` as a user would, on files laid out in a temporary
// directory, and compares standard output, standard error and the exit
// code. The rendered reports are golden files under tests/golden/lint/
// (NORVA_UPDATE_GOLDEN=1 rewrites them; review with git diff).

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "base/process.h"
#include "support/golden.h"
#include "support/norva_binary.h"
#include "support/temp_dir.h"

namespace norva {
namespace {

using testing::TempDir;

// One finding of every code, in a file whose findings come in an order
// other than the code order.
const char* kFindings =
    "import os\n"
    "import sys as _sys\n"
    "\n"
    "def load(items=[], pair=(1, 2), made=list()):\n"
    "    count = 1\n"
    "    _scratch = 2\n"
    "    return items\n"
    "    print(count)\n"
    "    print(count)\n"
    "\n"
    "class Store:\n"
    "    size = 3\n"
    "\n"
    "    def get(self, cache={}):\n"
    "        pass\n"
    "        return cache\n"
    "\n"
    "if True:\n"
    "    def later(seen={1}):\n"
    "        return seen\n";
const char* kClean = "def add(a, b):\n    return a + b\n\nprint(add(1, 2))\n";
const char* kSyntaxError = "def f(:\n    pass\n";

ProcessResult lint(const std::string& cwd, std::vector<std::string> args, bool colour = false) {
  testing::EnvChanges env;
  if (colour) env.emplace_back("NO_COLOR", std::nullopt);
  args.insert(args.begin(), "lint");
  return testing::run_norva(cwd, args, std::move(env));
}

TEST(LintCommand, Outcomes) {
  TempDir tmp;
  tmp.write("found/store.nv", kFindings);
  tmp.write("found/ok.nv", kClean);
  tmp.write("found/.hidden/skipped.nv", kFindings);
  tmp.write("found/notes.txt", kFindings);
  tmp.write("broken/a_bad.nv", kSyntaxError);
  tmp.write("broken/b_ok.nv", kClean);
  tmp.write("mixed/a_bad.nv", kSyntaxError);
  tmp.write("mixed/b_store.nv", kFindings);
  tmp.write("clean/one.nv", kClean);
  tmp.mkdir("empty");
  tmp.write("script.txt", "def f():\n    x = 1\n");
  // Last in path order, so the run over "." shows what comes before it and
  // then stops at it without a count.
  tmp.write("zz/latin1.nv", "s = 'caf\xe9'\n");
  const std::string warned = "Error: 7 warning(s) found\n";
  const struct {
    const char* what;
    std::vector<std::string> args;
    int code;
    std::string out;
    std::string err;  // exact, or "golden:<name>"
  } table[] = {
      {"every code, grouped in code order", {"found"}, 1, "", "golden:findings.txt"},
      {"quiet prints only the command's error", {"--quiet", "found"}, 1, "", warned},
      {"a syntax error is shown but not counted", {"broken"}, 0, "No warnings found\n", "golden:syntax_error.txt"},
      {"quiet hides syntax errors too", {"--quiet", "broken"}, 0, "", ""},
      {"syntax errors and warnings together", {"mixed"}, 1, "", "golden:mixed.txt"},
      {"clean tree", {"clean"}, 0, "No warnings found\n", ""},
      {"the current directory by default, up to an unreadable file", {}, 1, "", "golden:everything.txt"},
      {"a named file whatever its extension", {"script.txt"}, 1, "", "golden:script.txt"},
      {"no source files", {"empty"}, 0, "No .nv files found\n", ""},
      {"no source files, quiet", {"--quiet", "empty"}, 0, "", ""},
      {"missing path", {"nope"}, 1, "", "Error: cannot open nope: No such file or directory\n"},
      {"not UTF-8", {"zz/latin1.nv"}, 1, "", "Error: cannot read zz/latin1.nv: stream did not contain valid UTF-8\n"},
  };
  for (const auto& row : table) {
    SCOPED_TRACE(row.what);
    const ProcessResult r = lint(tmp.path(), row.args);
    EXPECT_EQ(r.exit_code, row.code);
    EXPECT_EQ(r.out, row.out);
    if (row.err.starts_with("golden:")) {
      testing::expect_golden("lint/" + row.err.substr(7), r.err);
    } else {
      EXPECT_EQ(r.err, row.err);
    }
  }
}

// The count is a warning line, then the command fails with the same text on
// the error line; into a pipe both are plain even without NO_COLOR.
TEST(LintCommand, CountLineColours) {
  TempDir tmp;
  tmp.write("a.nv", "def f():\n    x = 1\n    pass\n");
  const ProcessResult r = lint(tmp.path(), {"a.nv"}, true);
  EXPECT_EQ(r.exit_code, 1);
  const std::string tail = "2 warning(s) found\nError: 2 warning(s) found\n";
  ASSERT_GE(r.err.size(), tail.size()) << r.err;
  EXPECT_EQ(r.err.substr(r.err.size() - tail.size()), tail);
}

}  // namespace
}  // namespace norva
