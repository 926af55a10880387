#pragma once

// Where the compile cache lives: one base directory per user, and below it
// one directory per project, named by the hash of the project's canonical
// root, shared by every source of that project.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "base/result.h"

namespace norva::cache {

// The raw bytes of an environment variable, or nothing when unset; tests
// pass their own.
using EnvLookup = std::function<std::optional<std::string>(const char* name)>;

struct CacheBase {
  std::string dir;
  // The per-user temporary fallback: shared ground, usable only while it is
  // a directory this user owns and nobody else may enter.
  bool private_fallback = false;
};

// The first that applies of NORVA_CACHE_DIR; XDG_CACHE_HOME/norva;
// LOCALAPPDATA/norva/cache; HOME/.cache/norva; USERPROFILE/.cache/norva;
// else <TMPDIR or /tmp>/norva-cache-<uid>. A variable counts when it is
// non-empty valid UTF-8.
CacheBase cache_base_dir(const EnvLookup& env, std::uint32_t uid);
CacheBase cache_base_dir();

// The nearest of `dir` and its textual ancestors holding a regular file
// (links followed) named norva.toml, else `dir` itself. A relative `dir` is
// walked up to the current directory only, which is answered as ".".
std::string project_root(const std::string& dir);

// One project's cache directory.
struct CacheDir {
  std::string path;
  // Set for the temporary fallback: the base that must stay private.
  std::optional<std::string> private_base;
};

CacheDir cache_dir_for(const std::string& dir, const CacheBase& base);
CacheDir cache_dir_for(const std::string& dir);

// The directory a compile of `source` starts from: its parent, or "." when
// it has none.
std::string source_directory(const std::string& source);
CacheDir cache_dir_for_source(const std::string& source, const CacheBase& base);
CacheDir cache_dir_for_source(const std::string& source);
std::string project_root_for_source(const std::string& source);

// Whether the fallback base may be used: absent (to be created), or a
// directory (not a link) owned by `uid` and closed to group and others.
Status check_private_base(const std::string& base, std::uint32_t uid);
// Creates the fallback base with mode 0700 when absent, then checks it.
Status prepare_private_base(const std::string& base, std::uint32_t uid);

}  // namespace norva::cache
