#pragma once

// Helpers shared by the files of the file-system layer (fs.cpp, dir.cpp).

#include <sys/stat.h>

#include <string>
#include <string_view>

#include "base/fs.h"
#include "base/result.h"

namespace norva::fs_detail {

// "<what> <path>: <system text>", the form every error of this layer has.
Error errno_error(std::string_view what, const std::string& path, int code);
PathKind kind_of(mode_t mode);
FileInfo info_of(const struct stat& st);
Status write_fd(int fd, const std::string& path, std::string_view bytes);
// Opens `name` relative to `dir` (AT_FDCWD for a path); O_NONBLOCK keeps a
// FIFO from stalling the open and is cleared again so reads behave
// normally. `shown` names the file in the error.
Result<int> open_fd_at(int dir, const char* name, const std::string& shown, int flags, mode_t mode = 0);

}  // namespace norva::fs_detail
