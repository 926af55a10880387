// What the commands leave behind when the world around them fails or is
// hostile: a write cut short by a file-size limit leaves no file that looks
// finished, a product that cannot reach standard output fails the command,
// and no path or source byte drives the terminal that shows a message.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "base/fs.h"
#include "support/norva_binary.h"
#include "support/temp_dir.h"

namespace norva {
namespace {

using testing::norva_bin;
using testing::run_norva;
using testing::TempDir;

struct Ended {
  int exit_code = -1;
  std::string err;
};

// Runs `argv` (its first word a path, or a program found on PATH) in `cwd`
// with standard output on `out_fd` and the files it may write capped at
// `size_limit` bytes (0: no cap), as `ulimit -f` in a shell would; standard
// error is captured.
Ended spawn(const std::string& cwd, const std::vector<std::string>& argv, int out_fd, rlim_t size_limit) {
  int err_pipe[2];
  EXPECT_EQ(::pipe(err_pipe), 0);
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  const pid_t pid = ::fork();
  if (pid == 0) {
    if (::chdir(cwd.c_str()) != 0) ::_exit(126);
    ::signal(SIGXFSZ, SIG_DFL);  // as a shell starts it: the signal would kill
    if (size_limit != 0) {
      const rlimit limit{size_limit, size_limit};
      ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    ::dup2(out_fd, STDOUT_FILENO);
    ::dup2(err_pipe[1], STDERR_FILENO);
    ::close(err_pipe[0]);
    ::setenv("NO_COLOR", "1", 1);
    ::execvp(args[0], args.data());
    ::_exit(127);
  }
  ::close(err_pipe[1]);
  Ended ended;
  char buf[4096];
  ssize_t n;
  while ((n = ::read(err_pipe[0], buf, sizeof buf)) > 0) ended.err.append(buf, static_cast<std::size_t>(n));
  ::close(err_pipe[0]);
  int status = 0;
  EXPECT_EQ(::waitpid(pid, &status, 0), pid);
  EXPECT_FALSE(WIFSIGNALED(status)) << argv[0] << " killed by signal " << WTERMSIG(status);
  if (WIFEXITED(status)) ended.exit_code = WEXITSTATUS(status);
  return ended;
}

// Runs norva with standard output sent to `stdout_path`.
Ended run_limited(const std::string& cwd, const std::vector<std::string>& args, const std::string& stdout_path,
                  rlim_t size_limit) {
  std::vector<std::string> argv{norva_bin()};
  argv.insert(argv.end(), args.begin(), args.end());
  const int out = ::open(stdout_path.c_str(), O_WRONLY | O_CLOEXEC);
  EXPECT_GE(out, 0) << stdout_path;
  const Ended ended = spawn(cwd, argv, out, size_limit);
  ::close(out);
  return ended;
}

// A module whose JavaScript is far larger than the cap used below.
std::string big_module() {
  std::string source;
  for (int i = 0; i < 2000; ++i) source += "value_" + std::to_string(i) + " = " + std::to_string(i) + "\n";
  return source;
}

TEST(HostileOutput, WriteCutShortLeavesNoPartialFile) {
  TempDir dir;
  dir.write("big.nv", big_module());
  dir.write("big.nvc", big_module());
  const rlim_t cap = 8192;
  struct Case {
    std::vector<std::string> args;
    std::string output;
    bool existed;  // an earlier build's output is in place
  };
  const Case cases[] = {
      {{"compile", "big.nv", "--no-dts"}, "big.js", false},
      {{"compile", "big.nv", "--no-dts"}, "big.js", true},
      {{"expand", "big.nvc", "-o", "expanded.nv", "--force"}, "expanded.nv", false},
      {{"expand", "big.nvc", "-o", "expanded.nv", "--force"}, "expanded.nv", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args[0] + (c.existed ? " over an earlier output" : " into nothing"));
    ASSERT_TRUE(remove_all(dir / c.output).ok());
    if (c.existed) {
      const Ended first = run_limited(dir.path(), c.args, "/dev/null", 0);
      ASSERT_EQ(first.exit_code, 0) << first.err;
      ASSERT_TRUE(read_file(dir / c.output).ok());
    }
    const Ended cut = run_limited(dir.path(), c.args, "/dev/null", cap);
    EXPECT_EQ(cut.exit_code, 1) << cut.err;
    EXPECT_NE(cut.err.find(c.output), std::string::npos) << cut.err;
    EXPECT_NE(cut.err.find("File too large"), std::string::npos) << cut.err;
    auto kind = inspect_path(dir / c.output);
    ASSERT_TRUE(kind.ok());
    EXPECT_EQ(kind.value(), PathKind::Absent) << "a part of " << c.output << " was left";
  }
}

TEST(HostileOutput, ProductThatCannotReachStandardOutputFailsTheCommand) {
  TempDir dir;
  dir.write("small.nv", "x = 1\nprint(x)\n");
  dir.write("small.nvc", "x = 1\n");
  const std::vector<std::string> commands[] = {
      {"compile", "small.nv", "--stdout"},
      {"expand", "small.nvc"},
  };
  for (const auto& args : commands) {
    SCOPED_TRACE(args[0]);
    const Ended full = run_limited(dir.path(), args, "/dev/full", 0);
    EXPECT_EQ(full.exit_code, 1);
    EXPECT_NE(full.err.find("standard output"), std::string::npos) << full.err;
    EXPECT_NE(full.err.find("No space left on device"), std::string::npos) << full.err;
    // The same command with room to write succeeds: the failure was the disk.
    EXPECT_EQ(run_limited(dir.path(), args, "/dev/null", 0).exit_code, 0);
  }
}

std::string last_line(const std::string& text) {
  std::string_view t = text;
  while (!t.empty() && t.back() == '\n') t.remove_suffix(1);
  const std::size_t nl = t.rfind('\n');
  return std::string(nl == std::string_view::npos ? t : t.substr(nl + 1));
}

// A program whose output cannot be written stops as under CPython: the
// same status and the same exception line, whether the device is full or
// the reader has gone away.
TEST(HostileOutput, ProgramOutputThatCannotBeWrittenFailsTheRun) {
  TempDir dir;
  const std::string program = "for i in range(20000):\n    print(i)\n";
  dir.write("loud.nv", program);
  dir.write("loud.py", program);
  const std::vector<std::string> norva = {norva_bin(), "run", "loud.nv"};
  const std::vector<std::string> python = {"python3", "loud.py"};
  for (const char* sink : {"/dev/full", "/dev/null", "a pipe nobody reads"}) {
    SCOPED_TRACE(sink);
    const auto ran = [&](const std::vector<std::string>& argv) {
      int fds[2] = {-1, -1};
      if (std::string(sink).starts_with("/dev/")) {
        fds[1] = ::open(sink, O_WRONLY);
      } else {
        EXPECT_EQ(::pipe(fds), 0);
        ::close(fds[0]);
      }
      const Ended ended = spawn(dir.path(), argv, fds[1], 0);
      ::close(fds[1]);
      return ended;
    };
    const Ended expected = ran(python);
    const Ended got = ran(norva);
    EXPECT_EQ(got.exit_code, expected.exit_code) << got.err;
    if (expected.exit_code == 0) {
      EXPECT_EQ(got.err, "");
    } else {
      EXPECT_EQ(last_line(got.err), last_line(expected.err)) << got.err;
    }
  }
}

// With colour off, no ESC byte may reach the terminal, whatever the file
// name or the source holds; each case also shows the text it is about.
TEST(HostileOutput, PathsAndSourceBytesNeverReachTheTerminalRaw) {
  TempDir dir;
  const std::string esc_name = "a\x1b]0;owned\x07\x1b[2Jb.nv";
  dir.write(esc_name, "x = 1\n");
  // The report of an uncaught exception carries its message, which may
  // hold any byte of the program.
  dir.write("boom.nv", "def f():\n    raise ValueError('x \x1b[31mred')  # \x1b[31mred\nf()\n");
  dir.write("shorthand.nvc", "x = 1\n");
  struct Case {
    std::vector<std::string> args;
    int exit_code;
    std::string shown;  // escaped text the output must hold
  };
  const std::string missing = "gone\x1b[31m.nv";
  const Case cases[] = {
      {{"check", esc_name}, 0, "a\\u{1b}]0;owned\\u{7}\\u{1b}[2Jb.nv"},
      {{"check", missing}, 1, "gone\\u{1b}[31m.nv"},
      {{"compile", missing}, 1, "gone\\u{1b}[31m.nv"},
      {{"run", missing}, 1, "gone\\u{1b}[31m.nv"},
      {{"fmt", missing}, 1, "gone\\u{1b}[31m.nv"},
      {{"expand", missing}, 1, "gone\\u{1b}[31m.nv"},
      {{"expand", "shorthand.nvc", "-o", "out\x1b[31m.nv"}, 0, "out\\u{1b}[31m.nv"},
      {{"run", "--explain", "boom.nv"}, 1, "\\u{1b}[31mred"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args[0] + " " + c.args[1]);
    const ProcessResult r = run_norva(dir.path(), c.args);
    EXPECT_EQ(r.exit_code, c.exit_code) << r.err;
    const std::string all = r.out + r.err;
    EXPECT_EQ(all.find('\x1b'), std::string::npos) << all;
    EXPECT_EQ(all.find('\x07'), std::string::npos) << all;
    EXPECT_NE(all.find(c.shown), std::string::npos) << all;
  }
}

}  // namespace
}  // namespace norva
