#pragma once

// A directory held open. Once opened, every lookup, creation, rename and
// removal made through the handle happens in that very directory, however
// its path is renamed or swapped for a symlink afterwards: what was checked
// is what gets written.

#include <sys/types.h>

#include <string>
#include <string_view>

#include "base/fs.h"
#include "base/result.h"

namespace norva {

class Dir {
 public:
  Dir(Dir&& other) noexcept;
  Dir& operator=(Dir&& other) noexcept;
  Dir(const Dir&) = delete;
  Dir& operator=(const Dir&) = delete;
  ~Dir();

  // Opens the directory `path` ("" or "." for the working directory),
  // following links on the way as the path means at this moment. On
  // failure `code`, when given, receives the system's error number.
  static Result<Dir> open(const std::string& path, int* code = nullptr);
  // As open, but a link as the last component is refused (ELOOP or
  // ENOTDIR), so the handle is the directory at the path itself.
  static Result<Dir> open_no_follow(const std::string& path, int* code = nullptr);

  // The path it was opened by, for messages; and an entry's path shown the
  // same way.
  const std::string& path() const { return path_; }
  std::string entry_path(std::string_view name) const;

  // What is at `name` here, a final link not followed; errors other than
  // "nothing there" are reported.
  Result<PathKind> inspect(std::string_view name) const;
  // As File's openers, relative to this directory (a link at `name` is
  // refused, a FIFO does not block the open).
  Result<File> open_read(std::string_view name) const;
  Result<File> open_read_write(std::string_view name) const;
  Result<File> create_exclusive(std::string_view name, mode_t mode = 0666) const;
  // Removes `name` only while it is still the regular file `expected`.
  Status remove_if_same(std::string_view name, FileIdentity expected) const;
  // Whether this user may not write the existing file `name` (its
  // permission bits, or a read-only file system).
  bool is_read_only(std::string_view name) const;
  // The atomic replacement of replace_file_contents, made here.
  Status replace_file_contents(std::string_view name, std::string_view bytes, FileIdentity expected,
                               std::string_view expected_content) const;

  // Makes the directory `name` here (mode 0777 before umask). Anything
  // already at `name` fails the call (`code` then holds EEXIST).
  Status make_directory(std::string_view name, int* code = nullptr) const;
  // The directory `name` here, held open; a link at `name` is refused
  // (ELOOP or ENOTDIR in `code`), never followed.
  Result<Dir> open_directory(std::string_view name, int* code = nullptr) const;
  // Owner, mode and identity of this directory itself.
  Result<FileInfo> info() const;
  // Writes `bytes` whole to a fresh sibling and only then gives it the
  // name `name`, which must still be free: a reader never sees a part, a
  // failed write leaves nothing behind, and whatever another process put
  // at `name` meanwhile is kept (`code` then holds EEXIST).
  Status publish_new_file(std::string_view name, std::string_view bytes, mode_t mode = 0666,
                          int* code = nullptr) const;

  int fd() const { return fd_; }

 private:
  friend Result<Dir> create_directories_no_follow(const std::string& path, std::string& link);
  Dir(int fd, std::string path) : fd_(fd), path_(std::move(path)) {}
  int fd_ = -1;
  std::string path_;
};

// Creates a directory and its missing ancestors (mode 0777 before umask)
// without following a symbolic link on the way to a directory it makes:
// the path is walked from its start (the working directory or "/"), each
// existing component opened without following a link. A path that already
// is a directory is left as it is. Gives the directory held open, so that a
// directory made here cannot be swapped for a link before it is written
// into. A link met on the way fails the call, nothing is made past it, and
// `link` receives the path up to it.
Result<Dir> create_directories_no_follow(const std::string& path, std::string& link);

}  // namespace norva
