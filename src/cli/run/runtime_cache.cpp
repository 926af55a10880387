#include "cli/run/runtime_cache.h"

#include <set>
#include <string_view>

#include "base/fs.h"
#include "base/path.h"
#include "base/temp_dir.h"
#include "runtime/package_files.h"

namespace norva::cli {

namespace {

// The package's directories, the root ("") included, and the names each
// one holds.
struct Layout {
  std::set<std::string, std::less<>> dirs;
  std::set<std::string, std::less<>> entries;  // "dir/name" or "name"
};

const Layout& package_layout() {
  static const Layout layout = [] {
    Layout out;
    out.dirs.insert("");
    for (const RuntimePackageFile& file : RUNTIME_PACKAGE_FILES) {
      std::string_view rest = file.path;
      std::string prefix;
      for (std::size_t slash = rest.find('/'); slash != std::string_view::npos; slash = rest.find('/')) {
        const std::string dir = prefix + std::string(rest.substr(0, slash));
        out.entries.insert(dir);
        out.dirs.insert(dir);
        prefix = dir + "/";
        rest.remove_prefix(slash + 1);
      }
      out.entries.insert(std::string(file.path));
    }
    return out;
  }();
  return layout;
}

// A directory of the cache must be a real directory of this user that no
// one else may change (`closed`: nor even enter).
Status check_own_directory(const std::string& dir, std::uint32_t uid, bool closed) {
  Result<FileInfo> info = lstat_path(dir);
  if (!info.ok()) return info.error();
  const FileInfo& i = info.value();
  if (i.kind != PathKind::Directory || i.owner != uid || (i.mode & (closed ? 077u : 022u)) != 0) {
    return make_error("{} is not a private directory of this user", path::display(dir));
  }
  return {};
}

// The cache base, made (0700) when missing, then checked.
Status prepare_base(const cache::CacheBase& base, std::uint32_t uid) {
  Result<PathKind> kind = inspect_path(base.dir);
  if (!kind.ok()) return kind.error();
  if (kind.value() == PathKind::Absent) {
    if (const auto parent = path::parent(base.dir); parent && !parent->empty()) {
      if (Status made = create_directories(*parent); !made.ok()) return made;
    }
    if (Status made = create_directory_with_mode(base.dir, 0700); !made.ok()) return made;
  }
  return check_own_directory(base.dir, uid, base.private_fallback);
}

}  // namespace

const std::string& runtime_cache_name() {
  // Hashed when the package was packed: hashing its bytes here cost every
  // start a pass over the whole package.
  static const std::string name = "runtime-" + std::string(RUNTIME_PACKAGE_HASH);
  return name;
}

Status write_runtime_package(const std::string& root) {
  for (const RuntimePackageFile& file : RUNTIME_PACKAGE_FILES) {
    const std::string target = path::join(root, file.path);
    if (const auto parent = path::parent(target)) {
      if (Status made = create_directories(*parent); !made.ok()) return made;
    }
    // A second installation into the same folder writes nothing.
    if (const auto current = read_file(target); current.ok() && current.value() == file.bytes) continue;
    if (Status written = write_file(target, file.bytes); !written.ok()) return written;
  }
  return {};
}

Status verify_runtime_copy(const std::string& root, std::uint32_t uid) {
  if (Status own = check_own_directory(root, uid, true); !own.ok()) return own;
  const Layout& layout = package_layout();
  // Nothing but the package's own entries, and no link among them.
  for (const std::string& dir : layout.dirs) {
    const std::string at = dir.empty() ? root : path::join(root, dir);
    Result<std::vector<DirEntry>> listed = list_directory(at);
    if (!listed.ok()) return listed.error();
    for (const DirEntry& entry : listed.value()) {
      const std::string rel = dir.empty() ? entry.name : dir + "/" + entry.name;
      const bool is_dir = layout.dirs.contains(rel);
      if (!layout.entries.contains(rel) || entry.kind != (is_dir ? PathKind::Directory : PathKind::Regular)) {
        return make_error("{} does not belong to the run-time package", path::display(path::join(root, rel)));
      }
    }
  }
  for (const RuntimePackageFile& file : RUNTIME_PACKAGE_FILES) {
    const std::string target = path::join(root, file.path);
    Result<File> opened = File::open_read(target);
    if (!opened.ok()) return opened.error();
    Result<FileInfo> info = opened.value().info();
    if (!info.ok()) return info.error();
    if (info.value().kind != PathKind::Regular || info.value().size != file.bytes.size()) {
      return make_error("{} differs from the run-time package", path::display(target));
    }
    Result<std::string> bytes = opened.value().read_all();
    if (!bytes.ok()) return bytes.error();
    if (bytes.value() != file.bytes) return make_error("{} differs from the run-time package", path::display(target));
  }
  return {};
}

std::optional<std::string> cached_runtime_package(const cache::CacheBase& base, std::uint32_t uid) {
  if (!prepare_base(base, uid).ok()) return std::nullopt;
  const std::string copy = path::join(base.dir, runtime_cache_name());
  Result<PathKind> kind = inspect_path(copy);
  if (!kind.ok()) return std::nullopt;
  if (kind.value() == PathKind::Absent) {
    // Written whole beside its final name, then renamed: another run never
    // sees a copy half written. When another run was quicker, its copy
    // stays and this one goes with `staging`.
    Result<TempDir> staging = TempDir::create(base.dir, "." + runtime_cache_name() + "-");
    if (!staging.ok()) return std::nullopt;
    if (!write_runtime_package(staging.value().path()).ok()) return std::nullopt;
    if (!verify_runtime_copy(staging.value().path(), uid).ok()) return std::nullopt;
    (void)rename_path(staging.value().path(), copy);
  }
  if (!verify_runtime_copy(copy, uid).ok()) return std::nullopt;
  Result<std::string> absolute = canonicalize(copy);
  if (!absolute.ok()) return std::nullopt;
  return absolute.value();
}

std::optional<std::string> cached_runtime_package() {
  return cached_runtime_package(cache::cache_base_dir(), current_user_id());
}

}  // namespace norva::cli
