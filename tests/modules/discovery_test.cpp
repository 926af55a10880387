// Finding source files below a path: the three filters, the directories
// skipped, links and special files passed over, and the order of the list.

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "modules/discovery.h"
#include "support/temp_dir.h"

namespace norva {
namespace {

using testing::ScopedCwd;
using testing::TempDir;

// Both filters look at the name alone, so no files are created. The extension must be exactly
// `.nv` in lower case with something before it: `.nv` fails and `.hidden.nv` passes. A test file
// is a source file that also starts with `test_` or ends with `_test` before the extension; the
// underscore is needed, so `testapp.nv` is no test, yet `test_.nv` is one with nothing after it.
TEST(Discovery, FileNameFilters) {
  const struct {
    const char* name;
    bool source;
    bool test;
  } rows[] = {
      {"app.nv", true, false},       {"test_app.nv", true, true},  {"app_test.nv", true, true},
      {"test_.nv", true, true},      {"_test.nv", true, true},     {"app.test.nv", true, false},
      {"APP.NV", false, false},      {"app.nvc", false, false},    {"test_app.py", false, false},
      {".nv", false, false},         {"app.nv.bak", false, false}, {"testapp.nv", true, false},
      {".hidden.nv", true, false},   {"test_x.Nv", false, false},
  };
  for (const auto& row : rows) {
    EXPECT_EQ(is_source_file_name(row.name), row.source) << row.name;
    EXPECT_EQ(is_test_file_name(row.name), row.test) << row.name;
  }
  // A leading dot is enough to skip a directory, which covers "." itself; the other two names are
  // listed outright.
  for (const char* skipped : {".git", ".cache", ".", "..x", "target", "node_modules"}) {
    EXPECT_TRUE(is_skipped_directory_name(skipped)) << skipped;
  }
  // The listed names match whole and by case, so `Target` and `targets` are walked, and a dot
  // inside a name does not hide it.
  for (const char* walked : {"src", "Target", "node_module", "targets", "a.b"}) {
    EXPECT_FALSE(is_skipped_directory_name(walked)) << walked;
  }
}

// Paths are compared one component at a time, not as plain strings. As strings `a-b.nv` would
// precede `a/b.nv`, since '-' (0x2D) is below '/' (0x2F); by component `a` is a prefix of `a-b.nv`
// and comes first. Bytes compare as unsigned values, which puts the name starting with 0xC3 after
// `z.nv`.
TEST(Discovery, PathsSortComponentByComponent) {
  std::vector<std::string> paths = {"a-b.nv", "a/b.nv", "b.nv", "./z/a.nv", "./a.nv", "a/c/d.nv",
                                    "a/\xC3\xA9.nv", "a/z.nv", "A.nv"};
  sort_paths(paths);
  const std::vector<std::string> expected = {"./a.nv",  "./z/a.nv", "A.nv", "a/b.nv", "a/c/d.nv",
                                             "a/z.nv", "a/\xC3\xA9.nv", "a-b.nv", "b.nv"};
  EXPECT_EQ(paths, expected);
  EXPECT_TRUE(path_less("a/b.nv", "a-b.nv"));
  EXPECT_FALSE(path_less("a-b.nv", "a/b.nv"));
  // A path is not less than itself, as the standard sort algorithms require of a comparison.
  EXPECT_FALSE(path_less("a/b.nv", "a/b.nv"));
}

// Gives each test its own copy of one small tree, since gtest builds a new fixture object per
// test. Links, pipes and changed modes made by one test therefore do not reach another.
class DiscoveryTree : public ::testing::Test {
 protected:
  void SetUp() override {
    // The contents are all alike because only names and places matter here. Each skipped directory
    // holds a file that would pass the name filter, so a walk that entered it would show an extra
    // path.
    for (const char* f : {"src/a.nv", "src/.cache/b.nv", "node_modules/pkg/c.nv", "target/d.nv", ".git/e.nv",
                          "src/deep/test_f.nv", "src/deep/g_test.nv", "src/deep/notes.txt", "top.nv",
                          "src/test_h.py", "Target/i.nv", "src/.hidden.nv"}) {
      dir.write(f, "x = 1\n");
    }
  }
  // Runs one collector from inside the tree, so that root and the resulting paths stay relative
  // and can be compared literally. The list is sorted here, so the tests do not depend on the
  // order in which a directory is read.
  std::vector<std::string> walked(Status (*walk)(const std::string&, std::vector<std::string>&),
                                  const std::string& root = ".") {
    std::vector<std::string> files;
    const ScopedCwd cwd(dir.path());
    const Status s = walk(root, files);
    // The streamed message is evaluated only when the check fails, so error() is not called on a
    // good status.
    EXPECT_TRUE(s.ok()) << s.error().message();
    sort_paths(files);
    return files;
  }
  TempDir dir;
};

// The hidden rule applies to directories only: `src/.hidden.nv` is taken and `src/.cache/b.nv` is
// not. The root "." is itself a name the directory filter rejects, but it is walked, and it stays
// as a "./" prefix on each path.
TEST_F(DiscoveryTree, WalksSkipHiddenBuildAndPackageDirectories) {
  const std::vector<std::string> sources = {"./Target/i.nv", "./src/.hidden.nv", "./src/a.nv",
                                            "./src/deep/g_test.nv", "./src/deep/test_f.nv", "./top.nv"};
  EXPECT_EQ(walked(collect_source_files), sources);
  EXPECT_EQ(walked(collect_lint_files), sources);
  EXPECT_EQ(walked(collect_test_files), (std::vector<std::string>{"./src/deep/g_test.nv", "./src/deep/test_f.nv"}));
}

// The directory filter applies to entries met during the walk, not to the path the caller names.
// The slash in "target/" must not be doubled in the result.
TEST_F(DiscoveryTree, TheGivenDirectoryIsNeverSkipped) {
  EXPECT_EQ(walked(collect_source_files, ".git"), std::vector<std::string>{".git/e.nv"});
  EXPECT_EQ(walked(collect_source_files, "target/"), std::vector<std::string>{"target/d.nv"});
}

TEST_F(DiscoveryTree, LinksAndSpecialFilesAreNotTaken) {
  // A link to an ancestor would make a followed walk endless; a link to a
  // file would have the formatter rewrite a file outside the tree.
  ASSERT_EQ(::symlink("..", (dir / "src/up").c_str()), 0);
  // The target is relative to the directory holding the link, so this one leads from src to
  // top.nv, a real source file outside the walked root.
  ASSERT_EQ(::symlink("../top.nv", (dir / "src/linked.nv").c_str()), 0);
  ASSERT_EQ(::symlink("missing.nv", (dir / "src/dangling.nv").c_str()), 0);
  // The pipe has a good source name, so only its file type can rule it out. Opening a pipe to read
  // normally blocks until a writer appears.
  ASSERT_EQ(::mkfifo((dir / "src/pipe.nv").c_str(), 0600), 0);
  const std::vector<std::string> files = walked(collect_source_files, "src");
  EXPECT_EQ(files, (std::vector<std::string>{"src/.hidden.nv", "src/a.nv", "src/deep/g_test.nv",
                                             "src/deep/test_f.nv"}));
}

// Covers the choice between a file and a directory, and the errors for paths that cannot be
// listed. The collector passed in applies only to directories, which is why notes.txt comes back
// although the name filter rejects its extension.
TEST_F(DiscoveryTree, PathArgument) {
  const ScopedCwd cwd(dir.path());
  // A file is taken alone, whatever its name.
  auto one = files_for_path("src/deep/notes.txt", collect_source_files);
  ASSERT_TRUE(one.ok());
  EXPECT_EQ(one.value(), std::vector<std::string>{"src/deep/notes.txt"});
  // A directory is walked and sorted.
  auto tree = files_for_path("src/deep", collect_source_files);
  ASSERT_TRUE(tree.ok());
  EXPECT_EQ(tree.value(), (std::vector<std::string>{"src/deep/g_test.nv", "src/deep/test_f.nv"}));
  // A path that is not there fails as its listing does.
  auto missing = files_for_path("nowhere", collect_source_files);
  ASSERT_FALSE(missing.ok());
  EXPECT_EQ(missing.error().message(), "cannot open nowhere: No such file or directory");
  // A directory that cannot be listed below the root ends the walk.
  if (::geteuid() != 0) {  // root lists anything
    ASSERT_EQ(::chmod((dir / "src/deep").c_str(), 0), 0);
    auto locked = files_for_path("src", collect_source_files);
    // The mode is put back before the result is checked, because a failing ASSERT leaves the test
    // at once and the locked directory could then not be emptied.
    ASSERT_EQ(::chmod((dir / "src/deep").c_str(), 0755), 0);
    ASSERT_FALSE(locked.ok());
    EXPECT_EQ(locked.error().message(), "cannot open src/deep: Permission denied");
  }
}

}  // namespace
}  // namespace norva
