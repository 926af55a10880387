/*
 * Keeps text in a nameless temporary file and plays it back into the middle of another text. size_
 * ties the methods together: append() writes at that offset and read_pieces() stops there, so the
 * descriptor's own position is never used. Each descriptor has one owner, and -1 marks an object
 * that has been moved from.
 */
#include "base/spill_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include <fmt/format.h>

namespace norva {
namespace {

std::string temp_folder() {
  const char* dir = std::getenv("TMPDIR");
  return dir != nullptr && *dir != '\0' ? std::string(dir) : std::string("/tmp");
}

Error spill_error(std::string_view what, int code) {
  return make_error("cannot {} the temporary file of the output: {}", what, std::strerror(code));
}

}  // namespace

Result<SpillFile> SpillFile::create() {
  const std::string folder = temp_folder();
  int fd = ::open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
  if (fd < 0) {
    // File systems without unnamed files: a fresh name, removed at once.
    std::string name = folder + "/norva-spill-XXXXXX";
    // mkostemp fills in the X's in place, so name then holds the path that unlink needs.
    fd = ::mkostemp(name.data(), O_CLOEXEC);
    if (fd < 0) return spill_error("create", errno);
    if (::unlink(name.c_str()) != 0) {
      // Saved first, since close may change errno.
      const int code = errno;
      ::close(fd);
      return spill_error("remove the name of", code);
    }
  }
  return SpillFile(fd);
}

// Leaves other with -1, so its destructor does not close the descriptor now owned here.
SpillFile::SpillFile(SpillFile&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), size_(std::exchange(other.size_, 0)) {}

SpillFile& SpillFile::operator=(SpillFile&& other) noexcept {
  if (this != &other) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = std::exchange(other.fd_, -1);
    size_ = std::exchange(other.size_, 0);
  }
  return *this;
}

SpillFile::~SpillFile() {
  if (fd_ >= 0) ::close(fd_);
}

Status SpillFile::append(std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::pwrite(fd_, bytes.data(), bytes.size(), static_cast<off_t>(size_));
    if (n < 0) {
      if (errno == EINTR) continue;
      return spill_error("write", errno);
    }
    // A write may take fewer bytes than asked for. With 10 bytes and n = 4, size_ grows by 4 and
    // the loop goes on with the other 6.
    bytes.remove_prefix(static_cast<std::size_t>(n));
    size_ += static_cast<std::uint64_t>(n);
  }
  return {};
}

Status SpillFile::read_pieces(const PieceSink& take) const {
  // At size 0 the buffer is empty, but the loop then never runs and take is not called.
  std::vector<char> buffer(static_cast<std::size_t>(std::min<std::uint64_t>(size_, kPieceBytes)));
  std::uint64_t at = 0;
  while (at < size_) {
    const std::size_t want = static_cast<std::size_t>(std::min<std::uint64_t>(size_ - at, buffer.size()));
    const ssize_t n = ::pread(fd_, buffer.data(), want, static_cast<off_t>(at));
    if (n < 0) {
      if (errno == EINTR) continue;
      return spill_error("read", errno);
    }
    // The file is this process's alone: shorter than written means it was
    // cut behind our back.
    if (n == 0) return spill_error("read", EIO);
    at += static_cast<std::uint64_t>(n);
    if (Status s = take(std::string_view(buffer.data(), static_cast<std::size_t>(n))); !s.ok()) return s;
  }
  return {};
}

// With text "abcd" and at = 2, take sees "ab", the spilled pieces, then "cd". at must not exceed
// the text's size, or substr throws.
Status write_with_spilled(std::string_view text, const SpillFile* spilled, std::size_t at, const PieceSink& take) {
  if (spilled == nullptr) return take(text);
  if (Status s = take(text.substr(0, at)); !s.ok()) return s;
  if (Status s = spilled->read_pieces(take); !s.ok()) return s;
  return take(text.substr(at));
}

}  // namespace norva
