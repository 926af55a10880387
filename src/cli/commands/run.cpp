#include "cli/commands/commands.h"

namespace norva::cli {

Status run_command(const RunArgs& /*args*/, const Context& /*ctx*/) { return not_built("run"); }

}  // namespace norva::cli
