// `norva cache status` and `norva cache clear` end to end: the binary in a
// temporary project, with its cache under the test's own directory.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "base/fs.h"
#include "base/process.h"
#include "cache/hash.h"
#include "support/norva_binary.h"
#include "support/temp_tree.h"

namespace norva {
namespace {

class CacheCommandTest : public testing::TempTreeTest {
 protected:
  std::string base() const { return at("cache-base"); }
  // The cache directory of the project rooted at `rel`.
  std::string project_cache(const std::string& rel) const {
    return base() + "/" + cache::hex16(cache::fnv1a64(rel.empty() ? root_ : at(rel)));
  }
  ProcessResult run(const std::string& cwd_rel, std::vector<std::string> args) const {
    return testing::run_norva(cwd_rel.empty() ? root_ : at(cwd_rel), args, {{"NORVA_CACHE_DIR", base()}});
  }
};

TEST_F(CacheCommandTest, StatusAndClearAtEachVerbosity) {
  put("proj/norva.toml", "");
  put("proj/src/deep/keep.txt", "");
  const std::string dir = project_cache("proj");

  struct Case {
    std::vector<std::string> args;
    std::string out;
    std::string err;
  };
  const std::string missing = "Cache directory: " + dir + " (not yet created)\nCached entries: 0\n";
  // Before anything is stored: reported as not created, from the root and
  // from below it alike.
  for (const std::string cwd : {"proj", "proj/src/deep"}) {
    const std::vector<Case> cases = {
        {{"cache", "status"}, missing, ""},
        {{"--quiet", "cache", "status"}, "", ""},
        {{"--verbose", "cache", "status"}, missing, ""},
        {{"cache", "clear"}, "", ""},
        {{"--verbose", "cache", "clear"}, "", "Cache was already empty.\n"},
    };
    for (const Case& c : cases) {
      ProcessResult r = run(cwd, c.args);
      EXPECT_EQ(r.exit_code, 0) << cwd << " " << c.args.front();
      EXPECT_EQ(r.out, c.out) << cwd << " " << c.args.front();
      EXPECT_EQ(r.err, c.err) << cwd << " " << c.args.front();
    }
  }

  // Every kind of entry counts.
  put("cache-base/" + dir.substr(base().size() + 1) + "/0000000000000001.json", "{}");
  put("cache-base/" + dir.substr(base().size() + 1) + "/stray/x", "");
  ASSERT_EQ(::symlink("nowhere", (dir + "/link").c_str()), 0);
  const std::string present = "Cache directory: " + dir + " (exists)\nCached entries: 3\n";
  for (const std::string cwd : {"proj", "proj/src/deep"}) {
    ProcessResult r = run(cwd, {"cache", "status"});
    EXPECT_EQ(r.out, present) << cwd;
    EXPECT_EQ(run(cwd, {"--quiet", "cache", "status"}).out, "");
  }

  // Another project's directory and the base stay.
  put("cache-base/0123456789abcdef/other.json", "{}");
  ProcessResult quiet = run("proj/src/deep", {"--quiet", "cache", "clear"});
  EXPECT_EQ(quiet.exit_code, 0) << quiet.err;
  EXPECT_EQ(quiet.out, "");
  EXPECT_FALSE(exists("cache-base/" + dir.substr(base().size() + 1)));
  EXPECT_TRUE(exists("cache-base/0123456789abcdef/other.json"));

  put("cache-base/" + dir.substr(base().size() + 1) + "/0000000000000001.json", "{}");
  ProcessResult cleared = run("proj", {"cache", "clear"});
  EXPECT_EQ(cleared.exit_code, 0) << cleared.err;
  EXPECT_EQ(cleared.out, "Cleared cache at " + dir + "\n");
  EXPECT_EQ(cleared.err, "");
  EXPECT_EQ(run("proj", {"cache", "status"}).out, missing);
}

TEST_F(CacheCommandTest, WithoutProjectFileEachDirectoryIsItsOwnProject) {
  put("top/sub/cache-me.txt", "");
  put("cache-base/" + project_cache("top/sub").substr(base().size() + 1) + "/0000000000000001.json", "{}");
  // From the parent, the subdirectory's entries are not this directory's.
  ProcessResult parent = run("top", {"--verbose", "cache", "clear"});
  EXPECT_EQ(parent.exit_code, 0);
  EXPECT_EQ(parent.err, "Cache was already empty.\n");
  EXPECT_TRUE(exists("cache-base/" + project_cache("top/sub").substr(base().size() + 1)));
  EXPECT_EQ(run("top/sub", {"cache", "status"}).out,
            "Cache directory: " + project_cache("top/sub") + " (exists)\nCached entries: 1\n");
}

TEST_F(CacheCommandTest, ClearRemovesALinkNotItsTarget) {
  put("proj/norva.toml", "");
  put("precious/data.txt", "keep me");
  ASSERT_TRUE(create_directories(base()).ok());
  ASSERT_EQ(::symlink(at("precious").c_str(), project_cache("proj").c_str()), 0);
  ProcessResult r = run("proj", {"cache", "clear"});
  EXPECT_EQ(r.exit_code, 0) << r.err;
  EXPECT_EQ(get("precious/data.txt"), "keep me");
  EXPECT_FALSE(exists("cache-base/" + project_cache("proj").substr(base().size() + 1)));
}

// A project cache the user may not empty: the removal's failure is the
// command's, with the system's text and exit 1, and the entry stays. File
// modes do not bind root, so a suite run as root runs norva as an ordinary
// user for this.
TEST_F(CacheCommandTest, ClearThatCannotRemoveFailsWithTheSystemsText) {
  put("proj/norva.toml", "");
  const std::string dir = project_cache("proj");
  const std::string entry = "cache-base/" + dir.substr(base().size() + 1) + "/0000000000000001.json";
  put(entry, "{}");
  std::string program = testing::norva_bin();
  std::vector<std::string> args = {"cache", "clear"};
  if (::geteuid() == 0) {
    const std::string setpriv = "/usr/bin/setpriv";
    if (::access(setpriv.c_str(), X_OK) != 0) GTEST_SKIP() << "needs " << setpriv << " to run as another user";
    ASSERT_EQ(::chmod(root_.c_str(), 0755), 0);
    args.insert(args.begin(), {"--reuid=65534", "--regid=65534", "--clear-groups", program});
    program = setpriv;
  }
  ASSERT_EQ(::chmod(dir.c_str(), 0555), 0);
  ProcessResult r = testing::run_captured(program, args, at("proj"),
                                          {{"NO_COLOR", "1"}, {"NORVA_CACHE_DIR", base()}});
  ASSERT_EQ(::chmod(dir.c_str(), 0755), 0);
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err, "Error: Permission denied\n");
  EXPECT_EQ(get(entry), "{}");
}

}  // namespace
}  // namespace norva
