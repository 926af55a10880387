#include "cli/commands/commands.h"

namespace norva::cli {

Status expand_command(const ExpandArgs& /*args*/, const Context& /*ctx*/) { return not_built("expand"); }

}  // namespace norva::cli
