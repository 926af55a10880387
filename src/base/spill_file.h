#pragma once
// SpillFile: text moved out of memory while it is produced, read back in
// order once what goes before it is known.
//
// A lowered module's body grows to several times its source before the
// lines that head it (the imports of the helpers it used) are known. A
// large module's compile writes finished stretches of the body here rather
// than holding the whole text beside the syntax tree, and copies them to
// the destination behind the head. The file has no name (O_TMPFILE, or a
// name removed as soon as it is made), so nothing is left behind however
// the process ends, and its pages belong to the file system's cache, which
// the kernel may write out, not to the compiler.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string_view>

#include "base/result.h"

namespace norva {

// Receives one piece of a text written in pieces; a failure stops the walk.
using PieceSink = std::function<Status(std::string_view piece)>;
// Hands a whole text to `take`, piece by piece, in order.
using PieceSource = std::function<Status(const PieceSink& take)>;

class SpillFile {
 public:
  // An unnamed file in $TMPDIR (else /tmp).
  static Result<SpillFile> create();

  SpillFile(SpillFile&& other) noexcept;
  SpillFile& operator=(SpillFile&& other) noexcept;
  SpillFile(const SpillFile&) = delete;
  SpillFile& operator=(const SpillFile&) = delete;
  ~SpillFile();

  Status append(std::string_view bytes);
  [[nodiscard]] std::uint64_t size() const noexcept { return size_; }
  // Hands the whole content to `take` in order, in pieces of at most
  // `kPieceBytes`.
  Status read_pieces(const PieceSink& take) const;

  static constexpr std::size_t kPieceBytes = std::size_t{1} << 20;

 private:
  explicit SpillFile(int fd) noexcept : fd_(fd) {}
  int fd_ = -1;
  std::uint64_t size_ = 0;
};

// `text` with the content of `spilled` (when not null) inserted at byte
// `at`, handed to `take` in order.
Status write_with_spilled(std::string_view text, const SpillFile* spilled, std::size_t at, const PieceSink& take);

}  // namespace norva
