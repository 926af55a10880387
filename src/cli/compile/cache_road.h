#pragma once

// The compile cache as `compile` uses it: whether this build may be
// answered from an earlier one, serving such an answer, and storing a new
// entry once the module is written.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "base/result.h"
#include "cache/entry.h"
#include "cache/location.h"
#include "cli/command.h"
#include "output/names.h"

namespace norva::cli {

struct CacheRoad {
  bool bypass = true;
  cache::CacheDir dir;
  std::string project_root;
  std::uint64_t key = 0;
  std::optional<cache::CacheEntry> hit;  // a valid entry, when not bypassed
};

// Decides and looks up. Only a plain JavaScript module without
// declarations, map, certificate or refresh hooks is ever served, and
// never for a text that mentions a relative import anywhere (the modules
// it names may have changed).
CacheRoad consult_cache(const CompileArgs& args, const ResolvedTarget& target, std::string_view compiled_text,
                        const std::unordered_map<std::string, std::string>& npm_imports);

// Copies the cached module to the output (nothing when it already is that
// file) and prints the hit line.
Status serve_cache_hit(const CompileArgs& args, const cache::CacheEntry& entry, unsigned verbosity);

// Records the module just written (`written_hash`: cache::fnv1a64 of its
// bytes); a failure only warns.
void store_in_cache(const CacheRoad& road, const CompileArgs& args, const ResolvedTarget& target,
                    std::string_view compiled_text, const std::string& out, std::uint64_t written_hash,
                    unsigned verbosity);

}  // namespace norva::cli
