// `norva run` and the run-time package in the user's cache, end to end: the
// binary makes one checked copy, links it into every run, and falls back to
// writing the package into the private directory whenever the cache is not
// its own to trust.

#include <gtest/gtest.h>
#include <fcntl.h>
#include <time.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <string>
#include <vector>

#include "base/fs.h"
#include "base/process.h"
#include "cli/run/runtime_cache.h"
#include "runtime/package_files.h"
#include "support/norva_binary.h"
#include "support/temp_tree.h"

namespace norva {
namespace {

// Stands in for node: notes where the program's node_modules/norva-runtime
// points ("none" when it is not a link), then starts the real node.
constexpr std::string_view kNodeWrapper =
    "#!/bin/sh\n"
    "for last; do :; done\n"
    "readlink \"$(dirname \"$last\")/node_modules/norva-runtime\" >> \"$NORVA_TEST_LINK_LOG\" ||"
    " echo none >> \"$NORVA_TEST_LINK_LOG\"\n"
    "exec node \"$@\"\n";

// `string` uses none of the helpers, so `run` does not write it into the
// program: the program loads it from the package.
constexpr std::string_view kProgram = "import string\nprint(string.ascii_lowercase[:3] + string.digits[-1])\n";
constexpr std::string_view kPrinted = "abc9\n";

class RunCacheTest : public testing::TempTreeTest {
 protected:
  void SetUp() override {
    TempTreeTest::SetUp();
    if (!search_path("node")) GTEST_SKIP() << "node is not installed";
    put("node.sh", std::string(kNodeWrapper));
    ASSERT_EQ(::chmod(at("node.sh").c_str(), 0755), 0);
    put("app.nv", std::string(kProgram));
    ASSERT_TRUE(create_directories(at("tmp")).ok());
  }
  std::string copy() const { return "cache/" + cli::runtime_cache_name(); }
  // Runs `file` with the cache base `base`; gives what the program printed
  // and the link its run had ("none" without one).
  std::pair<std::string, std::string> run(const std::string& base, const std::string& file = "app.nv") {
    (void)remove_all(at("links.log"));
    ProcessResult r = testing::run_norva(root_, {"run", file},
                                         {{"NORVA_CACHE_DIR", base},
                                          {"NORVA_NODE", at("node.sh")},
                                          {"NORVA_TEST_LINK_LOG", at("links.log")},
                                          {"TMPDIR", at("tmp")}});
    EXPECT_EQ(r.exit_code, 0) << r.err;
    EXPECT_EQ(r.err, "");
    // The private working directory is gone, the cached copy untouched.
    auto left = list_directory(at("tmp"));
    EXPECT_TRUE(left.ok() && left.value().empty());
    std::string link = get("links.log");
    if (!link.empty() && link.back() == '\n') link.pop_back();
    return {r.out, link};
  }
};

TEST_F(RunCacheTest, OneCheckedCopyIsMadeOnceAndLinkedIntoEveryRun) {
  for (int round = 0; round < 2; ++round) {
    const auto [out, link] = run(at("cache"));
    EXPECT_EQ(out, kPrinted);
    EXPECT_EQ(link, at(copy())) << "round " << round;
  }
  // Private, whole, and nothing else left in the base (no staging folder).
  auto base = list_directory(at("cache"));
  ASSERT_TRUE(base.ok());
  ASSERT_EQ(base.value().size(), 1u);
  EXPECT_EQ(base.value()[0].name, cli::runtime_cache_name());
  Result<FileInfo> info = lstat_path(at(copy()));
  ASSERT_TRUE(info.ok());
  EXPECT_EQ(info.value().mode & 077, 0u);
  for (const RuntimePackageFile& file : RUNTIME_PACKAGE_FILES) {
    EXPECT_EQ(get(copy() + "/" + std::string(file.path)), file.bytes) << file.path;
  }
  // A missing base is made private, its missing parents too.
  const auto [out, link] = run(at("deeper/still/cache"));
  EXPECT_EQ(out, kPrinted);
  EXPECT_EQ(link, at("deeper/still/cache/" + cli::runtime_cache_name()));
  info = lstat_path(at("deeper/still/cache"));
  ASSERT_TRUE(info.ok());
  EXPECT_EQ(info.value().mode & 077, 0u);
}

// A program whose helpers are all inlined loads nothing from the package:
// its run neither makes nor checks a copy, and links none.
TEST_F(RunCacheTest, AProgramThatLoadsNoPackageModuleLeavesTheCacheAlone) {
  put("plain.nv", "words = {'b': 2, 'a': 1}\nprint(sorted(words), sum(words.values()) / 2)\n");
  const auto [out, link] = run(at("cache"), "plain.nv");
  EXPECT_EQ(out, "['a', 'b'] 1.5\n");
  EXPECT_EQ(link, "none");
  // A standard-library module that uses the helpers is written into the
  // program with them.
  put("stdlib.nv", "from math import sqrt\nfrom collections import Counter\nprint(sqrt(16.0), Counter('aba')['a'])\n");
  const auto [stdlib_out, stdlib_link] = run(at("cache"), "stdlib.nv");
  EXPECT_EQ(stdlib_out, "4.0 2\n");
  EXPECT_EQ(stdlib_link, "none");
  EXPECT_EQ(inspect_path(at("cache")).value(), PathKind::Absent);
  // The next program that does load the package still gets the copy.
  EXPECT_EQ(run(at("cache")).second, at(copy()));
}

TEST_F(RunCacheTest, ACacheThatIsNotOursIsNeitherUsedNorChanged) {
  const std::string runtime_js = "/src/runtime.js";
  struct Case {
    std::string label;
    std::function<void()> spoil;   // after a run made a good copy at cache/
    std::string base;              // the base the next run is given
    std::function<void()> check;   // what must still be as the case left it
  };
  const std::vector<Case> cases = {
      {"a package file changed",
       [&] { put(copy() + runtime_js, get(copy() + runtime_js) + "console.log('tampered');\n"); }, "cache",
       [&] { EXPECT_TRUE(get(copy() + runtime_js).ends_with("console.log('tampered');\n")); }},
      {"a file added to the copy", [&] { put(copy() + "/src/extra.js", "console.log('extra');\n"); }, "cache",
       [&] { EXPECT_EQ(get(copy() + "/src/extra.js"), "console.log('extra');\n"); }},
      {"a package file that is a link to the same bytes",
       [&] {
         put("elsewhere.js", get(copy() + runtime_js));
         ASSERT_TRUE(remove_all(at(copy() + runtime_js)).ok());
         ASSERT_TRUE(create_symlink(at("elsewhere.js"), at(copy() + runtime_js)).ok());
       },
       "cache", [&] { EXPECT_EQ(inspect_path(at(copy() + runtime_js)).value(), PathKind::Symlink); }},
      {"a copy others may enter", [&] { ASSERT_EQ(::chmod(at(copy()).c_str(), 0755), 0); }, "cache",
       [&] { EXPECT_EQ(lstat_path(at(copy())).value().mode, 0755u); }},
      {"a base others may write",
       [&] {
         ASSERT_TRUE(create_directories(at("open")).ok());
         ASSERT_EQ(::chmod(at("open").c_str(), 0777), 0);
       },
       "open", [&] { EXPECT_TRUE(list_directory(at("open")).value().empty()); }},
      {"a base that is a link",
       [&] {
         ASSERT_TRUE(create_directories(at("target")).ok());
         ASSERT_TRUE(create_symlink(at("target"), at("linked")).ok());
       },
       "linked", [&] { EXPECT_TRUE(list_directory(at("target")).value().empty()); }},
      {"a base that cannot be made", [&] { put("file", "x"); }, "file/cache",
       [&] { EXPECT_EQ(get("file"), "x"); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    ASSERT_TRUE(remove_all(at("cache")).ok());
    ASSERT_EQ(run(at("cache")).second, at(copy()));
    c.spoil();
    const auto [out, link] = run(at(c.base));
    EXPECT_EQ(out, kPrinted);
    EXPECT_EQ(link, "none");
    c.check();
  }
  // Another user's copy: only a privileged test can make one.
  if (::geteuid() == 0) {
    ASSERT_TRUE(remove_all(at("cache")).ok());
    ASSERT_EQ(run(at("cache")).second, at(copy()));
    ASSERT_EQ(::lchown(at(copy()).c_str(), 65534, 65534), 0);
    EXPECT_EQ(run(at("cache")).second, "none");
    ASSERT_TRUE(remove_all(at("cache")).ok());
    ASSERT_TRUE(create_directories(at("cache")).ok());
    ASSERT_EQ(::lchown(at("cache").c_str(), 65534, 65534), 0);
    EXPECT_EQ(run(at("cache")).second, "none");
    EXPECT_TRUE(list_directory(at("cache")).value().empty());
  }
}

}  // namespace

// Sets the modification time of `path` (a link itself, not followed) to
// `age_s` seconds before `now_s`.
void age(const std::string& path, std::int64_t now_s, std::int64_t age_s) {
  const struct timespec t[2] = {{now_s - age_s, 0}, {now_s - age_s, 0}};
  ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), t, AT_SYMLINK_NOFOLLOW), 0) << path;
}

