#include "cli/run/runtime_cache.h"

#include <fmt/format.h>
#include <unistd.h>

#include <chrono>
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

// A copy unused for this long is another build's leftover. Runs use a copy
// while node loads the program, seconds at most; a day leaves room for any
// run still going and for clocks set a little apart.
constexpr std::int64_t kStaleAfterNs = 24LL * 60 * 60 * 1000 * 1000 * 1000;

bool is_hex16(std::string_view s) {
  if (s.size() != 16) return false;
  for (const char c : s) {
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  }
  return true;
}

// "runtime-<16 hex>" (a copy), or ".runtime-..." (a staging folder, or one
// set aside for removal).
bool is_runtime_folder_name(std::string_view name) {
  constexpr std::string_view copy = "runtime-";
  if (name.starts_with(copy)) return is_hex16(name.substr(copy.size()));
  return name.starts_with(".runtime-");
}

bool is_stale_copy(const std::string& dir, std::uint32_t uid, std::int64_t now_ns) {
  Result<FileInfo> info = lstat_path(dir);
  if (!info.ok()) return false;
  const FileInfo& i = info.value();
  return i.kind == PathKind::Directory && i.owner == uid && (i.mode & 077u) == 0 &&
         now_ns - i.mtime_ns > kStaleAfterNs;
}

}  // namespace

void clear_stale_runtime_copies(const std::string& base, std::uint32_t uid, std::int64_t now_ns) {
  Result<std::vector<DirEntry>> listed = list_directory(base);
  if (!listed.ok()) return;
  for (const DirEntry& entry : listed.value()) {
    if (entry.kind != PathKind::Directory || entry.name == runtime_cache_name()) continue;
    if (!is_runtime_folder_name(entry.name)) continue;
    const std::string dir = path::join(base, entry.name);
    if (!is_stale_copy(dir, uid, now_ns)) continue;
    // Set aside under a name no run looks up, then checked again: a run
    // that marked the copy used before the move gets it back.
    const std::string aside = entry.name.starts_with(".")
                                  ? dir
                                  : path::join(base, fmt::format(".{}-stale-{}", entry.name, ::getpid()));
    if (aside != dir && !rename_path(dir, aside).ok()) continue;
    if (!is_stale_copy(aside, uid, now_ns)) {
      if (aside != dir) (void)rename_path(aside, dir);
      continue;
    }
    (void)remove_all(aside);
  }
}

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
  // Marked used before it is checked, so that clearing, which checks the
  // mark after setting a copy aside, never takes a copy a run has checked.
  if (!touch_path(copy).ok()) return std::nullopt;
  if (!verify_runtime_copy(copy, uid).ok()) return std::nullopt;
  Result<std::string> absolute = canonicalize(copy);
  if (!absolute.ok()) return std::nullopt;
  return absolute.value();
}

std::optional<std::string> cached_runtime_package() {
  const cache::CacheBase base = cache::cache_base_dir();
  const std::uint32_t uid = current_user_id();
  std::optional<std::string> copy = cached_runtime_package(base, uid);
  // Only a base the checks above accepted is cleared.
  if (copy) {
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    clear_stale_runtime_copies(base.dir, uid, std::chrono::duration_cast<std::chrono::nanoseconds>(now).count());
  }
  return copy;
}

}  // namespace norva::cli
