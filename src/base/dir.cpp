#include "base/dir.h"

#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <optional>
#include <utility>

#include "base/fs_internal.h"
#include "base/path.h"

namespace norva {
namespace {

using fs_detail::errno_error;
using fs_detail::open_fd_at;

// Whether the file opened at `path` (identity `actual`) is still the file
// `expected` holding `expected_content`.
Status still_expected(const std::string& path, File& file, FileIdentity actual, FileIdentity expected,
                      std::string_view expected_content) {
  if (!(actual == expected)) {
    return make_error("cannot replace {}: another file was moved into its place while it was being rewritten",
                      path::display(path));
  }
  auto now = file.read_all();
  if (!now.ok()) return now.error();
  if (now.value() != expected_content) {
    return make_error("cannot replace {}: it changed while it was being rewritten", path::display(path));
  }
  return {};
}

// A fresh name for the sibling a replacement is written to; random, so a
// name another process guessed in advance is unlikely, and created
// exclusively anyway.
std::string sibling_name() {
  static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  unsigned char random[6];
  if (::getrandom(random, sizeof random, 0) != static_cast<ssize_t>(sizeof random)) {
    // No entropy to be had: the process id and a counter still differ
    // from every other run's names.
    static std::uint32_t counter = 0;
    const std::uint64_t mixed = (static_cast<std::uint64_t>(::getpid()) << 20) ^ ++counter;
    for (std::size_t i = 0; i < sizeof random; ++i) random[i] = static_cast<unsigned char>(mixed >> (8 * i));
  }
  std::string name = ".norva-replace-";
  for (unsigned char r : random) name += kLetters[r % (sizeof kLetters - 1)];
  return name;
}

// Creates a sibling with a fresh name in the directory `dir`, exclusively;
// its descriptor, or -1 with errno set.
int create_sibling(int dir, mode_t mode, std::string& temp) {
  int fd = -1;
  for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
    temp = sibling_name();
    fd = ::openat(dir, temp.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
    if (fd < 0 && errno != EEXIST) break;
  }
  return fd;
}

}  // namespace

Dir::Dir(Dir&& other) noexcept : fd_(std::exchange(other.fd_, -1)), path_(std::move(other.path_)) {}

Dir& Dir::operator=(Dir&& other) noexcept {
  if (this != &other) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = std::exchange(other.fd_, -1);
    path_ = std::move(other.path_);
  }
  return *this;
}

Dir::~Dir() {
  if (fd_ >= 0) ::close(fd_);
}

namespace {

// O_PATH: a directory the user may only pass through still opens.
Result<int> open_directory_fd(const std::string& path, int extra_flags, int* code) {
  const std::string opened = path.empty() ? std::string(".") : path;
  const int fd = ::open(opened.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC | extra_flags);
  if (fd < 0) {
    const int failure = errno;
    if (code != nullptr) *code = failure;
    return errno_error("cannot open", opened, failure);
  }
  return fd;
}

}  // namespace

Result<Dir> Dir::open(const std::string& path, int* code) {
  auto fd = open_directory_fd(path, 0, code);
  if (!fd.ok()) return fd.error();
  return Dir(fd.value(), path);
}

Result<Dir> Dir::open_no_follow(const std::string& path, int* code) {
  auto fd = open_directory_fd(path, O_NOFOLLOW, code);
  if (!fd.ok()) return fd.error();
  return Dir(fd.value(), path);
}

std::string Dir::entry_path(std::string_view name) const { return path::join(path_, name); }

