#pragma once
// The run-time package kept once per content in the user's cache, so that
// `run` and `test` link it into their private working directory instead of
// writing its files on every start.
//
// The copy lives in <cache base>/runtime-<content hash>: made in a private
// sibling directory, checked, then renamed into place, so that a copy under
// that name is always whole. Before each use the copy must still be ours:
// the base and the copy are directories (never links) owned by this user,
// the base writable by nobody else and the copy closed to everybody else,
// and every file of the package holds exactly its bytes, with nothing
// added. Anything else means the cache is not used.

#include <cstdint>
#include <optional>
#include <string>

#include "base/result.h"
#include "cache/location.h"

namespace norva::cli {

// "runtime-" and the hash of the package's paths and bytes.
const std::string& runtime_cache_name();

// Writes the package's files below `root` (made when missing), leaving a
// file alone when its bytes are already right.
Status write_runtime_package(const std::string& root);

// Whether `root` holds exactly the package, as described above, for the
// user `uid`.
Status verify_runtime_copy(const std::string& root, std::uint32_t uid);

// The absolute path of a checked copy of the package below `base`, made
// first when there is none; nothing when the cache cannot be used.
std::optional<std::string> cached_runtime_package(const cache::CacheBase& base, std::uint32_t uid);

// Removes from `base` the copies other builds of the tool made
// ("runtime-<hash>", and ".runtime-..." folders a killed run left) that no
// run has used for a day by `now_ns`: only real directories of the user
// `uid` closed to everybody else, never through a link, never the copy of
// this build. A run marks its copy used (its modification time) before it
// checks it, and a copy a run marked meanwhile is put back.
void clear_stale_runtime_copies(const std::string& base, std::uint32_t uid, std::int64_t now_ns);
std::optional<std::string> cached_runtime_package();

}  // namespace norva::cli
