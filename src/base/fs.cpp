#include "base/fs.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <utility>

#include "base/path.h"

namespace norva {
namespace {

Error errno_error(std::string_view what, const std::string& path, int code) {
  return make_error("{} {}: {}", what, path::display(path), std::strerror(code));
}

PathKind kind_of(mode_t mode) {
  if (S_ISREG(mode)) return PathKind::Regular;
  if (S_ISLNK(mode)) return PathKind::Symlink;
  if (S_ISDIR(mode)) return PathKind::Directory;
  return PathKind::Other;
}

FileInfo info_of(const struct stat& st) {
  FileInfo info;
  info.kind = kind_of(st.st_mode);
  info.identity = {st.st_dev, st.st_ino};
  info.link_count = st.st_nlink;
  info.size = static_cast<std::uint64_t>(st.st_size);
  info.mtime_ns = static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
  info.mode = static_cast<std::uint32_t>(st.st_mode & 07777);
  info.owner = static_cast<std::uint32_t>(st.st_uid);
  return info;
}

// Reads straight into the result. A regular file says how big it is, so
// the buffer is sized once and a big file (a cached module of many
// megabytes) is neither copied through a side buffer nor moved while the
// string grows; anything else grows the buffer by doubling.
Result<std::string> read_fd(int fd, const std::string& path, std::size_t limit) {
  constexpr std::size_t kChunk = 65536;
  std::size_t expected = kChunk;
  struct stat st;
  if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size >= 0) {
    // One byte more than the size, so the end is seen without a second
    // allocation; a file that grew meanwhile is still read whole.
    expected = static_cast<std::size_t>(st.st_size) + 1;
  }
  std::string out;
  out.resize(std::min(expected, limit));
  std::size_t length = 0;
  while (length < limit) {
    if (length == out.size()) out.resize(std::min(limit, std::max(kChunk, out.size() * 2)));
    const ssize_t n = ::read(fd, out.data() + length, out.size() - length);
    if (n < 0) {
      if (errno == EINTR) continue;
      return errno_error("cannot read", path, errno);
    }
    if (n == 0) break;
    length += static_cast<std::size_t>(n);
  }
  out.resize(length);
  return out;
}

Status write_fd(int fd, const std::string& path, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return errno_error("cannot write", path, errno);
    }
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return {};
}

// Opens a file for reading; O_NONBLOCK keeps a FIFO from stalling the open,
// and is cleared again so reads behave normally.
Result<int> open_fd(const std::string& path, int flags, mode_t mode = 0) {
  const int fd = ::open(path.c_str(), flags | O_CLOEXEC | O_NONBLOCK, mode);
  if (fd < 0) return errno_error("cannot open", path, errno);
  const int fl = ::fcntl(fd, F_GETFL);
  if (fl >= 0) ::fcntl(fd, F_SETFL, fl & ~O_NONBLOCK);
  return fd;
}

}  // namespace

File::File(File&& other) noexcept : fd_(std::exchange(other.fd_, -1)), path_(std::move(other.path_)) {}

File& File::operator=(File&& other) noexcept {
  if (this != &other) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = std::exchange(other.fd_, -1);
    path_ = std::move(other.path_);
  }
  return *this;
}

File::~File() {
  if (fd_ >= 0) ::close(fd_);
}

Result<File> File::open_read(const std::string& path) {
  auto fd = open_fd(path, O_RDONLY | O_NOFOLLOW);
  if (!fd.ok()) return fd.error();
  return File(fd.value(), path);
}

Result<File> File::open_read_write(const std::string& path) {
  auto fd = open_fd(path, O_RDWR | O_NOFOLLOW);
  if (!fd.ok()) return fd.error();
  return File(fd.value(), path);
}

Result<File> File::create_exclusive(const std::string& path, mode_t mode) {
  auto fd = open_fd(path, O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW, mode);
  if (!fd.ok()) return fd.error();
  return File(fd.value(), path);
}