Result<PathKind> Dir::inspect(std::string_view name) const {
  const std::string n(name);
  struct stat st;
  if (::fstatat(fd_, n.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
    if (errno == ENOENT || errno == ENOTDIR) return PathKind::Absent;
    return errno_error("cannot inspect", entry_path(name), errno);
  }
  return fs_detail::kind_of(st.st_mode);
}

Result<File> Dir::open_read(std::string_view name) const {
  std::string shown = entry_path(name);
  auto fd = open_fd_at(fd_, std::string(name).c_str(), shown, O_RDONLY | O_NOFOLLOW);
  if (!fd.ok()) return fd.error();
  return File(fd.value(), std::move(shown));
}

Result<File> Dir::open_read_write(std::string_view name) const {
  std::string shown = entry_path(name);
  auto fd = open_fd_at(fd_, std::string(name).c_str(), shown, O_RDWR | O_NOFOLLOW);
  if (!fd.ok()) return fd.error();
  return File(fd.value(), std::move(shown));
}

Result<File> Dir::create_exclusive(std::string_view name, mode_t mode) const {
  std::string shown = entry_path(name);
  auto fd = open_fd_at(fd_, std::string(name).c_str(), shown, O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW, mode);
  if (!fd.ok()) return fd.error();
  return File(fd.value(), std::move(shown));
}

Status Dir::remove_if_same(std::string_view name, FileIdentity expected) const {
  const std::string n(name);
  struct stat st;
  if (::fstatat(fd_, n.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
    if (errno == ENOENT) return {};
    return errno_error("cannot inspect", entry_path(name), errno);
  }
  if (!S_ISREG(st.st_mode) || st.st_dev != expected.device || st.st_ino != expected.inode) return {};
  if (::unlinkat(fd_, n.c_str(), 0) != 0 && errno != ENOENT) return errno_error("cannot remove", entry_path(name), errno);
  return {};
}

bool Dir::is_read_only(std::string_view name) const {
  if (::faccessat(fd_, std::string(name).c_str(), W_OK, AT_EACCESS) == 0) return false;
  return errno == EACCES || errno == EROFS || errno == EPERM;
}

Status Dir::replace_file_contents(std::string_view name, std::string_view bytes, FileIdentity expected,
                                  std::string_view expected_content) const {
  const std::string path = entry_path(name);
  const std::string n(name);
  // Everything about the old file is read through one descriptor opened
  // without following links, so the checks below are about the file that is
  // really there and not about a link's target.
  auto current = open_read(name);
  if (!current.ok()) return current.error();
  struct stat st;
  if (::fstat(current.value().fd(), &st) != 0) return errno_error("cannot inspect", path, errno);
  if (!S_ISREG(st.st_mode)) return make_error("cannot replace {}: it is not a regular file", path::display(path));
  if (st.st_nlink != 1) {
    // Renaming a new file over one of several names would leave the others
    // holding the old text without a word.
    return make_error("cannot replace {}: it has {} hard links, and rewriting it would separate them",
                      path::display(path), static_cast<std::uint64_t>(st.st_nlink));
  }
  if (Status s = still_expected(path, current.value(), FileIdentity{st.st_dev, st.st_ino}, expected, expected_content);
      !s.ok()) {
    return s;
  }
  // Renaming needs only the folder's permission: a file this user could
  // not write in place (another user's, in a shared folder) would be
  // replaced by one of their own.
  if (::faccessat(fd_, n.c_str(), W_OK, AT_EACCESS) != 0) {
    return make_error("cannot replace {}: {}", path::display(path), std::strerror(errno));
  }

  std::string temp;
  int fd = create_sibling(fd_, 0600, temp);
  if (fd < 0) {
    return make_error("cannot create a temporary file beside {}: {}", path::display(path), std::strerror(errno));
  }
  const std::string temp_path = entry_path(temp);
  // On any failure below the descriptor is closed and the sibling removed.
  const auto fail = [&](Error error) {
    if (fd >= 0) ::close(fd);
    ::unlinkat(fd_, temp.c_str(), 0);
    return error;
  };
  if (::fchmod(fd, st.st_mode & 07777) != 0) return fail(errno_error("cannot set the mode of", temp_path, errno));
  // Keeping the owner only works for a privileged user; anyone else's new
  // file is their own, as with any editor's save.
  (void)!::fchown(fd, st.st_uid, st.st_gid);
  if (Status s = fs_detail::write_fd(fd, temp_path, bytes); !s.ok()) return fail(s.error());
  if (::fsync(fd) != 0) return fail(errno_error("cannot sync", temp_path, errno));
  const int closing = std::exchange(fd, -1);
  if (::close(closing) != 0) return fail(errno_error("cannot write", temp_path, errno));
  // Writing and syncing take long enough for an editor to save in between:
  // the file is looked at once more immediately before it is replaced.
  auto last = open_read(name);
  if (!last.ok()) return fail(last.error());
  auto last_info = last.value().info();
  if (!last_info.ok()) return fail(last_info.error());
  if (Status s = still_expected(path, last.value(), last_info.value().identity, expected, expected_content); !s.ok()) {
    return fail(s.error());
  }
  if (::renameat(fd_, temp.c_str(), fd_, n.c_str()) != 0) {
    const int code = errno;
    ::unlinkat(fd_, temp.c_str(), 0);
    return make_error("cannot replace {}: {}", path::display(path), std::strerror(code));
  }
  return {};
}

Status Dir::make_directory(std::string_view name, int* code) const {
  if (::mkdirat(fd_, std::string(name).c_str(), 0777) != 0) {
    const int failure = errno;
    if (code != nullptr) *code = failure;
    return errno_error("cannot create directory", entry_path(name), failure);
  }
  return {};
}

Result<Dir> Dir::open_directory(std::string_view name, int* code) const {
  const int fd = ::openat(fd_, std::string(name).c_str(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) {
    const int failure = errno;
    if (code != nullptr) *code = failure;
    return errno_error("cannot open", entry_path(name), failure);
  }
  return Dir(fd, entry_path(name));
}

Result<FileInfo> Dir::info() const {
  struct stat st;
  if (::fstat(fd_, &st) != 0) return errno_error("cannot inspect", path_.empty() ? std::string(".") : path_, errno);
  return fs_detail::info_of(st);
}

Status Dir::publish_new_file(std::string_view name, std::string_view bytes, mode_t mode, int* code) const {
  const std::string path = entry_path(name);
  const std::string n(name);
  std::string temp;
  int fd = create_sibling(fd_, mode, temp);
  if (fd < 0) {
    if (code != nullptr) *code = errno;
    return make_error("cannot create a temporary file beside {}: {}", path::display(path), std::strerror(errno));
  }
  const std::string temp_path = entry_path(temp);
  const auto fail = [&](Error error, int failure) {
    if (code != nullptr) *code = failure;
    if (fd >= 0) ::close(fd);
    ::unlinkat(fd_, temp.c_str(), 0);
    return error;
  };
  if (Status s = fs_detail::write_fd(fd, temp_path, bytes); !s.ok()) {
    const int failure = errno;
    return fail(s.error(), failure);
  }
  if (::fsync(fd) != 0) return fail(errno_error("cannot sync", temp_path, errno), errno);
  const int closing = std::exchange(fd, -1);
  if (::close(closing) != 0) return fail(errno_error("cannot write", temp_path, errno), errno);
  // A second name made by link(2) never replaces what is there, unlike a
  // rename: a file that appeared at `name` meanwhile wins.
  if (::linkat(fd_, temp.c_str(), fd_, n.c_str(), 0) != 0) {
    const int failure = errno;
    return fail(errno_error("cannot create", path, failure), failure);
  }
  ::unlinkat(fd_, temp.c_str(), 0);
  return {};
}

Status replace_file_contents(const std::string& path, std::string_view bytes, FileIdentity expected,
                             std::string_view expected_content) {
  const std::optional<std::string> name = path::file_name(path);
  if (!name) return make_error("cannot replace {}: it is not a regular file", path::display(path));
  auto dir = Dir::open(path::parent(path).value_or(""));
  if (!dir.ok()) return dir.error();
  return dir.value().replace_file_contents(*name, bytes, expected, expected_content);
}

Result<Dir> create_directories_no_follow(const std::string& path, std::string& link) {
  link.clear();
  struct stat st;
  if (path.empty() || (::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode))) return Dir::open(path);
  constexpr int kFlags = O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;
  const bool absolute = path.front() == '/';
  int dir = ::open(absolute ? "/" : ".", O_PATH | O_DIRECTORY | O_CLOEXEC);
  if (dir < 0) return errno_error("cannot open", absolute ? "/" : ".", errno);
  std::string walked = absolute ? "/" : "";
  std::size_t pos = 0;
  while (pos < path.size()) {
    std::size_t end = path.find('/', pos);
    if (end == std::string::npos) end = path.size();
    const std::string name = path.substr(pos, end - pos);
    pos = end + 1;
    if (name.empty() || name == ".") continue;
    if (!walked.empty() && walked.back() != '/') walked += '/';
    walked += name;
    int next = ::openat(dir, name.c_str(), kFlags);
    if (next < 0 && errno == ENOENT) {
      if (::mkdirat(dir, name.c_str(), 0777) != 0 && errno != EEXIST) {
        const int code = errno;
        ::close(dir);
        return errno_error("cannot create directory", walked, code);
      }
      // Opened again without following, so a link swapped in for the
      // directory just made is caught too.
      next = ::openat(dir, name.c_str(), kFlags);
    }
    if (next < 0) {
      const int code = errno;
      struct stat entry;
      const bool is_link = ::fstatat(dir, name.c_str(), &entry, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(entry.st_mode);
      ::close(dir);
      if (is_link) {
        link = walked;
        return errno_error("cannot create directory", path, ELOOP);
      }
      return errno_error("cannot create directory", walked, code);
    }
    ::close(dir);
    dir = next;
  }
  return Dir(dir, path);
}

}  // namespace norva
