// When norva colours what it writes: the status printers and the rendered
// reports decide alike, for a terminal only (a pseudo-terminal here), never
// for a pipe, and never under TERM=dumb or with NO_COLOR set, even empty.

#include <gtest/gtest.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "base/fs.h"
#include "support/norva_binary.h"
#include "support/temp_tree.h"

namespace norva {
namespace {

// Runs norva with both its streams on a fresh pseudo-terminal and returns
// all it wrote. The child's environment is this one with TERM and NO_COLOR
// as given (nothing: unset).
std::string run_on_terminal(const std::string& cwd, const std::vector<std::string>& args,
                            const std::optional<std::string>& term, const std::optional<std::string>& no_color) {
  const std::string bin = testing::norva_bin();
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(bin.c_str()));
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  // The environment is built before the fork: the child only changes
  // directory and executes.
  std::vector<std::string> env_text;
  for (char** e = environ; *e != nullptr; ++e) {
    const std::string entry = *e;
    if (entry.starts_with("TERM=") || entry.starts_with("NO_COLOR=")) continue;
    env_text.push_back(entry);
  }
  if (term) env_text.push_back("TERM=" + *term);
  if (no_color) env_text.push_back("NO_COLOR=" + *no_color);
  env_text.push_back("NORVA_NO_CACHE=1");
  std::vector<char*> envp;
  for (std::string& entry : env_text) envp.push_back(entry.data());
  envp.push_back(nullptr);
  int master = -1;
  const pid_t pid = ::forkpty(&master, nullptr, nullptr, nullptr);
  if (pid == 0) {
    if (::chdir(cwd.c_str()) != 0) ::_exit(126);
    ::execve(bin.c_str(), argv.data(), envp.data());
    ::_exit(127);
  }
  EXPECT_GT(pid, 0) << "forkpty failed";
  if (pid <= 0) return {};
  std::string out;
  char buffer[4096];
  for (;;) {
    const ssize_t n = ::read(master, buffer, sizeof buffer);
    if (n <= 0) break;  // EIO once the child has closed the terminal
    out.append(buffer, static_cast<std::size_t>(n));
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  ::close(master);
  return out;
}

class ColourTest : public testing::TempTreeTest {};

TEST_F(ColourTest, TerminalEnvironmentAndStreamDecideTogether) {
  put("bad.nv", "x = (1,\n");
  put("app.nv", "print(1)\n");
  const std::string report_colour = "\x1b[31mError\x1b[0m: '(' was never closed";
  const std::string line_colour = "\x1b[1m\x1b[31mError: 1 error(s) found";
  const std::string success_colour = "\x1b[32mCompiled app.nv";
  const struct {
    const char* name;
    bool terminal;
    std::optional<std::string> term;
    std::optional<std::string> no_color;
    bool coloured;
  } cases[] = {
      {"terminal", true, "xterm", std::nullopt, true},
      {"terminal, NO_COLOR empty", true, "xterm", "", false},
      {"terminal, NO_COLOR set", true, "xterm", "1", false},
      {"terminal, TERM=dumb", true, "dumb", std::nullopt, false},
      {"pipe", false, "xterm", std::nullopt, false},
      {"pipe, NO_COLOR set", false, "xterm", "1", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::string failed;
    std::string compiled;
    if (c.terminal) {
      failed = run_on_terminal(root_, {"check", "bad.nv"}, c.term, c.no_color);
      compiled = run_on_terminal(root_, {"compile", "app.nv", "--target", "js", "--no-dts", "--force"}, c.term,
                                 c.no_color);
    } else {
      const testing::EnvChanges env = {{"TERM", c.term}, {"NO_COLOR", c.no_color}, {"NORVA_NO_CACHE", "1"}};
      const ProcessResult r = testing::run_captured(testing::norva_bin(), {"check", "bad.nv"}, root_, env);
      failed = r.out + r.err;
      const ProcessResult s = testing::run_captured(
          testing::norva_bin(), {"compile", "app.nv", "--target", "js", "--no-dts", "--force"}, root_, env);
      compiled = s.out + s.err;
    }
    EXPECT_NE(failed.find("was never closed"), std::string::npos) << failed;
    EXPECT_NE(compiled.find("Compiled app.nv"), std::string::npos) << compiled;
    if (c.coloured) {
      EXPECT_NE(failed.find(report_colour), std::string::npos) << failed;
      EXPECT_NE(failed.find(line_colour), std::string::npos) << failed;
      EXPECT_NE(compiled.find(success_colour), std::string::npos) << compiled;
    } else {
      EXPECT_EQ(failed.find('\x1b'), std::string::npos) << failed;
      EXPECT_EQ(compiled.find('\x1b'), std::string::npos) << compiled;
    }
  }
}

}  // namespace
}  // namespace norva
