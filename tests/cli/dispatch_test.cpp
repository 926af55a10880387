/*
 * Checks in-process how a command's result becomes an exit code and stream text, and how work runs
 * on the compile worker thread. Output is captured by file descriptor around the call, and the
 * lambdas hand back codes through captured variables. A failure returned as a value ends in an
 * error line, while an exception escaping the worker ends in its own code and a message naming the
 * thread.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "base/thread.h"
#include "cli/commands/commands.h"
#include "cli/dispatch.h"
#include "support/capture.h"

namespace norva::cli {
namespace {

using testing::capture_fd;
using testing::ScopedEnv;

TEST(Dispatch, VerbosityRule) {
  EXPECT_EQ(verbosity_of(false, false), 1u);
  EXPECT_EQ(verbosity_of(false, true), 2u);
  EXPECT_EQ(verbosity_of(true, false), 0u);
  EXPECT_EQ(verbosity_of(true, true), 0u);  // quiet wins
}

TEST(Dispatch, FailedCommandPrintsOneErrorLineAndGivesOne) {
  // Colour is expected below, so NO_COLOR must be unset and TERM must name a capable terminal,
  // whatever the caller's environment holds.
  ScopedEnv env("NO_COLOR", std::nullopt);
  ScopedEnv term("TERM", std::string("xterm"));
  int code = -1;
  std::string out;
  const std::string err = testing::capture_fd_on_terminal(2, [&] {
    out = capture_fd(1, [&] { code = finish_command(Error("it broke")); });
  });
  EXPECT_EQ(code, kExitCommandError);
  EXPECT_EQ(err, "\x1b[1m\x1b[31mError: it broke\x1b[39m\x1b[0m\n");
  EXPECT_EQ(out, "");

  const std::string quiet = capture_fd(2, [&] { code = finish_command(Status()); });
  EXPECT_EQ(code, kExitOk);
  EXPECT_EQ(quiet, "");
}

TEST(Dispatch, NotBuiltErrorNamesTheCommand) {
  EXPECT_EQ(not_built("lint").message(), "`norva lint` is not built yet");
}

TEST(Dispatch, WatchWithEmitCertIsRefusedBeforeAnythingRuns) {
  CompileArgs args;
  // The path does not exist, so a usage error instead of a read error shows that the options are
  // checked first.
  args.file = "/nonexistent/never-read.nv";
  args.watch = true;
  args.emit_cert = true;
  int code = -1;
  const std::string err = capture_fd(2, [&] { code = dispatch(Cli{args, false, false}); });
  EXPECT_EQ(code, kExitUsage);
  EXPECT_EQ(err, "error: --emit-cert is not supported with --watch\n");
}

TEST(Worker, RunsOnANamedThreadWithTheBigStack) {
  std::string name;
  std::size_t stack = 0;
  const int code = run_on_worker([&] {
    name = current_thread_name();
    stack = current_thread_stack_size();
    return 7;
  });
  EXPECT_EQ(code, 7);
  EXPECT_EQ(name, "norva-compile");
  EXPECT_GE(stack, kWorkerStackBytes);
}

TEST(Worker, EscapingExceptionEndsWithCode101NamingTheWorker) {
  int code = -1;
  const std::string err = capture_fd(2, [&] {
    code = run_on_worker([]() -> int { throw std::runtime_error("index out of range"); });
  });
  EXPECT_EQ(code, kExitWorkerFault);
  EXPECT_EQ(err, "thread 'norva-compile' panicked: index out of range\n");

  // An int carries no what() text, so just the thread name is checked.
  const std::string unknown = capture_fd(2, [&] { code = run_on_worker([]() -> int { throw 42; }); });
  EXPECT_EQ(code, kExitWorkerFault);
  EXPECT_NE(unknown.find("norva-compile"), std::string::npos);
}

}  // namespace
}  // namespace norva::cli
