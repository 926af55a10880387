// Runs `norva check` as a user would: files laid out in a temporary
// directory, the binary started there, and its standard output, standard
// error and exit code compared. Report texts are golden files under
// tests/golden/check/command/ (tools/update-golden.sh check rewrites them).

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "base/process.h"
#include "support/norva_binary.h"
#include "support/golden.h"
#include "support/temp_dir.h"

namespace norva {
namespace {

using testing::TempDir;

// Runs norva in `cwd`; NO_COLOR makes the status lines plain, and with
// standard error a pipe the reports carry no colour either.
ProcessResult norva(const std::string& cwd, const std::vector<std::string>& args, bool colour = false) {
  testing::EnvChanges env;
  if (colour) env.emplace_back("NO_COLOR", std::nullopt);
  return testing::run_norva(cwd, args, std::move(env));
}

const char* kClean = "def add(a: int, b: int) -> int:\n    return a + b\n\ntotal = add(1, 2)\n";
const char* kTypeErrors =
    "def greet(name: str) -> str:\n    return 'hi ' + name\n\ncount = 1\ncount = 'one'\n"
    "greet(count, 2)\nlabel = 'n' + 1\n";
const char* kSyntaxErrors = "x = = 2\ny = 1\nz = = 3\n";
const char* kBoth = "x: int = 'a'\ny = (\n";

TEST(CheckCommand, Outcomes) {
  TempDir tmp;
  tmp.write("clean.nv", kClean);
  tmp.write("types.nv", kTypeErrors);
  tmp.write("syntax.nv", kSyntaxErrors);
  tmp.write("both.nv", kBoth);
  tmp.write("sub/deep.nv", kClean);
  tmp.mkdir("folder.nv");
  tmp.write("latin1.nv", "s = 'caf\xe9'\n");
  tmp.write("unclosed.nv", "def main():\n    x = greet((\"world\"\n    y = 2\ngreet(\"a\")\ndef h():\n    pass\n");
  tmp.write("lowering.nv",
            "class Item:\n    pass\n\ntotal = 1 + hash(Item())\nprint(vars())\n"
            "try:\n    pass\nexcept (KeyError, GeneratorExit):\n    pass\n");
  const struct {
    const char* what;
    std::vector<std::string> args;
    int code;
    std::string out;
    std::string err;  // exact, or "golden:<name>" for a golden file
  } table[] = {
      {"clean", {"check", "clean.nv"}, 0, "\u2713 clean.nv \u2014 no errors\n", ""},
      {"path as typed", {"check", "./sub/deep.nv"}, 0, "\u2713 ./sub/deep.nv \u2014 no errors\n", ""},
      {"quiet success", {"--quiet", "check", "clean.nv"}, 0, "", ""},
      {"type errors", {"check", "types.nv"}, 1, "", "golden:type_errors.txt"},
      {"type errors, quiet", {"--quiet", "check", "types.nv"}, 1, "", "golden:type_errors.txt"},
      {"syntax errors", {"check", "syntax.nv"}, 1, "", "golden:syntax_errors.txt"},
      {"syntax errors hide type errors", {"check", "both.nv"}, 1, "", "golden:both.txt"},
      {"syntax only skips types", {"check", "types.nv", "--syntax-only"}, 0,
       "\u2713 types.nv \u2014 parsed (syntax only)\n", ""},
      {"syntax only still reports syntax", {"check", "--syntax-only", "syntax.nv"}, 1, "",
       "golden:syntax_errors.txt"},
      // Reported at the bracket, not where the parser gave up.
      {"unclosed bracket", {"check", "unclosed.nv"}, 1, "", "golden:unclosed.txt"},
      // Each compile error shown at its construct, like the other reports.
      {"compile errors located", {"check", "lowering.nv"}, 1, "", "golden:compile_errors.txt"},
      {"compile shows each report once", {"compile", "syntax.nv", "--stdout"}, 1, "",
       "golden:compile_syntax_errors.txt"},
      {"missing file", {"check", "nope.nv"}, 1, "", "Error: File not found: nope.nv\n"},
      {"directory", {"check", "folder.nv"}, 1, "", "Error: cannot read folder.nv: Is a directory\n"},
      {"not UTF-8", {"check", "latin1.nv"}, 1, "",
       "Error: cannot read latin1.nv: stream did not contain valid UTF-8\n"},
  };
  for (const auto& row : table) {
    SCOPED_TRACE(row.what);
    const ProcessResult r = norva(tmp.path(), row.args);
    EXPECT_EQ(r.exit_code, row.code);
    EXPECT_EQ(r.out, row.out);
    if (row.err.rfind("golden:", 0) == 0) {
      testing::expect_golden("check/command/" + row.err.substr(7), r.err);
    } else {
      EXPECT_EQ(r.err, row.err);
    }
  }
}

// Without NO_COLOR the line is still plain in a pipe: escapes are noise for
// whoever reads it. A terminal gets the colour (tests/cli/colour_test.cpp).
TEST(CheckCommand, SuccessLineIsPlainInAPipeWithoutNoColor) {
  TempDir tmp;
  tmp.write("clean.nv", kClean);
  const ProcessResult r = norva(tmp.path(), {"check", "clean.nv"}, /*colour=*/true);
  EXPECT_EQ(r.out, "\u2713 clean.nv \u2014 no errors\n");
  EXPECT_EQ(r.exit_code, 0);
}

TEST(CheckCommand, ConfigurationComesFromTheCurrentDirectory) {
  TempDir tmp;
  tmp.write("proj/norva.toml", "[stubs]\npaths = [\"stubs\"]\n");
  tmp.write("proj/stubs/shapes.pyi", "def area() -> float:\n    ...\n");
  tmp.write("proj/src/app.nv", "from shapes import area\nname: str = area()\n");
  tmp.mkdir("elsewhere");

  // From inside the project (two levels below norva.toml): the stub is used.
  ProcessResult r = norva(tmp / "proj/src", {"check", "app.nv"});
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_NE(r.err.find("Warning: Type mismatch: expected str, got float"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("Error: 1 type error(s) found\n"), std::string::npos) << r.err;

  // From outside, with the same file: no configuration, the import is Any.
  r = norva(tmp / "elsewhere", {"check", "../proj/src/app.nv"});
  EXPECT_EQ(r.exit_code, 0) << r.err;
  EXPECT_EQ(r.out, "\u2713 ../proj/src/app.nv \u2014 no errors\n");
}

TEST(CheckCommand, BrokenConfigurationWarnsAndDefaultsApply) {
  TempDir tmp;
  tmp.write("norva.toml", "[expand]\nmode = 2\n");
  tmp.write("a/clean.nv", kClean);
  const ProcessResult r = norva(tmp / "a", {"--quiet", "check", "clean.nv"});
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err.rfind("warning: could not parse " + (tmp / "norva.toml") + ": invalid type: integer `2`", 0), 0u)
      << r.err;
  EXPECT_NE(r.err.find(" \u2014 using defaults\n"), std::string::npos);
}

TEST(CheckCommand, ExpansionIsDecidedByExtensionAndMode) {
  TempDir tmp;
  tmp.write("plain/a.NVC", kClean);
  tmp.write("plain/b.nv", kClean);
  tmp.write("always/norva.toml", "[expand]\nmode = \"always\"\n");
  tmp.write("always/b.nv", kClean);
  tmp.write("never/norva.toml", "[expand]\nmode = \"never\"\n");
  tmp.write("never/a.nvc", kClean);
  // Source without shorthand checks the same expanded or not; which files
  // are expanded is shown with shorthand in tests/expand.
  EXPECT_EQ(norva(tmp / "plain", {"check", "a.NVC"}).out, "\u2713 a.NVC \u2014 no errors\n");
  EXPECT_EQ(norva(tmp / "plain", {"check", "b.nv"}).exit_code, 0);
  EXPECT_EQ(norva(tmp / "always", {"check", "b.nv"}).out, "\u2713 b.nv \u2014 no errors\n");
  EXPECT_EQ(norva(tmp / "never", {"check", "a.nvc"}).exit_code, 0);
}

}  // namespace
}  // namespace norva