Result<FileInfo> File::info() const {
  struct stat st;
  if (::fstat(fd_, &st) != 0) return errno_error("cannot inspect", path_, errno);
  return info_of(st);
}

Result<std::string> File::read_all() { return read_fd(fd_, path_, std::string::npos); }

Result<std::string> File::read_at_most(std::size_t limit) { return read_fd(fd_, path_, limit); }

Status File::write_all(std::string_view bytes) { return write_fd(fd_, path_, bytes); }

Status File::truncate_and_rewrite(std::string_view bytes) {
  if (::lseek(fd_, 0, SEEK_SET) < 0) return errno_error("cannot rewind", path_, errno);
  if (::ftruncate(fd_, 0) != 0) return errno_error("cannot truncate", path_, errno);
  return write_fd(fd_, path_, bytes);
}

Status File::sync() {
  if (::fsync(fd_) != 0) return errno_error("cannot sync", path_, errno);
  return {};
}

namespace {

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

}  // namespace

Status replace_file_contents(const std::string& path, std::string_view bytes, FileIdentity expected,
                             std::string_view expected_content) {
  // Everything about the old file is read through one descriptor opened
  // without following links, so the checks below are about the file that is
  // really at the path and not about a link's target.
  auto current = File::open_read(path);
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
  if (::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) != 0) {
    return make_error("cannot replace {}: {}", path::display(path), std::strerror(errno));
  }

  const std::optional<std::string> dir = path::parent(path);
  std::string temp = path::join(dir.value_or(""), ".norva-replace-XXXXXX");
  int fd = ::mkostemp(temp.data(), O_CLOEXEC);  // O_EXCL, mode 0600
  if (fd < 0) {
    return make_error("cannot create a temporary file beside {}: {}", path::display(path), std::strerror(errno));
  }
  // On any failure below the descriptor is closed and the sibling removed.
  const auto fail = [&](Error error) {
    if (fd >= 0) ::close(fd);
    ::unlink(temp.c_str());
    return error;
  };
  if (::fchmod(fd, st.st_mode & 07777) != 0) return fail(errno_error("cannot set the mode of", temp, errno));
  // Keeping the owner only works for a privileged user; anyone else's new
  // file is their own, as with any editor's save.
  (void)!::fchown(fd, st.st_uid, st.st_gid);
  if (Status s = write_fd(fd, temp, bytes); !s.ok()) return fail(s.error());
  if (::fsync(fd) != 0) return fail(errno_error("cannot sync", temp, errno));
  const int closing = std::exchange(fd, -1);
  if (::close(closing) != 0) return fail(errno_error("cannot write", temp, errno));
  // Writing and syncing take long enough for an editor to save in between:
  // the file is looked at once more immediately before it is replaced.
  auto last = File::open_read(path);
  if (!last.ok()) return fail(last.error());
  auto last_info = last.value().info();
  if (!last_info.ok()) return fail(last_info.error());
  if (Status s = still_expected(path, last.value(), last_info.value().identity, expected, expected_content); !s.ok()) {
    return fail(s.error());
  }
  if (::rename(temp.c_str(), path.c_str()) != 0) {
    const int code = errno;
    ::unlink(temp.c_str());
    return make_error("cannot replace {}: {}", path::display(path), std::strerror(code));
  }
  return {};
}

Result<PathKind> inspect_path(const std::string& path) {
  struct stat st;
  if (::lstat(path.c_str(), &st) != 0) {
    if (errno == ENOENT || errno == ENOTDIR) return PathKind::Absent;
    return errno_error("cannot inspect", path, errno);
  }
  return kind_of(st.st_mode);
}

Result<FileInfo> stat_path(const std::string& path) {
  struct stat st;
  if (::stat(path.c_str(), &st) != 0) {
    if (errno == ENOENT || errno == ENOTDIR) return FileInfo{};
    return errno_error("cannot inspect", path, errno);
  }
  return info_of(st);
}

