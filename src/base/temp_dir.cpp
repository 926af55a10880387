/*
 * Makes a uniquely named directory and ties its removal to one owning object; an empty path_ means
 * there is nothing to remove.
 */
#include "base/temp_dir.h"

#include <stdlib.h>

#include <cerrno>
#include <cstring>

#include "base/env.h"
#include "base/fs.h"
#include "base/path.h"

namespace norva {

Result<TempDir> TempDir::create(const std::string& parent, const std::string& prefix) {
  std::string base = parent;
  if (base.empty()) {
    auto tmp = env_bytes("TMPDIR");
    // A relative TMPDIR is passed over in favour of /tmp.
    base = tmp && path::is_absolute(*tmp) ? *tmp : "/tmp";
  }
  // mkdtemp needs the six X's at the end and replaces them in place, so templ becomes the real
  // path.
  std::string templ = path::join(base, prefix + "XXXXXX");
  if (::mkdtemp(templ.data()) == nullptr) {  // mkdtemp makes it 0700
    return make_error("cannot create a temporary directory in {}: {}", path::display(base),
                      std::strerror(errno));
  }
  return TempDir(std::move(templ));
}

TempDir::TempDir(TempDir&& other) noexcept : path_(std::move(other.path_)) { other.path_.clear(); }

TempDir& TempDir::operator=(TempDir&& other) noexcept {
  if (this != &other) {
    // The directory held so far goes first, or nothing would remove it later.
    if (!path_.empty()) (void)remove_all(path_);
    path_ = std::move(other.path_);
    other.path_.clear();
  }
  return *this;
}

TempDir::~TempDir() {
  if (!path_.empty()) (void)remove_all(path_);
}

}  // namespace norva
