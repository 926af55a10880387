#pragma once
// The few file-system services the checker and the configuration need.
// Kept behind this seam so they can move onto the platform layer's file
// API unchanged in meaning.

#include <filesystem>
#include <string>

#include "base/result.h"

namespace norva::files {

// The process's current directory.
Result<std::filesystem::path> current_directory();

// Whether `path` names a regular file, following symbolic links. Any error
// (missing, no permission, a loop) counts as "no".
bool is_regular_file(const std::filesystem::path& path);

// Whether anything exists at `path`, following links.
bool exists(const std::filesystem::path& path);

// The whole file as bytes; the error text is the system's description.
Result<std::string> read_bytes(const std::filesystem::path& path);

// The whole file as UTF-8 text; a file that is not valid UTF-8 fails with
// "stream did not contain valid UTF-8".
Result<std::string> read_text(const std::filesystem::path& path);

// A path as text for messages: ill-formed UTF-8 replaced, controls escaped.
std::string display_path(const std::filesystem::path& path);

}  // namespace norva::files