Result<FileInfo> lstat_path(const std::string& path) {
  struct stat st;
  if (::lstat(path.c_str(), &st) != 0) {
    if (errno == ENOENT || errno == ENOTDIR) return FileInfo{};
    return errno_error("cannot inspect", path, errno);
  }
  return info_of(st);
}

std::uint32_t current_user_id() { return static_cast<std::uint32_t>(::geteuid()); }

Status create_directory_with_mode(const std::string& path, std::uint32_t mode) {
  if (::mkdir(path.c_str(), static_cast<mode_t>(mode)) != 0) {
    if (errno == EEXIST) return {};
    return errno_error("cannot create directory", path, errno);
  }
  // The umask may have taken bits away; the caller asked for these.
  if (::chmod(path.c_str(), static_cast<mode_t>(mode)) != 0) return errno_error("cannot set the mode of", path, errno);
  return {};
}

Result<std::string> read_file(const std::string& path) {
  auto fd = open_fd(path, O_RDONLY);
  if (!fd.ok()) return fd.error();
  auto result = read_fd(fd.value(), path, std::string::npos);
  ::close(fd.value());
  return result;
}

Status read_file_pieces(const std::string& path, const std::function<void(std::string_view)>& take) {
  auto fd = open_fd(path, O_RDONLY);
  if (!fd.ok()) return fd.error();
  Status status;
  char buf[65536];
  for (;;) {
    const ssize_t n = ::read(fd.value(), buf, sizeof buf);
    if (n < 0) {
      if (errno == EINTR) continue;
      status = errno_error("cannot read", path, errno);
      break;
    }
    if (n == 0) break;
    take(std::string_view(buf, static_cast<std::size_t>(n)));
  }
  ::close(fd.value());
  return status;
}

Status write_file(const std::string& path, std::string_view bytes) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd < 0) return errno_error("cannot write", path, errno);
  Status written = write_fd(fd, path, bytes);
  if (::close(fd) != 0 && written.ok()) return errno_error("cannot write", path, errno);
  return written;
}

Result<std::string> canonicalize(const std::string& path) {
  std::unique_ptr<char, decltype(&std::free)> resolved(::realpath(path.c_str(), nullptr), &std::free);
  if (!resolved) return errno_error("cannot resolve", path, errno);
  return std::string(resolved.get());
}

Result<std::string> current_directory() {
  std::unique_ptr<char, decltype(&std::free)> cwd(::getcwd(nullptr, 0), &std::free);
  if (!cwd) return make_error("cannot read the current directory: {}", std::strerror(errno));
  return std::string(cwd.get());
}

Status create_directories(const std::string& path) {
  if (path.empty()) return {};
  struct stat st;
  if (::stat(path.c_str(), &st) == 0) {
    if (S_ISDIR(st.st_mode)) return {};
    return errno_error("cannot create directory", path, EEXIST);
  }
  if (auto up = path::parent(path); up && !up->empty()) {
    if (Status s = create_directories(*up); !s.ok()) return s;
  }
  if (::mkdir(path.c_str(), 0777) != 0 && errno != EEXIST) {
    return errno_error("cannot create directory", path, errno);
  }
  return {};
}

Status create_directories_no_follow(const std::string& path, std::string& link) {
  link.clear();
  if (path.empty()) return {};
  struct stat st;
  if (::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) return {};
  // O_PATH: a directory the user may only pass through still opens.
  constexpr int kFlags = O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;
  const bool absolute = path.front() == '/';
  int dir = ::open(absolute ? "/" : ".", O_PATH | O_DIRECTORY | O_CLOEXEC);
  if (dir < 0) return errno_error("cannot open", absolute ? "/" : ".", errno);
  std::string walked = absolute ? "/" : "";
  std::size_t pos = 0;
  Status status;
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
        status = errno_error("cannot create directory", walked, errno);
        break;
      }
      // Opened again without following, so a link swapped in for the
      // directory just made is caught too.
      next = ::openat(dir, name.c_str(), kFlags);
    }
    if (next < 0) {
      const int code = errno;
      struct stat entry;
      if (::fstatat(dir, name.c_str(), &entry, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(entry.st_mode)) {
        link = walked;
        status = errno_error("cannot create directory", path, ELOOP);
      } else {
        status = errno_error("cannot create directory", walked, code);
      }
      break;
    }
    ::close(dir);
    dir = next;
  }
  ::close(dir);
  return status;
}

