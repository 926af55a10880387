#pragma once

#include <optional>
#include <string>

namespace norva {

// The raw bytes of an environment variable, or nothing when it is unset.
std::optional<std::string> env_bytes(const char* name);

// The value of an environment variable as text: nothing when it is unset or
// when its bytes are not valid UTF-8 (such a value counts as unset).
std::optional<std::string> env_text(const char* name);

}  // namespace norva
