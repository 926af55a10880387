/*
 * Runs a child program to its end, optionally collecting its output, and looks up programs by
 * name. run_process sets up pipes and file actions, spawns, drains both pipes and only then waits;
 * the child's pid is registered with forward_interrupts_to after the start and cleared after the
 * wait. Lookup is separate: find_tool picks the name to search, search_path supplies PATH and
 * search_path_in tests the candidates.
 */
#include "base/process.h"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <map>

#include "base/env.h"
#include "base/interrupt.h"

extern char** environ;

namespace norva {
namespace {

constexpr int kPipeBytes = 1 << 20;

// Sole owner of a descriptor, where -1 means none. It can be moved but not copied, so no two
// objects close the same one, and the early returns in run_process rely on it to close the pipes
// opened so far.
class Fd {
 public:
  Fd() = default;
  explicit Fd(int fd) : fd_(fd) {}
  Fd(Fd&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
  Fd& operator=(Fd&& other) noexcept {
    reset();
    fd_ = std::exchange(other.fd_, -1);
    return *this;
  }
  ~Fd() { reset(); }
  int get() const { return fd_; }
  void reset() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
  }

 private:
  int fd_ = -1;
};

Error errno_error(const std::string& what, int code) {
  return make_error("{}: {}", what, std::strerror(code));
}

// environ with `changes` applied, as "K=V" strings.
std::vector<std::string> child_environment(
    const std::vector<std::pair<std::string, std::optional<std::string>>>& changes) {
  // A changed key is dropped from the inherited entries and added back only when it has a value.
  // With A=0, B=2, C=3 inherited, setting A to 1 and unsetting B gives C=3, A=1.
  std::map<std::string, std::optional<std::string>> apply(changes.begin(), changes.end());
  std::vector<std::string> out;
  for (char** e = environ; e != nullptr && *e != nullptr; ++e) {
    std::string entry = *e;
    const std::string key = entry.substr(0, entry.find('='));
    if (apply.count(key) == 0) out.push_back(std::move(entry));
  }
  for (const auto& [key, value] : apply) {
    if (value) out.push_back(key + "=" + *value);
  }
  return out;
}

// The pointers refer into `strings`, which must stay alive and unchanged while the result is in
// use. posix_spawn needs the closing null to find the end of the list.
std::vector<char*> c_strings(std::vector<std::string>& strings) {
  std::vector<char*> out;
  for (std::string& s : strings) out.push_back(s.data());
  out.push_back(nullptr);
  return out;
}

// Reads both pipes until both are closed.
Status drain(Fd& out_fd, Fd& err_fd, std::string& out, std::string& err) {
  char buf[65536];
  while (out_fd.get() >= 0 || err_fd.get() >= 0) {
    pollfd fds[2] = {{out_fd.get(), POLLIN, 0}, {err_fd.get(), POLLIN, 0}};
    if (::poll(fds, 2, -1) < 0) {
      if (errno == EINTR) continue;
      return errno_error("poll", errno);
    }
    Fd* pipes[2] = {&out_fd, &err_fd};
    std::string* sinks[2] = {&out, &err};
    for (int i = 0; i < 2; ++i) {
      // Testing for any event, not just POLLIN, also catches a bare hang-up: the read then returns
      // 0 and the pipe is closed, where skipping it would make the loop spin. A pipe already
      // closed has descriptor -1, which poll ignores.
      if (pipes[i]->get() < 0 || fds[i].revents == 0) continue;
      const ssize_t n = ::read(pipes[i]->get(), buf, sizeof buf);
      if (n > 0) {
        sinks[i]->append(buf, static_cast<std::size_t>(n));
      } else if (n == 0 || errno != EINTR) {
        // End-of-file or a real error ends this pipe only; after EINTR it stays open and is tried
        // again in the next round.
        pipes[i]->reset();
      }
    }
  }
  return {};
}

// One plain file name: no directory part, not "." or "..", no ':' (which
// would split a PATH entry).
bool is_bare_name(const std::string& name) {
  return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
         name.find(':') == std::string::npos;
}

// Any one of the three execute bits is enough, so this user may still lack permission to run the
// file; the start then fails in run_process.
bool is_executable_file(const std::string& path) {
  struct stat st;
  if (::stat(path.c_str(), &st) != 0) return false;
  return S_ISREG(st.st_mode) && (st.st_mode & (S_IXUSR | S_IXGRP | S_IXOTH)) != 0;
}

}  // namespace

Result<ProcessResult> run_process(const std::string& program, const std::vector<std::string>& args,
                                  const ProcessOptions& options) {
  posix_spawn_file_actions_t actions;
  ::posix_spawn_file_actions_init(&actions);
  struct ActionsGuard {
    posix_spawn_file_actions_t* a;
    ~ActionsGuard() { ::posix_spawn_file_actions_destroy(a); }
  } guard{&actions};

  Fd out_read, err_read;
  {
    Fd out_write, err_write;
    if (options.capture) {
      int out_pipe[2], err_pipe[2];
      // O_CLOEXEC keeps these descriptors out of the started program; the dup2 actions below give
      // it copies, without that flag, as its standard output and error.
      if (::pipe2(out_pipe, O_CLOEXEC) != 0) return errno_error("cannot create a pipe", errno);
      out_read = Fd(out_pipe[0]);
      out_write = Fd(out_pipe[1]);
      if (::pipe2(err_pipe, O_CLOEXEC) != 0) return errno_error("cannot create a pipe", errno);
      err_read = Fd(err_pipe[0]);
      err_write = Fd(err_pipe[1]);
      // Larger pipe buffers mean fewer wake-ups for chatty children; the
      // system may refuse (a per-user limit), which only costs speed.
      ::fcntl(out_write.get(), F_SETPIPE_SZ, kPipeBytes);
      ::fcntl(err_write.get(), F_SETPIPE_SZ, kPipeBytes);
      ::posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
      ::posix_spawn_file_actions_adddup2(&actions, out_write.get(), STDOUT_FILENO);
      ::posix_spawn_file_actions_adddup2(&actions, err_write.get(), STDERR_FILENO);
    }
    // The file actions run before the program is executed, so a relative `program` is resolved
    // from this directory.
    if (!options.cwd.empty()) {
      ::posix_spawn_file_actions_addchdir_np(&actions, options.cwd.c_str());
    }
    std::vector<std::string> argv_strings;
    argv_strings.push_back(program);
    argv_strings.insert(argv_strings.end(), args.begin(), args.end());
    std::vector<std::string> env_strings = child_environment(options.env);
    std::vector<char*> argv = c_strings(argv_strings);
    std::vector<char*> envp = c_strings(env_strings);

    pid_t pid;
    const int rc = ::posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), envp.data());
    // posix_spawn returns the error code itself instead of setting errno.
    if (rc != 0) return errno_error("cannot start " + program, rc);
    // Ctrl-C while the child runs reaches it even when it was not sent to
    // the whole process group (base/interrupt.h).
    forward_interrupts_to(pid);
    // The child holds the write ends now; ours close at the end of this scope
    // so that the reads below see end-of-file when the child is done.
    out_write.reset();
    err_write.reset();

