#pragma once
// Project configuration: the nearest norva.toml above the current
// directory, read into `Config`.

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>
#include <vector>

#include "base/expand_mode.h"

namespace norva {

struct Config {
  // Stub search directories in file order, each joined onto the directory
  // that holds norva.toml (an absolute entry is kept as written).
  std::vector<std::string> stub_paths;
  // The norva.toml that was read, as the search formed it.
  std::optional<std::string> config_path;
  ExpandMode expand_mode = ExpandMode::Auto;
  std::unordered_map<std::string, std::string> dictionary;  // [expand] dictionary
  std::unordered_map<std::string, std::string> idioms;      // [expand] idioms
  std::unordered_map<std::string, std::string> npm_imports;  // [npm] imports
};

struct ConfigError {
  enum class Kind { CannotRead, CannotParse };
  Kind kind = Kind::CannotRead;
  std::string path;
  std::string message;

  // "could not read {}: {}" or "could not parse {}: {}".
  std::string display() const;
};

using ConfigResult = std::variant<Config, ConfigError>;

// The configuration of the current directory's ancestry. Never fails and
// prints nothing: on a ConfigError it gives the defaults, with the warning
// line to show ("warning: {} — using defaults\n").
struct LoadedConfig {
  Config config;
  std::optional<std::string> warning;
};
LoadedConfig load_config();

// find_config from the current directory.
ConfigResult discover_config();

// Looks for a regular file named norva.toml (links followed) in `start`
// and then each parent; the first one found is read, and a failure there
// is final. No file at all gives the defaults.
ConfigResult find_config(const std::string& start);

// Parses the text of a norva.toml found at `file` (used for config_path and
// to resolve stub paths).
ConfigResult parse_config(std::string_view text, const std::string& file);

// Each entry joined onto `directory`; entries unchanged without one.
std::vector<std::string> resolve_stub_paths(
    const std::vector<std::string>& paths, const std::optional<std::string>& directory);

}  // namespace norva
