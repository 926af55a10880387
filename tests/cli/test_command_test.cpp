// Runs `norva test` as a user would, on test modules laid out in a
// temporary directory, with Node.js running the compiled modules, and
// compares standard output, standard error and the exit code. Node's own
// crash reports name random working directories, so failures are compared
// up to their first line where the command shows more.

#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <optional>
#include <string>
#include <vector>

#include "base/fs.h"
#include "base/path.h"
#include "base/process.h"
#include "support/norva_binary.h"
#include "support/temp_dir.h"

namespace norva {
namespace {

using testing::TempDir;

const char* kPasses = "def add(a, b):\n    return a + b\n\nassert add(2, 3) == 5\n";
const char* kAssertFails = "total = sum([1, 2, 3])\nassert total == 7, 'total is ' + str(total)\n";

// Each run gets TMPDIR of its own, so what the command leaves behind there
// can be seen.
struct TestRun {
  ProcessResult result;
  std::vector<std::string> left_in_tmp;
};

TestRun norva_test(const TempDir& tmp, const std::string& cwd, std::vector<std::string> args,
               testing::EnvChanges env = {}) {
  const std::string scratch = tmp / "scratch";
  EXPECT_TRUE(create_directories(scratch).ok());
  env.emplace_back("TMPDIR", scratch);
  args.insert(args.begin(), "test");
  TestRun run{testing::run_norva(cwd, args, std::move(env)), {}};
  auto listed = list_directory(scratch);
  if (listed.ok()) {
    for (const auto& entry : listed.value()) run.left_in_tmp.push_back(entry.name);
  }
  return run;
}

TEST(TestCommand, Outcomes) {
  TempDir tmp;
  tmp.write("two/test_a.nv", kPasses);
  tmp.write("two/b_test.nv", kAssertFails);
  tmp.write("two/helper.nv", "raise ValueError('not a test module')\n");
  tmp.write("green/test_one.nv", kPasses);
  tmp.write("green/sub/two_test.nv", "import math\nassert math.floor(2.5) == 2\nassert math.sqrt(16) == 4.0\n");
  tmp.write("syntax/test_bad.nv", "x = = 2\ny = 1\nz = = 3\n");
  tmp.write("syntax/test_good.nv", kPasses);
  tmp.write("unsupported/test_id.nv", "print('never')\nprint(id(1))\n");
  tmp.write("single/app.nv", kPasses);
  tmp.write("single/test_x.py", kPasses);
  tmp.mkdir("empty");
  const std::string two = tmp / "two";
  const std::string summary_two =
      "Discovered 2 test file(s)\n\n  FAIL b_test.nv\n  PASS test_a.nv\n\n1 passed, 1 failed, 2 total\n\n"
      "Failures:\n  ./b_test.nv \xE2\x80\x94 Test failed:\n";
  const struct {
    const char* what;
    std::string cwd;
    std::vector<std::string> args;
    int code;
    std::string out;
    std::string err;  // exact, or "..." and what it ends with
  } table[] = {
      {"one passes, one fails, helpers are not tests", two, {}, 1, summary_two, "Error: 1 test(s) failed\n"},
      {"quiet", two, {"--quiet"}, 1, "", "Error: 1 test(s) failed\n"},
      {"nested files in path order, a standard-library import", tmp / "green", {}, 0,
       "Discovered 2 test file(s)\n\n  PASS two_test.nv\n  PASS test_one.nv\n\n2 passed, 0 failed, 2 total\n", ""},
      {"a syntax error fails that file only", tmp.path(), {"syntax"}, 1,
       "Discovered 2 test file(s)\n\n  FAIL test_bad.nv\n  PASS test_good.nv\n\n1 passed, 1 failed, 2 total\n\n"
       "Failures:\n  syntax/test_bad.nv \xE2\x80\x94 Parse error in test_bad.nv: Unexpected token: =, "
       "Unexpected token: =\n",
       "Error: 1 test(s) failed\n"},
      {"a compile error fails the file before it runs", tmp.path(), {"unsupported"}, 1,
       "Discovered 1 test file(s)\n\n  FAIL test_id.nv\n\n0 passed, 1 failed, 1 total\n\nFailures:\n"
       "  unsupported/test_id.nv \xE2\x80\x94 Compile error in test_id.nv: builtin 'id' is not supported yet "
       "(norvaforge-v3.x); previously this compiled to a bare JS identifier and crashed at runtime with "
       "ReferenceError\n",
       "Error: 1 test(s) failed\n"},
      {"a single file is a test whatever its name", tmp.path(), {"single/app.nv"}, 0,
       "Discovered 1 test file(s)\n\n  PASS app.nv\n\n1 passed, 0 failed, 1 total\n", ""},
      {"a single file must be a source file", tmp.path(), {"single/test_x.py"}, 0,
       "No test files found (looking for test_*.nv or *_test.nv)\n", ""},
      {"an empty directory", tmp / "empty", {}, 0, "No test files found (looking for test_*.nv or *_test.nv)\n", ""},
      {"an empty directory, quiet", tmp / "empty", {"--quiet"}, 0, "", ""},
      {"a missing path", tmp.path(), {"nope"}, 1, "", "Error: Path not found: nope\n"},
  };
  for (const auto& row : table) {
    SCOPED_TRACE(row.what);
    const TestRun run = norva_test(tmp, row.cwd, row.args);
    EXPECT_EQ(run.result.exit_code, row.code);
    EXPECT_EQ(run.result.out, row.out);
    if (row.err.starts_with("...")) {
      EXPECT_TRUE(run.result.err.ends_with(row.err.substr(3))) << run.result.err;
    } else {
      EXPECT_EQ(run.result.err, row.err);
    }
    EXPECT_EQ(run.left_in_tmp, std::vector<std::string>{}) << "working directories left behind";
  }
}

// With the command's own -v every passing module's output and every
// failure text is shown four spaces in, whatever the global flags say.
TEST(TestCommand, VerboseShowsOutputIndented) {
  TempDir tmp;
  tmp.write("test_talks.nv", "print('first')\nprint('second')\n");
  tmp.write("test_fails.nv", kAssertFails);
  const std::vector<std::vector<std::string>> argvs = {
      {"test", "-v"}, {"test", "--verbose"}, {"--quiet", "test", "-v"}};
  for (const auto& argv : argvs) {
    SCOPED_TRACE(::testing::PrintToString(argv));
    const TestRun run{testing::run_norva(tmp.path(), argv), {}};
    EXPECT_EQ(run.result.exit_code, 1);
    const std::string& out = run.result.out;
    const std::string head =
        "Discovered 2 test file(s)\n\nRunning ./test_fails.nv...\n  FAIL test_fails.nv\n    Test failed:\n    ";
    EXPECT_EQ(out.substr(0, head.size()), head) << out;
    EXPECT_NE(out.find("total is 6\n    "), std::string::npos) << out;
    const std::string tail =
        "Running ./test_talks.nv...\n  PASS test_talks.nv\n    first\n    second\n\n1 passed, 1 failed, 2 total\n\n"
        "Failures:\n  ./test_fails.nv \xE2\x80\x94 Test failed:\n";
    ASSERT_GE(out.size(), tail.size());
    EXPECT_EQ(out.substr(out.size() - tail.size()), tail) << out;
  }
}

// A failing module is reported by Python's exception line, never by the
// host's echo of the generated line that threw, however long it is.
TEST(TestCommand, FailuresShowPythonsExceptionLine) {
  TempDir tmp;
  std::string long_list = "[";
  for (int i = 0; i < 20000; ++i) long_list += "1, ";
  long_list += "1]";
  tmp.write("test_long.nv", "assert len(" + long_list + ") == 1, 'not one'\n");
  tmp.write("test_key.nv", "d = {'a': 1}\nprint(d['b'])\n");
  const TestRun run{testing::run_norva(tmp.path(), {"test", "-v"}), {}};
  EXPECT_EQ(run.result.exit_code, 1);
  const std::string& out = run.result.out;
  EXPECT_NE(out.find("  FAIL test_key.nv\n    Test failed:\n    KeyError: 'b'\n        at "), std::string::npos) << out;
  EXPECT_NE(out.find("  FAIL test_long.nv\n    Test failed:\n    AssertionError: not one\n        at "),
            std::string::npos)
      << out.substr(0, 2000);
  EXPECT_EQ(out.find("1, 1, 1"), std::string::npos) << out.substr(0, 2000);
  EXPECT_EQ(out.find("Node.js v"), std::string::npos) << out.substr(0, 2000);
}

// What the command makes of the program that runs the modules: one that is
// missing fails every file with the same text; one that fails with nothing
// on standard error is reported by its standard output.
TEST(TestCommand, NodeMissingOrSilent) {
  TempDir tmp;
  tmp.write("test_a.nv", kPasses);
  tmp.write("test_b.nv", kPasses);
  const std::string fake = tmp.write("bin/fake-node", "#!/bin/sh\necho 'only on stdout'\necho 'second line'\nexit 4\n");
  ASSERT_EQ(::chmod(fake.c_str(), 0755), 0);
  const std::string missing = "could not find `node` on PATH \xE2\x80\x94 install Node.js or set NORVA_NODE to its path";
  const struct {
    const char* what;
    std::string node;
    std::string out;
  } table[] = {
      {"missing", tmp / "bin/no-such-node",
       "Discovered 2 test file(s)\n\n  FAIL test_a.nv\n  FAIL test_b.nv\n\n0 passed, 2 failed, 2 total\n\nFailures:\n"
       "  ./test_a.nv \xE2\x80\x94 " + missing + "\n  ./test_b.nv \xE2\x80\x94 " + missing + "\n"},
      {"silent on standard error", fake,
       "Discovered 2 test file(s)\n\n  FAIL test_a.nv\n  FAIL test_b.nv\n\n0 passed, 2 failed, 2 total\n\nFailures:\n"
       "  ./test_a.nv \xE2\x80\x94 Test failed:\n  ./test_b.nv \xE2\x80\x94 Test failed:\n"},
  };
  for (const auto& row : table) {
    SCOPED_TRACE(row.what);
    const TestRun run = norva_test(tmp, tmp.path(), {}, {{"NORVA_NODE", row.node}});
    EXPECT_EQ(run.result.exit_code, 1);
    EXPECT_EQ(run.result.out, row.out);
    EXPECT_EQ(run.result.err, "Error: 2 test(s) failed\n");
    EXPECT_EQ(run.left_in_tmp, std::vector<std::string>{});
  }
  const TestRun verbose = norva_test(tmp, tmp.path(), {"-v", "test_a.nv"}, {{"NORVA_NODE", fake}});
  EXPECT_NE(verbose.result.out.find("  FAIL test_a.nv\n    Test failed:\n    only on stdout\n    second line\n"),
            std::string::npos)
      << verbose.result.out;
}

// A module writing megabytes to both streams neither blocks the command
// nor fails.
TEST(TestCommand, LargeOutputOnBothStreams) {
  TempDir tmp;
  tmp.write("test_loud.nv",
            "import sys\nline = 'x' * 1000\nfor i in range(3000):\n    print(line)\n"
            "    print(line, file=sys.stderr)\n");
  const TestRun run = norva_test(tmp, tmp.path(), {});
  EXPECT_EQ(run.result.exit_code, 0) << run.result.err;
  EXPECT_EQ(run.result.out, "Discovered 1 test file(s)\n\n  PASS test_loud.nv\n\n1 passed, 0 failed, 1 total\n");
}

// Ctrl-C while a test never ends: the command passes the signal on to the
// test's program, removes its working directory and ends by the signal, as
// a shell expects of an interrupted command.
TEST(TestCommand, InterruptRemovesTheWorkingDirectory) {
  TempDir tmp;
  tmp.write("spin/test_forever.nv", "n = 0\nwhile True:\n    n += 1\n");
  const std::string scratch = tmp.mkdir("scratch");
  const std::string log = tmp / "out.txt";

  std::vector<std::string> args = {testing::norva_bin(), "test"};
  std::vector<std::string> env = {"TMPDIR=" + scratch, "NO_COLOR=1"};
  for (char** e = environ; *e != nullptr; ++e) {
    const std::string_view entry(*e);
    if (!entry.starts_with("TMPDIR=") && !entry.starts_with("NO_COLOR=")) env.emplace_back(entry);
  }
  std::vector<char*> argv, envp;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  for (std::string& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  const std::string cwd = tmp / "spin";

  const pid_t pid = ::fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    // Whoever started this test may have set Ctrl-C aside (a background
    // job); the command must see it as a terminal delivers it.
    ::signal(SIGINT, SIG_DFL);
    const int out = ::open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (out < 0 || ::dup2(out, STDOUT_FILENO) < 0 || ::dup2(out, STDERR_FILENO) < 0 || ::chdir(cwd.c_str()) != 0)
      ::_exit(127);
    ::execve(argv[0], argv.data(), envp.data());
    ::_exit(127);
  }

  // Until the test's module is in its working directory: the program is
  // starting or running.
  bool started = false;
  for (int i = 0; i < 6000 && !started; ++i) {
    auto listed = list_directory(scratch);
    if (listed.ok() && !listed.value().empty()) {
      const auto module =
          stat_path(path::join(path::join(scratch, listed.value().front().name), "norva_test_test_forever.mjs"));
      started = module.ok() && module.value().kind == PathKind::Regular;
    }
    if (!started) ::usleep(10000);
  }
  EXPECT_TRUE(started) << "no working directory appeared";
  ASSERT_EQ(::kill(pid, SIGINT), 0);

  int status = 0;
  pid_t done = 0;
  for (int i = 0; i < 6000 && done == 0; ++i) {
    done = ::waitpid(pid, &status, WNOHANG);
    if (done == 0) ::usleep(10000);
  }
  if (done == 0) {
    ::kill(pid, SIGKILL);
    ::waitpid(pid, &status, 0);
    FAIL() << "norva test did not stop on SIGINT";
  }
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGINT) << "status " << status;
  auto left = list_directory(scratch);
  ASSERT_TRUE(left.ok());
  EXPECT_TRUE(left.value().empty()) << "working directory left behind: " << left.value().front().name;
  const Result<std::string> out = read_file(log);
  ASSERT_TRUE(out.ok());
  EXPECT_EQ(out.value(), "Discovered 1 test file(s)\n\n");
}

}  // namespace
}  // namespace norva
