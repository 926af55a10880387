#pragma once

// One stored build: the key, the entry file that records it, and the test
// that decides whether an earlier module may stand in for a new compile.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/result.h"
#include "cache/location.h"

namespace norva::cache {

struct CacheEntry {
  std::uint64_t key = 0;
  std::string source;            // the source path as given to compile
  std::uint64_t source_hash = 0; // of the compiled text
  std::string target;
  std::string output_path;       // the module as written
  std::uint64_t output_hash = 0; // of every byte written, marker line included
  std::uint64_t timestamp = 0;   // Unix seconds when stored
};

// The import map changes every module specifier the lowering writes, so a
// non-empty one is part of the key (name -> specifier; any order).
using ImportMap = std::vector<std::pair<std::string, std::string>>;

// FNV-1a of: text, NUL, target, NUL, the tool version, NUL, the generator
// tag; then, for a non-empty import map, NUL and each name, NUL, specifier,
// NUL in byte order of the names.
std::uint64_t cache_key(std::string_view compiled_text, std::string_view target, ImportMap imports = {});

// The file name of a key's entry: 16 hexadecimal digits and ".json".
std::string entry_file_name(std::uint64_t key);

// A JSON string: \\ \" \t \r \n, and \u with four hexadecimal digits for
// the other characters that do not print, NUL included, so that no
// control or invisible character of a path lands in the file as it is.
std::string quote_entry_text(std::string_view text);

// The nine lines of an entry file.
std::string entry_text(const CacheEntry& entry);
// Whether `text` starts as every entry this tool writes starts: the proof
// that a file in the cache may be replaced.
bool is_entry_text(std::string_view text);

// The quoted field `name` of an entry text, decoded as a JSON string;
// nothing when missing, unterminated or not a well-formed JSON string.
std::optional<std::string> read_entry_field(std::string_view text, std::string_view name);
// The unquoted decimal timestamp; nothing when missing or beyond 64 bits.
std::optional<std::uint64_t> read_entry_timestamp(std::string_view text);

// A valid entry for `key`, or nothing: every failure on the way (no file,
// a malformed or foreign entry, another compiled text, an output outside
// `project_root` or changed since) is a silent miss.
std::optional<CacheEntry> lookup_cache_entry(const CacheDir& dir, std::uint64_t key, const std::string& project_root,
                                             std::string_view compiled_text);

// Creates the directory (with its ancestors) and writes the entry whole:
// a new entry is written beside its name and given it only when complete;
// an existing one is replaced the same way, and only when it is an entry
// (a regular file, one link, the entry's first line). Nothing below the
// base directory is reached through a link.
// A failure carries the bare reason (the system's words), for the
// caller's warning that names the directory itself.
Status write_cache_entry(const CacheDir& dir, const CacheEntry& entry);

}  // namespace norva::cache
