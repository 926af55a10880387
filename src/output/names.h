#pragma once

// Compile targets and the names of every output of one run, with the
// guards that run on those names before anything is written.

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "base/dir.h"
#include "base/result.h"

namespace norva {

// In the order the unknown-target message lists them.
inline constexpr std::array<std::string_view, 7> kTargets = {"js",        "worker", "wasm", "js+wasm",
                                                             "wasm-edge", "wasi",   "deno"};

struct ResolvedTarget {
  std::string name;
  bool explicit_ = false;  // --target was given

  bool needs_wasm() const;
  bool wasm_only() const;
  // 0: none; 1 wasm-edge, 2 wasi, 3 deno (the host loader kinds).
  int loader_kind() const;
};

Result<ResolvedTarget> resolve_target(const std::optional<std::string>& target, bool stdout_flag);
Status check_option_compatibility(const ResolvedTarget& target, bool emit_cert, bool stdout_flag, bool sourcemap);

struct OutputPaths {
  std::string out;
  std::string stem;
  std::string dir;
  std::string wasm;
  std::string wasm_cert;
  std::string glue;
  std::string map;
  std::string cert;
  std::string dts;
};

std::string default_output_path(std::string_view source);
std::string declaration_path(std::string_view out);
// Every destination, from `-o` (as typed) or the source path. An output
// path without a file stem (".." or "/") is refused.
Result<OutputPaths> derive_output_paths(std::string_view source, const std::optional<std::string>& output);

// Refuses a name holding a C0/C1 control character, DEL, U+2028 or U+2029.
Status check_name_characters(std::string_view what, std::string_view name);
// An output folder held open (see DestinationPlace).
using OutputDir = std::shared_ptr<const Dir>;

// Creates the parent directory of `out` when nothing is there yet, and
// gives that folder held open, for the plan to write into: a folder made
// here cannot be swapped for a link before the outputs are written. Null
// when the parent exists but cannot be opened as a folder (the write then
// reports why).
Result<OutputDir> ensure_output_dir(std::string_view out);

enum class SameFile { Same, Different, Undetermined };
SameFile is_same_file(const std::string& path, const std::string& canonical);

}  // namespace norva
