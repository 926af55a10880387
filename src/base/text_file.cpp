/*
 * Tells whether a path leads to a regular file, and loads a file whole, refusing it unless its
 * bytes are valid UTF-8.
 */
#include "base/text_file.h"

#include "base/fs.h"
#include "base/utf8.h"

namespace norva::files {

bool is_regular_file(const std::string& path) {
  const Result<FileInfo> info = stat_path(path);
  return info.ok() && info.value().kind == PathKind::Regular;
}

Result<std::string> read_text(const std::string& path) {
  Result<std::string> bytes = read_file(path);
  if (!bytes) return bytes;
  if (!is_valid_utf8(bytes.value())) return Error("stream did not contain valid UTF-8");
  return bytes;
}

}  // namespace norva::files
