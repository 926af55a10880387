/*
 * Runs real child processes and looks up real files to check process starting and program lookup.
 * The process tests hand /bin/sh a script and read the result, where an error means nothing was
 * started and a value holds the exit code or signal and the captured output. The lookup tests
 * build three directories below a temporary one, fill them with files of chosen modes and then
 * search a PATH-like string. Some tests change the environment or the current directory, which
 * belong to the whole process, so they must not run side by side in threads.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <string>

#include "base/fs.h"
#include "base/process.h"
#include "base/temp_dir.h"
#include "support/capture.h"

namespace norva {
namespace {

const std::string kSh = "/bin/sh";

TEST(Process, CapturesMegabytesOnBothPipesWithoutDeadlock) {
  // Interleave writes to both streams so that a reader draining only one
  // pipe at a time would block the child on the other.
  const std::string script =
      "i=0; while [ $i -lt 24 ]; do head -c 100000 /dev/zero | tr '\\0' o; "
      "head -c 100000 /dev/zero | tr '\\0' e >&2; i=$((i+1)); done; exit 3";
  // Each of the 24 rounds sends 100000 bytes to each stream, 2400000 per pipe in total. That is
  // far more than a Linux pipe buffers, so the child can finish only while both pipes are being
  // drained.
  auto result = run_process(kSh, {"-c", script}, {.capture = true});
  ASSERT_TRUE(result.ok()) << result.error().message();
  EXPECT_FALSE(result.value().signaled);
  EXPECT_EQ(result.value().exit_code, 3);
  EXPECT_EQ(result.value().out, std::string(2400000, 'o'));
  EXPECT_EQ(result.value().err, std::string(2400000, 'e'));
}

TEST(Process, TellsCannotStartFromFailureFromSignal) {
  auto missing = run_process("/nonexistent/program", {});
  ASSERT_FALSE(missing.ok());
  // The message must name the program, since no exit code exists to report.
  EXPECT_NE(missing.error().message().find("/nonexistent/program"), std::string::npos);

  auto failing = run_process(kSh, {"-c", "exit 7"}, {.capture = true});
  ASSERT_TRUE(failing.ok());
  EXPECT_FALSE(failing.value().success());
  EXPECT_EQ(failing.value().exit_code, 7);

  // `$$` is the shell's own process id, so the shell itself dies of SIGTERM instead of reporting a
  // child's death as an exit code.
  auto killed = run_process(kSh, {"-c", "kill -TERM $$"}, {.capture = true});
  ASSERT_TRUE(killed.ok());
  EXPECT_TRUE(killed.value().signaled);
  EXPECT_EQ(killed.value().signal, SIGTERM);

  auto ok = run_process(kSh, {"-c", "true"});
  ASSERT_TRUE(ok.ok());
  EXPECT_TRUE(ok.value().success());
}

TEST(Process, ArgumentsEnvironmentStdinAndDirectory) {
  auto dir = TempDir::create();
  ASSERT_TRUE(dir.ok());
  ::setenv("NORVA_TEST_DROPPED", "present", 1);
  // The variable is set in the parent beforehand so that std::nullopt has something to remove.
  // `${NORVA_TEST_DROPPED-unset}` prints "unset" only for an absent variable; an empty one would
  // print as nothing.
  ProcessOptions options{.capture = true,
                         .env = {{"NORVA_TEST_SET", "v a l"}, {"NORVA_TEST_DROPPED", std::nullopt}},
                         .cwd = dir.value().path()};
  // Arguments arrive unsplit; stdin is empty; the variable changes apply.
  auto result = run_process(
      kSh,
      {"-c", "printf '[%s]' \"$1\" \"$NORVA_TEST_SET\" \"${NORVA_TEST_DROPPED-unset}\"; cat; pwd -P",
       "sh", "one two"},
      options);
  ::unsetenv("NORVA_TEST_DROPPED");
  // The variable is removed before this line because a failed ASSERT leaves the test at once and
  // would leak it into later tests.
  ASSERT_TRUE(result.ok());
  // "sh" becomes `$0` and "one two" `$1`. printf repeats its format for each argument, hence three
  // brackets; cat adds nothing because stdin is at its end. `pwd -P` prints the resolved path, so
  // the expected one is canonicalized too.
  EXPECT_EQ(result.value().out,
            "[one two][v a l][unset]" + canonicalize(dir.value().path()).value() + "\n");
}

class PathLookupTest : public ::testing::Test {
 protected:
  // A failed ASSERT here makes GoogleTest skip the test body, so no test runs without its
  // directories.
  void SetUp() override {
    auto dir = TempDir::create();
    ASSERT_TRUE(dir.ok());
    dir_.emplace(std::move(dir).value());
    for (const char* sub : {"first", "second", "third"}) {
      ASSERT_TRUE(create_directories(at(sub)).ok());
    }
  }
  std::string at(const std::string& name) const { return dir_->path() + "/" + name; }
  // chmod sets the mode exactly, whatever the umask did to the new file. A failed ASSERT returns
  // only from this helper, not from the test that called it.
  void make_program(const std::string& name, mode_t mode) {
    ASSERT_TRUE(write_file(at(name), "#!/bin/sh\n").ok());
    ASSERT_EQ(::chmod(at(name).c_str(), mode), 0);
  }
  // Empty until SetUp fills it, so at() and make_program() must not be called earlier.
  std::optional<TempDir> dir_;
};

TEST_F(PathLookupTest, SkipsWhatCannotRunAndEntriesThatAreNotAbsolute) {
  make_program("first/tool", 0644);  // not executable: skipped
  ASSERT_TRUE(create_directories(at("second/tool")).ok());  // a directory: skipped
  make_program("third/tool", 0755);
  const std::string path = at("first") + ":" + at("second") + ":" + at("third");
  EXPECT_EQ(search_path_in("tool", path), at("third/tool"));

  make_program("second/other", 0700);
  make_program("third/other", 0700);
  EXPECT_EQ(search_path_in("other", path), at("second/other")) << "first hit wins";
  // The trailing slash of an entry is not doubled in the result, and the empty entry after the
  // colon does no harm.
  EXPECT_EQ(search_path_in("other", at("second") + "/:"), at("second/other"));

  // Relative, "." and empty entries are never searched, even from the
  // directory that holds the program.
  ASSERT_EQ(::chdir(at("third").c_str()), 0);
  EXPECT_EQ(search_path_in("tool", std::string(".:third:::")), std::nullopt);
  EXPECT_EQ(search_path_in("tool", std::nullopt), std::nullopt);
  EXPECT_EQ(search_path_in("missing", path), std::nullopt);

  // Names with a directory part are taken only as absolute paths.
  EXPECT_EQ(search_path_in(at("third/tool"), std::nullopt), at("third/tool"));
  EXPECT_EQ(search_path_in(at("first/tool"), std::nullopt), std::nullopt);
  // The current directory is still "third", where ./tool exists and can run, so the refusal comes
  // from the form of the name alone.
  EXPECT_EQ(search_path_in("./tool", path), std::nullopt);
  EXPECT_EQ(search_path_in("..", path), std::nullopt);
  ASSERT_EQ(::chdir("/"), 0);
}

TEST_F(PathLookupTest, ToolOverrideVariable) {
  make_program("first/node", 0755);
  make_program("first/node18", 0755);
  make_program("second/node", 0755);
  make_program("second/plain-file", 0644);
  // "first" comes before "second", so a result of first/node means the default lookup and
  // second/node can only come from the override.
  testing::ScopedEnv path("PATH", at("first") + ":" + at("second"));
  const char* var = "NORVA_TEST_TOOL";
  const struct {
    std::optional<std::string> value;
    std::optional<std::string> found;
  } cases[] = {
      {std::nullopt, at("first/node")},            // unset: the default name
      {std::string(), at("first/node")},           // empty: the same
      {std::string("\xff"), at("first/node")},    // not UTF-8: counts as unset
      {std::string("node18"), at("first/node18")}, // a bare name is searched instead
      {std::string("node19"), std::nullopt},       // ...and the default is not tried
      {at("second/node"), at("second/node")},      // an absolute path is taken as is
      {at("second/missing"), std::nullopt},
      {at("second/plain-file"), std::nullopt},     // not executable
      {at("second"), std::nullopt},                // a directory
      {std::string("first/node"), std::nullopt},   // relative with a directory part
      {std::string("./node"), std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value.value_or("(unset)"));
    testing::ScopedEnv env(var, c.value);
    EXPECT_EQ(find_tool("node", var), c.found);
  }
  // A null variable name means that no override is consulted.
  EXPECT_EQ(find_tool("node", nullptr), at("first/node"));
  testing::ScopedEnv no_path("PATH", std::nullopt);
  EXPECT_EQ(find_tool("node", nullptr), std::nullopt);
  testing::ScopedEnv absolute(var, at("second/node"));
  EXPECT_EQ(find_tool("node", var), at("second/node")) << "PATH is not needed for an absolute override";
}

TEST(PathLookup, FindsARealProgramOnTheProcessPath) {
  auto sh = search_path("sh");
  ASSERT_TRUE(sh.has_value());
  auto result = run_process(*sh, {"-c", "echo hi"}, {.capture = true});
  ASSERT_TRUE(result.ok());
  EXPECT_EQ(result.value().out, "hi\n");
}

}  // namespace
}  // namespace norva