    ProcessResult result;
    Status drained = Status();
    // Draining comes before waiting: a child blocked on a full pipe would not exit, and waitpid
    // would not return. A grandchild that keeps the output open also holds this up, even after the
    // child has ended.
    if (options.capture) drained = drain(out_read, err_read, result.out, result.err);
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0) {
      if (errno != EINTR) {
        forward_interrupts_to(0);
        return errno_error("cannot wait for " + program, errno);
      }
    }
    // Once the child is reaped, its pid can be given to another process, so the handler must stop
    // signalling it.
    forward_interrupts_to(0);
    // A failed drain is reported only after the wait, so that the child is not left as a zombie.
    if (!drained.ok()) return drained.error();
    if (WIFSIGNALED(status)) {
      result.signaled = true;
      result.signal = WTERMSIG(status);
    } else {
      result.exit_code = WEXITSTATUS(status);
    }
    return result;
  }
}

std::optional<std::string> search_path_in(const std::string& name,
                                          const std::optional<std::string>& path) {
  if (name.empty() || name == "." || name == "..") return std::nullopt;
  if (!is_bare_name(name)) {
    if (name.front() == '/' && is_executable_file(name)) return name;
    return std::nullopt;
  }
  if (!path) return std::nullopt;
  std::size_t start = 0;
  while (start <= path->size()) {
    std::size_t end = path->find(':', start);
    if (end == std::string::npos) end = path->size();
    std::string dir = path->substr(start, end - start);
    start = end + 1;
    if (dir.empty() || dir.front() != '/') continue;  // empty, "." and relative entries
    if (dir.back() != '/') dir += '/';
    // With PATH "bin:/usr/bin" and the name "node", only "/usr/bin/node" is tried; the first match
    // in PATH order wins.
    std::string candidate = dir + name;
    if (is_executable_file(candidate)) return candidate;
  }
  return std::nullopt;
}

std::optional<std::string> find_tool(const std::string& name, const char* variable) {
  if (variable != nullptr) {
    if (auto value = env_text(variable); value && !value->empty()) {
      if (is_bare_name(*value)) return search_path(*value);
      if (value->front() == '/' && is_executable_file(*value)) return value;
      return std::nullopt;  // a wrong override never falls back to the default
    }
  }
  return search_path(name);
}

std::optional<std::string> search_path(const std::string& name) {
  return search_path_in(name, env_bytes("PATH"));
}

}  // namespace norva
