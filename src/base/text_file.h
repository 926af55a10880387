#pragma once
// Reading text inputs that the compiler looks up on its own (norva.toml,
// stub files): links are followed, and the contents must be UTF-8.

#include <string>

#include "base/result.h"

namespace norva::files {

// Whether `path` names a regular file, links followed. Any error (missing,
// no permission, a loop) counts as "no".
bool is_regular_file(const std::string& path);

// The whole file as UTF-8 text; a file that is not valid UTF-8 fails with
// "stream did not contain valid UTF-8", any other failure with the
// system's description.
Result<std::string> read_text(const std::string& path);

}  // namespace norva::files