Result<std::vector<DirEntry>> list_directory(const std::string& path) {
  auto fd = open_fd(path, O_RDONLY | O_DIRECTORY);
  if (!fd.ok()) return fd.error();
  DIR* dir = ::fdopendir(fd.value());
  if (dir == nullptr) {
    ::close(fd.value());
    return errno_error("cannot list", path, errno);
  }
  struct CloseDir {
    void operator()(DIR* d) const { ::closedir(d); }
  };
  std::unique_ptr<DIR, CloseDir> guard(dir);
  std::vector<DirEntry> out;
  errno = 0;
  while (const dirent* e = ::readdir(dir)) {
    const std::string name = e->d_name;
    if (name == "." || name == "..") continue;
    struct stat st;
    PathKind kind = PathKind::Absent;
    if (::fstatat(::dirfd(dir), name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0) kind = kind_of(st.st_mode);
    out.push_back({name, kind});
    errno = 0;
  }
  if (errno != 0) return errno_error("cannot list", path, errno);
  std::sort(out.begin(), out.end(), [](const DirEntry& a, const DirEntry& b) { return a.name < b.name; });
  return out;
}

Status walk_directory(const std::string& root,
                      const std::function<bool(const std::string& path, PathKind kind)>& visit) {
  auto kind = inspect_path(root);
  if (!kind.ok()) return kind.error();
  if (kind.value() == PathKind::Absent) return errno_error("cannot walk", root, ENOENT);
  if (!visit(root, kind.value()) || kind.value() != PathKind::Directory) return {};
  auto entries = list_directory(root);
  if (!entries.ok()) return entries.error();
  for (const DirEntry& e : entries.value()) {
    const std::string child = path::join(root, e.name);
    if (e.kind == PathKind::Directory) {
      if (Status s = walk_directory(child, visit); !s.ok()) return s;
    } else {
      visit(child, e.kind);
    }
  }
  return {};
}

Status remove_all(const std::string& path) {
  auto kind = inspect_path(path);
  if (!kind.ok()) return kind.error();
  if (kind.value() == PathKind::Absent) return {};
  if (kind.value() == PathKind::Directory) {
    auto entries = list_directory(path);
    if (!entries.ok()) return entries.error();
    for (const DirEntry& e : entries.value()) {
      if (Status s = remove_all(path::join(path, e.name)); !s.ok()) return s;
    }
    if (::rmdir(path.c_str()) != 0) return errno_error("cannot remove", path, errno);
    return {};
  }
  if (::unlink(path.c_str()) != 0 && errno != ENOENT) return errno_error("cannot remove", path, errno);
  return {};
}

Status remove_file_if_same(const std::string& path, FileIdentity expected) {
  struct stat st;
  if (::lstat(path.c_str(), &st) != 0) {
    if (errno == ENOENT) return {};
    return errno_error("cannot inspect", path, errno);
  }
  if (!S_ISREG(st.st_mode) || st.st_dev != expected.device || st.st_ino != expected.inode) return {};
  if (::unlink(path.c_str()) != 0 && errno != ENOENT) return errno_error("cannot remove", path, errno);
  return {};
}

bool is_read_only(const std::string& path) {
  if (::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) == 0) return false;
  return errno == EACCES || errno == EROFS || errno == EPERM;
}

std::string system_text(const Error& error) {
  const std::string& m = error.message();
  const std::size_t colon = m.rfind(": ");
  return colon == std::string::npos ? m : m.substr(colon + 2);
}

}  // namespace norva
