// `norva compile --watch` as a user runs it: a child process whose output
// goes to files, driven by replacing the watched file with explicit
// modification times, and stopped with SIGINT. Every wait is bounded by a
// generous timeout; nothing here measures time.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "base/fs.h"
#include "support/norva_binary.h"
#include "support/temp_tree.h"

namespace norva {
namespace {

const std::string kArrow = " \xE2\x86\x92 ";
const std::string kChange = "--- change detected, recompiling ---\n";

std::size_t count(const std::string& text, const std::string& part) {
  std::size_t n = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++n;
  return n;
}

class WatchTest : public testing::TempTreeTest {
 protected:
  void TearDown() override { stop(); }

  // `unprivileged`: a suite run as root starts the watcher as an ordinary
  // user, since file modes do not bind root and an unreadable file could
  // not be made otherwise.
  void start(const std::vector<std::string>& args, bool unprivileged = false) {
    const std::string bin = testing::norva_bin();
    const std::string home = testing::test_home();
    const std::string out_path = at("watch.out");
    const std::string err_path = at("watch.err");
    const std::string cwd = at("proj");
    std::vector<std::string> argv = {bin};
    argv.insert(argv.end(), args.begin(), args.end());
    const bool drop = unprivileged && ::geteuid() == 0;
    if (drop) {
      // The tree becomes reachable to that user, the project writable.
      ASSERT_EQ(::chmod(root_.c_str(), 0755), 0);
      ASSERT_EQ(::chown(cwd.c_str(), kNobody, kNobody), 0);
    }
    pid_ = ::fork();
    ASSERT_GE(pid_, 0);
    if (pid_ == 0) {
      const int out = ::open(out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      const int err = ::open(err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      if (out < 0 || err < 0 || ::dup2(out, 1) < 0 || ::dup2(err, 2) < 0) ::_exit(127);
      if (drop && (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0)) ::_exit(126);
      if (::chdir(cwd.c_str()) != 0) ::_exit(127);
      ::setenv("NO_COLOR", "1", 1);
      ::setenv("HOME", home.c_str(), 1);
      ::setenv("XDG_CACHE_HOME", (home + "/.cache").c_str(), 1);
      ::setenv("NORVA_CACHE_DIR", (home + "/norva-cache").c_str(), 1);
      ::setenv("NORVA_NO_CACHE", "1", 1);
      std::vector<char*> raw;
      for (std::string& a : argv) raw.push_back(a.data());
      raw.push_back(nullptr);
      ::execv(bin.c_str(), raw.data());
      ::_exit(127);
    }
  }

  // Interrupts the watcher as Ctrl+C would and reaps it.
  void stop() {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGINT);
    int status = 0;
    ASSERT_EQ(::waitpid(pid_, &status, 0), pid_);
    pid_ = -1;
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGINT) << "status " << status;
  }

  std::string out() const { return get("watch.out"); }
  std::string err() const { return get("watch.err"); }

