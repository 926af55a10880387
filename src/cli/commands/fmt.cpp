#include "cli/commands/commands.h"

namespace norva::cli {

Status fmt_command(const FmtArgs& /*args*/, const Context& /*ctx*/) { return not_built("fmt"); }

}  // namespace norva::cli
