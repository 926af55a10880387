#pragma once

// Test helpers: capture what a piece of code writes to a file descriptor,
// and set an environment variable for the length of a scope.

#include <pty.h>
#include <stdio.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

#include <functional>
#include <optional>
#include <stdexcept>
#include <string>

namespace norva::testing {

// Runs `body` with `fd` (1 or 2) redirected into a temporary file and
// returns every byte written to it.
inline std::string capture_fd(int fd, const std::function<void()>& body) {
  std::fflush(nullptr);
  FILE* sink = std::tmpfile();
  if (sink == nullptr) throw std::runtime_error("tmpfile failed");
  const int saved = ::dup(fd);
  ::dup2(::fileno(sink), fd);
  body();
  std::fflush(nullptr);
  ::dup2(saved, fd);
  ::close(saved);
  std::string out;
  std::rewind(sink);
  char buf[4096];
  std::size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, sink)) > 0) out.append(buf, n);
  std::fclose(sink);
  return out;
}

// Like capture_fd, with `fd` on a fresh pseudo-terminal in raw mode (line
// feeds pass unchanged), for code that writes differently to a terminal.
inline std::string capture_fd_on_terminal(int fd, const std::function<void()>& body) {
  std::fflush(nullptr);
  int master = -1;
  int slave = -1;
  if (::openpty(&master, &slave, nullptr, nullptr, nullptr) != 0) throw std::runtime_error("openpty failed");
  termios mode{};
  ::tcgetattr(slave, &mode);
  ::cfmakeraw(&mode);
  ::tcsetattr(slave, TCSANOW, &mode);
  const int saved = ::dup(fd);
  ::dup2(slave, fd);
  body();
  std::fflush(nullptr);
  ::dup2(saved, fd);
  ::close(saved);
  ::close(slave);
  std::string out;
  char buf[4096];
  for (;;) {
    const ssize_t n = ::read(master, buf, sizeof buf);
    if (n <= 0) break;  // EIO once the last slave descriptor is closed
    out.append(buf, static_cast<std::size_t>(n));
  }
  ::close(master);
  return out;
}

// Sets (or, with nullopt, unsets) an environment variable until the end of
// the scope, then puts the previous state back.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, std::optional<std::string> value) : name_(name) {
    if (const char* old = ::getenv(name)) old_ = std::string(old);
    if (value) {
      ::setenv(name, value->c_str(), 1);
    } else {
      ::unsetenv(name);
    }
  }
  ~ScopedEnv() {
    if (old_) {
      ::setenv(name_.c_str(), old_->c_str(), 1);
    } else {
      ::unsetenv(name_.c_str());
    }
  }
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  std::string name_;
  std::optional<std::string> old_;
};

}  // namespace norva::testing
