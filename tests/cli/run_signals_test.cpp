// `norva run` stopped by a signal while the program runs: Node is stopped
// with it, the private working directory goes, and norva itself ends by the
// signal it was sent, as a shell expects.

#include <gtest/gtest.h>

#include <dirent.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "base/fs.h"
#include "support/norva_binary.h"
#include "support/temp_dir.h"

namespace norva {
namespace {

using testing::norva_bin;
using testing::TempDir;

// Processes whose command line mentions `needle` (Node is started on a
// program file inside the run's working directory).
std::vector<std::string> processes_mentioning(const std::string& needle) {
  std::vector<std::string> found;
  DIR* proc = ::opendir("/proc");
  if (proc == nullptr) return found;
  while (const dirent* e = ::readdir(proc)) {
    if (e->d_name[0] < '0' || e->d_name[0] > '9') continue;
    auto cmdline = read_file(std::string("/proc/") + e->d_name + "/cmdline");
    if (!cmdline.ok()) continue;
    std::string text = cmdline.value();
    for (char& c : text) c = c == '\0' ? ' ' : c;
    if (text.find(needle) != std::string::npos) found.push_back(std::string(e->d_name) + ": " + text);
  }
  ::closedir(proc);
  return found;
}

TEST(RunSignals, NodeStopsAndTheWorkingDirectoryGoes) {
  TempDir dir;
  dir.write("spin.nv", "print('ready')\nn = 0\nwhile True:\n    n += 1\n");
  for (const int sig : {SIGTERM, SIGHUP, SIGINT}) {
    SCOPED_TRACE(::strsignal(sig));
    const std::string tmp = dir.mkdir("tmp-" + std::to_string(sig));
    int out_pipe[2];
    ASSERT_EQ(::pipe(out_pipe), 0);
    const std::string bin = norva_bin();
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      for (const int s : {SIGTERM, SIGHUP, SIGINT}) ::signal(s, SIG_DFL);
      if (::chdir(dir.path().c_str()) != 0) ::_exit(126);
      ::setenv("TMPDIR", tmp.c_str(), 1);
      ::dup2(out_pipe[1], STDOUT_FILENO);
      ::close(out_pipe[0]);
      ::execl(bin.c_str(), bin.c_str(), "run", "spin.nv", static_cast<char*>(nullptr));
      ::_exit(127);
    }
    ::close(out_pipe[1]);
    // The program is running once it has spoken.
    std::string out;
    char buf[256];
    ssize_t n;
    while (out.find("ready\n") == std::string::npos && (n = ::read(out_pipe[0], buf, sizeof buf)) > 0) {
      out.append(buf, static_cast<std::size_t>(n));
    }
    ASSERT_NE(out.find("ready\n"), std::string::npos) << out;
    ASSERT_EQ(::kill(pid, sig), 0);
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ::close(out_pipe[0]);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == sig)
        << (WIFEXITED(status) ? "exited " + std::to_string(WEXITSTATUS(status)) : "signal " + std::to_string(WTERMSIG(status)));
    const std::vector<std::string> left = processes_mentioning(tmp);
    EXPECT_EQ(left, std::vector<std::string>{}) << "Node outlived norva";
    for (const std::string& p : left) ::kill(std::atoi(p.c_str()), SIGKILL);  // no runaway after a failure
    auto entries = list_directory(tmp);
    ASSERT_TRUE(entries.ok());
    EXPECT_TRUE(entries.value().empty()) << entries.value().front().name << " was left in TMPDIR";
  }
}

}  // namespace
}  // namespace norva
