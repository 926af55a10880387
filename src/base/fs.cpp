/*
 * Wraps POSIX file calls so that a failing call comes back as a Result or Status whose message
 * names the path and holds the system's text for errno. File owns one descriptor and keeps working
 * on it whatever happens to the name, while the free functions look their path up again on each
 * call. Both share the same retrying loops, read_fd and write_fd. The recursive operations,
 * walk_directory and remove_all, rest on inspect_path and list_directory, which report links as
 * links.
 */
#include "base/fs.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <utility>

#include "base/fs_internal.h"
#include "base/path.h"

namespace norva {
namespace fs_detail {

// The code is a parameter, not read from errno here, so callers can also report a condition they
// found themselves: create_directories passes EEXIST, walk_directory ENOENT. system_text relies on
// the system text coming after the last ": ".
Error errno_error(std::string_view what, const std::string& path, int code) {
  return make_error("{} {}: {}", what, path::display(path), std::strerror(code));
}

// Never yields Absent: callers set that themselves when the lookup fails. Symlink can only come
// from a mode read without following links. FIFOs, sockets and devices are Other.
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
  // Widened to 64 bits before the multiplication: 2 s and 5 ns give 2000000005.
  info.mtime_ns = static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
  // Drops the file type bits and keeps set-id and sticky bits with the permissions: 0100644
  // becomes 0644.
  info.mode = static_cast<std::uint32_t>(st.st_mode & 07777);
  info.owner = static_cast<std::uint32_t>(st.st_uid);
  return info;
}

// write(2) may accept fewer bytes than offered, so each round drops the accepted prefix and offers
// the rest: of 10 bytes with 4 taken, the next call gets 6. On an error, what was already written
// stays in the file. Empty input succeeds without a call.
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

Result<int> open_fd_at(int dir, const char* name, const std::string& shown, int flags, mode_t mode) {
  const int fd = ::openat(dir, name, flags | O_CLOEXEC | O_NONBLOCK, mode);
  if (fd < 0) return errno_error("cannot open", shown, errno);
  // F_SETFL replaces the whole set of status flags, so the current ones are read first and only
  // O_NONBLOCK is cleared.
  const int fl = ::fcntl(fd, F_GETFL);
  if (fl >= 0) ::fcntl(fd, F_SETFL, fl & ~O_NONBLOCK);
  return fd;
}

}  // namespace fs_detail

namespace {

using fs_detail::errno_error;
using fs_detail::info_of;
using fs_detail::kind_of;
using fs_detail::write_fd;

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
  // A 10-byte file without a limit gets 11 bytes: the first read fills 10, the second finds the
  // end in the spare byte. With a limit of 4 the buffer is 4 bytes and the loop stops once they
  // are full.
  out.resize(std::min(expected, limit));
  std::size_t length = 0;
  while (length < limit) {
    // Reached when a file outgrew its reported size or never had one. A full 11-byte buffer goes
    // to 65536, then 131072; the cap keeps a read from passing the limit.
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

Result<int> open_fd(const std::string& path, int flags, mode_t mode = 0) {
  return fs_detail::open_fd_at(AT_FDCWD, path.c_str(), path, flags, mode);
}

}  // namespace

File::File(File&& other) noexcept : fd_(std::exchange(other.fd_, -1)), path_(std::move(other.path_)) {}

// The descriptor held so far is closed before the new one is taken. Without the self check, moving
// a File onto itself would leave it holding a closed descriptor number.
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

// Asks the descriptor, not the path, so the answer is about the opened file even after a rename.
Result<FileInfo> File::info() const {
  struct stat st;
  if (::fstat(fd_, &st) != 0) return errno_error("cannot inspect", path_, errno);
  return info_of(st);
}

// Starts at the current offset: a second call after a full read returns an empty string.
Result<std::string> File::read_all() { return read_fd(fd_, path_, std::string::npos); }

// A result of exactly `limit` bytes does not tell whether the file ends there.
Result<std::string> File::read_at_most(std::size_t limit) { return read_fd(fd_, path_, limit); }

Status File::write_all(std::string_view bytes) { return write_fd(fd_, path_, bytes); }

// The old content is gone once the first step succeeds, so a failed write leaves the file empty or
// partly written.
Status File::truncate_and_rewrite(std::string_view bytes) {
  if (Status s = rewind_and_truncate(); !s.ok()) return s;
  return write_fd(fd_, path_, bytes);
}

Status File::rewind_and_truncate() {
  // ftruncate does not move the offset. Without this step, writing 5 bytes after reading 100 would
  // give a 105-byte file that starts with 100 zero bytes.
  if (::lseek(fd_, 0, SEEK_SET) < 0) return errno_error("cannot rewind", path_, errno);
  if (::ftruncate(fd_, 0) != 0) return errno_error("cannot truncate", path_, errno);
  return {};
}

Status File::sync() {
  if (::fsync(fd_) != 0) return errno_error("cannot sync", path_, errno);
  return {};
}

// ENOTDIR means that a leading part of the path is not a directory, so nothing can be there. A
// dangling link is Symlink, not Absent.
Result<PathKind> inspect_path(const std::string& path) {
  struct stat st;
  if (::lstat(path.c_str(), &st) != 0) {
    if (errno == ENOENT || errno == ENOTDIR) return PathKind::Absent;
    return errno_error("cannot inspect", path, errno);
  }
  return kind_of(st.st_mode);
}

// A dangling link counts as Absent here, while lstat_path reports it as a Symlink.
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
    // Returns before the chmod, which would otherwise change the mode of an entry this call did
    // not create.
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
  // Held in a variable so the descriptor is closed after a failed read as well as a good one.
  auto result = read_fd(fd.value(), path, std::string::npos);
  ::close(fd.value());
  return result;
}

