// The commands that share the compilation unit refuse what it refuses, in
// their own words: a module compile would not write is neither passed by
// check nor run by run.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/norva_binary.h"
#include "support/temp_dir.h"

namespace norva {
namespace {

using testing::TempDir;

TEST(Refusals, AnExpressionNestedTooDeeplyStopsEveryCommand) {
  // The parser reads the chain one operator at a time; the lowering nests
  // one level per operator.
  std::string deep = "x = 1";
  for (int i = 0; i < 1100; ++i) deep += " + 1";
  deep += "\nprint('ran')\n";
  TempDir tmp;
  tmp.write("deep.nv", deep);
  const std::string headline = "expression nested too deeply to compile (exceeds the maximum of 1000 levels)";
  const struct {
    std::vector<std::string> args;
    std::string last_line;  // the final "Error: ..." line
  } table[] = {
      {{"compile", "deep.nv"}, ""},
      {{"compile", "--stdout", "deep.nv"}, ""},
      {{"run", "deep.nv"}, ""},
      {{"check", "deep.nv"}, "Error: 1 compile error(s) found\n"},
  };
  for (const auto& row : table) {
    SCOPED_TRACE(row.args.front() + " " + row.args.back());
    const ProcessResult r = testing::run_norva(tmp.path(), row.args);
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_NE(r.err.find(headline), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("deep.nv:1:5"), std::string::npos) << r.err;
    if (!row.last_line.empty()) {
      EXPECT_TRUE(r.err.ends_with(row.last_line)) << r.err;
    }
  }
  EXPECT_FALSE(stat_path(tmp / "deep.js").value().kind == PathKind::Regular);
}

}  // namespace
}  // namespace norva
