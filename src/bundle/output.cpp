/*
 * Derives a bundle's file name from the entry and tells whether an existing file is already a
 * bundle, judged by its header.
 */
#include "bundle/output.h"

#include <fmt/format.h>

#include "base/fs.h"
#include "base/path.h"
#include "base/utf8.h"
#include "bundle/assemble.h"

namespace norva::bundle {

std::string bundle_output_path(std::string_view entry) {
  const auto stem = path::file_stem(entry);
  // "src/app.nv" gives "app.bundle.js".
  return fmt::format("{}.bundle.js", path::display(stem.value_or("")));
}

bool starts_with_bundle_header(std::string_view text) { return text.starts_with(BUNDLE_HEADER); }

bool bundle_proof(const std::string& path) {
  Result<File> opened = File::open_read(path);
  // A missing or unreadable file answers false, just like one without the header.
  if (!opened.ok()) return false;
  Result<FileInfo> info = opened.value().info();
  if (!info.ok() || info.value().kind != PathKind::Regular) return false;
  Result<std::string> bytes = opened.value().read_all();
  return bytes.ok() && is_valid_utf8(bytes.value()) && starts_with_bundle_header(bytes.value());
}

}  // namespace norva::bundle