// Each view points into one reused buffer and is valid only during its call to `take`. Pieces end
// at arbitrary bytes, an empty file gives none, and an error may follow pieces already handed
// over.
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
  // close can report a write error that was delayed until then. It runs first in the condition, so
  // the descriptor is released either way, and an earlier write error takes precedence.
  if (::close(fd) != 0 && written.ok()) return errno_error("cannot write", path, errno);
  return written;
}

Result<std::string> canonicalize(const std::string& path) {
  // Given a null buffer, realpath allocates the result with malloc, hence std::free as the
  // deleter.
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
  // Follows links, so a link to a directory counts as an existing directory and ends the
  // recursion.
  if (::stat(path.c_str(), &st) == 0) {
    if (S_ISDIR(st.st_mode)) return {};
    return errno_error("cannot create directory", path, EEXIST);
  }
  if (auto up = path::parent(path); up && !up->empty()) {
    if (Status s = create_directories(*up); !s.ok()) return s;
  }
  // Parents exist by now. EEXIST is accepted because another process may have created the
  // directory since the stat above.
  if (::mkdir(path.c_str(), 0777) != 0 && errno != EEXIST) {
    return errno_error("cannot create directory", path, errno);
  }
  return {};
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
  // After a successful fdopendir the stream owns the descriptor, so closedir alone releases both.
  std::unique_ptr<DIR, CloseDir> guard(dir);
  std::vector<DirEntry> out;
  // readdir returns null both at the end and on an error, and only errno tells them apart. It must
  // be zero before each call, hence the reset at the end of the loop, after fstatat may have set
  // it.
  errno = 0;
  while (const dirent* e = ::readdir(dir)) {
    const std::string name = e->d_name;
    if (name == "." || name == "..") continue;
    struct stat st;
    // An entry that vanishes before fstatat looks at it is still listed, as Absent.
    PathKind kind = PathKind::Absent;
    if (::fstatat(::dirfd(dir), name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0) kind = kind_of(st.st_mode);
    out.push_back({name, kind});
    errno = 0;
  }
  if (errno != 0) return errno_error("cannot list", path, errno);
  // Byte order, the same in every locale: "B" comes before "a", and "a10" before "a2".
  std::sort(out.begin(), out.end(), [](const DirEntry& a, const DirEntry& b) { return a.name < b.name; });
  return out;
}

Status walk_directory(const std::string& root,
                      const std::function<bool(const std::string& path, PathKind kind)>& visit) {
  auto kind = inspect_path(root);
  if (!kind.ok()) return kind.error();
  if (kind.value() == PathKind::Absent) return errno_error("cannot walk", root, ENOENT);
  // The root goes to `visit` whatever its kind; a false answer ends this level without an error.
  if (!visit(root, kind.value()) || kind.value() != PathKind::Directory) return {};
  auto entries = list_directory(root);
  if (!entries.ok()) return entries.error();
  for (const DirEntry& e : entries.value()) {
    const std::string child = path::join(root, e.name);
    // The recursive call visits the directory itself, so calling `visit` here too would report it
    // twice. For other kinds the returned value has no effect.
    if (e.kind == PathKind::Directory) {
      if (Status s = walk_directory(child, visit); !s.ok()) return s;
    } else {
      visit(child, e.kind);
    }
  }
  return {};
}

Status rename_path(const std::string& from, const std::string& to) {
  if (::rename(from.c_str(), to.c_str()) != 0) return errno_error("cannot rename", from, errno);
  return {};
}

Status touch_path(const std::string& path) {
  // Null times set both the access and the modification time to now.
  if (::utimensat(AT_FDCWD, path.c_str(), nullptr, AT_SYMLINK_NOFOLLOW) != 0) {
    return errno_error("cannot touch", path, errno);
  }
  return {};
}

Status create_symlink(const std::string& target, const std::string& link) {
  if (::symlink(target.c_str(), link.c_str()) != 0) return errno_error("cannot create link", link, errno);
  return {};
}

// Contents go first because rmdir takes only an empty directory. The first failure stops the work,
// and what was removed before it stays removed.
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
  // A different file is left alone and still counts as success, so an ok Status does not mean that
  // something was removed.
  if (!S_ISREG(st.st_mode) || st.st_dev != expected.device || st.st_ino != expected.inode) return {};
  if (::unlink(path.c_str()) != 0 && errno != ENOENT) return errno_error("cannot remove", path, errno);
  return {};
}

bool is_read_only(const std::string& path) {
  // AT_EACCESS checks with the effective ids, as a real write would; the default is the real ids.
  if (::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) == 0) return false;
  // Other failures, such as a missing file, are not "read-only" and give false.
  return errno == EACCES || errno == EROFS || errno == EPERM;
}

std::string system_text(const Error& error) {
  const std::string& m = error.message();
  // The last separator is taken because a path may hold ": " itself: "cannot open a: b: Permission
  // denied" gives "Permission denied". A message without one is returned whole.
  const std::size_t colon = m.rfind(": ");
  return colon == std::string::npos ? m : m.substr(colon + 2);
}

}  // namespace norva
