/*
 * Finds the files a command works on: a recursive walk gathers those whose names pass a filter,
 * and a sort puts them in a fixed order. The collect functions differ only in the filter they hand
 * to the walk and leave the list in listing order; files_for_path runs such a walk for a path and
 * sorts the result.
 */
#include "modules/discovery.h"

#include <algorithm>
#include <optional>

#include "base/fs.h"
#include "base/path.h"

namespace norva {
namespace {

using NameFilter = bool (*)(std::string_view name);

// Appends to `files` and stops at the first directory that cannot be listed, so after an error the
// list may hold part of the tree.
Status walk(const std::string& dir, std::vector<std::string>& files, NameFilter take) {
  auto entries = list_directory(dir);
  if (!entries.ok()) return entries.error();
  for (const DirEntry& entry : entries.value()) {
    const std::string child = path::join(dir, entry.name);
    switch (entry.kind) {
      case PathKind::Directory:
        // Only entries met below the starting directory are tested: a walk started at `target`
        // itself still goes in.
        if (is_skipped_directory_name(entry.name)) break;
        if (Status s = walk(child, files, take); !s.ok()) return s;
        break;
      case PathKind::Regular:
        if (take(entry.name)) files.push_back(child);
        break;
      case PathKind::Symlink:  // never followed
      case PathKind::Other:    // devices, pipes, sockets
      case PathKind::Absent:   // gone since the listing
        break;
    }
  }
  return {};
}

}  // namespace

bool is_source_file_name(std::string_view name) {
  const std::optional<std::string> ext = path::extension(name);
  return ext && *ext == "nv";
}

bool is_test_file_name(std::string_view name) {
  if (!is_source_file_name(name)) return false;
  const std::optional<std::string> stem = path::file_stem(name);
  if (!stem) return false;
  const std::string_view s = *stem;
  return s.starts_with("test_") || s.ends_with("_test");
}

bool is_skipped_directory_name(std::string_view name) {
  return name.starts_with(".") || name == "target" || name == "node_modules";
}

Status collect_source_files(const std::string& dir, std::vector<std::string>& files) {
  return walk(dir, files, is_source_file_name);
}

Status collect_lint_files(const std::string& dir, std::vector<std::string>& files) {
  return walk(dir, files, is_source_file_name);
}

Status collect_test_files(const std::string& dir, std::vector<std::string>& files) {
  return walk(dir, files, is_test_file_name);
}

// Compares component by component, so a directory's files stay together: `a/b.nv` sorts before
// `a-b.nv`, though as plain strings '-' comes before '/'.
bool path_less(std::string_view a, std::string_view b) {
  // std::string compares its bytes as unsigned values, as memcmp does.
  return path::components(a) < path::components(b);
}

void sort_paths(std::vector<std::string>& paths) {
  // Each path's components are split once, not once per comparison.
  std::vector<std::pair<std::vector<std::string>, std::string>> keyed;
  keyed.reserve(paths.size());
  // The components are built before the call, and the path is moved only inside it, so the split
  // still sees the full string.
  for (std::string& p : paths) keyed.emplace_back(path::components(p), std::move(p));
  std::stable_sort(keyed.begin(), keyed.end(), [](const auto& x, const auto& y) { return x.first < y.first; });
  for (std::size_t i = 0; i < paths.size(); ++i) paths[i] = std::move(keyed[i].second);
}

Result<std::vector<std::string>> files_for_path(const std::string& path, FileWalk walk_files) {
  auto info = stat_path(path);
  if (!info.ok()) return info.error();
  std::vector<std::string> files;
  // A file named directly is taken whatever its name, without the walk's filter. An absent path
  // goes to the walk, whose error is passed on.
  if (info.value().kind != PathKind::Directory && info.value().kind != PathKind::Absent) {
    files.push_back(path);
    return files;
  }
  if (Status s = walk_files(path, files); !s.ok()) return s.error();
  sort_paths(files);
  return files;
}

}  // namespace norva
