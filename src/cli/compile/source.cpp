/*
 * Supplies the text that gets compiled: the file is read and checked as UTF-8, then expanded or
 * passed through according to the mode and the file's extension. The two steps are separate calls,
 * and the expansion takes the text by value, so an unexpanded source comes back as it was given.
 */
#include "cli/compile/source.h"

#include "base/fs.h"
#include "base/path.h"
#include "base/utf8.h"
#include "cli/compile/messages.h"
#include "expand/expand.h"

namespace norva::cli {

namespace {

bool ascii_iequals(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  // Folds just A to Z, independent of the locale, so `NVC` equals `nvc`; other bytes must match
  // exactly.
  const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

}  // namespace

Result<std::string> read_source_file(const std::string& file) {
  const Result<FileInfo> info = stat_path(file);
  if (!info.ok() || info.value().kind == PathKind::Absent) {
    return make_error(compile_msg::kFileNotFound, path::display(file));
  }
  Result<std::string> bytes = read_file(file);
  if (!bytes) return bytes.error();
  if (!is_valid_utf8(bytes.value())) return make_error(compile_msg::kNotUtf8, path::display(file));
  return std::move(bytes).value();
}

std::string source_display_name(const std::string& file) {
  const std::optional<std::string> last = path::file_name(file);
  return path::display(last ? *last : file);
}

bool wants_expansion(ExpandMode mode, const std::string& file) {
  switch (mode) {
    case ExpandMode::Never: return false;
    case ExpandMode::Always: return true;
    case ExpandMode::Auto: break;
  }
  // Reached in Auto mode alone. A path without an extension, or with one that is not valid UTF-8,
  // is not expanded.
  const std::optional<std::string> ext = path::extension(file);
  return ext && is_valid_utf8(*ext) && ascii_iequals(*ext, "nvc");
}

Result<std::string> expand_source(std::string source, const std::string& file, ExpandMode mode,
                                  const Config& config) {
  // From here on the expanded text is the source: parsing, reports, maps
  // and their line and column numbers all refer to it.
  if (!wants_expansion(mode, file)) return source;
  return expand(source, config);
}

}  // namespace norva::cli
