#include "cli/commands/commands.h"

namespace norva::cli {

Status init_command(const InitArgs& /*args*/, const Context& /*ctx*/) { return not_built("init"); }

}  // namespace norva::cli
