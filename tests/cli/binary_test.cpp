// Runs the built norva binary over a table of command lines and checks
// standard output, standard error and the exit code of each.
//
// Help pages are compared with the files in golden/; after an intended
// change of the help layout, regenerate them with tools/update-golden.sh cli
// and review the diff.

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "base/fs.h"
#include "base/process.h"
#include "support/norva_binary.h"

namespace norva {
namespace {

using testing::norva_bin;

// The files are read from the source tree, and in update mode written there, through the
// NORVA_SOURCE_DIR macro.
std::string golden_path(const std::string& name) {
  return std::string(NORVA_SOURCE_DIR) + "/tests/cli/golden/" + name;
}

// An expected stream: exact text, a golden file, or text it must contain.
struct Expect {
  // The kind decides what text means: the whole stream, a file name below golden/, or a piece to
  // search for. Ignore does not read it.
  enum Kind { Exact, Golden, Contains, Ignore } kind = Exact;
  std::string text;
};
Expect exact(std::string t) { return {Expect::Exact, std::move(t)}; }
Expect golden(std::string name) { return {Expect::Golden, std::move(name)}; }
Expect contains(std::string t) { return {Expect::Contains, std::move(t)}; }
const Expect kEmpty = exact("");
const Expect kAny = {Expect::Ignore, ""};

// Must return void, because the ASSERT macros leave the function with a plain return. They end
// only this check, so run_cases still goes on to the next stream and the next case.
void check_stream(const char* which, const std::string& got, const Expect& want) {
  switch (want.kind) {
    case Expect::Exact: EXPECT_EQ(got, want.text) << which; break;
    case Expect::Contains:
      EXPECT_NE(got.find(want.text), std::string::npos) << which << " lacks: " << want.text << "\n" << got;
      break;
    case Expect::Golden: {
      const std::string file = golden_path(want.text);
      // Only the presence of the variable counts, not its value. The output is then stored and not
      // compared. Several cases share a file, such as root-help.txt, and the last one written
      // wins, so it takes a normal run afterwards to show that they agree.
      if (std::getenv("NORVA_UPDATE_GOLDEN") != nullptr) {
        ASSERT_TRUE(write_file(file, got).ok()) << file;
        break;
      }
      auto expected = read_file(file);
      // Fatal, since expected.value() below needs a file that was read.
      ASSERT_TRUE(expected.ok()) << expected.error().message();
      EXPECT_EQ(got, expected.value()) << which << " differs from " << file;
      break;
    }
    case Expect::Ignore: break;
  }
}

// Rows are filled in by position: arguments, exit code, stdout, stderr. NO_COLOR comes last and
// has a default, so that most rows can leave it out.
struct Case {
  std::vector<std::string> argv;
  int exit_code;
  Expect out;
  Expect err;
  std::optional<std::string> no_color = std::string();  // plain output unless a case says so
};

// Runs the command and returns what it did. Only argv and no_color of the case are used; the
// expected exit code and streams are for the caller to compare, which lets tests with looser
// checks pass kAny.
ProcessResult run_norva(const Case& c) {
  const std::string& home = testing::test_home();
  // HOME and both cache variables are set for each run from test_home(), so the result does not
  // depend on the values the caller's environment has for them.
  auto result = run_process(norva_bin(), c.argv,
                            {.capture = true,
                             .env = {{"NO_COLOR", c.no_color},
                                     {"HOME", home},
                                     {"XDG_CACHE_HOME", home + "/.cache"},
                                     {"NORVA_CACHE_DIR", home + "/norva-cache"}}});
  // An EXPECT and not an ASSERT, because the function returns a value. If the process could not be
  // run, the failure is recorded here and the caller gets an empty result to go on with.
  EXPECT_TRUE(result.ok()) << result.error().message();
  return result.ok() ? std::move(result).value() : ProcessResult{};
}

void run_cases(const std::vector<Case>& cases) {
  for (const Case& c : cases) {
    // Adds the command line to each failure below, since the cases share the same few check lines.
    SCOPED_TRACE("norva " + ::testing::PrintToString(c.argv));
    const ProcessResult r = run_norva(c);
    // Checked apart from the exit code, so that a crash is reported with its signal number.
    EXPECT_FALSE(r.signaled) << "signal " << r.signal;
    EXPECT_EQ(r.exit_code, c.exit_code);
    check_stream("stdout", r.out, c.out);
    check_stream("stderr", r.err, c.err);
  }
}

// A path that names nothing, so that commands which exist one day fail
// harmlessly instead of writing anything.
const std::string kNoFile = "/nonexistent/norva-cli-test/app.nv";

// Help that was asked for goes to stdout with exit 0. A bare norva or a bare cache prints the same
// page to stderr with exit 2, which is why one golden file serves both streams. For compile, -h
// gives the short page, while --help and help compile give the long one. The version is spelled
// out in the first two rows and has to change with the program's.
TEST(Binary, VersionAndHelp) {
  run_cases({
      {{"--version"}, 0, exact("norva 0.2.9\n"), kEmpty},
      {{"-V"}, 0, exact("norva 0.2.9\n"), kEmpty},
      {{}, 2, kEmpty, golden("root-help.txt")},
      {{"-h"}, 0, golden("root-help.txt"), kEmpty},
      {{"--help"}, 0, golden("root-help.txt"), kEmpty},
      {{"help"}, 0, golden("root-help.txt"), kEmpty},
      {{"cache"}, 2, kEmpty, golden("cache-help.txt")},
      {{"--quiet", "cache"}, 2, kEmpty, golden("cache-help.txt")},
      {{"cache", "--help"}, 0, golden("cache-help.txt"), kEmpty},
      {{"help", "cache"}, 0, golden("cache-help.txt"), kEmpty},
      {{"cache", "help"}, 0, golden("cache-help.txt"), kEmpty},
      {{"compile", "-h"}, 0, golden("compile-help-short.txt"), kEmpty},
      {{"compile", "--help"}, 0, golden("compile-help-long.txt"), kEmpty},
      {{"help", "compile"}, 0, golden("compile-help-long.txt"), kEmpty},
      {{"expand", "--help"}, 0, golden("expand-help.txt"), kEmpty},
      {{"check", "--help"}, 0, golden("check-help.txt"), kEmpty},
      {{"run", "--help"}, 0, golden("run-help.txt"), kEmpty},
      {{"init", "--help"}, 0, golden("init-help.txt"), kEmpty},
      {{"test", "--help"}, 0, golden("test-help.txt"), kEmpty},
      {{"help", "fmt"}, 0, golden("fmt-help.txt"), kEmpty},
      {{"lint", "-h"}, 0, golden("lint-help.txt"), kEmpty},
      {{"bundle", "--help"}, 0, golden("bundle-help.txt"), kEmpty},
      {{"cache", "help", "status"}, 0, golden("cache-status-help.txt"), kEmpty},
      {{"cache", "clear", "-h"}, 0, golden("cache-clear-help.txt"), kEmpty},
  });
}

// The texts are quoted exactly; check the tricky ones independently of the
// golden files.
TEST(Binary, HelpTextsKeepTheirExactBytes) {
  // The UTF-8 bytes of the em dash, written as escapes so that the expected text does not depend
  // on how the compiler reads this source file. The rows below hold even when the golden files are
  // being rewritten, so an update cannot quietly accept a change to these passages.
  const std::string em = "\xE2\x80\x94";
  run_cases({
      {{"compile", "-h"},
       0,
       contains("One of: js        " + em + " JavaScript only worker    " + em +
                " JS with runtime imports from norva-runtime/core (DOM-free, Cloudflare Worker / "
                "edge-safe; B-030 follow-up D) wasm      " + em + " WASM only js+wasm   " + em +
                " JS + WASM with browser glue wasm-edge " + em +
                " Cloudflare Workers (base64-embedded WASM) wasi      " + em +
                " WASI (Node.js node:wasi) deno      " + em + " Deno (Deno.readFile loader)\n"),
       kEmpty},
      {{"compile", "--help"}, 0, contains("Default: expand `.nvc` files; pass `.nv` files through untouched"), kEmpty},
      {{"compile", "--help"}, 0, contains("Never expand, even for `.nvc`. Useful for debugging"), kEmpty},
      {{"compile", "--help"}, 0, contains("the original source text (comments, server-side logic, secrets) is NOT inlined " + em + " recommended"), kEmpty},
      {{"bundle", "-h"}, 0, contains("text is not inlined " + em + " recommended for production/edge bundles"), kEmpty},
      {{"-h"}, 0, contains("Norvaforge " + em + " "), kEmpty},
      {{"-h"}, 0, contains("  cache    Manage the incremental-compilation cache (Step 9)\n"), kEmpty},
      {{"test", "-h"}, 0, contains("  -v, --verbose  Show verbose output\n"), kEmpty},
  });
  // The value texts of --expand belong to the long help only.
  const ProcessResult short_help = run_norva({{"compile", "-h"}, 0, kAny, kAny});
  EXPECT_EQ(short_help.out.find("pass `.nv` files through untouched"), std::string::npos);
  // Also guards the check above, which would pass on empty output.
  EXPECT_NE(short_help.out.find("[possible values: auto, always, never]"), std::string::npos);
}

// Mistakes in the command line end with exit 2 and leave stdout empty. Rows with exact fix the
// whole message including its usage line; rows with contains fix only the part that tells one
// mistake from another.
TEST(Binary, UsageErrors) {
  // The ending shared by the exact messages. It starts with two line breaks because the message
  // before it has none of its own: one ends that line and the other makes the blank line before
  // Usage.
  const auto usage_tail = [](const std::string& usage) {
    return "\n\nUsage: " + usage + "\n\nFor more information, try '--help'.\n";
  };
  // The required file is given wherever a flag is under test, so that its absence is not the error
  // reported. The indent rows cover different failures: 65 is one above the limit of 64, while the
  // twenty-digit number does not even fit in 64 bits and gets its own message. ALWAYS shows that
  // values are matched by case. In the file name with raw bytes, C3 A9 is valid UTF-8 and FF never
  // is.
  run_cases({
      {{"--quiet"}, 2, kEmpty,
       exact("error: 'norva' requires a subcommand but one was not provided\n"
             "  [subcommands: compile, expand, check, run, init, test, fmt, lint, bundle, cache, help]" +
             usage_tail("norva [OPTIONS] <COMMAND>"))},
      {{"frob"}, 2, kEmpty,
       exact("error: the subcommand 'frob' wasn't recognized" + usage_tail("norva [OPTIONS] <COMMAND>"))},
      {{"cache", "purge"}, 2, kEmpty,
       exact("error: the subcommand 'purge' wasn't recognized" + usage_tail("norva cache [OPTIONS] <COMMAND>"))},
      {{"compile"}, 2, kEmpty,
       exact("error: the following required argument was not provided: <FILE>" +
             usage_tail("norva compile [OPTIONS] <FILE>"))},
      {{"bundle"}, 2, kEmpty, contains("not provided: <ENTRY>")},
      {{"compile", kNoFile, "--version"}, 2, kEmpty,
       exact("error: unexpected argument '--version' found" + usage_tail("norva compile [OPTIONS] <FILE>"))},
      {{"-q", "compile", kNoFile}, 2, kEmpty, contains("unexpected argument '-q' found")},
      {{"-v", "compile", kNoFile}, 2, kEmpty, contains("unexpected argument '-v' found")},
      {{"compile", kNoFile, "-f"}, 2, kEmpty, contains("unexpected argument '-f' found")},
      {{"compile", kNoFile, "--expand", "ALWAYS"}, 2, kEmpty,
       exact("error: invalid value 'ALWAYS' for '--expand <EXPAND>'\n  [possible values: auto, always, never]" +
             usage_tail("norva compile [OPTIONS] <FILE>"))},
      {{"fmt", "--indent", "-2"}, 2, kEmpty, contains("invalid value '-2' for '--indent <INDENT>'")},
      {{"fmt", "--indent", "two"}, 2, kEmpty, contains("invalid value 'two' for '--indent <INDENT>'")},
      {{"fmt", "--indent", "65"}, 2, kEmpty, contains("the largest value accepted is 64")},
      {{"fmt", "--indent", "99999999999999999999"}, 2, kEmpty, contains("number too large")},
      {{"compile", kNoFile, "-o", "a.js", "--output", "b.js"}, 2, kEmpty, contains("cannot be used multiple times")},
      {{"compile", kNoFile, "--output="}, 2, kEmpty, contains("a value is required for '--output <OUTPUT>'")},
      {{"compile", "-app.nv"}, 2, kEmpty, contains("to pass '-app.nv' as a value, use '-- -app.nv'")},
      {{"compile", "caf\xC3\xA9\xFF.nv"}, 2, kEmpty, contains("invalid UTF-8 was detected in one or more arguments")},
      {{"help", "frob"}, 2, kEmpty, contains("unrecognized subcommand 'frob'")},
  });
}

// Command lines the parser accepts reach their command: whatever the
// command then does, it is not a usage error.
TEST(Binary, AcceptedCommandLinesReachTheirCommand) {
  // Each row has a near neighbour that is refused in UsageErrors: compile takes --verbose but not
  // -v, a path starting with a dash passes after --, and the indent may be written +2 but not -2.
  // Opposite flags such as --dts with --no-dts are accepted together, and the parser lets any word
  // through as the target.
  const std::vector<std::vector<std::string>> accepted = {
      {"compile", kNoFile, "--target", "anything"},
      {"compile", kNoFile, "--expand", "always"},
      {"compile", kNoFile, "--emit-cert", "--dts", "--no-dts", "--stdout", "--sourcemap"},
      {"compile", kNoFile, "--verbose"},
      {"compile", kNoFile, "--quiet"},
      {"--quiet", "--verbose", "compile", kNoFile},
      {"compile", "--", "-" + kNoFile},
      {"check", kNoFile, "--syntax-only"},
      {"run", kNoFile},
      {"expand", kNoFile, "--verify"},
      {"bundle", kNoFile, "--minify", "--sourcemap"},
      {"fmt", kNoFile, "--check", "--indent", "2"},
      {"fmt", kNoFile, "--indent", "+2"},
      {"lint", kNoFile},
      {"test", kNoFile, "-v"},
      {"test", kNoFile, "--verbose"},
      {"--verbose", "test", kNoFile},
      {"cache", "status", "--quiet"},
  };
  for (const auto& argv : accepted) {
    SCOPED_TRACE("norva " + ::testing::PrintToString(argv));
    // The 1 is only there to fill the field, as run_norva does not compare it. The real condition
    // follows below.
    const ProcessResult r = run_norva({argv, 1, kAny, kAny});
    EXPECT_FALSE(r.signaled);
    // Both success and an ordinary failure prove that the command was reached; 2 is the code for
    // usage errors.
    EXPECT_TRUE(r.exit_code == 0 || r.exit_code == 1) << r.exit_code << "\n" << r.err;
    // A second sign, independent of the exit code: the full usage errors above contain this word.
    EXPECT_EQ(r.err.find("Usage:"), std::string::npos) << r.err;
  }
}

// The file does not exist, yet the answer is the flag conflict with exit 2 and not "File not
// found" with exit 1, so the refusal has to come before the file is looked up. The second row
// repeats it without a NO_COLOR value.
TEST(Binary, WatchWithEmitCertIsRefusedAtOnce) {
  run_cases({
      {{"compile", kNoFile, "--watch", "--emit-cert"}, 2, kEmpty,
       exact("error: --emit-cert is not supported with --watch\n")},
      {{"compile", kNoFile, "--watch", "--emit-cert"}, 2, kEmpty,
       exact("error: --emit-cert is not supported with --watch\n"), std::nullopt},
  });
}

// A failing command's last line goes through print_error, so it also shows
// the colour rules: into a pipe it is plain whatever NO_COLOR says (a
// terminal gets colour: tests/cli/colour_test.cpp).
TEST(Binary, CommandErrorLineAndColour) {
  // The four rows differ only in NO_COLOR: empty, set, without a value, and set to bytes that are
  // not valid UTF-8, which must not upset the command either. Exit 1 marks a command that ran and
  // failed.
  const std::vector<std::string> argv = {"compile", kNoFile};
  const std::string text = "Error: File not found: " + kNoFile;
  run_cases({
      {argv, 1, kEmpty, exact(text + "\n"), std::string()},
      {argv, 1, kEmpty, exact(text + "\n"), std::string("1")},
      {argv, 1, kEmpty, exact(text + "\n"), std::nullopt},
      {argv, 1, kEmpty, exact(text + "\n"), std::string("\xFF\xFE")},
  });
}

// Writing into a pipe nobody reads must not kill norva with SIGPIPE.
TEST(Binary, ClosedOutputPipeIsNoSignal) {
  int fds[2];
  // The read end is closed before the fork, so the child inherits no copy of it. A reader left
  // open in either process would let the write succeed, and the case would not be tested.
  ASSERT_EQ(::pipe(fds), 0);
  ::close(fds[0]);  // the reader is gone before anything is written
  // Fetched before the fork, so that the child has nothing left to do but set up its signal and
  // output and execute.
  const std::string bin = norva_bin();
  const pid_t pid = ::fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    ::signal(SIGPIPE, SIG_DFL);  // as a shell would start it
    ::dup2(fds[1], STDOUT_FILENO);
    ::execl(bin.c_str(), bin.c_str(), "--help", static_cast<char*>(nullptr));
    ::_exit(127);
  }
  ::close(fds[1]);
  int status = 0;
  // Waits for this very child, so that status is filled in before it is examined and no zombie
  // process stays behind.
  ASSERT_EQ(::waitpid(pid, &status, 0), pid);
  // What counts is that norva ended by itself; its exit code is left open. WTERMSIG has a meaning
  // only when a signal ended the process, and the message is built only in that case.
  EXPECT_FALSE(WIFSIGNALED(status)) << "killed by signal " << WTERMSIG(status);
  EXPECT_TRUE(WIFEXITED(status));
}

}  // namespace
}  // namespace norva
