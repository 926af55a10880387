/*
 * Works out which cache folder belongs to a source or directory, and checks the per-user fallback
 * base. A source path is cut to its directory, a walk upward from there finds the project root,
 * and the hash of that root's canonical path names a folder below the base taken from the
 * environment. When no variable gives a base, one in the temporary directory is used and also
 * passed on in private_base, which marks it as needing the owner and mode check.
 */
#include "cache/location.h"

#include <fmt/format.h>

#include "base/env.h"
#include "base/fs.h"
#include "base/path.h"
#include "base/text_file.h"
#include "base/utf8.h"
#include "cache/hash.h"
#include "cache/messages.h"

namespace norva::cache {
namespace {

std::optional<std::string> set_value(const EnvLookup& env, const char* name) {
  std::optional<std::string> value = env(name);
  // An empty or non-UTF-8 value counts as unset, so the search moves on to the next variable.
  if (!value || value->empty() || !is_valid_utf8(*value)) return std::nullopt;
  return value;
}

}  // namespace

CacheBase cache_base_dir(const EnvLookup& env, std::uint32_t uid) {
  if (auto v = set_value(env, "NORVA_CACHE_DIR")) return {*v, false};
  if (auto v = set_value(env, "XDG_CACHE_HOME")) return {path::join(*v, "norva"), false};
  if (auto v = set_value(env, "LOCALAPPDATA")) return {path::join(path::join(*v, "norva"), "cache"), false};
  if (auto v = set_value(env, "HOME")) return {path::join(path::join(*v, ".cache"), "norva"), false};
  if (auto v = set_value(env, "USERPROFILE")) return {path::join(path::join(*v, ".cache"), "norva"), false};
  // The temporary directory is shared by every user: the name carries the
  // user id so that nobody else's directory is mistaken for ours.
  const std::optional<std::string> tmp = env("TMPDIR");
  const std::string tmp_dir = tmp && path::is_absolute(*tmp) ? *tmp : "/tmp";
  return {path::join(tmp_dir, fmt::format("norva-cache-{}", uid)), true};
}

CacheBase cache_base_dir() { return cache_base_dir([](const char* name) { return env_bytes(name); }, current_user_id()); }

// Climbs until a directory holds norva.toml: for a/b it tests a/b, then a, then the current
// directory. Without a hit the starting directory itself is the root.
std::string project_root(const std::string& dir) {
  std::optional<std::string> candidate = dir;
  while (candidate) {
    if (candidate->empty()) {
      // The empty parent of a relative path is the current directory, and
      // the walk goes no higher.
      if (files::is_regular_file("norva.toml")) return ".";
      break;
    }
    if (files::is_regular_file(path::join(*candidate, "norva.toml"))) return *candidate;
    candidate = path::parent(*candidate);
  }
  return dir;
}

CacheDir cache_dir_for(const std::string& dir, const CacheBase& base) {
  const std::string root = project_root(dir);
  Result<std::string> canonical = canonicalize(root);
  // The canonical path comes first so that different spellings of one root hash to the same
  // folder; a root that cannot be resolved is hashed as given.
  const std::string text = utf8_lossy(canonical.ok() ? canonical.value() : root);
  CacheDir out;
  out.path = path::join(base.dir, hex16(fnv1a64(text)));
  if (base.private_fallback) out.private_base = base.dir;
  return out;
}

CacheDir cache_dir_for(const std::string& dir) { return cache_dir_for(dir, cache_base_dir()); }

std::string source_directory(const std::string& source) {
  std::optional<std::string> parent = path::parent(source);
  return parent && !parent->empty() ? *parent : std::string(".");
}

CacheDir cache_dir_for_source(const std::string& source, const CacheBase& base) {
  return cache_dir_for(source_directory(source), base);
}

CacheDir cache_dir_for_source(const std::string& source) { return cache_dir_for(source_directory(source)); }

std::string project_root_for_source(const std::string& source) { return project_root(source_directory(source)); }

Status check_private_base(const std::string& base, std::uint32_t uid) {
  Result<FileInfo> info = lstat_path(base);
  if (!info.ok()) return info.error();
  const FileInfo& i = info.value();
  // An absent base passes, since prepare_private_base calls this before creating it.
  if (i.kind == PathKind::Absent) return {};
  // The path is examined without following a link, so a link is no Directory here and fails. Mode
  // 0750 fails too, as 0750 & 077 leaves 050, while 0700 leaves 0.
  if (i.kind != PathKind::Directory || i.owner != uid || (i.mode & 077) != 0) {
    return make_error(msg::kNotPrivate, path::display(base));
  }
  return {};
}

Status prepare_private_base(const std::string& base, std::uint32_t uid) {
  if (Status s = check_private_base(base, uid); !s.ok()) return s;
  if (Status s = create_directory_with_mode(base, 0700); !s.ok()) return s;
  // Checked again: someone may have been quicker than the creation.
  return check_private_base(base, uid);
}

}  // namespace norva::cache
