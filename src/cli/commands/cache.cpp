#include "cli/commands/commands.h"

namespace norva::cli {

Status cache_status(const Context& /*ctx*/) { return not_built("cache status"); }

Status cache_clear(const Context& /*ctx*/) { return not_built("cache clear"); }

}  // namespace norva::cli
