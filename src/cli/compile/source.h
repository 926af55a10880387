#pragma once
// The front of the compile pipeline that `compile` and `check` share:
// reading the source file, and turning it into the text that is compiled.

#include <optional>
#include <string>

#include "base/expand_mode.h"
#include "base/result.h"
#include "config/config.h"

namespace norva::cli {

// The whole file as UTF-8 text. Fails with "File not found: {}" when its
// metadata cannot be read, with the system's text when it cannot be read
// (a directory, say), and with a clear message when it is not UTF-8.
Result<std::string> read_source_file(const std::string& file);

// The last component of the path, as the diagnostics name the source.
std::string source_display_name(const std::string& file);

// Whether `mode` expands `file`: always, never, or (auto) when its
// extension is "nvc" in any ASCII letter case.
bool wants_expansion(ExpandMode mode, const std::string& file);

// The text to compile: the `.nvc` expansion of `source` when `mode` wants
// it for `file`, else `source` unchanged.
Result<std::string> expand_source(std::string source, const std::string& file, ExpandMode mode,
                                  const Config& config);

}  // namespace norva::cli