// Copies other builds left are cleared once no run has used them for a day;
// nothing else in the base is touched: not the copy of this build, not a
// young copy, not another user's or an open folder, not a link nor what it
// points at, not a file, not a folder of another name.
TEST_F(RunCacheTest, CopiesOtherBuildsLeftAreClearedAfterADayUnused) {
  const std::int64_t now = 2000000000;
  const std::int64_t day = 24 * 60 * 60;
  const std::uint32_t me = current_user_id();
  struct Case {
    std::string name;
    std::int64_t age_s;
    std::uint32_t uid;  // the user clearing
    mode_t mode;
    bool removed;
  };
  const std::string current = cli::runtime_cache_name();
  const std::vector<Case> cases = {
      {"runtime-00000000000000aa", day + 60, me, 0700, true},
      {".runtime-00000000000000bb-Ab12Cd", day + 60, me, 0700, true},
      {".runtime-00000000000000cc-stale-41", 2 * day, me, 0700, true},
      {"runtime-00000000000000dd", day - 60, me, 0700, false},
      {current, 30 * day, me, 0700, false},
      {"runtime-00000000000000ee", 2 * day, me + 1, 0700, false},
      {"runtime-00000000000000ff", 2 * day, me, 0755, false},
      {"runtime-0000000000000FFF", 2 * day, me, 0700, false},
      {"runtime-12", 2 * day, me, 0700, false},
      {"0123456789abcdef", 2 * day, me, 0700, false},
  };
  ASSERT_TRUE(create_directories(at("cache")).ok());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(remove_all(at("cache")).ok());
    ASSERT_TRUE(create_directory_with_mode(at("cache"), 0700).ok());
    put("cache/" + c.name + "/src/runtime.js", "x\n");
    ASSERT_EQ(::chmod(at("cache/" + c.name).c_str(), c.mode), 0);
    age(at("cache/" + c.name), now, c.age_s);
    cli::clear_stale_runtime_copies(at("cache"), c.uid, now * 1000000000LL);
    EXPECT_EQ(inspect_path(at("cache/" + c.name)).value() == PathKind::Absent, c.removed);
    EXPECT_EQ(list_directory(at("cache")).value().size(), c.removed ? 0u : 1u);
  }
  // A link named like an old copy, and a file: left, with what the link
  // points at.
  ASSERT_TRUE(remove_all(at("cache")).ok());
  ASSERT_TRUE(create_directory_with_mode(at("cache"), 0700).ok());
  put("target/keep.txt", "k");
  ASSERT_EQ(::chmod(at("target").c_str(), 0700), 0);
  age(at("target"), now, 2 * day);
  ASSERT_TRUE(create_symlink(at("target"), at("cache/runtime-0000000000000011")).ok());
  age(at("cache/runtime-0000000000000011"), now, 2 * day);
  put("cache/runtime-0000000000000022", "a file");
  age(at("cache/runtime-0000000000000022"), now, 2 * day);
  cli::clear_stale_runtime_copies(at("cache"), me, now * 1000000000LL);
  EXPECT_EQ(inspect_path(at("cache/runtime-0000000000000011")).value(), PathKind::Symlink);
  EXPECT_EQ(get("target/keep.txt"), "k");
  EXPECT_EQ(get("cache/runtime-0000000000000022"), "a file");

  // End to end: a run clears an old copy and marks its own copy used.
  ASSERT_TRUE(remove_all(at("cache")).ok());
  ASSERT_EQ(run(at("cache")).second, at(copy()));
  const std::int64_t real_now = static_cast<std::int64_t>(::time(nullptr));
  age(at(copy()), real_now, 3 * day);
  put("cache/runtime-0000000000000033/package.json", "{}\n");
  ASSERT_EQ(::chmod(at("cache/runtime-0000000000000033").c_str(), 0700), 0);
  age(at("cache/runtime-0000000000000033"), real_now, 3 * day);
  const auto [out, link] = run(at("cache"));
  EXPECT_EQ(out, kPrinted);
  EXPECT_EQ(link, at(copy()));
  EXPECT_EQ(inspect_path(at("cache/runtime-0000000000000033")).value(), PathKind::Absent);
  EXPECT_GT(lstat_path(at(copy())).value().mtime_ns, (real_now - day) * 1000000000LL);
}

}  // namespace norva
