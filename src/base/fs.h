#pragma once

// Files and directories. Everything that decides whether to write or
// replace a file works on descriptors opened without following links, so a
// path cannot be swapped for a symlink between the check and the write.

#include <sys/types.h>

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "base/result.h"

namespace norva {

// What is at a path, looked at without following a final symlink.
enum class PathKind { Absent, Regular, Symlink, Directory, Other };

// Errors other than "nothing there" (ENOENT, ENOTDIR) are reported.
Result<PathKind> inspect_path(const std::string& path);

// Same device and inode: the same file, whatever path reached it.
struct FileIdentity {
  dev_t device = 0;
  ino_t inode = 0;
  bool operator==(const FileIdentity&) const = default;
};

struct FileInfo {
  PathKind kind = PathKind::Absent;
  FileIdentity identity;
  std::uint64_t link_count = 0;
  std::uint64_t size = 0;
  std::int64_t mtime_ns = 0;  // modification time, nanoseconds since 1970
  std::uint32_t mode = 0;     // permission bits (st_mode & 07777)
  std::uint32_t owner = 0;    // user id of the owner
};

// An open file descriptor, closed when the object goes away.
class File {
 public:
  File() = default;
  File(File&& other) noexcept;
  File& operator=(File&& other) noexcept;
  File(const File&) = delete;
  File& operator=(const File&) = delete;
  ~File();

  // Opens an existing file without following a final symlink (ELOOP then)
  // and without blocking on a FIFO.
  static Result<File> open_read(const std::string& path);
  static Result<File> open_read_write(const std::string& path);
  // Creates a new file; fails when anything, a dangling symlink included,
  // is already at the path.
  static Result<File> create_exclusive(const std::string& path, mode_t mode = 0666);

  Result<FileInfo> info() const;
  Result<std::string> read_all();
  Result<std::string> read_at_most(std::size_t limit);
  Status write_all(std::string_view bytes);
  // Moves to the start, cuts the file to length 0 and writes `bytes`, all
  // through this descriptor: the file keeps its inode.
  Status truncate_and_rewrite(std::string_view bytes);
  // Moves to the start and cuts the file to length 0.
  Status rewind_and_truncate();
  Status sync();

  int fd() const { return fd_; }
  const std::string& path() const { return path_; }

 private:
  friend class Dir;
  File(int fd, std::string path) : fd_(fd), path_(std::move(path)) {}
  int fd_ = -1;
  std::string path_;
};

// Replaces the whole content of the regular file at `path` so that no
// failure can leave it half written: `bytes` go to a new hidden sibling
// (created exclusively, with the old file's permission bits and, where
// allowed, its owner and group), which is synced and then renamed over
// `path`. This happens only while `path`, looked at without following a
// link, is still the single-link regular file `expected` and still holds
// `expected_content`; otherwise nothing changes and the reason comes back.
// The sibling never outlives a failure. (Dir::replace_file_contents does
// the same inside a directory held open.)
Status replace_file_contents(const std::string& path, std::string_view bytes, FileIdentity expected,
                             std::string_view expected_content);

// Reads a whole file (following links, as for any input).
Result<std::string> read_file(const std::string& path);

// Reads a file (following links) in pieces, handing each to `take` in
// order: a big file is looked at without being held whole.
Status read_file_pieces(const std::string& path, const std::function<void(std::string_view)>& take);

// Writes a whole file, creating or truncating it (following links); for
// outputs the caller has already vetted.
Status write_file(const std::string& path, std::string_view bytes);

// Status of a path, following links (PathKind::Absent when nothing is there).
Result<FileInfo> stat_path(const std::string& path);

// Status of a path without following a final symlink (PathKind::Absent when
// nothing is there).
Result<FileInfo> lstat_path(const std::string& path);

// The effective user id of this process.
std::uint32_t current_user_id();

// Creates one directory with exactly `mode` (umask ignored); an existing
// entry at `path` is not an error and is left as it is for the caller to
// inspect.
Status create_directory_with_mode(const std::string& path, std::uint32_t mode);

Result<std::string> canonicalize(const std::string& path);
Result<std::string> current_directory();

// Creates a directory and its missing ancestors (mode 0777 before umask).
Status create_directories(const std::string& path);

// (create_directories_no_follow, which keeps the directory open, is in
// base/dir.h.)

struct DirEntry {
  std::string name;
  PathKind kind;  // of the entry itself, links not followed
};

// The entries of a directory, without "." and "..", sorted by name.
Result<std::vector<DirEntry>> list_directory(const std::string& path);

// Every path below `root` (root included when `root` is a file), depth
// first, sorted by name within a directory. Symlinks are reported but never
// followed into. `visit` returns false to skip a directory's contents.
Status walk_directory(const std::string& root,
                      const std::function<bool(const std::string& path, PathKind kind)>& visit);

// Removes the file at `path` only while it is still the file `expected`
// (looked at without following a link): what another process put there in
// the meantime stays.
Status remove_file_if_same(const std::string& path, FileIdentity expected);

// Whether the caller may not write the existing file at `path` (its
// permission bits, or a read-only file system).
bool is_read_only(const std::string& path);

// Renames `from` to `to` in one step (rename(2)): a directory takes the
// place only of an empty directory or of nothing; a link at `to` is
// replaced, never followed.
Status rename_path(const std::string& from, const std::string& to);

// Creates the symbolic link `link` holding `target`; fails when anything is
// already at `link`.
Status create_symlink(const std::string& target, const std::string& link);

// Sets the modification time of what is at `path` to now, a final link
// not followed.
Status touch_path(const std::string& path);

// Removes a file, or a directory with everything below it. Symlinks are
// removed themselves, never followed. Nothing at `path` is not an error.
Status remove_all(const std::string& path);

// The system's own words of an error from the functions above, which read
// "<what> <path>: <system text>": for messages that name the path
// themselves.
std::string system_text(const Error& error);

}  // namespace norva
