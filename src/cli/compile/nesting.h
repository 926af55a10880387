#pragma once

#include <string_view>

#include "base/result.h"

namespace norva::cli {

// Fails with a rendered diagnostic when the lowering just finished met an
// expression nested deeper than the back end lowers; clears that record.
Status check_nesting_overflow(std::string_view text, std::string_view display_name);

}  // namespace norva::cli
