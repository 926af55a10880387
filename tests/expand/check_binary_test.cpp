// `norva check` on shorthand sources, through the binary: which files are
// expanded, where the configuration comes from, and that diagnostics are
// rendered against the expanded text under the file's own name.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "base/process.h"
#include "support/norva_binary.h"
#include "support/temp_dir.h"

namespace norva {
namespace {

using testing::TempDir;

ProcessResult norva(const std::string& cwd, const std::vector<std::string>& args) {
  return testing::run_norva(cwd, args);
}

// Parses only once expanded: `$c1` and `st=` are shorthand.
const char* kShorthand =
    "def box(style=None, placeholder=None):\n    return style\n\ncolour = box(st=$c1, ph=$p1)\n";

TEST(CheckExpansion, WhichFilesAreExpanded) {
  TempDir tmp;
  tmp.write("auto/app.nvc", kShorthand);
  tmp.write("auto/APP.NVC", kShorthand);
  tmp.write("auto/app.nv", kShorthand);
  tmp.write("always/norva.toml", "[expand]\nmode = \"always\"\n");
  tmp.write("always/app.nv", kShorthand);
  tmp.write("never/norva.toml", "[expand]\nmode = \"never\"\n");
  tmp.write("never/app.nvc", kShorthand);
  const struct {
    const char* dir;
    const char* file;
    bool expanded;
  } table[] = {
      {"auto", "app.nvc", true},   {"auto", "APP.NVC", true},   {"auto", "app.nv", false},
      {"always", "app.nv", true},  {"never", "app.nvc", false},
  };
  for (const auto& row : table) {
    SCOPED_TRACE(std::string(row.dir) + "/" + row.file);
    const ProcessResult o = norva(tmp / row.dir, {"check", row.file});
    if (row.expanded) {
      EXPECT_EQ(o.exit_code, 0) << o.err;
      EXPECT_EQ(o.out, std::string("\u2713 ") + row.file + " \u2014 no errors\n");
      EXPECT_EQ(o.err, "");
    } else {
      // Unexpanded, `$` is no token: a syntax error in the written text.
      EXPECT_EQ(o.exit_code, 1);
      EXPECT_NE(o.err.find(std::string(row.file) + ":4:"), std::string::npos) << o.err;
      EXPECT_NE(o.err.find("colour = box(st=$c1, ph=$p1)"), std::string::npos) << o.err;
    }
  }
}

// The dictionary and idioms of the nearest norva.toml above the current
// directory are used.
TEST(CheckExpansion, ConfigurationFromTheProjectAbove) {
  TempDir tmp;
  tmp.write("norva.toml",
            "[expand.dictionary]\ngreeting = \"hello\"\n[expand.idioms]\nshout = \"$greeting.upper()\"\n");
  tmp.write("src/deep/app.nvc", "x: str = %shout\n");
  const ProcessResult ok = norva(tmp / "src/deep", {"check", "app.nvc"});
  EXPECT_EQ(ok.exit_code, 0) << ok.err;
  // Without the project's idiom `%shout` stays and does not parse.
  TempDir bare;
  bare.write("app.nvc", "x: str = %shout\n");
  EXPECT_EQ(norva(bare.path(), {"check", "app.nvc"}).exit_code, 1);
}

// A broken norva.toml gives its warning and the defaults: the built-in
// shorthand still expands.
TEST(CheckExpansion, BrokenConfigurationFallsBackToDefaults) {
  TempDir tmp;
  tmp.write("norva.toml", "[expand\n");
  tmp.write("app.nvc", kShorthand);
  const ProcessResult o = norva(tmp.path(), {"check", "app.nvc"});
  EXPECT_EQ(o.exit_code, 0) << o.err;
  EXPECT_NE(o.err.find("warning: "), std::string::npos) << o.err;
}

// Errors are found in, and rendered against, the expanded text, under the
// name of the file as written.
TEST(CheckExpansion, DiagnosticsShowTheExpandedText) {
  TempDir tmp;
  tmp.write("syntax.nvc", "x = 1\ny = box(st=$c1,, 2)\n");
  const ProcessResult syntax = norva(tmp.path(), {"check", "syntax.nvc"});
  EXPECT_EQ(syntax.exit_code, 1);
  // `$c1` became the nine bytes "#9ca3af", so the stray comma is at column 25
  // of the expanded line, not at column 16 of the written one.
  EXPECT_NE(syntax.err.find("syntax.nvc:2:25"), std::string::npos) << syntax.err;
  EXPECT_NE(syntax.err.find("y = box(style=\"#9ca3af\",, 2)"), std::string::npos) << syntax.err;
  EXPECT_EQ(syntax.out, "");

  tmp.write("types.nvc", "count: int = $w7\n");
  const ProcessResult types = norva(tmp.path(), {"check", "types.nvc"});
  EXPECT_EQ(types.exit_code, 1);
  EXPECT_NE(types.err.find("types.nvc:1:"), std::string::npos) << types.err;
  EXPECT_NE(types.err.find("count: int = \"700\""), std::string::npos) << types.err;
  EXPECT_NE(types.err.find("Error: 1 type error(s) found"), std::string::npos) << types.err;
}

}  // namespace
}  // namespace norva
