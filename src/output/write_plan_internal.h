#pragma once

// Helpers shared by the pre-flight and the writers.

#include <string>
#include <string_view>

#include "base/fs.h"
#include "base/result.h"

namespace norva::out {

// A path as shown in refusals (ill-formed bytes replaced).
std::string show(std::string_view path);
// For an opened destination: a regular file with exactly one link; gives
// its identity. `not_regular` is the refusal template naming the path.
Result<FileIdentity> check_open_destination(const File& file, const std::string& path, const char* not_regular);

}  // namespace norva::out
