/*
 * Lets a compile reuse the module an earlier build wrote, and records new modules for later
 * builds. The lookup fills one CacheRoad with the bypass decision, the cache directory, the key
 * and a possible hit. A hit is served by copying the recorded output file, and a fresh module is
 * filed under that same directory and key. What gets recorded is the path of the output and its
 * hash, not its bytes.
 */
#include "cli/compile/cache_road.h"

#include <algorithm>

#include <fmt/format.h>

#include "base/clock.h"
#include "base/console.h"
#include "base/env.h"
#include "base/fs.h"
#include "base/path.h"
#include "cache/hash.h"
#include "cli/compile/messages.h"
#include "modules/star_imports.h"
#include "output/write_plan.h"

namespace norva::cli {

CacheRoad consult_cache(const CompileArgs& args, const ResolvedTarget& target, std::string_view compiled_text,
                        const std::unordered_map<std::string, std::string>& npm_imports) {
  CacheRoad road;
  // Any value, the empty one included, turns the cache off.
  const bool eligible = !env_text("NORVA_NO_CACHE").has_value() && !args.sourcemap && !args.stdout &&
                        args.no_dts && target.name == "js" && !args.react_refresh && !args.emit_cert;
  // The key covers this text, the target name and the npm imports, so an edit inside a relatively
  // imported module would leave it unchanged; such a text must go past the cache.
  road.bypass = !eligible || has_relative_import(compiled_text);
  road.dir = cache::cache_dir_for_source(args.file);
  road.project_root = cache::project_root_for_source(args.file);
  road.key = cache::cache_key(compiled_text, target.name, cache::ImportMap(npm_imports.begin(), npm_imports.end()));
  if (!road.bypass) road.hit = cache::lookup_cache_entry(road.dir, road.key, road.project_root, compiled_text);
  return road;
}

Status serve_cache_hit(const CompileArgs& args, const cache::CacheEntry& entry, unsigned verbosity) {
  const std::string out = args.output ? *args.output : default_output_path(args.file);
  if (const std::optional<std::string> name = path::file_name(out)) {
    if (Status s = check_name_characters("output filename", *name); !s.ok()) return s;
  }
  // A recorded path that cannot be resolved counts as a different file; the copy is then tried,
  // and a failing read reports the system's error.
  Result<std::string> cached = canonicalize(entry.output_path);
  const bool same = cached.ok() && is_same_file(out, cached.value()) == SameFile::Same;
  if (!same) {
    // As on the compiling road, no output name may replace the source.
    if (Status s = check_distinct_destinations({args.file, out}); !s.ok()) return s;
    Result<OutputDir> out_dir = ensure_output_dir(out);
    if (!out_dir.ok()) return out_dir.error();
    Result<std::string> bytes = read_file(entry.output_path);
    if (!bytes.ok()) return Error(system_text(bytes.error()));
    Result<bool> written = safe_write_file(out, bytes.value(), OutputKind::text(), args.force, out_dir.value());
    if (!written.ok()) return written.error();
  }
  if (verbosity >= 1) print_success(fmt::format(compile_msg::kCacheHit, entry.output_path, out));
  return {};
}

void store_in_cache(const CacheRoad& road, const CompileArgs& args, const ResolvedTarget& target,
                    std::string_view compiled_text, const std::string& out, std::uint64_t written_hash,
                    unsigned verbosity) {
  if (road.bypass) return;
  cache::CacheEntry entry;
  entry.key = road.key;
  entry.source = args.file;
  entry.source_hash = cache::fnv1a64(compiled_text);
  entry.target = target.name;
  entry.output_path = out;
  entry.output_hash = written_hash;
  // A clock set before 1970 gives a negative number, and the cast would turn -1 into
  // 18446744073709551615, so the time is held at 0 or above.
  entry.timestamp = static_cast<std::uint64_t>(std::max<std::int64_t>(0, unix_seconds()));
  Status stored = cache::write_cache_entry(road.dir, entry);
  if (!stored.ok() && verbosity >= 1) {
    write_console(stderr, fmt::format(compile_msg::kCacheStoreFailed, path::display(road.dir.path),
                                      stored.error().message()));
  }
}

}  // namespace norva::cli
