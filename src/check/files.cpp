/*
 * Wraps file-system calls so that failure comes back as a value: the yes-or-no queries turn an
 * error into false, while the reads and the current directory return an Error with a description.
 * read_text builds on read_bytes and adds only the UTF-8 check.
 */
#include "check/files.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <system_error>

#include "base/utf8.h"

namespace norva::files {

Result<std::filesystem::path> current_directory() {
  std::error_code ec;
  std::filesystem::path cwd = std::filesystem::current_path(ec);
  if (ec) return Error(ec.message());
  return cwd;
}

bool is_regular_file(const std::filesystem::path& path) {
  std::error_code ec;
  return std::filesystem::is_regular_file(path, ec);
}

bool exists(const std::filesystem::path& path) {
  std::error_code ec;
  return std::filesystem::exists(path, ec);
}

Result<std::string> read_bytes(const std::filesystem::path& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return Error(std::strerror(errno));
  std::string out;
  char buffer[1 << 16];
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0) {
      // A signal cut the read short before any data came, so it is tried again.
      if (errno == EINTR) continue;
      // close may overwrite errno, so the cause is kept first.
      const int saved = errno;
      ::close(fd);
      return Error(std::strerror(saved));
    }
    if (n == 0) break;
    out.append(buffer, static_cast<std::size_t>(n));
  }
  ::close(fd);
  return out;
}

Result<std::string> read_text(const std::filesystem::path& path) {
  Result<std::string> bytes = read_bytes(path);
  if (!bytes) return bytes;
  if (!is_valid_utf8(bytes.value())) return Error("stream did not contain valid UTF-8");
  return bytes;
}

std::string display_path(const std::filesystem::path& path) {
  // native() hands over the path's own bytes without conversion.
  return escape_controls(path.native());
}

}  // namespace norva::files
