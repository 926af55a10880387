#pragma once

namespace norva {

// The version printed by `norva --version` and recorded in generated files.
inline constexpr const char* kVersion = "0.2.9";

}  // namespace norva