  // Waits until `done` holds, for at most a minute.
  void wait_for(const char* what, const std::function<bool()>& done) const {
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!done()) {
      if (std::chrono::steady_clock::now() > limit) {
        FAIL() << "timed out waiting for " << what << "\nstdout:\n" << out() << "\nstderr:\n" << err();
      }
      int status = 0;
      if (pid_ > 0 && ::waitpid(pid_, &status, WNOHANG) == pid_) {
        pid_ = -1;
        FAIL() << "the watcher ended (status " << status << ") while waiting for " << what << "\n" << err();
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
  }

  // Replaces the watched file in one step, with the given modification
  // time, so the watcher never sees a half-made change.
  void replace(const std::string& rel, const std::string& text, std::int64_t mtime_seconds,
               mode_t mode = 0644) const {
    ASSERT_TRUE(create_directories(at("proj")).ok());
    put("staging", text);
    ASSERT_EQ(::chmod(at("staging").c_str(), mode), 0);
    const struct timespec times[2] = {{mtime_seconds, 0}, {mtime_seconds, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, at("staging").c_str(), times, 0), 0);
    ASSERT_EQ(::rename(at("staging").c_str(), at(rel).c_str()), 0);
  }

  static constexpr uid_t kNobody = 65534;
  mutable pid_t pid_ = -1;
};

const std::string kGood = "print('one')\n";
const std::int64_t kT = 1700000000;

TEST_F(WatchTest, RecompilesOncePerChangeAndSurvivesFailures) {
  replace("proj/app.nv", kGood, kT);
  // --stdout is not honoured by watch: the module goes to its file.
  start({"compile", "app.nv", "--watch", "--target", "js", "--no-dts", "--stdout"});
  const std::string compiled = "Compiled app.nv" + kArrow + "app.js\n";
  wait_for("the first compile", [&] { return count(out(), compiled) == 1; });
  EXPECT_EQ(out(), "Watching app.nv (Ctrl+C to exit)\n" + compiled);
  EXPECT_NE(get("proj/app.js").find("one"), std::string::npos);

  replace("proj/app.nv", "print('two')\n", kT + 100);
  wait_for("the second compile", [&] { return count(out(), compiled) == 2; });
  EXPECT_NE(get("proj/app.js").find("two"), std::string::npos);

  // A syntax error is reported and watching goes on; the fix compiles.
  replace("proj/app.nv", "print('three'\n", kT + 200);
  wait_for("the error", [&] { return err().find("Error: ") != std::string::npos; });
  EXPECT_NE(err().find("app.nv:"), std::string::npos) << err();
  replace("proj/app.nv", "print('four')\n", kT + 300);
  wait_for("the fix", [&] { return count(out(), compiled) == 3; });
  EXPECT_NE(get("proj/app.js").find("four"), std::string::npos);

  // A vanished file is silent; it compiles again once it is back.
  ASSERT_EQ(::unlink(at("proj/app.nv").c_str()), 0);
  const std::size_t changes_before = count(err(), kChange);
  replace("proj/app.nv", "print('five')\n", kT + 400);
  wait_for("the restored file", [&] { return count(out(), compiled) == 4; });
  // An older time is a change as well.
  replace("proj/app.nv", "print('six')\n", kT - 1000);
  wait_for("the older time", [&] { return count(out(), compiled) == 5; });
  EXPECT_NE(get("proj/app.js").find("six"), std::string::npos);

  // One change line per change, and one compile per change line.
  EXPECT_EQ(count(err(), kChange), 5u) << err();
  EXPECT_EQ(count(err(), kChange) - changes_before, 2u);
  // The rendered report is printed whole, then the count line: never a
  // doubled "Error: Error: ".
  EXPECT_EQ(count(err(), "Error: Error: "), 0u) << err();
  EXPECT_EQ(count(err(), "Error: 1 error(s) found"), 1u) << err();
  EXPECT_EQ(count(err(), "╭─[app.nv:"), 1u) << err();
  stop();
}

// A watched file that turns into something no compile can read is one
// failure per change, printed, and the next good text compiles again.
TEST_F(WatchTest, UnreadableDirectoryAndNonUtf8FilesAreFailuresAndPollingGoesOn) {
  replace("proj/app.nv", kGood, kT);
  start({"compile", "app.nv", "--watch", "--target", "js", "--no-dts"}, /*unprivileged=*/true);
  const std::string compiled = "Compiled app.nv" + kArrow + "app.js\n";
  wait_for("the first compile", [&] { return count(out(), compiled) == 1; });

  const auto become_directory = [&](std::int64_t t) {
    ASSERT_EQ(::unlink(at("proj/app.nv").c_str()), 0);
    ASSERT_EQ(::mkdir(at("staging-dir").c_str(), 0755), 0);
    const struct timespec times[2] = {{t, 0}, {t, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, at("staging-dir").c_str(), times, 0), 0);
    ASSERT_EQ(::rename(at("staging-dir").c_str(), at("proj/app.nv").c_str()), 0);
  };
  struct Case {
    const char* what;
    std::function<void(std::int64_t)> make;
    std::string error;  // the whole line printed for it
  };
  const std::vector<Case> cases = {
      {"a directory", become_directory, "Error: cannot read app.nv: Is a directory\n"},
      {"an unreadable file", [&](std::int64_t t) { replace("proj/app.nv", kGood, t, 0); },
       "Error: cannot open app.nv: Permission denied\n"},
      {"invalid UTF-8", [&](std::int64_t t) { replace("proj/app.nv", "print('\xff')\n", t); },
       "Error: cannot read app.nv: stream did not contain valid UTF-8\n"},
  };
  std::int64_t t = kT;
  std::size_t round = 1;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const bool directory = &c == &cases.front();
    c.make(t += 100);
    wait_for(c.what, [&] { return count(err(), "Error: ") == round; });
    EXPECT_EQ(count(err(), c.error), 1u) << err();
    if (directory) {
      ASSERT_EQ(::rmdir(at("proj/app.nv").c_str()), 0);
    }
    replace("proj/app.nv", "print('round " + std::to_string(round) + "')\n", t += 100);
    ++round;
    wait_for("the good text after it", [&] { return count(out(), compiled) == round; });
    EXPECT_NE(get("proj/app.js").find("round"), std::string::npos);
  }
  // One compile per change: each failure and each fix.
  EXPECT_EQ(count(err(), kChange), 2 * cases.size()) << err();
  EXPECT_EQ(count(err(), "Error: "), cases.size()) << err();
  stop();
}

TEST_F(WatchTest, QuietShowsOnlyFailures) {
  replace("proj/app.nv", "print('x'\n", kT);
  start({"--quiet", "compile", "app.nv", "--watch", "--target", "js", "--no-dts"});
  wait_for("the error", [&] { return err().find("Error: ") != std::string::npos; });
  replace("proj/app.nv", kGood, kT + 100);
  wait_for("the module", [&] { return exists("proj/app.js"); });
  stop();
  EXPECT_EQ(out(), "");
  EXPECT_TRUE(err().starts_with("Error: ")) << err();
  EXPECT_EQ(err().find("Watching"), std::string::npos);
  EXPECT_EQ(err().find(kChange), std::string::npos);
}

TEST_F(WatchTest, MissingFileFailsAtOnce) {
  put("proj/.keep", "");
  ProcessResult r = testing::run_norva(at("proj"), {"compile", "gone.nv", "--watch"});
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err, "Error: File not found: gone.nv\n");
}

}  // namespace
}  // namespace norva
