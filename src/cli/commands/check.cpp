#include "cli/commands/commands.h"

namespace norva::cli {

Status check_command(const CheckArgs& /*args*/, const Context& /*ctx*/) { return not_built("check"); }

}  // namespace norva::cli
